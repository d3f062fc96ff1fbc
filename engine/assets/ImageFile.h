#pragma once

#include "engine/assets/Sprite.h"

#include <memory>
#include <string>

namespace engine {

// Decodes a picture file (PNG, or any format SDL_image reads) into 8-bit RGBA pixels; no video device is needed.
// Nothing and one log line when the file cannot be read or decoded.
std::shared_ptr<Texture> LoadTextureFromFile(const std::string& path);

// A sprite over the whole decoded picture, named `name`; nothing and one log line on failure.
SpritePtr LoadSpriteFromFile(const std::string& path, const std::string& name);

} // namespace engine
