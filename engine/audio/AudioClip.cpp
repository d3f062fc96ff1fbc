/*
 * Decodes a WAV file through SDL into native-endian 16-bit samples and wraps them in a clip with
 * its own id, logging and returning null at each step that fails.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<uint64_t> g_NextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels)
    : m_Name(std::move(name)), m_Data(std::move(samples)), m_Frequency(frequency > 0 ? frequency : 0),
      m_Channels(channels > 0 ? channels : 0), m_Id(g_NextClipId++)
{
    // Zero channels would make the modulo below divide by zero, so such a clip is emptied.
    // Otherwise only whole frames stay: 7 stereo samples become 6.
    if (m_Channels == 0)
        m_Data.clear();
    else
        m_Data.resize(m_Data.size() - m_Data.size() % m_Channels);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string name)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Warning("Sound '{}' could not be decoded from {}: {}", name, path, SDL_GetError());
        return nullptr;
    }
    // Only the sample format changes; rate and channel count stay the file's own, so the length is exact.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) < 0) {
        Log::Warning("Sound '{}' in {} has an unsupported format: {}", name, path, SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must already have room for the largest intermediate
    // result: 1000 bytes of 8-bit sound need at least 2000.
    std::vector<Uint8> work(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    // The samples now live in `work`, so SDL's buffer is released here and the later failure path
    // has nothing to free.
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Warning("Sound '{}' in {} could not be converted: {}", name, path, SDL_GetError());
        return nullptr;
    }
    // len_cvt is the size after conversion and is only set when one ran; otherwise the file's own
    // length holds.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), spec.freq, spec.channels);
}

} // namespace engine
