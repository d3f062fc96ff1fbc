#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// MD5 (RFC 1321), fed in pieces.
class Md5 {
public:
    void Update(const uint8_t* data, size_t size);
    // The digest; the object is spent afterwards.
    std::array<uint8_t, 16> Finish();

    static std::array<uint8_t, 16> Digest(const void* data, size_t size);
    // Bytes as hexadecimal digits, two per byte.
    static std::string Hex(const uint8_t* bytes, size_t size, bool upper);

private:
    void Transform();

    uint32_t m_State[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint8_t m_Block[64] = {};
    size_t m_Fill = 0;
    uint64_t m_Length = 0;
};

} // namespace engine
