/*
 * Checks playback as game time drives it: Engine::Step advances each source's position, and the
 * audio system mirrors what plays as voices in a back end. Most tests use the silent back end,
 * whose voices can be inspected for offset, volume, loop and pause without a sound card. Clips
 * hold only zeros, since just their length and position matter. With steps of 0.25 seconds, the
 * fixture's one-second clip ends after exactly four. The last tests switch to the SDL mixer, once
 * with a dummy driver and once with a driver that cannot open.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

namespace {

using namespace engine;

// The clip is mono, so its sample count is seconds times frequency: half a second at the default
// rate is 500 zeros.
AudioClipPtr MakeClip(const std::string& name, double seconds, int frequency = 1000)
{
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * frequency), 0), frequency, 1);
}

using Caller = testsupport::FrameCaller;

class AudioSourceTest : public ::testing::Test {
protected:
    // The members are ready before this body runs, so an engine exists when the object is created.
    // Play on awake is switched off so that a test's own Play call is what starts the sound.
    AudioSourceTest()
    {
        m_Source = Object::Create("music")->AddComponent<AudioSource>();
        m_Source->SetPlayOnAwake(false);
        m_Source->SetClip(m_Clip);
    }

    // A quarter of a second is exact in binary floating point, so repeated steps add up without
    // error and a clip ends on the expected frame.
    void Steps(int n, float dt = 0.25f) { testsupport::StepFrames(m_Engine, n, dt); }
    AudioSystem& System() { return Engine::Get<AudioSystem>(); }
    // The cast to a reference throws std::bad_cast when another back end is installed, so this
    // helper and MainVoice work only while the silent one is in use.
    SilentAudioBackend& Silent() { return dynamic_cast<SilentAudioBackend&>(System().Backend()); }
    const SilentAudioBackend::Voice* MainVoice() { return Silent().Find(m_Source->Voice()); }

    // Members are destroyed in reverse order, so the engine outlives the clip pointer. The source
    // is a plain pointer to a component that belongs to its object, and the fixture never deletes
    // it.
    Engine m_Engine;
    AudioClipPtr m_Clip = MakeClip("track", 1.0);
    AudioSource* m_Source = nullptr;
};

TEST_F(AudioSourceTest, AClipThatDoesNotLoopPlaysForItsLengthInGameTimeThenStops)
{
    struct Case {
        const char* name;
        float timeScale;
        int steps;
        bool playing;
        float time;
    };
    // Position is steps * 0.25 * time scale: at half speed four steps give 0.5 and eight reach the
    // full second. A clip that has ended reports time 0, not its length.
    const Case cases[] = {
        {"three quarters in", 1, 3, true, 0.75f},
        {"at its length", 1, 4, false, 0},
        {"half speed, half way", 0.5f, 4, true, 0.5f},
        {"half speed, at its length", 0.5f, 8, false, 0},
        {"time scale 0 holds it", 0, 40, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Engine.SetTimeScale(c.timeScale);
        m_Source->Play();
        ASSERT_TRUE(m_Source->IsPlaying());

        Steps(c.steps);

        EXPECT_EQ(m_Source->IsPlaying(), c.playing);
        EXPECT_FLOAT_EQ(m_Source->Time(), c.time);
        EXPECT_EQ(Silent().Voices().size(), c.playing ? 1u : 0u) << "the back end renders exactly what plays";
        // The table shares one source, so stopping it rewinds the position that a still playing
        // case would pass to the next one.
        m_Source->Stop();
    }
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundAndKeepsPlaying)
{
    m_Source->SetLoop(true);
    m_Source->Play();
    // Nine steps are 2.25 seconds; after two full rounds of the one-second clip, 0.25 is left.
    Steps(9);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0.25f);
    ASSERT_NE(MainVoice(), nullptr);
    EXPECT_TRUE(MainVoice()->loop);

    // The position is 0.25 here, so two steps reach 0.75 and still play, and the third reaches the
    // end.
    m_Source->SetLoop(false); // ends at the end of this round
    Steps(2);
    EXPECT_TRUE(m_Source->IsPlaying());
    Steps(1);
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayOrUnPauseCarriesOn)
{
    for (bool viaPlay : {false, true}) {
        SCOPED_TRACE(viaPlay ? "Play on a paused source" : "UnPause");
        m_Source->Play();
        Steps(2);
        m_Source->Pause();
        EXPECT_FALSE(m_Source->IsPlaying());
        EXPECT_TRUE(m_Source->IsPaused());
        ASSERT_NE(MainVoice(), nullptr);
        EXPECT_TRUE(MainVoice()->paused);

        // Eight steps are two seconds, twice the clip's length, so a pause that let time run on
        // would have ended the sound.
        Steps(8);
        EXPECT_FLOAT_EQ(m_Source->Time(), 0.5f);
        viaPlay ? m_Source->Play() : m_Source->UnPause();
        EXPECT_TRUE(m_Source->IsPlaying());
        EXPECT_FALSE(MainVoice()->paused);
        Steps(1);
        EXPECT_FLOAT_EQ(m_Source->Time(), 0.75f);
        // This last quarter ends the clip, so the second round of the loop starts from the
        // beginning again.
        Steps(1);
        EXPECT_FALSE(m_Source->IsPlaying());
    }
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsOverAndStopRewinds)
{
    m_Source->Play();
    Steps(3);
    m_Source->Play();
    EXPECT_FLOAT_EQ(m_Source->Time(), 0);
    // Three steps before the restart and three after make 1.5 seconds, more than the clip's
    // length; it still plays only because the position went back to 0.
    Steps(3);
    EXPECT_TRUE(m_Source->IsPlaying()) << "the restart gave it a full second";

    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_FALSE(m_Source->IsPaused());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0);
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_EQ(System().ActiveSources(), 0u);
}

TEST_F(AudioSourceTest, ASoundStartedDuringAFrameCountsFromTheNextFrame)
{
    auto* caller = m_Source->GetObject()->AddComponent<Caller>();
    // The caller gets its first frame with no action set, so Play is called from within the second
    // frame and not from outside a Step.
    m_Engine.Step(0.25f); // the caller starts
    caller->action = [this] { m_Source->Play(); };
    m_Engine.Step(0.25f);
    EXPECT_FLOAT_EQ(m_Source->Time(), 0);
    Steps(3);
    // Reaching 0.75 also shows that the action ran in one frame only; another Play would have put
    // the position back to 0.
    EXPECT_FLOAT_EQ(m_Source->Time(), 0.75f);
    Steps(1);
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterVolumeReachTheBackEnd)
{
    m_Source->Play();
    struct Case {
        const char* name;
        float volume;
        bool mute;
        float master;
        float rendered;
    };
    // The rendered volume is the source's volume, limited to 0 to 1, times the master volume, or 0
    // when muted: 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        {"full", 1, false, 1, 1},
        {"half", 0.5f, false, 1, 0.5f},
        {"half of half", 0.5f, false, 0.5f, 0.25f},
        {"above 1 is 1", 3, false, 1, 1},
        {"below 0 is 0", -1, false, 1, 0},
        {"muted", 0.8f, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Source->SetVolume(c.volume);
        m_Source->SetMute(c.mute);
        System().SetMasterVolume(c.master);
        ASSERT_NE(MainVoice(), nullptr);
        EXPECT_FLOAT_EQ(MainVoice()->volume, c.rendered);
    }
    // The source is still muted from the last case, so Volume reports the value that was set and
    // not the one rendered.
    m_Source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(m_Source->Volume(), 0.5f);
}

TEST_F(AudioSourceTest, AnotherClipStopsTheCurrentOne)
{
    m_Source->Play();
    Steps(1);
    m_Source->SetClip(m_Clip);
    EXPECT_TRUE(m_Source->IsPlaying()) << "the same clip again changes nothing";
    m_Source->SetClip(MakeClip("other", 2.0));
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
    m_Source->Play();
    // Four steps would have ended the old one-second clip, while the new one lasts two seconds.
    Steps(4);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_EQ(MainVoice()->clip, "other");
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops)
{
    Object* holder = Object::Create("effects");
    // The object is inactive while the component is added and its clip set, because activation is
    // what triggers play on awake; on an active object the source would be enabled before it had a
    // clip.
    holder->SetActive(false);
    auto* source = holder->AddComponent<AudioSource>();
    source->SetClip(m_Clip);
    EXPECT_TRUE(source->PlayOnAwake());
    EXPECT_FALSE(source->IsPlaying());

    holder->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    Steps(1);
    holder->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Disabling stops and rewinds rather than pausing, so the position is lost.
    EXPECT_FLOAT_EQ(source->Time(), 0);

    LogCapture log;
    // The object is inactive now, so an explicit Play is refused with a log line instead of being
    // kept for later.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("cannot play"));
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipUntilTheirOwnEnd)
{
    m_Source->Play();
    m_Source->PlayOneShot(MakeClip("pop", 0.5), 0.5f);
    m_Source->PlayOneShot(MakeClip("pop", 0.5), 0.5f);
    EXPECT_EQ(m_Source->OneShotCount(), 2u);
    // One voice belongs to the clip and one to each of the two one-shots, even though those have
    // the same name and length.
    EXPECT_EQ(Silent().Voices().size(), 3u);
    // Two steps are the half second that the one-shots last, while the clip is only half way
    // through.
    Steps(2);
    EXPECT_EQ(m_Source->OneShotCount(), 0u);
    EXPECT_TRUE(m_Source->IsPlaying());

    m_Source->PlayOneShot(MakeClip("pop", 0.5));
    // Stop ends the one-shots along with the clip, so none of them rings on after it.
    m_Source->Stop();
    EXPECT_EQ(m_Source->OneShotCount(), 0u);
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(AudioSourceTest, TheListenerPauseHoldsEverySourceWhileTheyStillReportPlaying)
{
    m_Source->Play();
    Steps(1);
    System().SetPaused(true);
    // Ten steps are 2.5 seconds, enough to end the clip if the pause did not hold its position at
    // 0.25.
    Steps(10);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0.25f);
    EXPECT_TRUE(Silent().OutputPaused());

    System().SetPaused(false);
    m_Engine.Step(0.25f);
    EXPECT_FALSE(Silent().OutputPaused());
    EXPECT_FLOAT_EQ(m_Source->Time(), 0.5f);
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsTheOutputToo)
{
    m_Source->Play();
    // Positions stand still at time scale 0, so output that kept running would get ahead of the
    // position the source reports.
    m_Engine.SetTimeScale(0);
    m_Engine.Step(0.25f);
    EXPECT_TRUE(Silent().OutputPaused());
    m_Engine.SetTimeScale(1);
    m_Engine.Step(0.25f);
    EXPECT_FALSE(Silent().OutputPaused());
}

TEST_F(AudioSourceTest, ANewBackEndPicksUpEverySoundWhereItIs)
{
    m_Source->Play();
    Steps(2);
    auto* effects = Object::Create("effects")->AddComponent<AudioSource>();
    effects->SetClip(MakeClip("hint", 1.0));
    effects->Play();
    effects->Pause();

    // The old back end is replaced here, so voices must be looked up again afterwards; pointers
    // obtained from Find before this call no longer belong to the current one.
    System().SetBackend(std::make_unique<SilentAudioBackend>());

    ASSERT_EQ(Silent().Voices().size(), 2u);
    ASSERT_NE(MainVoice(), nullptr);
    // Two steps had passed, so the new voice starts at 0.5 and not at the beginning. The paused
    // source must be carried over as well, still paused.
    EXPECT_DOUBLE_EQ(MainVoice()->offset, 0.5);
    const auto* paused = Silent().Find(effects->Voice());
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(paused->paused);
    // Only the remaining half second is left to play; a restart from 0 would still be playing
    // after these two steps.
    Steps(2);
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioSourceTest, SeekingMovesThePlaybackAndTheNextStart)
{
    // With nothing playing yet, the position is stored and used by the following Play, so one step
    // takes it from 0.75 to the end.
    m_Source->SetTime(0.75f);
    m_Source->Play();
    ASSERT_NE(MainVoice(), nullptr);
    EXPECT_DOUBLE_EQ(MainVoice()->offset, 0.75);
    Steps(1);
    EXPECT_FALSE(m_Source->IsPlaying());

    m_Source->Play();
    m_Source->SetTime(0.5f);
    EXPECT_DOUBLE_EQ(MainVoice()->offset, 0.5);
    // The clip lasts one second, so 5 lies outside it; the position becomes 0 instead of being
    // held at the end.
    m_Source->SetTime(5);
    EXPECT_FLOAT_EQ(m_Source->Time(), 0) << "beyond the clip is the start";
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceSilencesIt)
{
    m_Source->Play();
    // This destroys the component too, so m_Source dangles from here on and must not be used. The
    // final step runs the audio system once more without the destroyed source.
    Object::DestroyImmediate(m_Source->GetObject());
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_EQ(System().ActiveSources(), 0u);
    Steps(1);
}

// The mixer on SDL's dummy audio driver: real channels, no sound card.
class MixerTest : public AudioSourceTest {
protected:
    // The hint must be set before UseMixer opens a device. Override priority makes it win over a
    // driver chosen through the environment.
    MixerTest() { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    ~MixerTest() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

TEST_F(MixerTest, SourcesPlayOnMixerChannelsAndLeaveThemWhenDone)
{
    if (!System().UseMixer())
        GTEST_SKIP() << "no dummy audio driver";
    auto& mixer = dynamic_cast<MixerAudioBackend&>(System().Backend());
    m_Source->Play();
    auto* loop = Object::Create("loop")->AddComponent<AudioSource>();
    loop->SetClip(MakeClip("music", 0.5, 22050));
    loop->SetLoop(true);
    loop->Play();
    loop->SetTime(0.25f); // the tail plays once, then the whole clip loops

    EXPECT_GE(mixer.ChannelOf(m_Source->Voice()), 0);
    EXPECT_GE(mixer.ChannelOf(loop->Voice()), 0);
    EXPECT_NE(mixer.ChannelOf(m_Source->Voice()), mixer.ChannelOf(loop->Voice()));
    // Four steps end the one-second clip and free its channel, while the looping half-second clip
    // has gone round and keeps its voice.
    Steps(4);
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(mixer.LiveVoices(), 1u);

    loop->Stop();
    // Both the source and the fixture hold the clip, so both references must go before the mixer
    // can drop its converted copy; the step that follows lets it do so.
    m_Source->SetClip(nullptr);
    m_Clip.reset();
    m_Engine.Step(0.25f);
    EXPECT_EQ(mixer.LiveVoices(), 0u);
    EXPECT_EQ(mixer.ConvertedClips(), 1u) << "only the looping clip is still held";
}

TEST_F(AudioSourceTest, ADeviceThatCannotOpenLeavesSoundSilent)
{
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    // Playing starts before the switch is tried, so the check at the end shows that a failed
    // switch keeps the existing voice.
    m_Source->Play();
    LogCapture log;
    EXPECT_FALSE(System().UseMixer());
    // The hint is global to SDL, so it is cleared right after the attempt and cannot make a later
    // test's device fail.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_FALSE(System().UsesMixer());
    EXPECT_TRUE(log.Contains("Audio device could not be opened"));
    EXPECT_NE(MainVoice(), nullptr) << "the silent back end carries on";
}

} // namespace
