/*
 * Computes MD5 digests and writes bytes as hexadecimal. Update gathers input into a 64-byte block
 * and runs Transform whenever it is full, so input may arrive in pieces of any size. Finish pads
 * through the same path and reads the digest from the state, and Digest wraps the sequence for
 * data held in one piece.
 */
#include "engine/core/Md5.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace {

// c must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the shift table
// stays between 4 and 23.
uint32_t Rotate(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

} // namespace

void Md5::Update(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        m_Block[m_Fill++] = data[i];
        if (m_Fill == 64) {
            Transform();
            m_Fill = 0;
        }
    }
    m_Length += size;
}

std::array<uint8_t, 16> Md5::Finish()
{
    // Taken before the padding, because Update adds the padding bytes to m_Length too.
    const uint64_t bits = m_Length * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero = 0;
    // Leaves exactly 8 bytes for the length. After a 3-byte message the marker makes the fill 4,
    // and 52 zeros follow; after 60 bytes the fill is 61, so the zeros complete that block and run
    // on to 56 in the next.
    while (m_Fill != 56)
        Update(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(length, 8);
    std::array<uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            digest[i * 4 + b] = static_cast<uint8_t>(m_State[i] >> (8 * b));
    return digest;
}

void Md5::Transform()
{
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20,
        5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10,
        15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // Computed on the first call and then shared by later ones.
    static const std::array<uint32_t, 64> kSine = [] {
        std::array<uint32_t, 64> k{};
        for (int i = 0; i < 64; ++i)
            k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return k;
    }();
    uint32_t m[16];
    // Words are read low byte first whatever the byte order of the machine.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<uint32_t>(m_Block[i * 4]) | static_cast<uint32_t>(m_Block[i * 4 + 1]) << 8
            | static_cast<uint32_t>(m_Block[i * 4 + 2]) << 16 | static_cast<uint32_t>(m_Block[i * 4 + 3]) << 24;
    uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The four words change roles each round, so the old d must be saved before it is
        // overwritten.
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + Rotate(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
}

std::array<uint8_t, 16> Md5::Digest(const void* data, size_t size)
{
    Md5 md5;
    md5.Update(static_cast<const uint8_t*>(data), size);
    return md5.Finish();
}

std::string Md5::Hex(const uint8_t* bytes, size_t size, bool upper)
{
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i)
        out += upper ? fmt::format("{:02X}", bytes[i]) : fmt::format("{:02x}", bytes[i]);
    return out;
}

} // namespace engine
