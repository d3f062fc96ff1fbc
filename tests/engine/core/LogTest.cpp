/*
 * Checks that invalid UTF-8 in a message is escaped in both places a line ends up: the captured
 * lines and standard error. A table covers well-formed text, which must pass unchanged, and the
 * ways a byte sequence can be malformed.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

struct EscapeCase {
    const char* name;
    // A std::string, not a C string, because the case with a zero byte needs its explicit length
    // of three; a plain literal would end at the zero.
    std::string text;
    std::string logged;
};

// Stored texts end up quoted in log lines; bytes that are not valid UTF-8 are written as \xNN, the rest untouched.
const EscapeCase kEscapeCases[] = {
    {"plain", "Prefs: key \"Level\"", "Prefs: key \"Level\""},
    {"two, three and four byte sequences", "\xc3\xbc \xe9\xba\xbb \xf0\x9f\x80\x84", "\xc3\xbc \xe9\xba\xbb \xf0\x9f\x80\x84"},
    {"highest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    {"backslashes and controls stay", "a\\xFF\tb", "a\\xFF\tb"},
    {"lone invalid byte", "a\xff" "b", "a\\xFFb"},
    {"lone continuation byte", "\x80x", "\\x80x"},
    {"sequence cut short at the end", "ok \xc3", "ok \\xC3"},
    {"sequence cut short by ASCII", "\xe9\xba" "a", "\\xE9\\xBAa"},
    {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
    {"overlong three bytes", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
    {"surrogate half", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"valid after invalid", "\xff\xc3\xbc", "\\xFF\xc3\xbc"},
    {"nul byte", std::string("a\0b", 3), "a\\x00b"},
};

TEST(Log, BytesThatAreNotUtf8AreEscaped)
{
    for (const auto& c : kEscapeCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Log::Warning("stored text \"{}\"", c.text);
        // Must stop the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines().front().text, "stored text \"" + c.logged + "\"");
    }
}

TEST(Log, PrintedLineIsEscapedToo)
{
    testing::internal::CaptureStderr();
    // Here the bad byte sits in the format text itself, not in an argument.
    Log::Error("bad \xff byte");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "[error] bad \\xFF byte\n");
}

} // namespace
