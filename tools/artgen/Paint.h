#pragma once

#include <cstdint>

namespace artgen {

// A straight (not premultiplied) RGBA colour with components in 0..1.
struct Color {
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 1.f;

    // 0xRRGGBB with a separate alpha, the form every table of the generator uses.
    static Color Hex(std::uint32_t rgb, float alpha = 1.f);
    Color WithAlpha(float alpha) const;
    // k > 0 moves towards white, k < 0 towards black.
    Color Shade(float k) const;
};

Color Mix(const Color& a, const Color& b, float t);

// What fills a shape: one colour, or a two-stop gradient along a line or out from a centre.
class Paint {
public:
    static Paint Solid(const Color& c);
    static Paint Linear(const Color& from, const Color& to, float x0, float y0, float x1, float y1);
    static Paint Vertical(const Color& top, const Color& bottom, float y0, float y1);
    static Paint Radial(const Color& inner, const Color& outer, float cx, float cy, float radius);

    Color At(float x, float y) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Kind m_Kind = Kind::Solid;
    Color m_From;
    Color m_To;
    float m_X0 = 0.f, m_Y0 = 0.f, m_X1 = 0.f, m_Y1 = 0.f;
};

} // namespace artgen
