#pragma once

#include "tools/artgen/Canvas.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace artgen {

// Left, top, right and bottom edges in pixels that stay unscaled when a sprite is stretched (nine-slice).
using SliceBorder = std::array<int, 4>;

// A painted picture waiting to be written: path without extension, as OutputTree::WritePng takes it.
struct Picture {
    std::string Path;
    Canvas Image;
    std::optional<SliceBorder> Border;
    bool Dither = false;
};

// A rendered sound waiting to be written.
struct Recording {
    std::string Path;
    std::vector<float> Samples;
    bool Loop = false;
};

// The generated files under the build's assets folder: writes each one, remembers it, and at the end
// writes artgen_manifest.json listing them all in the order they were asked for. PNG encoding (most of
// the run's time) happens on worker threads; the manifest order does not depend on them.
class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root);
    ~OutputTree();
    OutputTree(const OutputTree&) = delete;
    OutputTree& operator=(const OutputTree&) = delete;

    // relativePath without extension, e.g. "Sprites/btn_green"; ".png" is added. Queued for a worker.
    void WritePng(const std::string& relativePath, Canvas canvas, std::optional<SliceBorder> border = {},
                  bool dither = false);
    void Write(Picture picture);
    // 16-bit PCM mono; samples in -1..1 are clipped. ".wav" is added.
    bool WriteWav(const std::string& relativePath, const std::vector<float>& samples, int sampleRate, bool loop);
    bool Write(const Recording& recording, int sampleRate);
    // Waits for the queued pictures; then writes the manifest when every file was written.
    bool Finish();

    int FileCount() const { return static_cast<int>(m_Entries.size()); }
    int FailureCount() const { return m_Failures.load(); }
    const std::filesystem::path& Root() const { return m_Root; }

private:
    struct Entry {
        std::string Path;
        std::string Kind;
        int Width = 0;
        int Height = 0;
        std::optional<SliceBorder> Border;
        int SampleRate = 0;
        std::size_t Samples = 0;
        bool Loop = false;
    };

    struct PngJob {
        std::filesystem::path File;
        Canvas Picture;
        bool Dither = false;
    };

    std::filesystem::path Prepare(const std::string& relativeFile);
    void EncodeLoop();
    void Encode(const PngJob& job);
    void StopWorkers();
    bool WriteManifest() const;

    std::filesystem::path m_Root;
    std::vector<Entry> m_Entries;
    std::atomic<int> m_Failures = 0;

    std::mutex m_QueueMutex;
    std::condition_variable m_QueueReady;
    std::deque<PngJob> m_Queue;
    bool m_Stopping = false;
    std::vector<std::thread> m_Workers;
};

} // namespace artgen
