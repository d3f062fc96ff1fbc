/*
 * Fixes the text forms in which preferences are stored and what the readers make of good, missing
 * and malformed texts. Each fixture test runs on a fresh in-memory store; most write through
 * StoredPrefsUtil and look at the raw text through PlayerPrefs, or the other way round, so that a
 * matching mistake in writer and reader cannot hide. Tables of cases hold a small function per
 * row, run after the store is cleared. Captured logs show which failures are reported. The last
 * test covers writing JSON text to a file.
 */
#include "game/core/StoredPrefsUtil.h"

#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameMode.h"
#include "game/core/JsonUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Decimal;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using game::GameMode;
using game::StoredPrefsUtil;

// The malformed-text test looks for this name in quotes in the warnings, so the two have to change
// together.
constexpr const char* kKey = "Key";

// The text must parse as a decimal, because the result is dereferenced without a check.
Decimal Dec(const char* text)
{
    return *Decimal::Parse(text);
}

// A new memory store per test keeps values from leaking between tests. TearDown also returns to
// the system clock, since one test sets the time by hand.
class StoredPrefsUtilTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>()); }
    void TearDown() override
    {
        PlayerPrefs::SetStore(nullptr);
        engine::Clock::UseSystem();
    }
};

// What each writer leaves in the store: the texts other runs of the game read back.
struct WriteCase {
    const char* name;
    std::function<void()> write;
    const char* stored;
};

TEST_F(StoredPrefsUtilTest, WritersStoreTheGamesTextForms)
{
    // A decimal keeps its trailing zero (2.50), while a whole double loses its point (3). An enum
    // value with no member, such as 7, is written as its number.
    const WriteCase cases[] = {
        {"bool true", [] { StoredPrefsUtil::SetBool(kKey, true); }, "1"},
        {"bool false", [] { StoredPrefsUtil::SetBool(kKey, false); }, "0"},
        {"decimal keeps its places", [] { StoredPrefsUtil::SetDecimal(kKey, Dec("2.50")); }, "2.50"},
        {"negative decimal", [] { StoredPrefsUtil::SetDecimal(kKey, Dec("-0.125")); }, "-0.125"},
        {"double shortest form", [] { StoredPrefsUtil::SetDouble(kKey, 0.1); }, "0.1"},
        {"whole double", [] { StoredPrefsUtil::SetDouble(kKey, 3.0); }, "3"},
        {"large double", [] { StoredPrefsUtil::SetDouble(kKey, 1e20); }, "1e+20"},
        {"date", [] { StoredPrefsUtil::SetDateTime(kKey, DateTime(2026, 3, 7, 14, 5, 9)); }, "03/07/2026 14:05:09"},
        {"texts", [] { StoredPrefsUtil::SetStringList(kKey, {"a", "b c", "d"}); }, "a\nb c\nd"},
        {"no texts", [] { StoredPrefsUtil::SetStringList(kKey, {}); }, ""},
        {"integers", [] { StoredPrefsUtil::SetIntList(kKey, {3, 17, 5}); }, "3|17|5"},
        {"negative integers", [] { StoredPrefsUtil::SetIntList(kKey, {-1, 0}); }, "-1|0"},
        {"no integers", [] { StoredPrefsUtil::SetIntList(kKey, {}); }, ""},
        {"enum by member name", [] { StoredPrefsUtil::SetEnum(kKey, GameMode::Hero); }, "Hero"},
        {"enum without member", [] { StoredPrefsUtil::SetEnum(kKey, static_cast<GameMode>(7)); }, "7"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoredPrefsUtil::Clear();
        c.write();
        // The fallback text tells a key that was not written from one holding an empty text, which
        // is what the empty lists store.
        EXPECT_EQ(PlayerPrefs::GetString(kKey, "<missing>"), c.stored);
    }
}

// What each reader makes of a stored text (nothing stored: the key is missing), printed for comparison.
struct ReadCase {
    const char* name;
    // No value means that the key is absent, which some readers treat differently from an empty
    // text: a missing bool gives the default, an empty one gives false.
    std::optional<const char*> stored;
    std::function<std::string()> read;
    const char* expected;
};

std::string Print(bool b) { return b ? "true" : "false"; }
std::string Print(const std::vector<std::string>& list)
{
    std::string out = "[";
    for (const auto& s : list)
        out += (out.size() > 1 ? "," : "") + s;
    return out + "]";
}
std::string Print(const std::vector<int32_t>& list)
{
    std::string out = "[";
    for (int32_t v : list)
        out += (out.size() > 1 ? "," : "") + std::to_string(v);
    return out + "]";
}

TEST_F(StoredPrefsUtilTest, ReadersDecodeStoredTextsAndFallBackForMissingKeys)
{
    using S = StoredPrefsUtil;
    // For bools, "1" alone reads as true here, and even the word "true" gives false. An integer
    // list that is missing or empty reads as an empty list although the caller passed {9}; that
    // default is used for malformed texts instead. Empty pieces between or after bars are skipped,
    // so "1|2||3" gives three numbers.
    const ReadCase cases[] = {
        {"bool missing keeps default true", {}, [] { return Print(S::GetBool(kKey, true)); }, "true"},
        {"bool missing keeps default false", {}, [] { return Print(S::GetBool(kKey, false)); }, "false"},
        {"bool \"1\"", "1", [] { return Print(S::GetBool(kKey, false)); }, "true"},
        {"bool \"0\"", "0", [] { return Print(S::GetBool(kKey, true)); }, "false"},
        {"bool word true is false", "true", [] { return Print(S::GetBool(kKey, true)); }, "false"},
        {"bool empty text is false", "", [] { return Print(S::GetBool(kKey, true)); }, "false"},
        {"decimal", "-2.25", [] { return S::GetDecimal(kKey, 7).ToString(); }, "-2.25"},
        {"decimal missing", {}, [] { return S::GetDecimal(kKey, Dec("1.5")).ToString(); }, "1.5"},
        {"double", "0.1", [] { return S::DoubleToText(S::GetDouble(kKey, 9)); }, "0.1"},
        {"double exponent", "2.5E-3", [] { return S::DoubleToText(S::GetDouble(kKey, 9)); }, "0.0025"},
        {"double missing", {}, [] { return S::DoubleToText(S::GetDouble(kKey, 0.1)); }, "0.1"},
        {"date", "03/07/2026 14:05:09", [] { return S::GetDateTime(kKey, DateTime()).ToString(); },
            "03/07/2026 14:05:09"},
        {"date missing", {}, [] { return S::GetDateTime(kKey, DateTime(2020, 1, 2)).ToString(); },
            "01/02/2020 00:00:00"},
        {"texts drop empty pieces", "a\n\nb\n", [] { return Print(S::GetStringList(kKey)); }, "[a,b]"},
        {"texts missing", {}, [] { return Print(S::GetStringList(kKey)); }, "[]"},
        {"texts empty", "", [] { return Print(S::GetStringList(kKey)); }, "[]"},
        {"integers", "3|17|5", [] { return Print(S::GetIntList(kKey)); }, "[3,17,5]"},
        {"integers two bars in a row", "1|2||3", [] { return Print(S::GetIntList(kKey)); }, "[1,2,3]"},
        {"integers trailing bar", "4|", [] { return Print(S::GetIntList(kKey)); }, "[4]"},
        {"integers int32 limits", "-2147483648|2147483647", [] { return Print(S::GetIntList(kKey)); },
            "[-2147483648,2147483647]"},
        {"integers empty", "", [] { return Print(S::GetIntList(kKey, {9})); }, "[]"},
        {"integers missing", {}, [] { return Print(S::GetIntList(kKey, {9})); }, "[]"},
        {"enum member", "Combo", [] { return game::EnumName(S::GetEnum(kKey, GameMode::Relax)); }, "Combo"},
        {"enum number", "7", [] { return game::EnumName(S::GetEnum(kKey, GameMode::Relax)); }, "7"},
        {"enum missing", {}, [] { return game::EnumName(S::GetEnum(kKey, GameMode::Daily)); }, "Daily"},
        {"string missing", {}, [] { return S::GetString(kKey, "dflt"); }, "dflt"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoredPrefsUtil::Clear();
        if (c.stored)
            PlayerPrefs::SetString(kKey, *c.stored);
        // Starts after the store has been filled, so the counts below cover the read alone. A
        // missing key must be as quiet as a good text.
        LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    }
}

// Stored texts that do not read as what is asked for: one warning naming the key and what was found, then the
// caller's default. The stored game mode is read on every analytics event, so this must never throw.
TEST_F(StoredPrefsUtilTest, MalformedTextsLogAndGiveTheDefault)
{
    using S = StoredPrefsUtil;
    // One bad piece rejects the whole integer list: "1|x|3" gives the default {8, 9}, not 1 and 3.
    // 2147483648 is one above the int32 maximum. Enum names are matched with their case, so
    // "relax" is unknown.
    const ReadCase cases[] = {
        {"decimal", "1,5", [] { return S::GetDecimal(kKey, Dec("0.5")).ToString(); }, "0.5"},
        {"decimal empty", "", [] { return S::GetDecimal(kKey, 3).ToString(); }, "3"},
        {"integer list with a word", "1|x|3", [] { return Print(S::GetIntList(kKey, {8, 9})); }, "[8,9]"},
        {"integer list beyond int32", "1|2147483648", [] { return Print(S::GetIntList(kKey)); }, "[]"},
        {"integer list with a fraction", "1.5", [] { return Print(S::GetIntList(kKey)); }, "[]"},
        {"enum of another case", "relax", [] { return game::EnumName(S::GetEnum(kKey, GameMode::Hero)); }, "Hero"},
        {"enum unknown", "Zen", [] { return game::EnumName(S::GetEnum(kKey, GameMode::Relax)); }, "Relax"},
        {"enum empty", "", [] { return game::EnumName(S::GetEnum(kKey, GameMode::Combo)); }, "Combo"},
        {"date", "yesterday", [] { return S::GetDateTime(kKey, DateTime(2020, 1, 2)).ToString(); },
            "01/02/2020 00:00:00"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoredPrefsUtil::Clear();
        // Each row of this table must have a stored text, as the optional is dereferenced
        // unchecked.
        PlayerPrefs::SetString(kKey, *c.stored);
        LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        const auto lines = log.Texts(LogLevel::Warning);
        // Has to be an ASSERT, because the next lines index the first entry.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"Key\""), std::string::npos) << lines[0];
        // The found text is looked for in quotes, so an empty one must still appear as a pair of
        // quotes.
        EXPECT_NE(lines[0].find(std::string("\"") + *c.stored + "\""), std::string::npos) << lines[0];
    }
}

TEST_F(StoredPrefsUtilTest, DoubleThatIsNotANumberGivesTheDefaultNarrowedToFloat)
{
    PlayerPrefs::SetString(kKey, "abc");
    LogCapture log;
    // The default passes through float: 0.1 comes back as about 0.100000001, which differs from
    // the double 0.1. A missing key returns the default unchanged, so the two fallbacks are not
    // interchangeable.
    EXPECT_EQ(StoredPrefsUtil::GetDouble(kKey, 0.1), static_cast<double>(0.1f));
}

TEST_F(StoredPrefsUtilTest, ValuesRoundTripExactly)
{
    // Compared as text, so the number of places must survive too: "2.0" may not come back as "2".
    // The long value is 2^96 - 1 and the last one has 28 places.
    for (const char* text : {"0", "2.0", "-3.5", "79228162514264337593543950335", "0.0000000000000000000000000001"}) {
        SCOPED_TRACE(text);
        StoredPrefsUtil::SetDecimal(kKey, Dec(text));
        EXPECT_EQ(StoredPrefsUtil::GetDecimal(kKey).ToString(), text);
    }
    for (double value : {0.1, -1.0 / 3.0, 6.02214076e23, std::numeric_limits<double>::min(),
             std::numeric_limits<double>::max(), -0.0}) {
        SCOPED_TRACE(value);
        StoredPrefsUtil::SetDouble(kKey, value);
        const double back = StoredPrefsUtil::GetDouble(kKey, 42);
        EXPECT_EQ(back, value);
        // -0.0 == 0.0 is true, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    // All three dates fall on whole seconds, as the stored form holds no fraction. They include a
    // leap day and the years 1 and 9999.
    for (const DateTime& date : {DateTime(1, 1, 1), DateTime(2024, 2, 29, 23, 59, 59), DateTime(9999, 12, 31)}) {
        SCOPED_TRACE(date.ToString());
        StoredPrefsUtil::SetDateTime(kKey, date);
        EXPECT_EQ(StoredPrefsUtil::GetDateTime(kKey, DateTime(2000, 1, 1)), date);
    }
    for (GameMode mode : {GameMode::Relax, GameMode::Combo, GameMode::Hero, GameMode::Daily}) {
        StoredPrefsUtil::SetEnum(kKey, mode);
        // The default always differs from the stored mode, so a reader that merely returned its
        // default would fail: Relax is read with Daily as default, the others with Relax.
        EXPECT_EQ(StoredPrefsUtil::GetEnum(kKey, GameMode::Relax == mode ? GameMode::Daily : GameMode::Relax), mode);
    }
}

TEST_F(StoredPrefsUtilTest, CurrentTimeIsStoredAsUtcToTheWholeSecond)
{
    // The added ticks are a fraction of a second, which the stored text drops.
    const DateTime now = DateTime(2026, 5, 17, 8, 30, 15).AddTicks(4'567'000).WithKind(DateTimeKind::Utc);
    // The three hours given with the time must not show in the store: the text stays at 08:30:15.
    engine::Clock::Set(now, engine::TimeSpan::FromSeconds(3 * 3600));
    StoredPrefsUtil::SetDateTime(kKey);
    EXPECT_EQ(PlayerPrefs::GetString(kKey), "05/17/2026 08:30:15");
    // Moving the clock between writing and reading shows that the value comes from the store and
    // not from the present time.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(60));
    EXPECT_EQ(StoredPrefsUtil::GetDateTime(kKey), DateTime(2026, 5, 17, 8, 30, 15));
    StoredPrefsUtil::DeleteKey(kKey);
    // Nothing passes through text here, so the fraction of a second is still there, unlike in the
    // stored date above.
    EXPECT_EQ(StoredPrefsUtil::GetDateTime(kKey), now.AddSeconds(60)) << "a missing key gives the current UTC time";
}

TEST_F(StoredPrefsUtilTest, KeysOfAnotherKindReadAsTheDefault)
{
    // The integer 1 is not the text "1": GetBool follows its default both ways.
    PlayerPrefs::SetInt(kKey, 1);
    EXPECT_TRUE(StoredPrefsUtil::GetBool(kKey, true));
    EXPECT_FALSE(StoredPrefsUtil::GetBool(kKey, false));
    EXPECT_EQ(StoredPrefsUtil::GetEnum(kKey, GameMode::Combo), GameMode::Combo);
    EXPECT_TRUE(StoredPrefsUtil::GetIntList(kKey).empty());
    PlayerPrefs::SetFloat(kKey, 2.5f);
    EXPECT_EQ(StoredPrefsUtil::GetDouble(kKey, 4), 4.0);
    // Existence does not depend on the kind of value, so a key can exist and still read as the
    // default.
    EXPECT_TRUE(StoredPrefsUtil::Exists(kKey));
}

// The pieces are joined with line feeds and empty ones are dropped on reading. {"first", "",
// "third"} is stored with two line feeds in a row and returns as two entries, while a text with a
// line feed inside returns as two. A list whose positions matter, or whose texts span lines, does
// not survive the trip.
TEST_F(StoredPrefsUtilTest, EmptyPiecesOfListsDoNotComeBack)
{
    StoredPrefsUtil::SetStringList(kKey, {"first", "", "third"});
    EXPECT_EQ(StoredPrefsUtil::GetStringList(kKey), (std::vector<std::string>{"first", "third"}));
    StoredPrefsUtil::SetStringList(kKey, {"two\nlines"});
    EXPECT_EQ(StoredPrefsUtil::GetStringList(kKey), (std::vector<std::string>{"two", "lines"}));
}

TEST_F(StoredPrefsUtilTest, ClearErasesEveryKey)
{
    StoredPrefsUtil::SetInt("game", 1);
    // Written past StoredPrefsUtil on purpose of the check: Clear empties the whole store, not
    // just the keys set through it.
    PlayerPrefs::SetString("luma_privacy_policy_shown", "1");
    StoredPrefsUtil::Clear();
    EXPECT_FALSE(StoredPrefsUtil::Exists("game"));
    EXPECT_FALSE(StoredPrefsUtil::Exists("luma_privacy_policy_shown"));
}

struct Record {
    int id = 0;
    std::string name;
};

// This and from_json stay in Record's namespace, so that argument-dependent lookup finds them when
// a Record is stored or read.
void to_json(engine::Json& json, const Record& r)
{
    json = engine::Json::object();
    json["id"] = r.id;
    json["name"] = r.name;
}

void from_json(const engine::Json& json, Record& r)
{
    std::string error;
    // Stops at the first field that fails, so the error names that one. The record may already be
    // partly filled when this throws.
    if (!engine::JsonRead(json, "id", r.id, &error) || !engine::JsonRead(json, "name", r.name, &error))
        throw engine::JsonReadError(error);
}

TEST_F(StoredPrefsUtilTest, RecordsAreStoredAsJson)
{
    StoredPrefsUtil::Set(kKey, Record{7, "seven"});
    // The exact text is compared, so field order and the lack of spaces count as part of the
    // stored format.
    EXPECT_EQ(PlayerPrefs::GetString(kKey), R"({"id":7,"name":"seven"})");
    const std::optional<Record> back = StoredPrefsUtil::Get(kKey, Record{});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 7);
    EXPECT_EQ(back->name, "seven");
    EXPECT_EQ(StoredPrefsUtil::Get("missing", Record{3, "dflt"})->name, "dflt");
}

// A broken record does not fall back to the caller's default as broken numbers, dates and enums
// do: the result is empty. The default is used when the key is missing, so callers have to check
// the optional.
TEST_F(StoredPrefsUtilTest, UnreadableRecordsLogTwoErrorsAndGiveNothing)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // The first text breaks off before the value. The second is valid JSON, but its id is a text,
    // so from_json throws.
    const Case cases[] = {{"not JSON", "{\"id\":"}, {"wrong field type", R"({"id":"x","name":"n"})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString(kKey, c.text);
        LogCapture log;
        EXPECT_FALSE(StoredPrefsUtil::Get(kKey, Record{1, "dflt"}).has_value());
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 2u);
        // rfind with position 0 can match at the very start alone, which makes this a prefix test.
        EXPECT_EQ(errors[0].rfind("JsonUtil, ", 0), 0u) << errors[0];
        EXPECT_FALSE(errors[1].empty());
    }
}

TEST(JsonUtil, WriteJsonStrToFileReplacesTheWholeFileWithoutBom)
{
    const testsupport::TempFolder folder;
    const std::string path = (folder / "out.json").string();
    // The old content is longer than the new one, so bytes left over from it would show up in the
    // comparison.
    testsupport::WriteFile(path, "a much longer earlier content");
    ASSERT_TRUE(game::JsonUtil::WriteJsonStrToFile(path, "{\"k\":\"\xC3\xA9\"}"));
    const std::string bytes = testsupport::ReadFile(path);
    // A byte-for-byte comparison: a byte order mark in front or a changed UTF-8 sequence would
    // fail it.
    EXPECT_EQ(bytes, "{\"k\":\"\xC3\xA9\"}");
    engine::LogCapture log;
    // Missing parent folders are not created; the write returns false and logs one error.
    EXPECT_FALSE(game::JsonUtil::WriteJsonStrToFile((folder / "no" / "such" / "dir.json").string(), "{}"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

} // namespace
