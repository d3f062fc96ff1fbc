#include "game/core/Util.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace game {

namespace {

// RFC 1321.
class Md5 {
public:
    void Update(const uint8_t* data, size_t size)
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

    std::array<uint8_t, 16> Finish()
    {
        const uint64_t bits = m_Length * 8;
        const uint8_t one = 0x80;
        Update(&one, 1);
        const uint8_t zero = 0;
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

private:
    static uint32_t Rotate(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void Transform()
    {
        static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20,
            5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10,
            15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        static const std::array<uint32_t, 64> kSine = [] {
            std::array<uint32_t, 64> k{};
            for (int i = 0; i < 64; ++i)
                k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
            return k;
        }();
        uint32_t m[16];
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

    uint32_t m_State[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint8_t m_Block[64] = {};
    size_t m_Fill = 0;
    uint64_t m_Length = 0;
};

std::array<uint8_t, 16> Digest(const void* data, size_t size)
{
    Md5 md5;
    md5.Update(static_cast<const uint8_t*>(data), size);
    return md5.Finish();
}

std::string Hex(const uint8_t* bytes, size_t size, bool upper)
{
    std::string out;
    for (size_t i = 0; i < size; ++i)
        out += upper ? fmt::format("{:02X}", bytes[i]) : fmt::format("{:02x}", bytes[i]);
    return out;
}

engine::Color Bilinear(const engine::Texture& texture, float u, float v)
{
    // Pixel centres sit at half units; outside the edge the edge pixel repeats.
    const float x = std::clamp(u * static_cast<float>(texture.Width()) - 0.5f, 0.0f,
        static_cast<float>(texture.Width() - 1));
    const float y = std::clamp(v * static_cast<float>(texture.Height()) - 0.5f, 0.0f,
        static_cast<float>(texture.Height() - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, texture.Width() - 1), y1 = std::min(y0 + 1, texture.Height() - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const engine::Color top = engine::Color::Lerp(texture.PixelAt(x0, y0), texture.PixelAt(x1, y0), fx);
    const engine::Color bottom = engine::Color::Lerp(texture.PixelAt(x0, y1), texture.PixelAt(x1, y1), fx);
    return engine::Color::Lerp(top, bottom, fy);
}

uint8_t Channel(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::shared_ptr<engine::Texture> Util::TextureCompress(const engine::Texture& texture, float ratio)
{
    const int width = std::max(1, static_cast<int>(static_cast<float>(texture.Width()) * ratio));
    const int height = std::max(1, static_cast<int>(static_cast<float>(texture.Height()) * ratio));
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (texture.Width() > 0 && texture.Height() > 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const engine::Color c = Bilinear(texture, (static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                    (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
                uint8_t* pixel = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                pixel[0] = Channel(c.r);
                pixel[1] = Channel(c.g);
                pixel[2] = Channel(c.b);
                pixel[3] = Channel(c.a);
            }
    }
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

std::string Util::md5(std::string_view source)
{
    const auto digest = Digest(source.data(), source.size());
    return Hex(digest.data(), digest.size(), false);
}

std::string Util::md5file(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("md5file() fail, error:{} {}", std::strerror(errno), file);
        return {};
    }
    Md5 md5;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        md5.Update(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        engine::Log::Error("md5file() fail, error:read failed {}", file);
        return {};
    }
    const auto digest = md5.Finish();
    return Hex(digest.data(), digest.size(), false);
}

std::string Util::md5byte(const std::vector<uint8_t>& bytedata)
{
    const auto digest = Digest(bytedata.data(), bytedata.size());
    return Hex(digest.data(), digest.size(), false);
}

std::string Util::Get16Md5Str(std::string_view ConvertString)
{
    const auto digest = Digest(ConvertString.data(), ConvertString.size());
    return Hex(digest.data() + 4, 8, true);
}

bool Util::NetAvailable()
{
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

std::string Util::GetMacAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::Log::Warning("Util: cannot list the network interfaces: {}", std::strerror(errno));
        return {};
    }
    std::string first;
    std::string en0;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        const bool empty = std::all_of(link->sll_addr, link->sll_addr + link->sll_halen, [](uint8_t b) { return b == 0; });
        const std::string address = empty ? std::string() : Hex(link->sll_addr, link->sll_halen, true);
        engine::Log::Info("Util: interface {} {}", it->ifa_name, address);
        if (std::string_view(it->ifa_name) == "en0" && en0.empty())
            en0 = address;
        if (first.empty())
            first = address;
    }
    freeifaddrs(list);
    return en0.empty() ? first : en0;
}

std::string Util::GetDiffOrderID()
{
    const int64_t seconds = (engine::Clock::Now().Ticks() - engine::DateTime::UnixEpochTicks)
        / engine::TimeSpan::TicksPerSecond;
    return fmt::format("MAH-{}-{:010}-{:06}", GetMacAddress(), seconds, engine::Random::Range(0, 1000000));
}

std::map<std::string, std::string> Util::GetUrlParameters(std::string_view url)
{
    std::map<std::string, std::string> parameters;
    const size_t question = url.find('?');
    if (question == std::string_view::npos || url.find('?', question + 1) != std::string_view::npos)
        return parameters;
    std::string_view query = url.substr(question + 1);
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        const size_t equals = piece.find('=');
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
            parameters.emplace(std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1)));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return parameters;
}

int Util::GetDifferenceDay(std::string_view dateString)
{
    const std::optional<engine::DateTime> date = engine::DateTime::Parse(dateString);
    if (!date) {
        engine::Log::Warning("Util: \"{}\" is not a date; no days between", dateString);
        return 0;
    }
    return GetDifferenceDay(engine::Clock::Now(), *date);
}

int Util::GetDifferenceDay(const engine::DateTime& d1, const engine::DateTime& d2)
{
    return (d1 - d2).Days();
}

std::string Util::GetNumKMStr(int64_t Num)
{
    if (Num < 1000)
        return std::to_string(Num);
    const bool thousands = Num <= 999999;
    const int64_t tenths = Num / (thousands ? 100 : 100000);
    const std::string number = tenths % 10 == 0 ? std::to_string(tenths / 10)
                                                : fmt::format("{}.{}", tenths / 10, tenths % 10);
    return number + (thousands ? "k" : "m");
}

std::string Util::getMonthString(std::string_view month)
{
    constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEPT", "OCT", "NOV",
        "DEC"};
    for (int i = 0; i < 12; ++i)
        if (month == std::to_string(i + 1))
            return kMonths[i];
    return {};
}

std::string Util::getWeekName(std::string_view weekName)
{
    constexpr const char* kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int i = 0; i < 7; ++i)
        if (weekName == std::to_string(i))
            return kDays[i];
    return {};
}

} // namespace game
