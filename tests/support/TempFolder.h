#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

namespace testsupport {

// A fresh folder, removed afterwards. Named after the test, the process and a count, so parallel runs never meet and
// two folders of one test are two folders.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> count{0};
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "mahjong-test";
        if (info)
            name += "-" + std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised test names hold slashes; the folder stays one level under the temporary folder.
        std::replace(name.begin(), name.end(), '/', '_');
        name += "-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
        m_Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        // A test may have taken the write permission away to make saving fail.
        std::error_code ec;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

    // The names in the folder.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_Path;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file with `bytes`, making its folder first.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace testsupport
