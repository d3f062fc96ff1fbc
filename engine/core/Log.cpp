#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::mutex g_LogMutex;
LogCapture* g_Capture = nullptr;

const char* Prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    std::lock_guard lock(g_LogMutex);
    if (g_Capture) {
        std::lock_guard captureLock(g_Capture->m_Mutex);
        g_Capture->m_Lines.push_back({level, std::string(message)});
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture()
{
    std::lock_guard lock(g_LogMutex);
    m_Outer = g_Capture;
    g_Capture = this;
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(g_LogMutex);
    if (g_Capture == this)
        g_Capture = m_Outer;
}

std::vector<LogLine> LogCapture::Lines() const
{
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> texts;
    for (const auto& line : m_Lines)
        if (line.level == level)
            texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    std::lock_guard lock(m_Mutex);
    for (const auto& line : m_Lines)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const
{
    std::lock_guard lock(m_Mutex);
    size_t n = 0;
    for (const auto& line : m_Lines)
        n += line.level == level;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

} // namespace engine
