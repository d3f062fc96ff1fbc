/*
 * Checks that WAV files decode to interleaved 16-bit samples at their own rate and channel count,
 * and that length and sample count follow from whole frames. Unreadable files must give a null
 * clip and one log line that contains the name.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/support/AssetFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(AudioClip, DecodesPcmWavesIntoSixteenBitSamplesAtTheirOwnRate)
{
    struct Case {
        const char* name;
        int frequency;
        int channels;
        int bits;
        std::vector<int> written;
        std::vector<int16_t> decoded;
        double length;
        int tolerance; // format conversion may round by a step
    };
    // In the 8-bit case 128 is silence, so a byte b becomes (b - 128) * 256: 255 gives 32512 and 0
    // gives -32768. A tolerance of 2 allows for rounding there, while 16-bit data must come back
    // unchanged.
    const Case cases[] = {
        {"16-bit mono", 8000, 1, 16, {0, 1000, -1000, 32767, -32768, 5, 6, 7}, {0, 1000, -1000, 32767, -32768, 5, 6, 7},
            8 / 8000.0, 0},
        {"16-bit stereo keeps the channels interleaved", 44100, 2, 16, {1, -1, 2, -2}, {1, -1, 2, -2}, 2 / 44100.0, 0},
        {"8-bit unsigned is widened", 11025, 1, 8, {128, 255, 0}, {0, 127 * 256, -128 * 256}, 3 / 11025.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        testsupport::WriteWav(folder / "tone.wav", c.frequency, c.channels, c.bits, c.written);

        AudioClipPtr clip = AudioClip::LoadFromFile((folder / "tone.wav").string(), "tone");

        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "tone");
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Channels(), c.channels);
        // Samples counts frames, not single values: the stereo case has four values in two
        // channels, so 2 samples, and its length is 2 / 44100 seconds.
        EXPECT_EQ(clip->Samples(), static_cast<int64_t>(c.written.size()) / c.channels);
        ASSERT_EQ(clip->Data().size(), c.decoded.size());
        for (size_t i = 0; i < c.decoded.size(); ++i)
            EXPECT_NEAR(clip->Data()[i], c.decoded[i], c.tolerance) << "sample " << i;
        EXPECT_DOUBLE_EQ(clip->Length(), c.length);
    }
}

TEST(AudioClip, UnreadableSoundsGiveNothingAndOneLogLine)
{
    testsupport::TempFolder folder;
    testsupport::WriteFile(folder / "junk.wav", "RIFF\x04\0\0\0WAVE");
    testsupport::WriteFile(folder / "text.wav", "hello");
    for (const std::string name : {"junk", "text", "absent"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadFromFile((folder / (name + ".wav")).string(), name), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(name));
    }
}

TEST(AudioClip, APartialLastFrameIsDropped)
{
    // Five values in two channels make two whole frames, and the fifth value is cut off. At 1000
    // frames per second the length is 2 / 1000 = 0.002 seconds.
    AudioClip clip("odd", {1, 2, 3, 4, 5}, 1000, 2);
    EXPECT_EQ(clip.Samples(), 2);
    EXPECT_EQ(clip.Data(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(clip.Length(), 0.002);
}

} // namespace
