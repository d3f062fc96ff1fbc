#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: 16-bit signed samples, interleaved by channel, at the file's own rate and channel count.
// Immutable once made and shared by every source that plays it; the mixer keeps its own converted copy keyed by
// `Id()`. Decoding needs no audio device.
class AudioClip {
public:
    // `samples` holds frames × channels values; a trailing partial frame is dropped.
    AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);

    // Decodes a WAV file; nothing and one log line when it cannot be read or decoded.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, std::string name);

    const std::string& Name() const { return m_Name; }
    int Frequency() const { return m_Frequency; }
    int Channels() const { return m_Channels; }
    // Length in frames (samples per channel).
    int64_t Samples() const { return m_Channels > 0 ? static_cast<int64_t>(m_Data.size()) / m_Channels : 0; }
    // Length in seconds.
    double Length() const { return m_Frequency > 0 ? static_cast<double>(Samples()) / m_Frequency : 0.0; }
    const std::vector<int16_t>& Data() const { return m_Data; }
    uint64_t Id() const { return m_Id; }

private:
    std::string m_Name;
    std::vector<int16_t> m_Data;
    int m_Frequency;
    int m_Channels;
    uint64_t m_Id;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace engine
