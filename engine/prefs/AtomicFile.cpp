#include "engine/prefs/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error)
{
    return std::error_code(error, std::system_category()).message();
}

} // namespace

bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string& error)
{
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = fmt::format("cannot create the folder \"{}\" ({})", folder.string(), ec.message());
            return false;
        }
    }
    fs::path temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot create \"{}\" ({})", temporary.string(), ErrnoText(errno));
        return false;
    }
    auto fail = [&](const char* step, int errorNumber, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        error = fmt::format("{} \"{}\" ({})", step, temporary.string(), ErrnoText(errorNumber));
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
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail("cannot flush", errno, true);
    if (::close(fd) != 0)
        return fail("cannot close", errno, false);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot rename over the file", errno, false);
    // Makes the rename itself durable; not every file system can flush a folder, and the data is in place anyway.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace engine
