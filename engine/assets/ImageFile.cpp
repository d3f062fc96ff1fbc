/*
 * Loads a picture through SDL surfaces into a tightly packed RGBA texture and can wrap that in a
 * sprite covering the whole picture; failures are logged where they happen, so the sprite step
 * passes a null texture on silently.
 */
#include "engine/assets/ImageFile.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::shared_ptr<Texture> LoadTextureFromFile(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Warning("Picture {} could not be decoded: {}", path, IMG_GetError());
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is the order
    // Texture::PixelAt reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("Picture {} could not be converted to RGBA: {}", path, SDL_GetError());
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    SDL_LockSurface(rgba);
    // The surface's pitch may exceed width * 4 because of row padding, so rows are copied one by
    // one to leave it out.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<size_t>(y),
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

SpritePtr LoadSpriteFromFile(const std::string& path, const std::string& name)
{
    auto texture = LoadTextureFromFile(path);
    if (!texture)
        return nullptr;
    return std::make_shared<Sprite>(name, std::move(texture));
}

} // namespace engine
