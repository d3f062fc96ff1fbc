/*
 * Implements decimal numbers held as a sign, a 96-bit mantissa and a scale of 0 to 28, worth
 * mantissa / 10^scale. Addition and comparison first try 64-bit integers, then 128-bit ones; sums
 * and products that could pass 128 bits are worked out exactly in a 256-bit integer. A result too
 * wide for the mantissa gives up decimal places, rounded half to even, and saturates with a logged
 * error once no places are left. Parsing refuses what is out of range, while conversions from and
 * to the built-in number types saturate.
 */
#include "engine/json/Decimal.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace engine {

namespace {

using Uint128 = unsigned __int128;

// 2^96 - 1 is 79228162514264337593543950335, so every 28-digit mantissa fits but a 29-digit one
// may not.
constexpr Uint128 kMaxMantissa = (Uint128{1} << 96) - 1;
constexpr Uint128 kUint128Max = ~Uint128{0};
// Operands are aligned below this so that their sum cannot wrap.
constexpr Uint128 kAlignLimit = kUint128Max >> 1;

// Holds 10^0 to 10^38, the last power below 2^128; one more entry would wrap without notice.
constexpr std::array<Uint128, 39> kPow10 = [] {
    std::array<Uint128, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Largest values that can be multiplied by 10^k without passing 128 bits, or kAlignLimit; tables, because a 128-bit
// division would cost more than the rest of a mixed-scale add or compare.
constexpr std::array<Uint128, 39> kMaxBeforeScaling = [] {
    std::array<Uint128, 39> p{};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = kUint128Max / kPow10[i];
    return p;
}();
constexpr std::array<Uint128, 39> kAlignMaxBeforeScaling = [] {
    std::array<Uint128, 39> p{};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = kAlignLimit / kPow10[i];
    return p;
}();

// For operands below 2^62 (FitsSmall): the largest that stay below 2^62 when scaled by 10^k, so a signed sum of two
// scaled operands still fits 64 bits.
constexpr std::array<uint64_t, 19> kPow10Small = [] {
    std::array<uint64_t, 19> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();
// At a gap of 18 the limit is 4, because 4 * 10^18 is below 2^62 and 5 * 10^18 is not.
constexpr std::array<uint64_t, 19> kSmallMaxBeforeScaling = [] {
    std::array<uint64_t, 19> p{};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = ((uint64_t{1} << 62) - 1) / kPow10Small[i];
    return p;
}();

// Powers of ten that doubles (up to 1e22) and floats (up to 1e10) hold exactly.
constexpr std::array<double, 23> kPow10Double = [] {
    std::array<double, 23> p{};
    p[0] = 1;
    // Each product is itself exact in a double, so building the table by repeated multiplication
    // adds no rounding error.
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();
constexpr std::array<float, 11> kPow10Float = [] {
    std::array<float, 11> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::strong_ordering Compare(Uint128 a, Uint128 b)
{
    return a < b ? std::strong_ordering::less : a > b ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// m / d rounded half to even.
Uint128 RoundDiv(Uint128 m, Uint128 d)
{
    Uint128 q = m / d;
    const Uint128 r = m % d;
    // A tie goes to the even quotient: 25 / 10 gives 2 and 35 / 10 gives 4. Doubling the remainder
    // must not wrap, which holds for divisors up to 2^127.
    if (r * 2 > d || (r * 2 == d && (q & 1) != 0))
        ++q;
    return q;
}

// Writes the decimal digits of m (at least one) and returns their count.
int MantissaDigits(Uint128 m, char* out)
{
    // The largest power of ten that fits 64 bits, so the remainder below can be handled in 64-bit
    // arithmetic.
    constexpr uint64_t kChunk = 10'000'000'000'000'000'000ull; // 10^19
    if (m <= std::numeric_limits<uint64_t>::max())
        return static_cast<int>(std::to_chars(out, out + 40, static_cast<uint64_t>(m)).ptr - out);
    // Below 2^96 the part above 19 digits fits 64 bits.
    char* end = std::to_chars(out, out + 40, static_cast<uint64_t>(m / kChunk)).ptr;
    uint64_t low = static_cast<uint64_t>(m % kChunk);
    // Exactly 19 digits are written, zeros included. For 10^19 + 5 the upper part is "1", and the
    // lower part must be eighteen zeros and a 5, not a lone 5.
    for (int i = 18; i >= 0; --i) {
        end[i] = static_cast<char>('0' + low % 10);
        low /= 10;
    }
    return static_cast<int>(end + 19 - out);
}

// Shortest text that reads back as the same double; finite values only.
std::string_view ShortestText(double value, char (&buffer)[32])
{
    // The reported size is the length before any truncation, so the view stays inside the buffer
    // because the shortest text of a double has at most 24 characters.
    const auto result = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
    return std::string_view(buffer, result.size);
}

} // namespace

Decimal Decimal::FromMantissa(Uint128 mantissa, int scale, bool negative)
{
    // Bits above the 96th are cut off here, so callers must have fitted the mantissa first.
    return Decimal(static_cast<uint64_t>(mantissa), static_cast<uint32_t>(mantissa >> 64), scale, negative);
}

// The whole text must be a number: an optional sign, digits with an optional point, and an
// optional exponent. "5." and ".5" are accepted; ".", "1e" and text with spaces are not. Digits
// past the available precision are rounded away, but a value that is too large gives nothing.
std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    const size_t n = text.size();
    size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t intBegin = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::string_view intDigits = text.substr(intBegin, i - intBegin);
    std::string_view fracDigits;
    if (i < n && text[i] == '.') {
        const size_t fracBegin = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fracDigits = text.substr(fracBegin, i - fracBegin);
    }
    if (intDigits.empty() && fracDigits.empty())
        return std::nullopt;

    int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        const size_t expBegin = i;
        for (; i < n && IsDigit(text[i]); ++i) {
            // Far beyond any representable exponent; stop growing so it cannot wrap.
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (i == expBegin)
            return std::nullopt;
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    // The significant digits run from `first` to `total`; the value is digits * 10^-fullScale.
    const size_t total = intDigits.size() + fracDigits.size();
    // Reads the integer and fraction digits as one run, without copying them into a joined string.
    auto digitAt = [&](size_t k) {
        return k < intDigits.size() ? intDigits[k] - '0' : fracDigits[k - intDigits.size()] - '0';
    };
    size_t first = 0;
    while (first < total && digitAt(first) == 0)
        ++first;
    const int64_t count = static_cast<int64_t>(total - first);
    // For "12.50e1" the digits are 1250, with two fraction digits and an exponent of 1, so the
    // scale is 1 and the value 125.0.
    const int64_t fullScale = static_cast<int64_t>(fracDigits.size()) - exponent;

    // A zero keeps its written places within 0 to 28, so "0.00" has scale 2. It drops a minus sign
    // and accepts an exponent of any size.
    if (count == 0)
        return Decimal(0, 0, static_cast<int>(std::clamp<int64_t>(fullScale, 0, kMaxScale)), false);

    // A whole number, with -fullScale zeros to append: "12e3" becomes 12 * 1000. More than 29
    // digits in total cannot fit 96 bits, and refusing them here also keeps the power table index
    // at 28 or below.
    if (fullScale <= 0) {
        if (count - fullScale > 29)
            return std::nullopt;
        Uint128 m = 0;
        for (int64_t k = 0; k < count; ++k)
            m = m * 10 + digitAt(first + k);
        // Compared by division before multiplying, so the product cannot wrap first.
        if (m > kMaxMantissa / kPow10[-fullScale])
            return std::nullopt;
        m *= kPow10[-fullScale];
        if (m > kMaxMantissa)
            return std::nullopt;
        return FromMantissa(m, 0, negative);
    }

    // Keep as many leading digits as 28 places and 96 bits allow, then round on the first dropped digit.
    const int64_t keepMax = count - std::max<int64_t>(0, fullScale - kMaxScale);
    // The value is below 10^-29, less than half of the smallest step, so it rounds to zero. With
    // keepMax at exactly 0 the loop keeps nothing, but rounding can still lift "6e-29" to 10^-28.
    if (keepMax < 0)
        return Decimal(0, 0, kMaxScale, false);
    Uint128 m = 0;
    int64_t kept = 0;
    while (kept < keepMax) {
        const Uint128 next = m * 10 + digitAt(first + kept);
        if (next > kMaxMantissa)
            break;
        m = next;
        ++kept;
    }
    // Each dropped digit takes one place off the scale. A negative result means that digits left
    // of the decimal point were dropped, so the number is too large.
    int64_t scale = fullScale - (count - kept);
    if (scale < 0)
        return std::nullopt;
    if (kept < count) {
        const int roundDigit = digitAt(first + kept);
        bool up = roundDigit > 5;
        if (roundDigit == 5) {
            // A 5 is a tie only if zeros alone follow it. An odd mantissa rounds up either way; an
            // even one needs a later non-zero digit.
            up = (m & 1) != 0;
            for (int64_t k = kept + 1; k < count && !up; ++k)
                up = digitAt(first + k) != 0;
        }
        // Rounding up can carry the largest mantissa to 2^96. Giving up one more place brings it
        // back into range, which is impossible when no places remain.
        if (up && ++m > kMaxMantissa) {
            if (scale == 0)
                return std::nullopt;
            m = RoundDiv(m, 10);
            --scale;
        }
    }
    return FromMantissa(m, static_cast<int>(scale), negative);
}

// Goes through the shortest text, so 0.1 becomes exactly 0.1 rather than the long binary fraction
// the double really holds.
Decimal Decimal::FromDouble(double value)
{
    if (std::isnan(value)) {
        Log::Error("Decimal from a double that is not a number; using 0");
        return Decimal();
    }
    if (std::isfinite(value)) {
        char buffer[32];
        if (std::optional<Decimal> parsed = Parse(ShortestText(value, buffer)))
            return *parsed;
    }
    // Infinities arrive here, as do finite values too large for Parse.
    Log::Error("Decimal from double {} is out of range; saturated", value);
    return value < 0 ? MinValue() : MaxValue();
}

Decimal Decimal::FromScaled(int64_t unscaled, int scale)
{
    if (scale < 0 || scale > kMaxScale) {
        Log::Error("Decimal scale {} is outside 0..{}; clamped", scale, kMaxScale);
        // Clamping leaves the digits alone, so the value changes: 5 at scale 30 becomes 5 at scale
        // 28, a hundred times larger.
        scale = std::clamp(scale, 0, kMaxScale);
    }
    return Decimal(Magnitude(unscaled), 0, scale, unscaled < 0);
}

bool Decimal::IsInteger() const
{
    return Scale() == 0 || Mantissa() % kPow10[Scale()] == 0;
}

Decimal Decimal::Truncate() const
{
    // The sign is stored apart from the mantissa, so the division cuts toward zero: -2.7 becomes
    // -2.
    return FromMantissa(Mantissa() / kPow10[Scale()], 0, IsNegative());
}

int64_t Decimal::ToInt64() const
{
    const Uint128 whole = Mantissa() / kPow10[Scale()];
    // The negative range reaches one further, to 2^63 in magnitude.
    const Uint128 limit = static_cast<Uint128>(std::numeric_limits<int64_t>::max()) + (IsNegative() ? 1 : 0);
    if (whole > limit) {
        Log::Error("Decimal {} does not fit a 64-bit integer; saturated", *this);
        return IsNegative() ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    const uint64_t bits = static_cast<uint64_t>(whole);
    // Negated while unsigned, because 2^63 has no positive int64_t counterpart.
    return static_cast<int64_t>(IsNegative() ? 0 - bits : bits);
}

int Decimal::ToInt() const
{
    const Uint128 whole = Mantissa() / kPow10[Scale()];
    const Uint128 limit = static_cast<Uint128>(std::numeric_limits<int>::max()) + (IsNegative() ? 1 : 0);
    if (whole > limit) {
        Log::Error("Decimal {} does not fit an int; saturated", *this);
        return IsNegative() ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    // The 64-bit step lets the magnitude 2^31 be negated before it is narrowed to an int.
    const int64_t magnitude = static_cast<int64_t>(whole);
    return static_cast<int>(IsNegative() ? -magnitude : magnitude);
}

double Decimal::ToDouble() const
{
    const Uint128 m = Mantissa();
    // Both operands exact, so the one division rounds correctly.
    if (m < (Uint128{1} << 53) && static_cast<size_t>(Scale()) < kPow10Double.size()) {
        const double magnitude = static_cast<double>(static_cast<uint64_t>(m)) / kPow10Double[Scale()];
        return IsNegative() ? -magnitude : magnitude;
    }
    // A wider mantissa or scale would round more than once in floating point, so the exact decimal
    // text is parsed instead, rounding a single time.
    const std::string text = ToString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float Decimal::ToFloat() const
{
    const Uint128 m = Mantissa();
    if (m < (Uint128{1} << 24) && static_cast<size_t>(Scale()) < kPow10Float.size()) {
        const float magnitude = static_cast<float>(static_cast<uint64_t>(m)) / kPow10Float[Scale()];
        return IsNegative() ? -magnitude : magnitude;
    }
    const std::string text = ToString();
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Decimal::ToString() const
{
    char digits[40];
    const int length = MantissaDigits(Mantissa(), digits);
    const int scale = Scale();
    std::string out;
    out.reserve(static_cast<size_t>(length + scale + 3));
    if (IsNegative())
        out += '-';
    // No digits are left for the integer part, so zeros fill the gap: mantissa 5 at scale 3 gives
    // "0.005".
    if (length <= scale) {
        out += "0.";
        out.append(static_cast<size_t>(scale - length), '0');
        out.append(digits, static_cast<size_t>(length));
    } else {
        // Trailing zeros survive, since the scale alone places the point: 1250 at scale 2 gives
        // "12.50".
        out.append(digits, static_cast<size_t>(length - scale));
        if (scale > 0) {
            out += '.';
            out.append(digits + length - scale, static_cast<size_t>(scale));
        }
    }
    return out;
}

size_t Decimal::Hash() const
{
    if (IsZero())
        return 0;
    // Strip trailing zeros so that 2, 2.0 and 2.00 meet.
    Uint128 m = Mantissa();
    int scale = Scale();
    // Same stripping in both branches; mantissas that fit 64 bits avoid the slower 128-bit
    // division.
    if (m <= std::numeric_limits<uint64_t>::max()) {
        uint64_t small = static_cast<uint64_t>(m);
        for (; scale > 0 && small % 10 == 0; --scale)
            small /= 10;
        m = small;
    } else {
        for (; scale > 0 && m % 10 == 0; --scale)
            m /= 10;
    }
    auto mix = [](uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebull;
        x ^= x >> 31;
        return x;
    };
    // The fields do not overlap: the upper mantissa takes bits 0 to 31, the scale starts at bit 32
    // and needs five bits, and the sign is bit 40.
    const uint64_t high = static_cast<uint64_t>(m >> 64) | (static_cast<uint64_t>(scale) << 32)
        | (static_cast<uint64_t>(IsNegative()) << 40);
    return static_cast<size_t>(mix(static_cast<uint64_t>(m) ^ mix(high)));
}

namespace {

// An unsigned 256-bit integer, little-endian 64-bit limbs: wide enough for any exact sum of two aligned mantissas
// (96 bits times 10^28) and any product of a mantissa and a 64-bit factor, so such results round only once.
struct Wide {
    uint64_t limb[4] = {};

    explicit Wide(Uint128 value) : limb{static_cast<uint64_t>(value), static_cast<uint64_t>(value >> 64), 0, 0} {}

    bool FitsMantissa() const { return (limb[2] | limb[3]) == 0 && Low() <= kMaxMantissa; }
    Uint128 Low() const { return (static_cast<Uint128>(limb[1]) << 64) | limb[0]; }
    bool IsOdd() const { return (limb[0] & 1) != 0; }

    void MultiplyBy(uint64_t factor)
    {
        Uint128 carry = 0;
        for (uint64_t& l : limb) {
            // Cannot wrap: the largest 64-bit product plus the largest carry is still below 2^128.
            // A carry out of the top limb is lost, so the full product must fit 256 bits.
            const Uint128 product = static_cast<Uint128>(l) * factor + carry;
            l = static_cast<uint64_t>(product);
            carry = product >> 64;
        }
    }
    // Divides in place; returns the remainder.
    uint64_t DivideBy(uint64_t divisor)
    {
        Uint128 remainder = 0;
        // Long division from the top limb. The remainder stays below the divisor, so each partial
        // quotient fits one limb.
        for (int i = 3; i >= 0; --i) {
            const Uint128 part = (remainder << 64) | limb[i];
            limb[i] = static_cast<uint64_t>(part / divisor);
            remainder = part % divisor;
        }
        return static_cast<uint64_t>(remainder);
    }
    void Add(const Wide& other)
    {
        uint64_t carry = 0;
        for (int i = 0; i < 4; ++i) {
            const Uint128 sum = static_cast<Uint128>(limb[i]) + other.limb[i] + carry;
            limb[i] = static_cast<uint64_t>(sum);
            carry = static_cast<uint64_t>(sum >> 64);
        }
    }
    // For this >= other.
    void Subtract(const Wide& other)
    {
        uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const uint64_t a = limb[i], b = other.limb[i];
            limb[i] = a - b - borrow;
            // Equal limbs also borrow when a borrow came in: 0 - 0 - 1 wraps to 2^64 - 1 and
            // passes the borrow on.
            borrow = (a < b || (a == b && borrow)) ? 1 : 0;
        }
    }
    bool LessThan(const Wide& other) const
    {
        for (int i = 3; i >= 0; --i)
            if (limb[i] != other.limb[i])
                return limb[i] < other.limb[i];
        return false;
    }
    void ScaleUp(int places)
    {
        // 10^19 is the largest power that fits the 64-bit factor, so 28 places are applied as
        // 10^19 and then 10^9.
        for (; places > 0; places -= 19)
            MultiplyBy(static_cast<uint64_t>(kPow10[std::min(places, 19)]));
    }
};

// Rounds an exact mantissa into 96 bits, half to even, at the largest scale where it fits; saturates, logged, when
// scale 0 is still too wide.
Decimal FitWide(Wide m, int scale, bool negative, const char* operation, Decimal (*make)(Uint128, int, bool))
{
    if (m.FitsMantissa())
        return make(m.Low(), scale, negative);
    // Dropping one place at a time, `sticky` remembers whether any digit dropped before the last was non-zero.
    bool sticky = false;
    while (scale > 0) {
        const uint64_t digit = m.DivideBy(10);
        --scale;
        // Rounding a copy keeps m truncated, so no digit is rounded twice. Dropping two digits
        // from 546 gives 5; rounding step by step would give 55 and then 6.
        Wide rounded = m;
        // The sticky flag separates a tie from more than half: dropping two digits from 250 gives
        // 2, but from 251 gives 3.
        if (digit > 5 || (digit == 5 && (sticky || m.IsOdd())))
            rounded.Add(Wide(1));
        if (rounded.FitsMantissa())
            return make(rounded.Low(), scale, negative);
        sticky = sticky || digit != 0;
    }
    Log::Error("Decimal overflow in {}; result saturated", operation);
    return negative ? Decimal::MinValue() : Decimal::MaxValue();
}

} // namespace

Decimal Decimal::Fit(Uint128 m, int scale, bool negative, const char* operation)
{
    // Skips the 256-bit work when the mantissa already fits.
    if (m <= kMaxMantissa)
        return FromMantissa(m, scale, negative);
    return FitWide(Wide(m), scale, negative, operation, &FromMantissa);
}

Decimal Decimal::AddSlow(const Decimal& a, const Decimal& b, bool subtract)
{
    if (FitsSmall(a, b)) {
        // The result takes the larger scale: 1.5 + 0.25 becomes 150 + 25 at scale 2, which is
        // 1.75.
        const int scale = std::max(a.Scale(), b.Scale());
        const size_t gapA = static_cast<size_t>(scale - a.Scale()), gapB = static_cast<size_t>(scale - b.Scale());
        if (gapA < kPow10Small.size() && gapB < kPow10Small.size() && a.m_Lo <= kSmallMaxBeforeScaling[gapA]
            && b.m_Lo <= kSmallMaxBeforeScaling[gapB]) {
            const int64_t va = a.SmallValue() * static_cast<int64_t>(kPow10Small[gapA]);
            const int64_t vb = b.SmallValue() * static_cast<int64_t>(kPow10Small[gapB]);
            return FromSmall(subtract ? va - vb : va + vb, scale);
        }
    }
    // Subtraction is addition with the sign of b flipped, so the code below handles one operation.
    const bool bNegative = b.IsNegative() != subtract;
    const char* operation = subtract ? "subtraction" : "addition";
    const int scale = std::max(a.Scale(), b.Scale());
    Uint128 ma = a.Mantissa(), mb = b.Mantissa();
    const int gapA = scale - a.Scale(), gapB = scale - b.Scale();
    if (ma <= kAlignMaxBeforeScaling[gapA] && mb <= kAlignMaxBeforeScaling[gapB]) {
        // Both aligned operands stay below 2^127, so neither their sum nor their difference can wrap.
        ma *= kPow10[gapA];
        mb *= kPow10[gapB];
        if (a.IsNegative() == bNegative)
            return Fit(ma + mb, scale, a.IsNegative(), operation);
        // With opposite signs the smaller magnitude is taken from the larger, whose sign the
        // result keeps: 150 and -225 give -75.
        if (ma >= mb)
            return Fit(ma - mb, scale, a.IsNegative(), operation);
        return Fit(mb - ma, scale, bNegative, operation);
    }
    // The mantissas are still unscaled here, so the alignment starts afresh in 256 bits.
    Wide wa(ma), wb(mb);
    wa.ScaleUp(gapA);
    wb.ScaleUp(gapB);
    if (a.IsNegative() == bNegative) {
        wa.Add(wb);
        return FitWide(wa, scale, a.IsNegative(), operation, &FromMantissa);
    }
    if (!wa.LessThan(wb)) {
        wa.Subtract(wb);
        return FitWide(wa, scale, a.IsNegative(), operation, &FromMantissa);
    }
    wb.Subtract(wa);
    return FitWide(wb, scale, bNegative, operation, &FromMantissa);
}

// Compares by value, so 2.0 and 2.00 are equivalent although their scales differ. That is why the
// ordering is weak.
std::weak_ordering Decimal::CompareSlow(const Decimal& a, const Decimal& b)
{
    if (a.IsNegative() != b.IsNegative())
        return a.IsNegative() ? std::weak_ordering::less : std::weak_ordering::greater;
    if (FitsSmall(a, b)) {
        const int scale = std::max(a.Scale(), b.Scale());
        const size_t gapA = static_cast<size_t>(scale - a.Scale()), gapB = static_cast<size_t>(scale - b.Scale());
        // These products carry their signs, so the result needs no reversal, unlike the magnitude
        // comparison below.
        if (gapA < kPow10Small.size() && gapB < kPow10Small.size() && a.m_Lo <= kSmallMaxBeforeScaling[gapA]
            && b.m_Lo <= kSmallMaxBeforeScaling[gapB])
            return a.SmallValue() * static_cast<int64_t>(kPow10Small[gapA])
                <=> b.SmallValue() * static_cast<int64_t>(kPow10Small[gapB]);
    }
    const Uint128 ma = a.Mantissa(), mb = b.Mantissa();
    std::strong_ordering magnitude = std::strong_ordering::equal;
    if (a.Scale() == b.Scale()) {
        magnitude = Compare(ma, mb);
    } else if (a.Scale() < b.Scale()) {
        const int gap = b.Scale() - a.Scale();
        // Past the 128-bit range a is far above any 96-bit b.
        magnitude = ma > kMaxBeforeScaling[gap] ? std::strong_ordering::greater : Compare(ma * kPow10[gap], mb);
    } else {
        const int gap = a.Scale() - b.Scale();
        // The mirror case: a scaled b that would pass 128 bits exceeds any 96-bit a.
        magnitude = mb > kMaxBeforeScaling[gap] ? std::strong_ordering::less : Compare(ma, mb * kPow10[gap]);
    }
    // Comparing 0 with the ordering reverses it, because of two negative numbers the one with the
    // larger magnitude is the smaller.
    return a.IsNegative() ? 0 <=> magnitude : magnitude;
}

Decimal Decimal::Multiply(const Decimal& a, uint64_t factor, bool negative)
{
    const Uint128 m = a.Mantissa();
    const int scale = a.Scale();
    const bool resultNegative = a.IsNegative() != negative;
    // Must come before the division by the factor below; the zero keeps the scale of a and has no
    // minus sign.
    if (factor == 0 || m == 0)
        return Decimal(0, 0, scale, false);
    if (m <= kUint128Max / factor)
        return Fit(m * factor, scale, resultNegative, "multiplication");
    // A 96-bit mantissa times a 64-bit factor needs at most 160 bits, so the product is exact
    // until FitWide rounds it once.
    Wide product(m);
    product.MultiplyBy(factor);
    return FitWide(product, scale, resultNegative, "multiplication", &FromMantissa);
}

std::ostream& operator<<(std::ostream& out, const Decimal& value)
{
    return out << value.ToString();
}

} // namespace engine
