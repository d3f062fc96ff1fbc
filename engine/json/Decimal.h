#pragma once

#include <fmt/core.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// An exact decimal number: a 96-bit unsigned mantissa, a sign and a scale of 0..28 decimal places, so the value is
// ±mantissa / 10^scale. Board positions (half-tile units such as 3.5 or -2.25) and stored numeric texts use it, so
// positions compare by exact equality and texts read back unchanged. A 16-byte value: no heap, trivially copyable,
// with inline fast paths for operands of equal scale, since board dealing compares and adds positions in hot loops.
//
// The scale belongs to the text, not to the identity: 2 and 2.0 are equal and hash alike, yet print as "2" and "2.0".
// Zero is never negative. Add and subtract give the larger scale of the two. A result that needs more than 28
// places or 96 bits of mantissa is rounded once, half to even, from the exact result to the largest scale that fits;
// one whose integer part does not fit 96 bits is logged and saturated to MaxValue() or MinValue().
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr Decimal(T value);

    // Reads invariant-culture text: an optional sign, digits with an optional '.', and an optional exponent
    // ("1.5e2", "2E-3"). No blanks, no group separators. The scale follows the text ("2.50" keeps two places);
    // digits past 28 places are rounded half to even. Nothing when the text is malformed or out of range.
    static std::optional<Decimal> Parse(std::string_view text);
    // The value of the double's shortest round-trip text, so 0.1 gives exactly 0.1. Not-a-number gives 0 and
    // out-of-range values saturate, each with a logged error.
    static Decimal FromDouble(double value);
    // unscaled / 10^scale: FromScaled(35, 1) is 3.5. A scale outside 0..28 is logged and clamped.
    static Decimal FromScaled(int64_t unscaled, int scale);
    // ±(2^96 - 1) at scale 0.
    static constexpr Decimal MaxValue();
    static constexpr Decimal MinValue();

    constexpr int Scale() const { return static_cast<int>(m_Flags & kScaleMask); }
    constexpr bool IsNegative() const { return (m_Flags & kSignBit) != 0; }
    constexpr bool IsZero() const { return (m_Lo | m_Hi) == 0; }
    bool IsInteger() const;

    Decimal Abs() const { return Decimal(m_Lo, m_Hi, Scale(), false); }
    // The integer part, rounding toward zero, at scale 0.
    Decimal Truncate() const;
    // The integer part; saturated, with a logged error, when it does not fit.
    int ToInt() const;
    int64_t ToInt64() const;
    // Correctly rounded.
    float ToFloat() const;
    double ToDouble() const;
    // The mantissa's digits at the value's own scale, '.' as separator: "-2.25", "2.0", "0.002", "0".
    std::string ToString() const;
    // Equal values hash alike whatever their scale.
    size_t Hash() const;

    Decimal operator-() const { return Decimal(m_Lo, m_Hi, Scale(), !IsNegative()); }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    friend Decimal operator+(const Decimal& a, const Decimal& b)
    {
        if (a.Scale() == b.Scale() && FitsSmall(a, b))
            return FromSmall(a.SmallValue() + b.SmallValue(), a.Scale());
        return AddSlow(a, b, false);
    }
    friend Decimal operator-(const Decimal& a, const Decimal& b)
    {
        if (a.Scale() == b.Scale() && FitsSmall(a, b))
            return FromSmall(a.SmallValue() - b.SmallValue(), a.Scale());
        return AddSlow(a, b, true);
    }
    // Exact at the decimal's own scale (rounded only past 96 bits, as above).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    friend Decimal operator*(const Decimal& a, T factor)
    {
        return Multiply(a, Magnitude(factor), BelowZero(factor));
    }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    friend Decimal operator*(T factor, const Decimal& a)
    {
        return a * factor;
    }

    friend bool operator==(const Decimal& a, const Decimal& b)
    {
        if (a.Scale() == b.Scale())
            return a.m_Lo == b.m_Lo && a.m_Hi == b.m_Hi && a.m_Flags == b.m_Flags;
        return CompareSlow(a, b) == 0;
    }
    // Weak, not strong: 2 and 2.0 are equivalent but print differently.
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        if (a.IsNegative() != b.IsNegative())
            return a.IsNegative() ? std::weak_ordering::less : std::weak_ordering::greater;
        if (a.Scale() == b.Scale()) {
            const std::strong_ordering magnitude = a.m_Hi != b.m_Hi ? a.m_Hi <=> b.m_Hi : a.m_Lo <=> b.m_Lo;
            return a.IsNegative() ? 0 <=> magnitude : magnitude;
        }
        return CompareSlow(a, b);
    }

private:
    using Uint128 = unsigned __int128;

    constexpr Decimal(uint64_t lo, uint32_t hi, int scale, bool negative)
        : m_Lo(lo), m_Hi(hi),
          m_Flags(static_cast<uint32_t>(scale) | static_cast<uint32_t>(negative & ((lo | hi) != 0)) << 31)
    {
    }
    // The mantissa must fit 96 bits.
    static Decimal FromMantissa(Uint128 mantissa, int scale, bool negative);
    // Rounds a wider mantissa into 96 bits by giving up places; saturates, logged, when scale 0 is still too wide.
    static Decimal Fit(Uint128 mantissa, int scale, bool negative, const char* operation);
    Uint128 Mantissa() const { return (static_cast<Uint128>(m_Hi) << 64) | m_Lo; }

    template <std::integral T>
    static constexpr bool BelowZero(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return value < 0;
        else
            return false;
    }
    template <std::integral T>
    static constexpr uint64_t Magnitude(T value)
    {
        const uint64_t bits = static_cast<uint64_t>(value);
        return BelowZero(value) ? 0 - bits : bits;
    }
    // Both mantissas below 2^62, so their signed sum or difference cannot overflow 64 bits. Signed arithmetic keeps
    // the fast path free of branches on the signs.
    static constexpr bool FitsSmall(const Decimal& a, const Decimal& b)
    {
        return ((a.m_Lo | b.m_Lo) >> 62 | a.m_Hi | b.m_Hi) == 0;
    }
    constexpr int64_t SmallValue() const
    {
        const int64_t mask = -static_cast<int64_t>(IsNegative());
        return (static_cast<int64_t>(m_Lo) ^ mask) - mask;
    }
    static constexpr Decimal FromSmall(int64_t value, int scale)
    {
        const int64_t mask = value >> 63;
        return Decimal(static_cast<uint64_t>((value ^ mask) - mask), 0, scale, mask != 0);
    }
    static Decimal AddSlow(const Decimal& a, const Decimal& b, bool subtract);
    static std::weak_ordering CompareSlow(const Decimal& a, const Decimal& b);
    static Decimal Multiply(const Decimal& a, uint64_t factor, bool negative);

    // Scale and sign share one word, so the value has no padding and copies as two 64-bit moves.
    static constexpr uint32_t kScaleMask = 0xFF;
    static constexpr uint32_t kSignBit = 0x8000'0000; // never set for zero

    uint64_t m_Lo = 0; // low 64 bits of the mantissa
    uint32_t m_Hi = 0; // high 32 bits of the mantissa
    uint32_t m_Flags = 0;
};

static_assert(sizeof(Decimal) == 16 && std::has_unique_object_representations_v<Decimal>
    && std::is_trivially_copyable_v<Decimal>);

template <std::integral T>
    requires(!std::same_as<T, bool>)
constexpr Decimal::Decimal(T value) : m_Lo(Magnitude(value)), m_Flags(BelowZero(value) ? kSignBit : 0)
{
}

constexpr Decimal Decimal::MaxValue()
{
    return Decimal(~uint64_t{0}, ~uint32_t{0}, 0, false);
}

constexpr Decimal Decimal::MinValue()
{
    return Decimal(~uint64_t{0}, ~uint32_t{0}, 0, true);
}

// For test output; prints ToString().
std::ostream& operator<<(std::ostream& out, const Decimal& value);

} // namespace engine

template <>
struct std::hash<engine::Decimal> {
    size_t operator()(const engine::Decimal& value) const noexcept { return value.Hash(); }
};

template <>
struct fmt::formatter<engine::Decimal> : fmt::formatter<std::string_view> {
    auto format(const engine::Decimal& value, format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(value.ToString(), context);
    }
};
