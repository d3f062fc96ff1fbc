/*
 * Turns finished pictures and sounds into PNG and WAV files below one root folder and lists them
 * in a JSON manifest. WritePng records an entry on the caller's thread and queues the canvas for
 * the workers, while WriteWav builds and writes its file before it returns. Both paths share one
 * atomic failure count, which Finish reads after joining the workers to decide whether the
 * manifest may be written. Pictures have to be queued before Finish, because no worker runs after
 * it.
 */
#include "tools/artgen/OutputTree.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace artgen {

namespace {

// Appends the low `bytes` bytes of value, least significant first, whatever the byte order of the
// host. PutLe(out, 2036, 4) appends F4 07 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + "\"";
}

} // namespace

// m_Workers is the last member declared, so the mutex, condition variable and queue exist before
// the first thread enters EncodeLoop.
OutputTree::OutputTree(std::filesystem::path root) : m_Root(std::move(root))
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp still starts one
    // worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < threads; ++i) {
        m_Workers.emplace_back([this] { EncodeLoop(); });
    }
}

OutputTree::~OutputTree()
{
    StopWorkers();
}

// Finish and the destructor both come here; the second call finds m_Workers empty and joins
// nothing.
void OutputTree::StopWorkers()
{
    {
        // The flag changes under the mutex so that a worker between testing the predicate and
        // going to sleep cannot miss the notification.
        std::lock_guard lock(m_QueueMutex);
        m_Stopping = true;
    }
    m_QueueReady.notify_all();
    for (std::thread& t : m_Workers) {
        t.join();
    }
    m_Workers.clear();
}

void OutputTree::EncodeLoop()
{
    for (;;) {
        std::unique_lock lock(m_QueueMutex);
        m_QueueReady.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        // Stopping alone does not end a worker: it returns only once the queue is empty, so jobs
        // queued before the stop are still encoded.
        if (m_Queue.empty()) {
            return;
        }
        PngJob job = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Encoding runs without the lock, so other workers can take jobs and WritePng can queue
        // more meanwhile.
        lock.unlock();
        Encode(job);
    }
}

void OutputTree::Encode(const PngJob& job)
{
    std::vector<unsigned char> rgba = job.Picture.ToRgba8(job.Dither);
    // SDL wraps rgba without copying it, so the vector has to outlive the surface. The pitch is
    // four bytes per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), job.Picture.Width(), job.Picture.Height(),
                                                              32, job.Picture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = surface != nullptr && IMG_SavePNG(surface, job.File.string().c_str()) == 0;
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    if (!ok) {
        fmt::print(stderr, "artgen: cannot write {}: {}\n", job.File.string(), SDL_GetError());
        ++m_Failures;
    }
}

std::filesystem::path OutputTree::Prepare(const std::string& relativeFile)
{
    const std::filesystem::path full = m_Root / relativeFile;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    // A folder error is printed but not counted here; m_Failures rises only if the write that
    // follows fails too.
    if (ec) {
        fmt::print(stderr, "artgen: cannot create folder {}: {}\n", full.parent_path().string(), ec.message());
    }
    return full;
}

void OutputTree::WritePng(const std::string& relativePath, Canvas canvas, std::optional<SliceBorder> border,
                          bool dither)
{
    const std::string file = relativePath + ".png";
    // The size is read now because canvas is moved into the job on the next line.
    m_Entries.push_back({file, "sprite", canvas.Width(), canvas.Height(), border, 0, 0, false});
    PngJob job{Prepare(file), std::move(canvas), dither};
    {
        std::lock_guard lock(m_QueueMutex);
        m_Queue.push_back(std::move(job));
    }
    m_QueueReady.notify_one();
}

void OutputTree::Write(Picture picture)
{
    WritePng(picture.Path, std::move(picture.Image), picture.Border, picture.Dither);
}

bool OutputTree::Write(const Recording& recording, int sampleRate)
{
    return WriteWav(recording.Path, recording.Samples, sampleRate, recording.Loop);
}

bool OutputTree::Finish()
{
    StopWorkers();
    return m_Failures.load() == 0 && WriteManifest();
}

bool OutputTree::WriteWav(const std::string& relativePath, const std::vector<float>& samples, int sampleRate, bool loop)
{
    const std::string file = relativePath + ".wav";
    const std::filesystem::path full = Prepare(file);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out the first 8 of the 44 header bytes: 1000 samples give 2000 data
    // bytes and 2036 here.
    PutLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2); // PCM
    PutLe(bytes, 1, 2); // mono
    PutLe(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(bytes, static_cast<std::uint32_t>(sampleRate * 2), 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, dataBytes, 4);
    for (float s : samples) {
        // Clipping comes first so that the result fits 16 bits: 1.5 becomes 32767 and -1 becomes
        // -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        PutLe(bytes, static_cast<std::uint16_t>(v), 2);
    }
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        fmt::print(stderr, "artgen: cannot write {}\n", full.string());
        ++m_Failures;
        return false;
    }
    // Unlike a picture, a sound is listed only after its write succeeded.
    m_Entries.push_back({file, "sound", 0, 0, std::nullopt, sampleRate, samples.size(), loop});
    return true;
}

bool OutputTree::WriteManifest() const
{
    std::string json = "{\n  \"generator\": \"artgen\",\n  \"files\": [\n";
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& e = m_Entries[i];
        json += fmt::format("    {{\"path\": {}, \"kind\": {}", JsonString(e.Path), JsonString(e.Kind));
        if (e.Kind == "sprite") {
            json += fmt::format(", \"width\": {}, \"height\": {}", e.Width, e.Height);
            if (e.Border) {
                const SliceBorder& b = *e.Border;
                json += fmt::format(", \"border\": [{}, {}, {}, {}]", b[0], b[1], b[2], b[3]);
            }
        } else {
            json += fmt::format(", \"sampleRate\": {}, \"samples\": {}, \"loop\": {}", e.SampleRate, e.Samples,
                                e.Loop ? "true" : "false");
        }
        json += i + 1 < m_Entries.size() ? "},\n" : "}\n";
    }
    json += "  ]\n}\n";
    const std::filesystem::path full = m_Root / "artgen_manifest.json";
    const std::filesystem::path temp = m_Root / "artgen_manifest.json.tmp";
    {
        // The inner block closes the stream before the rename. A failed open or write returns
        // early and leaves an earlier manifest in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json;
        if (!out) {
            fmt::print(stderr, "artgen: cannot write {}\n", temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, full, ec);
    if (ec) {
        fmt::print(stderr, "artgen: cannot write {}: {}\n", full.string(), ec.message());
        return false;
    }
    return true;
}

} // namespace artgen
