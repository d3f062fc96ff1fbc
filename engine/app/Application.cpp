/*
 * Answers the program's questions about the application, the device and the screen from one set of
 * file-level values. The setters replace those values, and the getters that return copies of them
 * take the same mutex. The two folder paths start empty, are worked out on first request and are
 * then remembered. Opening a link records it first and starts the desktop's opener only when that
 * is switched on. Logging, creating folders and starting processes happen after the mutex is
 * released.
 */
#include "engine/app/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// POSIX leaves this for the program to declare. It is handed to the opener so that the child
// process inherits the environment, including the desktop session's settings.
extern char** environ;

namespace engine {

namespace {
// Guards the values below and is not recursive: code that runs while holding it, such as
// DefaultDataPath, must not call the locking functions of Application or Screen.
std::mutex g_Mutex;
std::string g_Version = MAHJONG_VERSION;
NetworkReachability g_Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
std::vector<std::string> g_Urls;
bool g_DesktopOpener = false;
// Empty means not worked out yet, here and for g_StreamingPath.
std::string g_DataPath;
std::string g_StreamingPath;
std::string g_Language = "English";
std::string g_Country = "US";
int g_Width = 1080;
int g_Height = 1920;
// Stays unset until a safe area is given, so the default follows later changes of the screen size.
std::optional<Rect> g_SafeArea;

std::string DefaultDataPath()
{
    // A variable that is set but empty counts as missing. With no XDG_DATA_HOME and HOME=/home/me
    // the result is /home/me/.local/share/mahjong; with neither, the folder goes under the
    // system's temporary directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mahjong";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/mahjong";
    return std::filesystem::temp_directory_path().string() + "/mahjong";
}

std::string DefaultStreamingPath()
{
    // With an error code a missing folder simply reads as false instead of throwing. Built assets
    // win when present; the source folder is returned without a check.
    std::error_code ec;
    const std::string built = std::string(MAHJONG_BUILD_ASSETS) + "/StreamingAssets";
    if (std::filesystem::is_directory(built, ec))
        return built;
    return std::string(MAHJONG_SOURCE_ASSETS) + "/StreamingAssets";
}

// Runs the opener without a shell, so nothing in the link is ever interpreted as a command.
void OpenOnDesktop(const std::string& url)
{
    pid_t pid = 0;
    // The list must start with the program's own name and end with a null pointer. posix_spawnp
    // takes non-const strings, hence the cast in the call.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        Log::Warning("Could not open link: no desktop opener");
        return;
    }
    // Reap it in the background so no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}
} // namespace

std::string Application::Version()
{
    std::lock_guard lock(g_Mutex);
    return g_Version;
}

void Application::SetVersion(std::string version)
{
    std::lock_guard lock(g_Mutex);
    g_Version = std::move(version);
}

std::string Application::Identifier() { return "com.lumafen.mahjong"; }
std::string Application::ProductName() { return "Mahjong"; }

NetworkReachability Application::InternetReachability()
{
    std::lock_guard lock(g_Mutex);
    return g_Reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability)
{
    std::lock_guard lock(g_Mutex);
    g_Reachability = reachability;
}

// Each link is recorded, whatever its scheme and whether or not it is opened. The prefix test,
// rfind at position 0, matches only at the very start of the link.
void Application::OpenURL(const std::string& url)
{
    // Copied under the lock so that the logging and the process start below run without it.
    bool desktop;
    {
        std::lock_guard lock(g_Mutex);
        g_Urls.push_back(url);
        desktop = g_DesktopOpener;
    }
    Log::Info("Open link: {}", url);
    // Only web and mail links leave the game.
    if (desktop && (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("mailto:", 0) == 0))
        OpenOnDesktop(url);
}

const std::vector<std::string>& Application::OpenedUrls() { return g_Urls; }

void Application::ClearOpenedUrls()
{
    std::lock_guard lock(g_Mutex);
    g_Urls.clear();
}

void Application::SetDesktopOpener(bool enabled)
{
    std::lock_guard lock(g_Mutex);
    g_DesktopOpener = enabled;
}

void Application::Quit()
{
    // Does nothing when no engine is running.
    if (Engine* e = Engine::Current())
        e->Quit();
}

std::string Application::PersistentDataPath()
{
    // The path is copied out so that the folder can be created without holding the lock. Creation
    // is tried on each call, which brings back a folder deleted in the meantime.
    std::string path;
    {
        std::lock_guard lock(g_Mutex);
        if (g_DataPath.empty())
            g_DataPath = DefaultDataPath();
        path = g_DataPath;
    }
    // A failure is only logged: the caller still gets the path and has to cope with a folder that
    // may not exist.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        Log::Warning("Data folder {} could not be created: {}", path, ec.message());
    return path;
}

std::string Application::SetPersistentDataPath(std::string path)
{
    std::lock_guard lock(g_Mutex);
    // Setting an empty path makes the next request work out the default again. The returned value
    // is empty only if no path had been set or worked out before.
    return std::exchange(g_DataPath, std::move(path));
}

std::string Application::StreamingAssetsPath()
{
    std::lock_guard lock(g_Mutex);
    if (g_StreamingPath.empty())
        g_StreamingPath = DefaultStreamingPath();
    return g_StreamingPath;
}

void Application::SetStreamingAssetsPath(std::string path)
{
    std::lock_guard lock(g_Mutex);
    g_StreamingPath = std::move(path);
}

std::string Application::SystemLanguage()
{
    std::lock_guard lock(g_Mutex);
    return g_Language;
}

void Application::SetSystemLanguage(std::string language)
{
    std::lock_guard lock(g_Mutex);
    g_Language = std::move(language);
}

std::string Application::Country()
{
    std::lock_guard lock(g_Mutex);
    return g_Country;
}

void Application::SetCountry(std::string country)
{
    std::lock_guard lock(g_Mutex);
    g_Country = std::move(country);
}

std::string Application::DeviceModel() { return "Desktop"; }

std::string Application::DeviceName()
{
    // Zero-filled, with one byte held back from gethostname, so the name ends in a null even if it
    // is cut short.
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return "desktop";
    return name;
}

std::string Application::OperatingSystem()
{
    utsname info{};
    if (uname(&info) != 0)
        return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

int Screen::Width()
{
    std::lock_guard lock(g_Mutex);
    return g_Width;
}

int Screen::Height()
{
    std::lock_guard lock(g_Mutex);
    return g_Height;
}

void Screen::SetSize(int width, int height)
{
    std::lock_guard lock(g_Mutex);
    // Sizes below 1 become 1, so SetSize(0, 960) gives a 1 by 960 screen and neither side is ever
    // zero or negative.
    g_Width = width > 0 ? width : 1;
    g_Height = height > 0 ? height : 1;
}

Rect Screen::SafeArea()
{
    std::lock_guard lock(g_Mutex);
    return g_SafeArea.value_or(Rect{0, 0, static_cast<float>(g_Width), static_cast<float>(g_Height)});
}

void Screen::SetSafeArea(Rect area)
{
    std::lock_guard lock(g_Mutex);
    g_SafeArea = area;
}

void Screen::ResetSafeArea()
{
    std::lock_guard lock(g_Mutex);
    g_SafeArea.reset();
}

} // namespace engine
