/*
 * Replaces a file in two steps: the text goes into a fresh temporary file in the same folder,
 * which is then renamed over the target. WriteFileAtomically runs both steps, while a caller with
 * work to do in between calls WriteTemporary and ReplaceWithTemporary itself and passes the
 * temporary path along. Once the temporary file exists, a step that fails removes it before
 * returning.
 */
#include "engine/prefs/AtomicFile.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error)
{
    return std::error_code(error, std::system_category()).message();
}

WriteError Failure(std::string_view step, const fs::path& file, const std::string& cause)
{
    return {fmt::format("{} ({})", step, cause), fmt::format("{} \"{}\" ({})", step, file.string(), cause)};
}

// A new file next to `path` that no other writer uses: named after this process and a count kept for the
// process, skipping names that a crashed run (with the same process number) left behind.
int CreateTemporary(const fs::path& path, fs::path& temporary)
{
    static std::atomic<uint64_t> s_Count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path;
        temporary += fmt::format(".tmp-{}-{}", ::getpid(), ++s_Count);
        // O_EXCL makes the call fail with EEXIST when the name is taken, so checking and claiming
        // are one step. Only that error moves on to the next count; a missing permission, say,
        // returns at once.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // The caller builds its message from errno, so it must be set here too.
    errno = EEXIST;
    return -1;
}

} // namespace

bool WriteTemporary(const fs::path& path, const std::string& text, fs::path& temporary, WriteError& error)
{
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = Failure("cannot create the folder", folder, ec.message());
            return false;
        }
    }
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        error = Failure("cannot create", temporary, ErrnoText(errno));
        return false;
    }
    // The error number comes in as an argument because close and unlink can overwrite errno.
    // `open` is false once close has been called, as the descriptor number may already belong to
    // another thread.
    auto fail = [&](const char* step, int errorNumber, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        error = Failure(step, temporary, ErrnoText(errorNumber));
        return false;
    };
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno, true);
        }
        // A write may take only part of the text: after 4096 of 10000 bytes, the next round offers
        // the remaining 5904.
        written += static_cast<size_t>(n);
    }
    // Must come before the rename, or a crash could leave the new name on incomplete data.
    if (::fsync(fd) != 0)
        return fail("cannot flush", errno, true);
    if (::close(fd) != 0)
        return fail("cannot close", errno, false);
    return true;
}

bool ReplaceWithTemporary(const fs::path& path, const fs::path& temporary, WriteError& error)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary.c_str());
        error = Failure("cannot rename over the file", temporary, ErrnoText(errorNumber));
        return false;
    }
    // Not every file system can flush a folder, and the data is in place anyway.
    const fs::path folder = path.parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string& error)
{
    fs::path temporary;
    WriteError failure;
    if (!WriteTemporary(path, text, temporary, failure) || !ReplaceWithTemporary(path, temporary, failure)) {
        error = failure.message;
        return false;
    }
    return true;
}

} // namespace engine
