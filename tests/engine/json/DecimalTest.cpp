/*
 * Checks Decimal's parsing, comparison, arithmetic and conversions, mostly through tables of text.
 * Results are compared as text because ToString also shows the scale, which equality ignores.
 * Arithmetic is tested against written results first and then against a slow reference in the
 * digits namespace, which computes the exact result and rounds it once. The reference holds a
 * sign, a digit string and a scale; ValueOf reads text into that form, and Expected turns an exact
 * result into the text Decimal must produce. Tests that saturate capture the log, and several also
 * count its errors.
 */
#include "engine/json/Decimal.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using engine::Decimal;

// A text that fails to parse is reported as a test failure and replaced by zero, so the calling
// test carries on without reading an empty optional.
Decimal D(const char* text)
{
    const std::optional<Decimal> value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

// 2^96 - 1, the largest mantissa; with scale 0 it is also the largest value.
constexpr const char* kMax = "79228162514264337593543950335";

struct ParseCase {
    const char* text;
    const char* canonical; // nullptr: rejected
};

// An exponent shifts the scale: 1.50E1 has two places less one and prints 15.0, and 2E-3 gains
// three. Where digits must go, rounding starts from the full text. For
// 7922816251426433759354395033.56, dropping one digit would give a mantissa ending in 336, one
// past the limit, so two are dropped at once and the result ends in 034.
const ParseCase kParseCases[] = {
    {"0", "0"},
    {"-0", "0"},
    {"-0.0", "0.0"},
    {"2", "2"},
    {"2.0", "2.0"},
    {"+1.50", "1.50"},
    {"-2.25", "-2.25"},
    {"3.5", "3.5"},
    {"007", "7"},
    {"0.000", "0.000"},
    {".5", "0.5"},
    {"5.", "5"},
    {"1.5e2", "150"},
    {"1.50E1", "15.0"},
    {"2E-3", "0.002"},
    {"2e+3", "2000"},
    {"0e999999999999999", "0"},
    {"1e-28", "0.0000000000000000000000000001"},
    {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
    {"1234567890123456789.0123456789", "1234567890123456789.0123456789"},
    {kMax, kMax},
    {"-79228162514264337593543950335", "-79228162514264337593543950335"},
    {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
    // Past 28 places or 96 bits: rounded half to even.
    {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
    {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
    {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
    {"1e-40", "0.0000000000000000000000000000"},
    {"-1e-999999999999", "0.0000000000000000000000000000"},
    {"79228162514264337593543950335.4", kMax},
    {"7922816251426433759354395033.56", "7922816251426433759354395034"},
    // Out of range.
    {"79228162514264337593543950336", nullptr},
    {"79228162514264337593543950335.5", nullptr},
    {"1e29", nullptr},
    {"1e999999999999999999", nullptr},
    // Malformed.
    {"", nullptr},
    {"+", nullptr},
    {"-", nullptr},
    {".", nullptr},
    {"-.", nullptr},
    {"1e", nullptr},
    {"1e+", nullptr},
    {"e5", nullptr},
    {"1.2.3", nullptr},
    {" 1", nullptr},
    {"1 ", nullptr},
    {"1,000", nullptr},
    {"1,5", nullptr},
    {"--1", nullptr},
    {"+-1", nullptr},
    {"0x10", nullptr},
    {"1e5.5", nullptr},
    {"NaN", nullptr},
    {"Infinity", nullptr},
    {"\xd9\xa1", nullptr}, // a digit of another script
};

TEST(Decimal, ParsesInvariantTextToItsCanonicalForm)
{
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> value = Decimal::Parse(c.text);
        ASSERT_EQ(value.has_value(), c.canonical != nullptr);
        // A rejected text has nothing more to check; the assertion above has already matched the
        // rejection to the table.
        if (!value)
            continue;
        EXPECT_EQ(value->ToString(), c.canonical);
        EXPECT_EQ(fmt::format("{}", *value), c.canonical);
        // The canonical text reads back to the same value at the same scale.
        const std::optional<Decimal> again = Decimal::Parse(value->ToString());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, *value);
        // Checked apart from the value, since 2 and 2.0 compare equal.
        EXPECT_EQ(again->Scale(), value->Scale());
        EXPECT_EQ(again->ToString(), c.canonical);
    }
}

TEST(Decimal, EqualValuesAtDifferentScalesAreEqualAndHashAlike)
{
    // Each group is one value written at several scales. The groups differ from each other in
    // value, so comparing with the first entry of every other group is enough.
    const std::vector<std::vector<const char*>> groups = {
        {"2", "2.0", "2.00", "+2.000e0", "0.2e1"},
        {"0", "-0", "0.000", "-0.0e5", "0e-40"},
        {"-2.25", "-2.250", "-225e-2"},
        {"0.1", "1e-1", "0.10", "0.1000000000000000000000000000"},
        {kMax, "79228162514264337593543950335.000"},
    };
    std::unordered_set<Decimal> distinct;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (const char* a : groups[g]) {
            for (const char* b : groups[g]) {
                SCOPED_TRACE(std::string(a) + " vs " + b);
                EXPECT_EQ(D(a), D(b));
                EXPECT_FALSE(D(a) != D(b));
                EXPECT_EQ(D(a) <=> D(b), std::weak_ordering::equivalent);
                EXPECT_EQ(std::hash<Decimal>()(D(a)), std::hash<Decimal>()(D(b)));
            }
            for (size_t h = 0; h < groups.size(); ++h)
                if (h != g) {
                    EXPECT_NE(D(a), D(groups[h][0])) << a << " vs " << groups[h][0];
                }
            distinct.insert(D(a));
        }
    }
    // The 19 texts collapse to five entries only if the hash and equality ignore the scale in the
    // same way.
    EXPECT_EQ(distinct.size(), groups.size());
    // Zero carries no sign, whether it comes from text or from negation.
    EXPECT_FALSE(D("-0").IsNegative());
    EXPECT_FALSE((-Decimal()).IsNegative());
}

TEST(Decimal, OrdersByValueAcrossSignsAndScales)
{
    // Strictly ascending, so the positions i and j give the expected answer for each comparison. A
    // new value must go in its sorted place and must not equal an existing one.
    const char* ascending[] = {
        "-79228162514264337593543950335",
        "-7922816251426433759354395033.5",
        "-3.5",
        "-2.25",
        "-2.2",
        "-0.0000000000000000000000000001",
        "0",
        "0.0000000000000000000000000001",
        "0.1",
        "2",
        "2.5",
        "3.49",
        "3.5",
        "999999999999999999.9",
        "1000000000000000000",
        "7922816251426433759354395033.5",
        kMax,
    };
    const size_t n = std::size(ascending);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            SCOPED_TRACE(std::string(ascending[i]) + " vs " + ascending[j]);
            const Decimal a = D(ascending[i]), b = D(ascending[j]);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a <= b, i <= j);
        }
    }
}

struct ArithmeticCase {
    const char* a;
    char op;
    const char* b;
    const char* result; // exact text, scale included
};

// The result keeps the larger scale even when the digits are zeros: 2 + 2.0 is 4.0, and -2.25 -
// -2.25 is 0.00. 18446744073709551615 is 2^64 - 1, so adding 1 to it carries past the low 64 bits,
// and the reverse case borrows back across them.
const ArithmeticCase kArithmeticCases[] = {
    {"3.5", '+', "-2.25", "1.25"},
    {"0", '+', "0.5", "0.5"},
    {"0.5", '+', "0", "0.5"},
    {"2", '+', "2.0", "4.0"},
    {"0.1", '+', "0.2", "0.3"},
    {"-1.5", '+', "-1.5", "-3.0"},
    {"-1.5", '-', "1.5", "-3.0"},
    {"1.5", '-', "1.5", "0.0"},
    {"-2.25", '-', "-2.25", "0.00"},
    {"-2", '-', "0.5", "-2.5"},
    {"0.5", '-', "2", "-1.5"},
    {"18446744073709551615", '+', "1", "18446744073709551616"},
    {"1000000000000000000", '+', "0.1", "1000000000000000000.1"},
    {"-0.01", '-', "1000000000000000000", "-1000000000000000000.01"},
    {"18446744073709551616", '-', "1", "18446744073709551615"},
    {"-18446744073709551615", '-', "18446744073709551615", "-36893488147419103230"},
    {kMax, '-', kMax, "0"},
    {kMax, '+', "-0.0000000000000000000000000001", kMax},
    // The scaled-up operand would pass 128 bits: the smaller one is rounded away.
    {"7922816251426433759354395033.5", '+', "0.0000000000000000000000000001", "7922816251426433759354395033.5"},
    // Scaled to 10 places the first operand sits just under 2^128, where adding the second would wrap.
    {"34028236692093846346337460743", '+', "7922816251426433759.3543950335", "34028236700016662597763894502"},
    // The sum passes 96 bits at scale 1 and gives up its place.
    {"7922816251426433759354395033.5", '+', "7922816251426433759354395033.5", "15845632502852867518708790067"},
};

TEST(Decimal, AddsAndSubtractsExactlyAtTheLargerScale)
{
    for (const auto& c : kArithmeticCases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        const Decimal a = D(c.a), b = D(c.b);
        const Decimal result = c.op == '+' ? a + b : a - b;
        EXPECT_EQ(result.ToString(), c.result);
        // A result of zero must report no sign, just as its text shows none.
        EXPECT_EQ(result.IsNegative(), c.result[0] == '-');
        Decimal compound = a;
        if (c.op == '+')
            compound += b;
        else
            compound -= b;
        EXPECT_EQ(compound.ToString(), c.result);
    }
}

TEST(Decimal, RepeatedAdditionStaysExact)
{
    // Starts at scale 0 and takes scale 1 from the first addend. The thousand additions give
    // exactly 100.0, where binary floating point would drift because it cannot hold 0.1.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += D("0.1");
    EXPECT_EQ(sum, Decimal(100));
    EXPECT_EQ(sum.ToString(), "100.0");
    for (int i = 0; i < 1000; ++i)
        sum -= D("0.1");
    EXPECT_TRUE(sum.IsZero());
    EXPECT_FALSE(sum.IsNegative());
}

TEST(Decimal, OverflowIsLoggedAndSaturates)
{
    engine::LogCapture log;
    EXPECT_EQ(D(kMax) + Decimal(1), Decimal::MaxValue());
    // The exact sum ends in 335.5, and the tie goes to the even 336, which is one past the limit.
    // Half a unit is therefore enough to overflow.
    EXPECT_EQ(D(kMax) + D("0.5"), Decimal::MaxValue());
    EXPECT_EQ(-D(kMax) - Decimal(1), Decimal::MinValue());
    EXPECT_EQ(D(kMax) * 2, Decimal::MaxValue());
    // This factor's magnitude, 2^63, has no positive int64_t counterpart, so the sign has to be
    // handled without negating it in that type.
    EXPECT_EQ(D(kMax) * std::numeric_limits<int64_t>::min(), Decimal::MinValue());
    // One error for each of the five saturating operations above.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
    EXPECT_TRUE(log.Contains("overflow"));
    EXPECT_EQ(D(kMax) - D(kMax) + Decimal(1), Decimal(1)); // no state left behind
}

TEST(Decimal, MultipliesByIntegers)
{
    EXPECT_EQ((D("-2.25") * 3).ToString(), "-6.75");
    EXPECT_EQ((3 * D("0.1")).ToString(), "0.3");
    EXPECT_EQ((D("1.5") * -2).ToString(), "-3.0");
    // Multiplying by zero keeps the scale but drops the sign.
    EXPECT_EQ((D("-1.5") * 0).ToString(), "0.0");
    EXPECT_FALSE((D("-1.5") * 0).IsNegative());
    // The largest unsigned 64-bit factor, which would not fit a signed parameter.
    EXPECT_EQ((D("0.5") * 18446744073709551615ull).ToString(), "9223372036854775807.5");
    // The exact product passes 96 bits, so places are given up.
    EXPECT_EQ((D("7.9228162514264337593543950335") * 10).ToString(), "79.228162514264337593543950335");
    // The exact mantissa ends in two zeros at scale 28. Giving up two places removes just those,
    // so the result at scale 26 loses nothing.
    EXPECT_EQ((D("7.9228162514264337593543950335") * 100).ToString(), "792.28162514264337593543950335");
}

TEST(Decimal, SignAbsAndIntegerPart)
{
    struct Case {
        const char* text;
        const char* abs;
        const char* truncated;
        int asInt;
        bool integer;
    };
    // Truncation goes toward zero, so -3.7 gives -3. The fraction is removed before the range is
    // checked, which is why -2147483648.9 still fits an int.
    const Case cases[] = {
        {"3.7", "3.7", "3", 3, false},
        {"-3.7", "3.7", "-3", -3, false},
        {"-0.5", "0.5", "0", 0, false},
        {"2.000", "2.000", "2", 2, true},
        {"2.001", "2.001", "2", 2, false},
        {"-7", "7", "-7", -7, true},
        {"0.0", "0.0", "0", 0, true},
        {"-2147483648.9", "2147483648.9", "-2147483648", std::numeric_limits<int>::min(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal value = D(c.text);
        EXPECT_EQ(value.Abs().ToString(), c.abs);
        EXPECT_EQ(value.Truncate().ToString(), c.truncated);
        // Truncating -0.5 has to drop the sign together with the fraction.
        EXPECT_FALSE(value.Truncate().IsNegative() && value.Truncate().IsZero());
        EXPECT_EQ(value.ToInt(), c.asInt);
        EXPECT_EQ(value.ToInt64(), c.asInt);
        EXPECT_EQ(value.IsInteger(), c.integer);
        // Negation is predicted by adding or removing the minus in the text. That would be wrong
        // for 0.0, so zero is compared with its own unchanged text below.
        const std::string negated = c.text[0] == '-' ? c.text + 1 : "-" + std::string(c.text);
        EXPECT_EQ((-value).ToString(), value.IsZero() ? value.ToString() : negated);
    }
    // The negative limit is one larger in magnitude than the positive one and must convert without
    // saturating.
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Decimal(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
}

TEST(Decimal, IntegerPartThatDoesNotFitSaturatesWithALogLine)
{
    engine::LogCapture log;
    EXPECT_EQ(D("2147483648").ToInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(D("-2147483649").ToInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(D("9223372036854775808").ToInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(D(kMax).ToInt64(), std::numeric_limits<int64_t>::max());
    // Each of the four conversions saturates toward its own sign and logs one error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains("2147483648"));
}

TEST(Decimal, ConvertsToCorrectlyRoundedFloatingPoint)
{
    struct Case {
        const char* text;
        double asDouble;
        float asFloat;
    };
    // 9007199254740993 is 2^53 + 1, halfway between the doubles ending in 992 and 994, and the tie
    // goes to 992. 16777217 is 2^24 + 1: exact as a double, but a tie as a float that goes to
    // 16777216. The text with more than 28 places is already rounded by Parse before it is
    // converted.
    const Case cases[] = {
        {"0", 0.0, 0.0f},
        {"0.1", 0.1, 0.1f},
        {"3.5", 3.5, 3.5f},
        {"-2.25", -2.25, -2.25f},
        {"1e-28", 1e-28, 1e-28f},
        {kMax, 7.922816251426434e28, 7.9228163e28f},
        {"0.1000000000000000055511151231257827", 0.1, 0.1f},
        // Halfway between two doubles (floats): ties go to even.
        {"9007199254740993", 9007199254740992.0, 9007199254740992.0f},
        {"9007199254740995", 9007199254740996.0, 9007199254740996.0f},
        {"16777217", 16777217.0, 16777216.0f},
        {"1234567.891", 1234567.891, 1234567.891f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(D(c.text).ToDouble(), c.asDouble);
        EXPECT_EQ(D(c.text).ToFloat(), c.asFloat);
    }
}

TEST(Decimal, FromDoubleTakesTheShortestRoundTripText)
{
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 needs 17 digits to read back as the same double, so they all appear. 5e-324 is far
    // below the 28th place and becomes a zero that keeps scale 28.
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.25, "-2.25"},
        {3.0, "3"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {5e-324, "0.0000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal value = Decimal::FromDouble(c.value);
        EXPECT_EQ(value.ToString(), c.text);
        // Skips the way back when a nonzero double was rounded to zero, as 5e-324 is; the other
        // rows must return exactly. Negative zero passes because -0.0 == 0.0.
        if (value.IsZero() == (c.value == 0)) {
            EXPECT_EQ(value.ToDouble(), c.value);
        }
    }
}

TEST(Decimal, FromDoubleOutsideTheRangeIsLogged)
{
    engine::LogCapture log;
    // NaN has no nearest value and becomes zero, while values too large saturate by their sign;
    // each case logs one error.
    EXPECT_EQ(Decimal::FromDouble(std::nan("")), Decimal());
    EXPECT_EQ(Decimal::FromDouble(1e300), Decimal::MaxValue());
    EXPECT_EQ(Decimal::FromDouble(-std::numeric_limits<double>::infinity()), Decimal::MinValue());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

TEST(Decimal, FromScaledBuildsPositionsWithoutText)
{
    // The first argument is the mantissa and the second the scale: 35 with scale 1 is 35 / 10 =
    // 3.5.
    EXPECT_EQ(Decimal::FromScaled(35, 1).ToString(), "3.5");
    EXPECT_EQ(Decimal::FromScaled(-225, 2).ToString(), "-2.25");
    EXPECT_EQ(Decimal::FromScaled(0, 3).ToString(), "0.000");
    EXPECT_EQ(Decimal::FromScaled(std::numeric_limits<int64_t>::min(), 0).ToString(), "-9223372036854775808");
    engine::LogCapture log;
    // A scale outside 0 to kMaxScale is clamped to the nearer end and logged, 29 to 28 and -1 to
    // 0. The capture begins after the valid calls, so the two errors are these.
    EXPECT_EQ(Decimal::FromScaled(5, 29).Scale(), Decimal::kMaxScale);
    EXPECT_EQ(Decimal::FromScaled(5, -1).Scale(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

// A plain digit-string arithmetic to check results against: unsigned integers as decimal digits, most significant
// first, no leading zeros ("0" for zero). Slow and obvious on purpose.
namespace digits {

// Text that is empty or all zeros becomes "0". The other helpers return their results through
// here, which keeps the form that Compare depends on.
std::string Strip(std::string d)
{
    const size_t first = d.find_first_not_of('0');
    return first == std::string::npos ? "0" : d.substr(first);
}

// Without leading zeros the longer string is the larger number, and strings of equal length sort
// as their values do. With "007" against "10" the length test would give the wrong answer.
int Compare(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

std::string Add(const std::string& a, const std::string& b)
{
    std::string out;
    int carry = 0;
    // Runs once more while a carry is left: 95 + 7 writes 2, 0 and then the carried 1, which
    // reversed is 102.
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int sum = carry;
        if (i < a.size())
            sum += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            sum += b[b.size() - 1 - i] - '0';
        out += static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return Strip(out);
}

// a - b for a >= b.
std::string Subtract(const std::string& a, const std::string& b)
{
    std::string out;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // With a = 102 and b = 7 the steps give -5, -1 and 0, written as 5, 9 and 0 by adding ten
        // on each borrow. Reversed and stripped, that is 95. If a were smaller, the last borrow
        // would be lost.
        int digit = a[a.size() - 1 - i] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0;
        out += static_cast<char>('0' + digit + 10 * borrow);
    }
    std::reverse(out.begin(), out.end());
    return Strip(out);
}

std::string Multiply(const std::string& a, const std::string& b)
{
    // A product has at most as many digits as both factors together. Digits i and j meet in slot i
    // + j + 1, which leaves slot 0 for the last carry. For 12 * 34 the slots hold 0, 3, 10, 8, and
    // carrying makes them 0408, or 408.
    std::vector<int> sum(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = sum.size() - 1; k > 0; --k) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    std::string out;
    for (int digit : sum)
        out += static_cast<char>('0' + digit);
    return Strip(out);
}

// A signed value: ±mantissa / 10^scale.
struct Value {
    // May be set while the mantissa is zero; Text leaves the minus out in that case.
    bool negative = false;
    std::string mantissa = "0";
    int scale = 0;
};

// The decimal's text for a value that fits: the mantissa's digits with `scale` of them after the point.
std::string Text(const Value& v)
{
    std::string d = v.mantissa;
    // Pads so that at least one digit stands before the point: mantissa 5 at scale 3 becomes 0005
    // and then 0.005.
    if (d.size() <= static_cast<size_t>(v.scale))
        d.insert(0, static_cast<size_t>(v.scale) + 1 - d.size(), '0');
    if (v.scale > 0)
        d.insert(d.size() - static_cast<size_t>(v.scale), ".");
    return (v.negative && v.mantissa != "0" ? "-" : "") + d;
}

// Equal signs add the magnitudes. Otherwise the smaller is taken from the larger, as Subtract
// requires, and the result has the sign of the larger.
Value Signed(bool aNegative, const std::string& a, bool bNegative, const std::string& b, int scale)
{
    if (aNegative == bNegative)
        return {aNegative, Add(a, b), scale};
    if (Compare(a, b) >= 0)
        return {aNegative, Subtract(a, b), scale};
    return {bNegative, Subtract(b, a), scale};
}

Value Sum(const Value& a, Value b, bool subtract)
{
    // Subtraction is addition with the sign of b flipped; b is passed by value, so the caller's
    // operand stays as it was.
    if (subtract)
        b.negative = !b.negative;
    const int scale = std::max(a.scale, b.scale);
    // Appending zeros brings both mantissas to the larger scale: for 3.5 - 2.25, 35 becomes 350,
    // and 350 - 225 is 125 at scale 2. Strip is needed because a zero mantissa would turn into
    // several zeros.
    return Signed(a.negative, Strip(a.mantissa + std::string(static_cast<size_t>(scale - a.scale), '0')),
        b.negative, Strip(b.mantissa + std::string(static_cast<size_t>(scale - b.scale), '0')), scale);
}

// What the decimal type must give for the exact value `v`: v itself when its mantissa fits 96 bits, else v
// rounded once, half to even, at the largest scale where it fits; past that, the saturated limit.
std::string Expected(const Value& v)
{
    const std::string max = kMax;
    if (Compare(v.mantissa, max) <= 0)
        return Text(v);
    // Each attempt rounds the original mantissa again, never the previous attempt, so no digit is
    // rounded twice. Only places after the point may be dropped, and the second bound stops keep
    // from wrapping below zero.
    for (int drop = 1; drop <= v.scale && static_cast<size_t>(drop) <= v.mantissa.size(); ++drop) {
        const size_t keep = v.mantissa.size() - static_cast<size_t>(drop);
        std::string q = keep == 0 ? "0" : v.mantissa.substr(0, keep);
        const char first = v.mantissa[keep];
        const bool restNonZero = v.mantissa.find_first_not_of('0', keep + 1) != std::string::npos;
        const bool odd = (q.back() - '0') % 2 == 1;
        // Up when the dropped part is above one half, or exactly one half with an odd last digit.
        // An exact ...335.5 becomes ...336, which is over the limit, and with no places left to
        // drop the loop ends in saturation.
        if (first > '5' || (first == '5' && (restNonZero || odd)))
            q = Add(q, "1");
        if (Compare(q, max) <= 0)
            return Text({v.negative, q, v.scale - drop});
    }
    return (v.negative ? "-" : "") + max;
}

} // namespace digits

// Has no result column: the expected text is computed from the operands by the digit reference.
struct ExactCase {
    const char* a;
    char op; // '+', '-' or '*' (b is then an integer)
    const char* b;
};

// Results that pass 96 bits, where a careless implementation rounds twice or rounds an operand.
const ExactCase kExactCases[] = {
    // Exactly ...334.5000...0001: rounding b first makes a tie, and the tie goes to the even ...334.
    {kMax, '-', "0.4999999999999999999999999999"},
    {kMax, '+', "-0.4999999999999999999999999999"},
    {"-79228162514264337593543950334", '-', "0.5000000000000000000000000001"},
    {"7922816251426433759354395033.4", '-', "0.0499999999999999999999999999"},
    {"7922816251426433759354395033", '+', "0.4500000000000000000000000001"},
    {"1", '-', "0.0000000000000000000000000005"},
    {kMax, '+', "0.5"},
    {"-7922816251426433759354395033.5", '-', "0.0000000000000000000000000001"},
    // The product passes 128 bits; rounding the operand first moves the result by several units.
    {"0.7922816251426433759354395033", '*', "7922816251426433759"},
    {"0.7922816251426433759354395033", '*', "-9223372036854775808"},
    {"7.9228162514264337593543950335", '*', "18446744073709551615"},
    {"0.0000000000000000000000000001", '*', "9223372036854775807"},
    {"0.0000000000000000000000000005", '*', "18446744073709551615"},
    {kMax, '*', "1"},
    {kMax, '*', "0"},
    {"-0.0000000000000000000000000003", '*', "-3"},
};

// Reads an optional minus, digits and at most one point. It knows neither a plus sign nor an
// exponent, so the table and the sweep must use plain text.
digits::Value ValueOf(const char* text)
{
    std::string t = text;
    digits::Value v;
    v.negative = !t.empty() && t[0] == '-';
    if (v.negative)
        t.erase(0, 1);
    const size_t point = t.find('.');
    if (point != std::string::npos) {
        // Counted before the point is erased: 0.0499 has length 6 with the point at 1, which gives
        // scale 4 and mantissa 499.
        v.scale = static_cast<int>(t.size() - point - 1);
        t.erase(point, 1);
    }
    v.mantissa = digits::Strip(t);
    return v;
}

std::string ExpectedResult(const digits::Value& a, char op, const digits::Value& b)
{
    // The factor is an integer, so the product keeps the scale of a, and it is negative when
    // exactly one operand is.
    if (op == '*')
        return digits::Expected(
            {a.negative != b.negative, digits::Multiply(a.mantissa, b.mantissa), a.scale});
    return digits::Expected(digits::Sum(a, b, op == '-'));
}

std::string ActualResult(const Decimal& a, char op, const char* b)
{
    // A factor with a minus is read as signed and the rest as unsigned. This lets
    // 18446744073709551615 through, which std::stoll would reject by throwing.
    if (op == '*')
        return (b[0] == '-' ? a * std::stoll(b) : a * std::stoull(b)).ToString();
    return (op == '+' ? a + D(b) : a - D(b)).ToString();
}

TEST(Decimal, ArithmeticIsExactOrRoundedOnceAgainstADigitReference)
{
    engine::LogCapture log; // saturation logs
    for (const auto& c : kExactCases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        EXPECT_EQ(ActualResult(D(c.a), c.op, c.b), ExpectedResult(ValueOf(c.a), c.op, ValueOf(c.b)));
    }

    // A seeded sweep; lengths and scales are drawn first, so short, long and edge-of-range operands all occur.
    std::mt19937_64 random(0x5eed2026);
    // Both ends are included. All draws share one generator, so adding or moving a draw changes
    // every operand after it. The standard does not fix the distribution's algorithm, so another
    // standard library may produce other operands from the same seed.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto digitText = [&](int length) {
        std::string d;
        for (int i = 0; i < length; ++i)
            d += static_cast<char>('0' + pick(0, 9));
        // About one text in eight is all nines, which makes long carries common. The others may
        // end up shorter than asked once leading zeros are stripped.
        if (pick(0, 7) == 0)
            d = std::string(static_cast<size_t>(length), '9');
        return digits::Strip(d);
    };
    auto operand = [&] {
        digits::Value v;
        v.mantissa = digitText(pick(1, 29));
        // A 29-digit mantissa can pass 96 bits. Half of those become the limit itself; the others
        // lose their first digit, and 28 digits always fit.
        if (digits::Compare(v.mantissa, kMax) > 0)
            v.mantissa = pick(0, 1) ? std::string(kMax) : digits::Strip(v.mantissa.substr(1));
        // A quarter of the draws take one of the two extreme scales, which an even spread would
        // seldom pick.
        v.scale = pick(0, 3) == 0 ? (pick(0, 1) ? 0 : Decimal::kMaxScale) : pick(0, Decimal::kMaxScale);
        v.negative = pick(0, 1) == 1;
        return v;
    };
    // Ends the sweep after about ten mismatches. The limit is tested between rounds, and one round
    // can add three.
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        const digits::Value a = operand(), b = operand();
        const std::string aText = digits::Text(a), bText = digits::Text(b);
        const Decimal da = D(aText.c_str());
        // An operand must read back unchanged first; otherwise a parsing error would look like an
        // arithmetic one.
        ASSERT_EQ(da.ToString(), aText);
        for (const char op : {'+', '-'}) {
            const std::string expected = ExpectedResult(a, op, b);
            const std::string actual = ActualResult(da, op, bText.c_str());
            if (actual != expected) {
                ++failures;
                ADD_FAILURE() << aText << " " << op << " " << bText << ": " << actual << ", expected " << expected;
            }
        }
        // An integer factor of up to 64 bits, either sign.
        digits::Value factor;
        // Nineteen digits are at most 9999999999999999999, which fits an unsigned 64-bit integer.
        factor.mantissa = digitText(pick(1, 19));
        factor.negative = pick(0, 1) == 1;
        // A magnitude above 2^63 with a minus would make std::stoll throw. Dropping the first
        // digit leaves at most 18, which fits.
        if (factor.negative && digits::Compare(factor.mantissa, "9223372036854775808") > 0)
            factor.mantissa = digits::Strip(factor.mantissa.substr(1));
        const std::string factorText = digits::Text(factor);
        const std::string expected = ExpectedResult(a, '*', factor);
        const std::string actual = ActualResult(da, '*', factorText.c_str());
        if (actual != expected) {
            ++failures;
            ADD_FAILURE() << aText << " * " << factorText << ": " << actual << ", expected " << expected;
        }
    }
}

} // namespace
