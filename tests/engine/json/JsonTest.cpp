/*
 * Exercises the JSON layer from both ends: text goes through ParseJson into Json nodes and on into
 * typed values, while values built in code go out through DumpJson and are often parsed again. The
 * central theme is exactness, so numbers are followed by node type and by text as well as by
 * value. Most tests walk a constant table and label the current row with SCOPED_TRACE, which puts
 * the row's name in a failure message. The tests share no changeable state and do not depend on
 * their order.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Decimal;
using engine::Json;

// A text that is not a decimal is recorded as a test failure and replaced by a default Decimal, so
// a table loop goes on to its next row instead of reading an empty optional.
Decimal D(const char* text)
{
    const std::optional<Decimal> value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

// Meant for input that has to be accepted: a rejected text fails the test with both the input and
// the parser's message, and a default Json is returned so the caller can continue. Tests that
// expect a rejection call engine::ParseJson themselves.
Json Parse(std::string_view text)
{
    engine::JsonParseResult result = engine::ParseJson(text);
    EXPECT_TRUE(result.value.has_value()) << text << ": " << result.error;
    return result.value.value_or(Json());
}

// One Decimal followed outwards: the node type it converts to, then the exact text DumpJson gives
// for that node, quotes included when the node is a string.
struct DecimalRoundTripCase {
    const char* value;
    Json::value_t node;
    const char* written;
};

// The rows cover three outcomes. Whole values that fit a signed 64-bit integer become integers,
// which drops the scale of 2.0 and the sign of -0.0. Fractions whose digits a double gives back
// unchanged become floats. The rest become strings holding their digits. The integer border shows
// in one pair: -9223372036854775808 still fits, while 9223372036854775808 is one above the largest
// value and is therefore quoted.
const DecimalRoundTripCase kDecimalRoundTrips[] = {
    {"0.1", Json::value_t::number_float, "0.1"},
    {"3.5", Json::value_t::number_float, "3.5"},
    {"-2.25", Json::value_t::number_float, "-2.25"},
    {"2", Json::value_t::number_integer, "2"},
    {"2.0", Json::value_t::number_integer, "2"},
    {"-0.0", Json::value_t::number_integer, "0"},
    {"1e-28", Json::value_t::number_float, "1e-28"},
    {"0.30000000000000004", Json::value_t::number_float, "0.30000000000000004"},
    {"-9223372036854775808", Json::value_t::number_integer, "-9223372036854775808"},
    {"9223372036854775808", Json::value_t::string, "\"9223372036854775808\""},
    {"12345678901234567.891", Json::value_t::string, "\"12345678901234567.891\""},
    {"0.1234567890123456789012345678", Json::value_t::string, "\"0.1234567890123456789012345678\""},
    {"79228162514264337593543950335", Json::value_t::string, "\"79228162514264337593543950335\""},
    {"-7.9228162514264337593543950335", Json::value_t::string, "\"-7.9228162514264337593543950335\""},
};

// Takes each value through node, text and back, checking the stages separately so a failure shows
// whether conversion, writing or reading lost something.
TEST(Json, DecimalsSurviveWriteAndReadExactly)
{
    for (const auto& c : kDecimalRoundTrips) {
        SCOPED_TRACE(c.value);
        const Decimal value = D(c.value);
        const Json json = value;
        EXPECT_EQ(json.type(), c.node);
        const std::string text = engine::DumpJson(json);
        EXPECT_EQ(text, c.written);
        const Decimal back = Parse(text).get<Decimal>();
        EXPECT_EQ(back, value);
        // An integer node has no scale: 2.0 is written as 2 and comes back equal in value but with
        // the text "2". The texts are therefore compared just for float and string nodes.
        if (c.node != Json::value_t::number_integer) {
            EXPECT_EQ(back.ToString(), value.ToString());
        }
    }
    // 2 and 2.0 meet as the same integer.
    EXPECT_EQ(engine::DumpJson(Json(D("2"))), engine::DumpJson(Json(D("2.0"))));
}

// The opposite direction to DecimalRoundTripCase: here the JSON text comes first, and the node
// type is the one the parser picks for it.
struct NumberTextCase {
    const char* json;
    Json::value_t node;
    const char* decimal; // the text of the Decimal read from the node
};

// A point or an exponent makes a float node even for a whole value, so the text 2.0 is a float
// here although the Decimal 2.0 is written as an integer. Plain integers are unsigned unless they
// have a minus sign. 18446744073709551615 is the largest unsigned 64-bit value, and one more turns
// into a string. 1e-400 is too small for a double and reads as 0 instead of failing.
const NumberTextCase kNumberTexts[] = {
    {"0.1", Json::value_t::number_float, "0.1"},
    {"3.50", Json::value_t::number_float, "3.5"},
    {"1.5e2", Json::value_t::number_float, "150"},
    {"-0.0", Json::value_t::number_float, "0"},
    {"2.0", Json::value_t::number_float, "2"},
    {"7", Json::value_t::number_unsigned, "7"},
    {"-7", Json::value_t::number_integer, "-7"},
    {"18446744073709551615", Json::value_t::number_unsigned, "18446744073709551615"},
    {"1e-400", Json::value_t::number_float, "0"},
    // Digits a double would lose keep the number's own text.
    {"12345678901234567.891", Json::value_t::string, "12345678901234567.891"},
    {"0.10000000000000000555", Json::value_t::string, "0.10000000000000000555"},
    {"18446744073709551616", Json::value_t::string, "18446744073709551616"},
};

TEST(Json, NumbersAreReadFromTheirOwnText)
{
    for (const auto& c : kNumberTexts) {
        SCOPED_TRACE(c.json);
        const Json json = Parse(c.json);
        EXPECT_EQ(json.type(), c.node);
        // The string has to hold the source digits unchanged, because the Decimal read below has
        // nothing else to work from.
        if (c.node == Json::value_t::string) {
            EXPECT_EQ(json.get<std::string>(), c.json);
        }
        EXPECT_EQ(json.get<Decimal>().ToString(), c.decimal);
    }
}

// The parser keeps these two numbers as string nodes, since a double would lose digits. A caller
// that asks for a double or a float must not notice this, so JsonRead has to accept such a node as
// a number.
TEST(Json, ExactNumberTextsStillReadAsFloatingPointFields)
{
    const Json json = Parse(R"({"w": 12345678901234567.891, "t": 0.10000000000000000555})");
    double w = 0, t = 0;
    float f = 0;
    std::string error;
    EXPECT_TRUE(engine::JsonRead(json, "w", w, &error)) << error;
    EXPECT_TRUE(engine::JsonRead(json, "t", t, &error)) << error;
    // The same field is read a second time into the narrower type, which has to round properly
    // from the same digits.
    EXPECT_TRUE(engine::JsonRead(json, "t", f, &error)) << error;
    // Exact comparison is right here: the compiler rounds the literal to the nearest double, and
    // the reader has to arrive at the same one.
    EXPECT_EQ(w, 12345678901234567.891);
    EXPECT_EQ(t, 0.10000000000000000555);
    EXPECT_EQ(f, 0.1f);
}

// The text is a std::string because several rows contain NUL bytes, which would end a plain C
// string early.
struct MalformedCase {
    const char* name;
    std::string text;
    int byte; // where the error is reported; 0 to skip the check
};

// Positions count from 1 and usually name the byte at which the text stopped making sense: in {"a"
// 1} the 1 is the sixth byte. An overflowing number is reported at its last byte, so [1e999] gives
// 6. The rows with NUL bytes pass an explicit length; without it "[1,\0 2]" would shrink to "[1,"
// and test an unfinished array instead.
const MalformedCase kMalformed[] = {
    {"empty", "", 0},
    {"blank", "  \n ", 0},
    {"open object", "{", 0},
    {"open array", "[1,", 0},
    {"missing colon", R"({"a" 1})", 6},
    {"trailing comma in object", R"({"a":1,})", 8},
    {"trailing comma in array", "[1,]", 4},
    {"missing comma", "[1 2]", 4},
    {"partial literal", "nul", 0},
    {"wrong literal", "tru", 0},
    {"leading zero", "01", 2},
    {"fraction without digits", "1.", 0},
    {"number without integer part", ".5", 1},
    {"bare minus", "-", 0},
    {"exponent without digits", "1e", 0},
    {"unterminated string", "\"abc", 0},
    {"bad escape", R"("\x")", 0},
    {"control character in string", "\"a\x01\"", 0},
    {"invalid UTF-8", "\"\xc3\x28\"", 0},
    {"lone byte", "\xff", 1},
    {"number key", "{1:2}", 2},
    {"missing value", R"({"a":})", 6},
    {"extra bracket", "[1]]", 4},
    {"text after the value", "[1] x", 5},
    {"two values", "1 2", 3},
    {"not a number", "NaN", 0},
    {"infinity", "Infinity", 0},
    {"beyond the double range", "[1e999]", 6},
    {"comment", "/* c */ 1", 0},
    {"embedded nul", std::string("[1,\0 2]", 7), 4},
    {"nul after a number", std::string("123\0", 4), 4},
    {"nul after an object", std::string("{}\0", 3), 3},
    {"nul before the value", std::string("\0 1", 3), 1},
    {"nul between blanks after the value", std::string("[1] \0 ", 6), 5},
    {"nul inside a string", std::string("\"a\0b\"", 5), 0},
    {"error on a later line", "[1,\n2,\n]", 8},
};

TEST(Json, MalformedTextGivesAMessageNotACrash)
{
    for (const auto& c : kMalformed) {
        SCOPED_TRACE(c.name);
        engine::JsonParseResult result = engine::ParseJson(c.text);
        EXPECT_FALSE(result.value.has_value());
        // The result's own conversion to bool has to agree with the optional inside it, as callers
        // may test either.
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("JSON parse error at byte "), std::string::npos) << result.error;
        // The blank after the number in the searched text matters: without it an expected byte 1
        // would also be found in "at byte 14".
        if (c.byte) {
            EXPECT_NE(result.error.find(fmt::format("at byte {} ", c.byte)), std::string::npos) << result.error;
        }
    }
    const std::string error = engine::ParseJson(R"({"a" 1})").error;
    EXPECT_NE(error.find("expected ':'"), std::string::npos) << error;
    // The line breaks are bytes 4 and 7, so the closing bracket is byte 8 and the first column of
    // the third line.
    EXPECT_NE(engine::ParseJson("[1,\n2,\n]").error.find("at byte 8 (line 3, column 1): "), std::string::npos);
    EXPECT_NE(engine::ParseJson("[1e999]").error.find(": number overflow parsing '1e999'"), std::string::npos);
    // One NUL directly after a complete number and one in the middle of an array: in both places
    // the message has to name the character, which would be invisible in a log.
    for (const std::string& text : {std::string("123\0", 4), std::string("[1,\0 2]", 7)}) {
        const std::string nul = engine::ParseJson(text).error;
        EXPECT_NE(nul.find("NUL"), std::string::npos) << nul;
    }
    // Escaped, a NUL is an ordinary character of a string.
    EXPECT_EQ(Parse(R"("a\u0000b")").get<std::string>(), std::string("a\0b", 3));
}

// Checks both sides of the limit for arrays and for objects: kJsonMaxDepth levels are accepted and
// one more is refused.
TEST(Json, NestingIsLimited)
{
    // Builds depth openings, a 1 in the middle and depth closings; a depth of 2 with brackets
    // gives [[1]].
    auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        text += "1";
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    EXPECT_TRUE(engine::ParseJson(nested(engine::kJsonMaxDepth, "[", "]")));
    EXPECT_TRUE(engine::ParseJson(nested(engine::kJsonMaxDepth, R"({"a":)", "}")));
    // The last text opens 200000 arrays and closes none. Its error has to be the depth and not the
    // missing end, so the limit must take effect while the nesting is still growing.
    for (const std::string& text : {nested(engine::kJsonMaxDepth + 1, "[", "]"),
             nested(engine::kJsonMaxDepth + 1, R"({"a":)", "}"), std::string(200000, '[')}) {
        engine::JsonParseResult result = engine::ParseJson(text);
        EXPECT_FALSE(result);
        // The number is spelled out here, so a change of kJsonMaxDepth that shows in the message
        // has to be made on this line too.
        EXPECT_NE(result.error.find("512"), std::string::npos) << result.error;
    }
}

// The depth limit belongs to reading. A document built in code may go deeper, and writing it must
// not fail for that reason.
TEST(Json, WritesDocumentsBuiltInCodeAtAnyDepth)
{
    Json deep = 1;
    // Each round wraps the document so far in a new array. Moving it in and out avoids copying the
    // whole chain 20000 times.
    for (int i = 0; i < 20000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    const std::string text = engine::DumpJson(deep);
    // 20000 opening brackets, one digit and 20000 closing brackets.
    EXPECT_EQ(text.size(), 40001u);
    // The openings fill positions 0 to 19999 and the digit is at 20000, so the five characters
    // from 19998 are the centre of the document.
    EXPECT_EQ(text.substr(19998, 5), "[[1]]");
    EXPECT_FALSE(engine::ParseJson(text)); // too deep to read back, and rejected cleanly
}

// The keys are deliberately not in alphabetical order; an object type that sorts its keys would
// fail here.
TEST(Json, KeyOrderIsKept)
{
    const char* text = R"({"z":1,"a":{"y":true,"b":null},"m":[3,2,1]})";
    const Json json = Parse(text);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
    // The source has no blanks, so the compact output can be compared with it byte for byte,
    // nested object included.
    EXPECT_EQ(engine::DumpJson(json), text);

    Json built;
    built["zeta"] = 1;
    built["alpha"] = 2;
    EXPECT_EQ(engine::DumpJson(built), R"({"zeta":1,"alpha":2})");
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(engine::DumpJson(Parse(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
}

TEST(Json, DumpsASmallDocument)
{
    Json json;
    json["name"] = "Tile \"A\"\n\t\x01/é";
    json["x"] = 3.5;
    json["whole"] = 2.0;
    json["n"] = -7;
    json["u"] = std::numeric_limits<uint64_t>::max();
    json["big"] = 1e20;
    json["tiny"] = 1e-7;
    json["third"] = 1.0 / 3;
    // JSON has no notation for NaN or infinity, so both are written as null and cannot be
    // recovered when the text is read.
    json["nan"] = std::numeric_limits<double>::quiet_NaN();
    json["inf"] = std::numeric_limits<double>::infinity();
    json["list"] = Json::array({true, false, nullptr, Json::array(), Json::object()});
    json["obj"] = {{"k", {1, 2}}};

    EXPECT_EQ(engine::DumpJson(json),
        R"({"name":"Tile \"A\"\n\t\u0001/é","x":3.5,"whole":2.0,"n":-7,"u":18446744073709551615,"big":1e+20,)"
        R"("tiny":1e-07,"third":0.3333333333333333,"nan":null,"inf":null,"list":[true,false,null,[],{}],)"
        R"("obj":{"k":[1,2]}})");

    // What is written reads back to the same document.
    const Json back = Parse(engine::DumpJson(json));
    EXPECT_EQ(back["x"].get<double>(), 3.5);
    // The ".0" in the output does this: a bare 2 would come back as an unsigned integer.
    EXPECT_TRUE(back["whole"].is_number_float());
    EXPECT_EQ(back["third"].get<double>(), 1.0 / 3);
    EXPECT_EQ(back["name"], json["name"]);
    // Comparing texts instead of nodes lets the NaN and infinity fields agree: they are floats in
    // one document and null in the other, but both are written as null.
    EXPECT_EQ(engine::DumpJson(back), engine::DumpJson(json));
}

// The library's own dump is the reference for the layout. An indent of -1 means compact output on
// one line, and the empty array and empty object in the input cover containers that have nothing
// to put on lines of their own.
TEST(Json, PrettyLayoutMatchesTheUsualOne)
{
    const Json json = Parse(R"({"a":[1,{"b":"c","d":[]},{}],"e":{"f":null},"g":"h"})");
    for (int indent : {-1, 0, 2, 4}) {
        EXPECT_EQ(engine::DumpJson(json, indent), json.dump(indent)) << indent;
    }
    EXPECT_EQ(engine::DumpJson(Parse(R"({"x":3.5,"l":[0.1]})"), 2), "{\n  \"x\": 3.5,\n  \"l\": [\n    0.1\n  ]\n}");
}

TEST(Json, InvalidUtf8InAStringIsReplacedAndLogged)
{
    engine::LogCapture log;
    // The value's literal is split after \xff because the b that follows is a hex digit and would
    // be taken into the escape.
    const Json json = {{"bad\xff", std::string("a\xff" "b")}};
    EXPECT_EQ(engine::DumpJson(json), "{\"bad\xEF\xBF\xBD\":\"a\xEF\xBF\xBD" "b\"}");
    // One warning for the key and one for the value. The capture is created before the dump so
    // that it sees both.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST(Json, DecimalFromAnythingButANumberOrDecimalTextThrowsATypeError)
{
    // 1e300 is a valid JSON number but too large for a Decimal. 1e999 is in quotes because
    // ParseJson refuses it as a bare number, and the conversion would not be reached.
    for (const char* text : {"true", "null", R"("abc")", R"("1,5")", R"("")", "[]", "{}", R"("1e999")", "1e300"}) {
        SCOPED_TRACE(text);
        const Json json = Parse(text);
        EXPECT_THROW(json.get<Decimal>(), Json::type_error);
    }
    // Decimal text keeps its trailing zero, unlike the number 3.50 in kNumberTexts, which passes
    // through a float node and comes back as 3.5.
    EXPECT_EQ(Parse(R"("-2.50")").get<Decimal>().ToString(), "-2.50");
    EXPECT_EQ(Parse("[0.1, 2, \"3.25\"]").get<std::vector<Decimal>>(),
        (std::vector<Decimal>{D("0.1"), D("2"), D("3.25")}));
}

// The JSON holds the numeric value, so the order counts: Season is 2, and moving it would change
// what "kind":2 reads as.
enum class Kind { Plain, Flower, Season };

// A sample record with one field for each kind of conversion: text, integer, decimal, boolean,
// enum and small integer. The initial values are what remains when an optional field is absent.
struct Tile {
    std::string face;
    int count = 0;
    Decimal x;
    bool locked = false;
    Kind kind = Kind::Plain;
    uint8_t layer = 0;
};

// Found through the argument type when JsonTo<Tile> converts a node. The chain stops at the first
// field that fails, so the message names that one field; the exception then carries it out to
// JsonTo, which returns an empty optional and passes the text on.
void from_json(const Json& json, Tile& tile)
{
    std::string error;
    if (!engine::JsonRead(json, "face", tile.face, &error) || !engine::JsonRead(json, "count", tile.count, &error)
        || !engine::JsonRead(json, "x", tile.x, &error)
        || !engine::JsonReadOptional(json, "locked", tile.locked, &error)
        || !engine::JsonReadOptional(json, "kind", tile.kind, &error)
        || !engine::JsonReadOptional(json, "layer", tile.layer, &error))
        throw engine::JsonReadError(error);
}

struct RecordCase {
    const char* name;
    const char* json;
    const char* error; // a fragment of the message; nullptr when the record reads
};

// Each failing row is wrong in one place, so the expected fragment can name one field. Whole
// values may be written as floats, so a count of 3.0 reads and 3.5 does not. 256 is one above what
// the layer's uint8_t holds. The malformed text is 13 bytes long and its error is at byte 14, just
// past the end, which shows that parser errors use the same channel as field errors.
const RecordCase kRecords[] = {
    {"complete", R"({"face":"B1","count":3,"x":-2.25,"locked":true,"kind":2,"layer":4})", nullptr},
    {"optional fields missing", R"({"face":"B1","count":3,"x":-2.25})", nullptr},
    {"integral float count", R"({"face":"B1","count":3.0,"x":"-2.25"})", nullptr},
    {"not an object", "[1]", "expected an object with field \"face\", found array"},
    {"missing field", R"({"face":"B1","x":1})", "missing field \"count\""},
    {"count as text", R"({"face":"B1","count":"3","x":1})", "field \"count\": expected an integer, found string"},
    {"fractional count", R"({"face":"B1","count":3.5,"x":1})", "field \"count\": expected an integer, found 3.5"},
    {"count out of range", R"({"face":"B1","count":5000000000,"x":1})", "field \"count\": integer 5000000000"},
    {"face as number", R"({"face":1,"count":3,"x":1})", "field \"face\": expected a text, found 1"},
    {"x as boolean", R"({"face":"B1","count":3,"x":true})", "field \"x\": type must be a number or a decimal text"},
    {"x as bad text", R"({"face":"B1","count":3,"x":"1,5"})", "field \"x\": text \"1,5\" is not a decimal"},
    {"locked as number", R"({"face":"B1","count":3,"x":1,"locked":1})", "field \"locked\": expected true or false"},
    {"kind as name", R"({"face":"B1","count":3,"x":1,"kind":"Season"})", "field \"kind\": expected an integer"},
    {"layer out of range", R"({"face":"B1","count":3,"x":1,"layer":256})",
        "field \"layer\": integer 256 is outside 0..255"},
    {"negative layer", R"({"face":"B1","count":3,"x":1,"layer":-1})", "field \"layer\""},
    {"malformed", R"({"face":"B1",)", "JSON parse error at byte 14"},
};

TEST(Json, RecordReadersNameTheFieldThatFailed)
{
    for (const auto& c : kRecords) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Tile> tile = engine::JsonTo<Tile>(c.json, &error);
        // One comparison covers both kinds of row: a record has to come back exactly when no error
        // is expected.
        EXPECT_EQ(tile.has_value(), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The table checks just success and messages, so the values are checked here. This call also
    // leaves out the error pointer, which is optional.
    const std::optional<Tile> tile =
        engine::JsonTo<Tile>(R"({"face":"B1","count":3,"x":-2.25,"locked":true,"kind":2,"layer":4})");
    ASSERT_TRUE(tile.has_value());
    EXPECT_EQ(tile->face, "B1");
    EXPECT_EQ(tile->count, 3);
    EXPECT_EQ(tile->x, D("-2.25"));
    EXPECT_TRUE(tile->locked);
    EXPECT_EQ(tile->kind, Kind::Season);
    EXPECT_EQ(tile->layer, 4);
}

// The starting values are neither zero nor the type's default, so a reader that clears its target
// before failing would be caught.
TEST(Json, FailedReadLeavesTheTargetAlone)
{
    const Json json = Parse(R"({"count":"many","ratio":[1]})");
    int count = 42;
    double ratio = 0.5;
    int absent = 7;
    EXPECT_FALSE(engine::JsonRead(json, "count", count));
    // Optional excuses a field that is absent, not one of the wrong type: an array for a double is
    // still an error.
    EXPECT_FALSE(engine::JsonReadOptional(json, "ratio", ratio));
    // The same missing key succeeds as an optional field and fails as a required one in the next
    // line; the target stays 7 in both cases.
    EXPECT_TRUE(engine::JsonReadOptional(json, "absent", absent));
    EXPECT_FALSE(engine::JsonRead(json, "absent", absent));
    EXPECT_EQ(count, 42);
    EXPECT_EQ(ratio, 0.5);
    EXPECT_EQ(absent, 7);
}

TEST(Json, JsonToConvertsWholeTexts)
{
    std::string error;
    EXPECT_EQ(engine::JsonTo<Decimal>("3.50", &error), D("3.5"));
    EXPECT_EQ(engine::JsonTo<std::vector<int>>("[1,2,3]", &error), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(engine::JsonTo<int>("[", &error));
    // The text is one byte long, so an end that comes too early is reported at byte 2, one past
    // the last byte.
    EXPECT_NE(error.find("JSON parse error at byte 2 (line 1, column 2): "), std::string::npos) << error;
    EXPECT_FALSE(engine::JsonTo<Decimal>("true", &error));
    // Compared in full: at the top level there is no field or entry to name, so nothing may
    // precede the message.
    EXPECT_EQ(error, "type must be a number or a decimal text, but is boolean");
    EXPECT_FALSE(engine::JsonTo<std::vector<int>>(R"([1,"2"])", &error));
    // Entries count from 0, so the second element is entry 1.
    EXPECT_NE(error.find("entry 1: expected an integer, found string"), std::string::npos) << error;
}

struct IntegerListCase {
    const char* name;
    const char* json;
    const char* error; // a fragment of the message; nullptr when the list reads
};

// Every number read into an integer is range-checked, inside lists and maps too: a float beyond the range must not
// reach a plain cast, and an integer beyond it must not wrap.
const IntegerListCase kIntegerLists[] = {
    {"plain", "[1, -2, 2147483647, -2147483648]", nullptr},
    {"integral floats", "[3.0, -1e3]", nullptr},
    {"just too big", "[1, 2147483648]", "entry 1: integer 2147483648 is outside -2147483648..2147483647"},
    {"just too small", "[-2147483649]", "entry 0: integer -2147483649 is outside"},
    {"huge float", "[1e300]", "entry 0: integer 1e+300 is outside"},
    {"huge negative float", "[0, -1e300]", "entry 1: integer -1e+300 is outside"},
    {"beyond 64 bits", "[18446744073709551616]", "entry 0: expected an integer, found string"},
    {"fraction", "[1.5]", "entry 0: expected an integer, found 1.5"},
    {"not a list", R"({"a": 1})", "expected an array, found object"},
};

TEST(Json, NumbersReadIntoIntegerListsAreRangeChecked)
{
    for (const auto& c : kIntegerLists) {
        SCOPED_TRACE(c.name);
        const Json json = Parse(c.json);
        // The 42 marks an untouched list. In "[1, 2147483648]" the first entry is fine and the
        // second fails; a reader that filled the target as it went would leave a 1 here.
        std::vector<int32_t> list = {42};
        std::string error;
        EXPECT_EQ(engine::JsonGet(json, list, &error), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(list, std::vector<int32_t>{42}) << "a failed read leaves the list alone";
        }
    }
    std::vector<int32_t> list;
    ASSERT_TRUE(engine::JsonGet(Parse("[3.0, -1e3, 7]"), list));
    EXPECT_EQ(list, (std::vector<int32_t>{3, -1000, 7}));

    // Lists of lists, maps of lists and lists of small integers go through the same checks.
    std::vector<std::vector<int32_t>> nested;
    std::string error;
    EXPECT_FALSE(engine::JsonGet(Parse("[[1], [2, 1e10]]"), nested, &error));
    // Each level adds its own position in front, so the path reads from the outside in: second
    // inner list, second number.
    EXPECT_NE(error.find("entry 1: entry 1: integer 10000000000.0 is outside"), std::string::npos) << error;
    std::map<std::string, std::vector<int64_t>> map;
    // 1e19 is above 9223372036854775807, the largest int64_t. A map names the key as a field and
    // the list inside it adds the entry.
    EXPECT_FALSE(engine::JsonGet(Parse(R"({"a": [1], "b": [1e19]})"), map, &error));
    EXPECT_NE(error.find("field \"b\": entry 0: integer 1e+19 is outside"), std::string::npos) << error;
    // The smallest int64_t is itself in range, so the check must not refuse the border value.
    ASSERT_TRUE(engine::JsonGet(Parse(R"({"a": [1], "b": [-9223372036854775808]})"), map, &error)) << error;
    EXPECT_EQ(map["b"], std::vector<int64_t>{std::numeric_limits<int64_t>::min()});
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(engine::JsonGet(Parse("[255, 256]"), bytes, &error));
    EXPECT_NE(error.find("entry 1: integer 256 is outside 0..255"), std::string::npos) << error;
    // A fixed-size array needs exactly as many values as it has places, and its entries are
    // range-checked as well: 3e9 does not fit an int.
    std::array<int, 3> triple{};
    EXPECT_FALSE(engine::JsonGet(Parse("[1, 2]"), triple, &error));
    EXPECT_NE(error.find("expected an array of 3 values, found 2"), std::string::npos) << error;
    EXPECT_FALSE(engine::JsonGet(Parse("[1, 2, 3e9]"), triple, &error));
    ASSERT_TRUE(engine::JsonGet(Parse("[1, 2, 3]"), triple, &error)) << error;
    EXPECT_EQ(triple, (std::array<int, 3>{1, 2, 3}));
}

} // namespace
