#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels, 8-bit RGBA, rows top to bottom. Shared by every sprite cut from it; the presenter keeps its
// own GPU copy keyed by `Id()`.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    uint64_t Id() const { return m_Id; }
    // Pixel at (x, y), y from the top; transparent black outside.
    Color PixelAt(int x, int y) const;

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Id;
};

// A picture for the UI: a rectangle of a texture, with a border for nine-slice drawing. Its native size is the
// rectangle's size in pixels, which the UI uses as reference units.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<const Texture> texture);
    Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect rect, Vector4Border border = {});

    const std::string& Name() const { return m_Name; }
    const std::shared_ptr<const Texture>& GetTexture() const { return m_Texture; }
    // In texture pixels, y from the top.
    const Rect& TextureRect() const { return m_Rect; }
    Vector2 NativeSize() const { return {m_Rect.width, m_Rect.height}; }
    float Width() const { return m_Rect.width; }
    float Height() const { return m_Rect.height; }
    const Vector4Border& Border() const { return m_Border; }
    void SetBorder(Vector4Border border) { m_Border = border; }

private:
    std::string m_Name;
    std::shared_ptr<const Texture> m_Texture;
    Rect m_Rect;
    Vector4Border m_Border;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
