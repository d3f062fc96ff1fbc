#pragma once

// Picture and sound files written byte for byte, for tests of the code that reads them.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a PNG whose pixel (x, y), y from the top, is `pixel(x, y)`.
inline void WritePng(const std::filesystem::path& path, int width, int height, const std::function<Rgba(int, int)>& pixel)
{
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y;
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

inline void WriteSolidPng(const std::filesystem::path& path, int width, int height, Rgba color = {255, 255, 255, 255})
{
    WritePng(path, width, height, [color](int, int) { return color; });
}

// A PCM WAV file: `samples` holds frames × channels values of `bits` (8: unsigned, 16: signed little-endian).
inline void WriteWav(const std::filesystem::path& path, int frequency, int channels, int bits, const std::vector<int>& samples)
{
    std::string data;
    for (int s : samples) {
        if (bits == 8) {
            data.push_back(static_cast<char>(s & 0xFF));
        } else {
            data.push_back(static_cast<char>(s & 0xFF));
            data.push_back(static_cast<char>((s >> 8) & 0xFF));
        }
    }
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    std::string file = "RIFF" + u32(static_cast<uint32_t>(36 + data.size())) + "WAVE";
    file += "fmt " + u32(16) + u16(1) + u16(static_cast<uint16_t>(channels)) + u32(static_cast<uint32_t>(frequency)) +
        u32(static_cast<uint32_t>(frequency) * block) + u16(block) + u16(static_cast<uint16_t>(bits));
    file += "data" + u32(static_cast<uint32_t>(data.size())) + data;
    WriteFile(path, file);
}

// A mono 16-bit WAV of `seconds` of silence at `frequency`.
inline void WriteSilentWav(const std::filesystem::path& path, double seconds, int frequency = 8000)
{
    WriteWav(path, frequency, 1, 16, std::vector<int>(static_cast<size_t>(seconds * frequency), 0));
}

} // namespace testsupport
