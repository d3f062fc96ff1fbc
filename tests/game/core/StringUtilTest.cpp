/*
 * Checks the text helpers on small literals: pattern matching, display widths, masking and
 * searching, upper case and UTF-16 conversion. The calls share no state, so their order does not
 * matter, except that the log capture must start before the bad patterns are tried. Many cases mix
 * ASCII with wider characters to show whether a helper works in bytes, characters or widths.
 */
#include "game/core/StringUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::StringUtil;

TEST(StringUtil, PatternHelpers)
{
    EXPECT_TRUE(StringUtil::IsNumberID("1234"));
    EXPECT_TRUE(StringUtil::IsNumberID("0123"));
    EXPECT_FALSE(StringUtil::IsNumberID("12a"));
    EXPECT_FALSE(StringUtil::QuickValidate("b", ""));
    EXPECT_TRUE(StringUtil::QuickValidate("b", "abc"));
    // All matches are joined: "1" and "22" give "122". An empty pattern or an empty input gives
    // the fixed text below instead.
    EXPECT_EQ(StringUtil::FiltrationString("[0-9]+", "a1b22c"), "122");
    EXPECT_EQ(StringUtil::FiltrationString("", "a1"), "未知");
    EXPECT_EQ(StringUtil::FiltrationString("[0-9]", ""), "未知");
    EXPECT_EQ(StringUtil::ReplaceString("([a-z])([0-9])", "a1 b2", "$2$1"), "1a 2b");

    engine::LogCapture log;
    // A pattern that does not compile gives false here and the unchanged input from ReplaceString,
    // with one warning each.
    EXPECT_FALSE(StringUtil::QuickValidate("(", "abc"));
    EXPECT_EQ(StringUtil::ReplaceString("[", "keep", "x"), "keep");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST(StringUtil, WidthsCountWideCharactersTwice)
{
    EXPECT_EQ(StringUtil::StringLength("ab"), 2);
    EXPECT_EQ(StringUtil::StringLength("ab中"), 4);
    EXPECT_EQ(StringUtil::ClipString("abc", 3), "abc");
    // "ab" takes 2 and 中 would make 4, which is over the limit of 3. The dots are not counted:
    // with limit 4 the result is "ab中...".
    EXPECT_EQ(StringUtil::ClipString("ab中文", 3), "ab...");
    EXPECT_EQ(StringUtil::ClipString("ab中文", 4), "ab中...");
}

TEST(StringUtil, SearchesAndMasks)
{
    EXPECT_EQ(StringUtil::GetRepleseStr("13812345678", 3, 4, "*"), "138****5678");
    EXPECT_EQ(StringUtil::GetRepleseStr("abc", 2, 10, "#"), "ab#");
    // The count is cut to what is left of the text. Adding the start to this count would overflow
    // an int.
    EXPECT_EQ(StringUtil::GetRepleseStr("abc", 1, std::numeric_limits<int>::max(), "#"), "a##");
    EXPECT_EQ(StringUtil::GetRepleseStr("abc", std::numeric_limits<int>::max(), 1, "#"), "abc");
    // Overlapping matches count: "aa" is found at 0, 1 and 2.
    EXPECT_EQ(StringUtil::GetStrCount("aaaa", "aa"), 3);
    EXPECT_EQ(StringUtil::GetStrCount("abc", ""), 0);
    // The index counts 中 as one: the last "ab" starts at 4, where a byte offset would be 8.
    EXPECT_EQ(StringUtil::GetLastIndexOf("中ab中ab", "ab"), 4);
    EXPECT_EQ(StringUtil::GetLastIndexOf("abc", "x"), -1);
    EXPECT_EQ(StringUtil::ByteToString({' ', 'h', 'i', '\n'}), "hi");
}

TEST(StringUtil, ToUpperChangesOnlyAsciiLetters)
{
    EXPECT_EQ(StringUtil::ToUpper("Highlight"), "HIGHLIGHT");
    EXPECT_EQ(StringUtil::ToUpper("free x2-b"), "FREE X2-B");
    EXPECT_EQ(StringUtil::ToUpper("caf\xc3\xa9"), "CAF\xc3\xa9") << "a UTF-8 sequence stays whole";
    EXPECT_EQ(StringUtil::ToUpper(""), "");
}

TEST(StringUtil, Utf16Conversions)
{
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x80\x84"; // a é 中 and a tile outside the BMP
    const std::u16string wide = StringUtil::ToUtf16(text);
    // The first three characters take one unit each and the tile two, which makes 5.
    EXPECT_EQ(wide.size(), 5u) << "the tile takes a surrogate pair";
    EXPECT_EQ(StringUtil::FromUtf16(wide), text);
    // An invalid byte becomes U+FFFD and decoding goes on with the next one. The literal is split
    // because the hex escape would otherwise take in the "a" as another digit.
    EXPECT_EQ(StringUtil::ToUtf16("\xFF" "a"), (std::u16string{u'\uFFFD', u'a'}));
}

} // namespace
