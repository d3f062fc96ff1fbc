/*
 * Gives each texture a process-wide id and a pixel buffer that matches its size, and lets a sprite
 * cover the whole texture or a given rectangle of it.
 */
#include "engine/assets/Sprite.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_NextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_Width(width), m_Height(height), m_Pixels(std::move(rgba)), m_Id(g_NextTextureId++)
{
    // PixelAt relies on exactly width * height * 4 bytes: missing ones become zero (transparent
    // black), surplus ones are cut, and a negative side counts as 0.
    m_Pixels.resize(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4);
}

Color Texture::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return Color::Clear();
    // In a texture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * m_Width + x) * 4;
    return {m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f, m_Pixels[i + 3] / 255.0f};
}

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture)
    : m_Name(std::move(name)), m_Texture(std::move(texture))
{
    if (m_Texture)
        m_Rect = {0, 0, static_cast<float>(m_Texture->Width()), static_cast<float>(m_Texture->Height())};
}

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect rect, Vector4Border border)
    : m_Name(std::move(name)), m_Texture(std::move(texture)), m_Rect(rect), m_Border(border)
{
}

} // namespace engine
