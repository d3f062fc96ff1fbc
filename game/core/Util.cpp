/*
 * Independent helpers without shared state, for screen captures, texture scaling, MD5 digests,
 * network and device queries, order ids, URL parameters, day counts and short display texts.
 * GetCaptureTexture crops the picture that GetCaptureCameraTexture draws, TextureCompress samples
 * through Bilinear and writes through Channel, and GetDiffOrderID builds on GetMacAddress.
 * Failures come back as null, an empty result or 0, in several cases with a log line, so callers
 * have to check the result.
 */
#include "game/core/Util.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Md5.h"
#include "engine/core/Random.h"
#include "engine/render/Presenter.h"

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

// Blends the four pixels around a point given in 0 to 1. In a texture 4 wide, u = 0.5 gives x =
// 1.5, so columns 1 and 2 count half each. The texture must not be empty, or the upper bounds of
// the clamps below would be -1.
engine::Color Bilinear(const engine::Texture& texture, float u, float v)
{
    // Pixel centres sit at half units; outside the edge the edge pixel repeats.
    const float x = std::clamp(u * static_cast<float>(texture.Width()) - 0.5f, 0.0f,
        static_cast<float>(texture.Width() - 1));
    const float y = std::clamp(v * static_cast<float>(texture.Height()) - 0.5f, 0.0f,
        static_cast<float>(texture.Height() - 1));
    // After the clamp both values are at least 0, so the cast, which cuts off the fraction, rounds
    // down as needed.
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, texture.Width() - 1), y1 = std::min(y0 + 1, texture.Height() - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const engine::Color top = engine::Color::Lerp(texture.PixelAt(x0, y0), texture.PixelAt(x1, y0), fx);
    const engine::Color bottom = engine::Color::Lerp(texture.PixelAt(x0, y1), texture.PixelAt(x1, y1), fx);
    return engine::Color::Lerp(top, bottom, fy);
}

uint8_t Channel(float value)
{
    // Clamped before scaling, so the result fits a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::shared_ptr<engine::Texture> Util::GetCaptureCameraTexture()
{
    std::shared_ptr<engine::Texture> screen = engine::Presenter::RenderOffscreen();
    if (!screen) {
        engine::Log::Error("Util: the screen could not be drawn for a capture");
        return nullptr;
    }
    std::vector<uint8_t> rgb = screen->Pixels();
    // Pixels are four bytes with alpha last, at indexes 3, 7, 11 and so on. Setting it to 255
    // makes the capture opaque whatever alpha the drawing left behind.
    for (size_t i = 3; i < rgb.size(); i += 4)
        rgb[i] = 255;
    return std::make_shared<engine::Texture>(screen->Width(), screen->Height(), std::move(rgb));
}

std::shared_ptr<engine::Texture> Util::GetCaptureTexture(const engine::Rect& rect)
{
    const int left = static_cast<int>(std::lround(rect.x)), bottom = static_cast<int>(std::lround(rect.y));
    const int width = static_cast<int>(std::lround(rect.width)), height = static_cast<int>(std::lround(rect.height));
    // Refused before the buffer is sized, because a negative side would turn into a huge unsigned
    // number there.
    if (width <= 0 || height <= 0) {
        engine::Log::Error("Util: cannot capture an empty rectangle of {}x{}", width, height);
        return nullptr;
    }
    const std::shared_ptr<engine::Texture> screen = GetCaptureCameraTexture();
    if (!screen)
        return nullptr;
    if (left < 0 || bottom < 0 || left + width > screen->Width() || bottom + height > screen->Height())
        engine::Log::Warning("Util: capture of {}x{} at ({}, {}) reaches outside the {}x{} screen", width, height,
            left, bottom, screen->Width(), screen->Height());
    // Filled with zeros, so the parts of the rectangle that lie outside the screen stay
    // transparent black while the result keeps the requested size.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The screen's rows run top to bottom; the rectangle counts from the bottom.
    const int top = screen->Height() - (bottom + height);
    // The columns that lie on the screen: left = -10 and width = 50 give 0 to 40, copied to the
    // target from column 10 on. When none do, x0 is not below x1 and the loop does not run, which
    // keeps the copy length from going negative.
    const int x0 = std::max(0, left), x1 = std::min(screen->Width(), left + width);
    for (int row = 0; row < height && x0 < x1; ++row) {
        // With a screen 1920 high, bottom = 100 and height = 200 give top = 1620, so rows 0 to 199
        // read screen rows 1620 to 1819.
        const int sy = top + row;
        if (sy < 0 || sy >= screen->Height())
            continue;
        const uint8_t* from = &screen->Pixels()[(static_cast<size_t>(sy) * static_cast<size_t>(screen->Width()) +
            static_cast<size_t>(x0)) * 4];
        uint8_t* to = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x0 - left)) * 4];
        std::copy(from, from + static_cast<ptrdiff_t>(x1 - x0) * 4, to);
    }
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

std::shared_ptr<engine::Texture> Util::TextureCompress(const engine::Texture& texture, float ratio)
{
    // The fraction is cut off, so 101 at ratio 0.5 gives 50. The lower bound of 1 keeps a tiny
    // ratio from producing an empty texture.
    const int width = std::max(1, static_cast<int>(static_cast<float>(texture.Width()) * ratio));
    const int height = std::max(1, static_cast<int>(static_cast<float>(texture.Height()) * ratio));
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // An empty source is not sampled, as Bilinear needs at least one pixel; the result is then
    // left all zero.
    if (texture.Width() > 0 && texture.Height() > 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The centre of the target pixel is mapped to 0 to 1. Going from 4 columns to 2, x
                // = 0 gives u = 0.25, which is 0.5 in the source: an even mix of columns 0 and 1.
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
    const auto digest = engine::Md5::Digest(source.data(), source.size());
    return engine::Md5::Hex(digest.data(), digest.size(), false);
}

std::string Util::md5file(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("md5file() fail, error:{} {}", std::strerror(errno), file);
        return {};
    }
    engine::Md5 md5;
    char buffer[8192];
    // The last, short read sets the fail state but still delivers bytes, so the count is tested as
    // well: 10000 bytes arrive as 8192 and then 1808. An empty file skips the loop and yields the
    // digest of no bytes, unlike the empty string of a failure.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        md5.Update(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(in.gcount()));
    // Reaching the end of the file sets other flags; bad() means a real read error, after which
    // the digest would cover part of the file.
    if (in.bad()) {
        engine::Log::Error("md5file() fail, error:read failed {}", file);
        return {};
    }
    const auto digest = md5.Finish();
    return engine::Md5::Hex(digest.data(), digest.size(), false);
}

std::string Util::md5byte(const std::vector<uint8_t>& bytedata)
{
    const auto digest = engine::Md5::Digest(bytedata.data(), bytedata.size());
    return engine::Md5::Hex(digest.data(), digest.size(), false);
}

std::string Util::Get16Md5Str(std::string_view ConvertString)
{
    const auto digest = engine::Md5::Digest(ConvertString.data(), ConvertString.size());
    // Takes the middle 8 of the 16 digest bytes, 4 to 11, which gives 16 hex characters:
    // characters 8 to 23 of the full 32.
    return engine::Md5::Hex(digest.data() + 4, 8, true);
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
        // An interface is listed once per address, and an entry may have no address at all. The
        // AF_PACKET entries are the ones that carry the hardware address.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        // An address of zeros, as the loopback interface has, or of length 0 counts as none. It
        // becomes an empty string, so a later interface can still supply the result.
        const bool empty = std::all_of(link->sll_addr, link->sll_addr + link->sll_halen, [](uint8_t b) { return b == 0; });
        const std::string address = empty ? std::string() : engine::Md5::Hex(link->sll_addr, link->sll_halen, true);
        engine::Log::Info("Util: interface {} {}", it->ifa_name, address);
        if (std::string_view(it->ifa_name) == "en0" && en0.empty())
            en0 = address;
        if (first.empty())
            first = address;
    }
    freeifaddrs(list);
    // The interface named en0 wins wherever it stands in the list; otherwise the first non-empty
    // address is used. With neither, the result is empty.
    return en0.empty() ? first : en0;
}

std::string Util::GetDiffOrderID()
{
    const int64_t seconds = (engine::Clock::Now().Ticks() - engine::DateTime::UnixEpochTicks)
        / engine::TimeSpan::TicksPerSecond;
    // The padding keeps the numbers at a fixed width, so 42 is written as 000042. Without a
    // hardware address the second part is empty and two hyphens meet.
    return fmt::format("MAH-{}-{:010}-{:06}", GetMacAddress(), seconds, engine::Random::Range(0, 1000000));
}

std::map<std::string, std::string> Util::GetUrlParameters(std::string_view url)
{
    std::map<std::string, std::string> parameters;
    const size_t question = url.find('?');
    // A URL with no question mark, or with more than one, yields no parameters at all.
    if (question == std::string_view::npos || url.find('?', question + 1) != std::string_view::npos)
        return parameters;
    std::string_view query = url.substr(question + 1);
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        const size_t equals = piece.find('=');
        // A piece needs exactly one equals sign: "a=1&b&c=2=3" yields just a = 1. For a repeated
        // key emplace keeps the first value, and the text is stored as it stands, without
        // percent-decoding.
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
        // Callers cannot tell this 0 from a real difference of no days; the log line is the one
        // sign of it.
        return 0;
    }
    return GetDifferenceDay(engine::Clock::Now(), *date);
}

int Util::GetDifferenceDay(const engine::DateTime& d1, const engine::DateTime& d2)
{
    // Positive when d1 is the later one. The text form passes the current time as d1, so dates in
    // the past count upwards.
    return (d1 - d2).Days();
}

std::string Util::GetNumKMStr(int64_t Num)
{
    // Negative numbers also leave here, written out in full.
    if (Num < 1000)
        return std::to_string(Num);
    const bool thousands = Num <= 999999;
    // Whole tenths of the unit, cut off and not rounded: 1999 gives 19 and "1.9k", 999999 gives
    // 9999 and "999.9k", 2500000 gives 25 and "2.5m". A zero tenth is dropped below, so 12000
    // becomes "12k".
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
