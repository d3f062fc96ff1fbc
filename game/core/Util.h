#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "game/core/ExtensionMethod.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// General-purpose helpers (digests, network and date questions, number texts, list picks) kept from the game's
// tool box; the game itself uses almost none of them.
class Util {
public:
    Util() = delete;

    // What the screen shows now, drawn offscreen at the screen's size, every pixel opaque; nothing, with a log
    // line, when it cannot be drawn.
    static std::shared_ptr<engine::Texture> GetCaptureCameraTexture();
    // The rectangle of the screen (pixels, origin at the bottom-left, y up, as the UI counts) as a new picture of
    // the rectangle's size, upright. Parts outside the screen stay transparent black, with a log line; nothing
    // for an empty rectangle or when the screen cannot be drawn.
    static std::shared_ptr<engine::Texture> GetCaptureTexture(const engine::Rect& rect);

    // A new texture of the size times `ratio` (at least 1 x 1), each pixel sampled bilinearly from the source.
    static std::shared_ptr<engine::Texture> TextureCompress(const engine::Texture& texture, float ratio);

    // MD5 digests as 32 lower-case hexadecimal digits: of the text's UTF-8 bytes, of a file, of bytes.
    static std::string md5(std::string_view source);
    // The empty text, with an error line "md5file() fail, error:" + reason + path, when the file cannot be read.
    static std::string md5file(const std::string& file);
    static std::string md5byte(const std::vector<uint8_t>& bytedata);
    // Bytes 4 to 11 of the text's MD5 digest as 16 upper-case hexadecimal digits.
    static std::string Get16Md5Str(std::string_view ConvertString);

    // Whether the device reports any internet reachability.
    static bool NetAvailable();
    // The hardware address (upper-case hexadecimal, no separators) of the interface "en0", else of the first
    // interface that has one; the empty text when none has. Logs each interface it looks at.
    static std::string GetMacAddress();
    // "MAH-<hardware address>-<local seconds since 1970, 10 digits>-<random below 1000000, 6 digits>".
    static std::string GetDiffOrderID();
    // The name=value pairs after "?"; a piece that is not exactly name=value is skipped, the first of equal names
    // wins.
    static std::map<std::string, std::string> GetUrlParameters(std::string_view url);
    // Whole days from the date in the text to now (local); 0, with a log line, when the text is not a date.
    static int GetDifferenceDay(std::string_view dateString);
    // Whole days from d2 to d1.
    static int GetDifferenceDay(const engine::DateTime& d1, const engine::DateTime& d2);
    // 999 -> "999", 1550 -> "1.5k", 2000000 -> "2m": one decimal, truncated, left out when 0.
    static std::string GetNumKMStr(int64_t Num);
    // "1".."12" -> "JAN".."DEC" ("SEPT" for 9); anything else the empty text.
    static std::string getMonthString(std::string_view month);
    // "0".."6" -> "SUN".."SAT"; anything else the empty text.
    static std::string getWeekName(std::string_view weekName);

    // The object's bytes, for plain copyable records.
    template <typename T>
        requires std::is_trivially_copyable_v<T>
    static std::vector<uint8_t> Serialize(const T& obj)
    {
        std::vector<uint8_t> bytes(sizeof(T));
        std::memcpy(bytes.data(), &obj, sizeof(T));
        return bytes;
    }
    // Nothing, with a log line, when the byte count is not the record's size.
    template <typename T>
        requires std::is_trivially_copyable_v<T>
    static std::optional<T> Deserialize(const std::vector<uint8_t>& byteArray)
    {
        if (byteArray.size() != sizeof(T)) {
            engine::Log::Error("Util: cannot read {} bytes as a record of {} bytes", byteArray.size(), sizeof(T));
            return std::nullopt;
        }
        T obj;
        std::memcpy(&obj, byteArray.data(), sizeof(T));
        return obj;
    }

    // `count` elements at distinct places, picked at random (all of the list, as it is, when it has fewer).
    template <typename T> static std::vector<T> GetRandomList(const std::vector<T>& paramList, size_t count)
    {
        if (paramList.size() < count)
            return paramList;
        std::vector<T> pool = paramList;
        std::vector<T> picked;
        picked.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const size_t k = i + static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size() - i)));
            std::swap(pool[i], pool[k]);
            picked.push_back(pool[i]);
        }
        return picked;
    }

    // Shuffles in place.
    template <typename T> static void Reshuffle(std::vector<T>& listtemp) { ExtensionMethod::Shuffle(listtemp); }

    // The array read as rows of `col` columns (the last row may be short), reordered by anti-diagonals: first
    // (0,0), then (0,1), (1,0), then (0,2), (1,1), (2,0) ... A `col` below 1 leaves the order as it is.
    template <typename T> static std::vector<T> FindDiagonalOrder(const std::vector<T>& NewArray, int col)
    {
        if (col < 1)
            return NewArray;
        const size_t columns = static_cast<size_t>(col);
        const size_t rows = (NewArray.size() + columns - 1) / columns;
        std::vector<T> out;
        out.reserve(NewArray.size());
        for (size_t d = 0; rows > 0 && d + 1 < rows + columns; ++d)
            for (size_t r = 0; r <= d && r < rows; ++r) {
                const size_t c = d - r;
                const size_t index = r * columns + c;
                if (c < columns && index < NewArray.size())
                    out.push_back(NewArray[index]);
            }
        return out;
    }
};

} // namespace game
