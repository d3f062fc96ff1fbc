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

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it does not start with one.
// Overlong forms, surrogate halves and code points past U+10FFFF are not well formed.
size_t SequenceLength(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return lead == 0 ? 0 : 1; // a NUL would cut the printed line short
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Log lines quote stored and downloaded texts: every byte that is not part of well-formed UTF-8 is written as \xNN,
// so a line never carries raw bytes that break a terminal or a reader of the log.
std::string Printable(std::string_view message)
{
    std::string out;
    out.reserve(message.size());
    while (!message.empty()) {
        const size_t length = SequenceLength(message);
        if (length == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(message.front()));
            message.remove_prefix(1);
        } else {
            out.append(message.substr(0, length));
            message.remove_prefix(length);
        }
    }
    return out;
}
} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    std::string line = Printable(message);
    std::lock_guard lock(g_LogMutex);
    if (g_Capture) {
        std::lock_guard captureLock(g_Capture->m_Mutex);
        g_Capture->m_Lines.push_back({level, std::move(line)});
        return;
    }
    line.insert(0, Prefix(level));
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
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
