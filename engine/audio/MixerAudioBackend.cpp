/*
 * Renders voices through SDL_mixer channels. Start converts the clip to the device's format, or
 * finds the copy made earlier, takes a channel and plays the copy from the offset. The voice keeps
 * that channel until Stop, even after its sound has ended. The chunks only borrow the converted
 * bytes, so a channel is halted before its chunk is freed and the bytes outlive both. Update must
 * run regularly: it turns a started tail into a full loop and discards conversions that are no
 * longer needed.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// SDL_mixer is one device per process.
bool g_Open = false;

// Scales to the mixer's integer range of 0 to 128: 0.5 gives 64, and anything above 1 gives 128.
int ToMixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open()
{
    if (g_Open) {
        Log::Warning("Audio device is already open; sound stays with the current output");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Warning("Audio device could not be opened ({}); sound stays off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        Log::Warning("Audio device could not be opened ({}); sound stays off", Mix_GetError());
        // Balances the successful SDL_InitSubSystem above; the destructor does the same for an
        // opened device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on other values than those requested, and conversions and offsets must
    // follow the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    g_Open = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels));
}

// A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes. The lower
// bound of 1 keeps the later modulo from dividing by zero.
MixerAudioBackend::MixerAudioBackend(int frequency, uint16_t format, int channels)
    : m_Frequency(frequency), m_Format(format), m_DeviceChannels(channels),
      m_FrameBytes(std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels))
{
    m_ChannelBusy.assign(static_cast<size_t>(std::max(0, Mix_AllocateChannels(16))), false);
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Silences every channel first, since the audio thread reads the chunks freed below. The
    // chunks must go while the mixer is still open, and the byte buffers after them.
    Mix_HaltChannel(-1);
    for (auto& [id, voice] : m_Voices)
        if (voice.tail)
            Mix_FreeChunk(voice.tail);
    for (auto& [id, converted] : m_Converted)
        if (converted.chunk)
            Mix_FreeChunk(converted.chunk);
    m_Voices.clear();
    m_Converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_Open = false;
}

// Returns the cached copy or makes one. The pointer stays good while other clips are added,
// because an unordered_map does not move its elements. When no converter can be built nothing is
// cached and the next Start tries again; a conversion that fails later is cached without a chunk,
// so it is not repeated.
MixerAudioBackend::Converted* MixerAudioBackend::Convert(const AudioClipPtr& clip)
{
    if (auto it = m_Converted.find(clip->Id()); it != m_Converted.end())
        return &it->second;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), clip->Frequency(), m_Format,
            static_cast<Uint8>(m_DeviceChannels), m_Frequency) < 0) {
        Log::Warning("Sound '{}' cannot be converted for the audio device: {}", clip->Name(), SDL_GetError());
        return nullptr;
    }
    Converted& converted = m_Converted[clip->Id()];
    converted.clip = clip;
    const size_t sourceBytes = clip->Data().size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the source.
    converted.bytes.resize(sourceBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    if (sourceBytes > 0)
        std::memcpy(converted.bytes.data(), clip->Data().data(), sourceBytes);
    size_t length = sourceBytes;
    if (cvt.needed && sourceBytes > 0) {
        cvt.buf = converted.bytes.data();
        cvt.len = static_cast<int>(sourceBytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Warning("Sound '{}' could not be converted for the audio device: {}", clip->Name(), SDL_GetError());
            length = 0;
        } else {
            length = static_cast<size_t>(cvt.len_cvt);
        }
    }
    // Cuts a partial frame off the end: with 4-byte frames, 4410 bytes become 4408. The resize has
    // to come before the chunk is made, as the chunk keeps a pointer into the buffer.
    length -= length % static_cast<size_t>(m_FrameBytes);
    converted.bytes.resize(length);
    if (length > 0)
        converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(length));
    return &converted;
}

// Returns a channel already marked busy, so the caller must hand it back through Release. With all
// 16 in use it asks for 32 and returns channel 16, the first new one; -1 means the mixer gave no
// more.
int MixerAudioBackend::FreeChannel()
{
    for (size_t i = 0; i < m_ChannelBusy.size(); ++i) {
        if (!m_ChannelBusy[i]) {
            m_ChannelBusy[i] = true;
            return static_cast<int>(i);
        }
    }
    const int first = static_cast<int>(m_ChannelBusy.size());
    const int allocated = Mix_AllocateChannels(std::max(16, first * 2));
    if (allocated <= first)
        return -1;
    m_ChannelBusy.resize(static_cast<size_t>(allocated), false);
    m_ChannelBusy[static_cast<size_t>(first)] = true;
    return first;
}

void MixerAudioBackend::Release(Voice& voice)
{
    if (voice.channel >= 0) {
        Mix_HaltChannel(voice.channel);
        m_ChannelBusy[static_cast<size_t>(voice.channel)] = false;
        voice.channel = -1;
    }
    if (voice.tail) {
        Mix_FreeChunk(voice.tail);
        voice.tail = nullptr;
    }
}

void MixerAudioBackend::ApplyPause(const Voice& voice)
{
    if (voice.channel < 0)
        return;
    // The voice's own pause and the output pause are kept apart, so lifting one does not resume a
    // voice still held by the other.
    if (voice.paused || m_OutputPaused)
        Mix_Pause(voice.channel);
    else
        Mix_Resume(voice.channel);
}

VoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, double offset, bool loop, float volume)
{
    if (!clip)
        return 0;
    // From here on the caller gets a live id even if nothing can be heard; such a voice has
    // channel -1 and still needs Stop. Ids start at 1, which leaves 0 to mean no voice.
    const VoiceId id = m_Next++;
    Voice& voice = m_Voices[id];
    voice.clipId = clip->Id();
    voice.volume = ToMixerVolume(volume);
    Converted* converted = Convert(clip);
    if (!converted || !converted->chunk)
        return id; // nothing audible; the source still plays for the clip's length

    const size_t size = converted->bytes.size();
    // Rounded down to a whole frame so that the channels stay aligned: 1.5 s at 44100 Hz is frame
    // 66150, or byte 264600 with 4-byte frames.
    const double frames = std::max(0.0, std::floor(offset * m_Frequency));
    size_t offsetBytes = static_cast<size_t>(frames) * static_cast<size_t>(m_FrameBytes);
    // Past the end, a one-shot voice stays silent while a loop starts again from the beginning.
    if (offsetBytes >= size) {
        if (!loop)
            return id;
        offsetBytes = 0;
    }
    Mix_Chunk* play = converted->chunk;
    int loops = loop ? -1 : 0;
    if (offsetBytes > 0) {
        // The tail points into the converted bytes without copying them. It plays once even for a
        // loop, because repeating it would skip the start of the clip; Update follows it with the
        // whole clip.
        voice.tail = Mix_QuickLoad_RAW(converted->bytes.data() + offsetBytes, static_cast<Uint32>(size - offsetBytes));
        voice.loopAfterTail = loop;
        play = voice.tail;
        loops = 0;
    }
    voice.channel = FreeChannel();
    if (voice.channel < 0 || !play) {
        Log::Warning("Sound '{}' has no free mixer channel", clip->Name());
        Release(voice);
        return id;
    }
    // Set before playback so that the first samples do not use the volume left by the channel's
    // previous voice.
    Mix_Volume(voice.channel, voice.volume);
    if (Mix_PlayChannel(voice.channel, play, loops) < 0) {
        Log::Warning("Sound '{}' could not start: {}", clip->Name(), Mix_GetError());
        Release(voice);
        return id;
    }
    ApplyPause(voice);
    return id;
}

void MixerAudioBackend::Stop(VoiceId id)
{
    auto it = m_Voices.find(id);
    if (it == m_Voices.end())
        return;
    Release(it->second);
    m_Voices.erase(it);
}

void MixerAudioBackend::SetPaused(VoiceId id, bool paused)
{
    auto it = m_Voices.find(id);
    if (it == m_Voices.end())
        return;
    it->second.paused = paused;
    ApplyPause(it->second);
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume)
{
    auto it = m_Voices.find(id);
    if (it == m_Voices.end())
        return;
    it->second.volume = ToMixerVolume(volume);
    if (it->second.channel >= 0)
        Mix_Volume(it->second.channel, it->second.volume);
}

void MixerAudioBackend::SetOutputPaused(bool paused)
{
    if (m_OutputPaused == paused)
        return;
    m_OutputPaused = paused;
    for (const auto& [id, voice] : m_Voices)
        ApplyPause(voice);
}

void MixerAudioBackend::Update()
{
    // A looping voice that started part-way plays its tail once, then the whole clip on repeat.
    for (auto& [id, voice] : m_Voices) {
        if (!voice.loopAfterTail || voice.channel < 0 || voice.paused || m_OutputPaused || Mix_Playing(voice.channel))
            continue;
        Mix_FreeChunk(voice.tail);
        voice.tail = nullptr;
        // Cleared before the restart is tried, so a failure leaves the voice silent instead of
        // retrying each frame.
        voice.loopAfterTail = false;
        auto converted = m_Converted.find(voice.clipId);
        if (converted == m_Converted.end() || !converted->second.chunk ||
            Mix_PlayChannel(voice.channel, converted->second.chunk, -1) < 0)
            continue;
        Mix_Volume(voice.channel, voice.volume);
    }
    // Converted copies of clips that no one holds any more, once no voice plays them.
    for (auto it = m_Converted.begin(); it != m_Converted.end();) {
        const uint64_t clipId = it->first;
        // A voice counts as a user until Stop erases it, whether or not it still sounds, since its
        // tail may point into these bytes.
        const bool used = std::any_of(m_Voices.begin(), m_Voices.end(),
            [clipId](const auto& entry) { return entry.second.clipId == clipId; });
        if (!it->second.clip.expired() || used) {
            ++it;
            continue;
        }
        if (it->second.chunk)
            Mix_FreeChunk(it->second.chunk);
        it = m_Converted.erase(it);
    }
}

int MixerAudioBackend::ChannelOf(VoiceId id) const
{
    auto it = m_Voices.find(id);
    return it == m_Voices.end() ? -1 : it->second.channel;
}

} // namespace engine
