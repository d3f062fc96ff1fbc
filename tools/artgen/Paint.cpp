/*
 * Supplies the colour arithmetic and the fills that are evaluated point by point. The factories
 * store two colours and up to four numbers whose meaning depends on the kind, and At turns a
 * position into a blend factor for Mix. Mix clamps that factor, so a gradient holds its end
 * colours beyond its ends.
 */
#include "tools/artgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Each byte is divided by 255, so 0xFF8000 gives R 1, G about 0.502 and B 0.
Color Color::Hex(std::uint32_t rgb, float alpha)
{
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}

Color Color::WithAlpha(float alpha) const
{
    return {R, G, B, alpha};
}

// Blends towards white or black by |k| and keeps the alpha: k = -0.25 multiplies each colour
// component by 0.75.
Color Color::Shade(float k) const
{
    const Color target = k >= 0.f ? Color{1.f, 1.f, 1.f, A} : Color{0.f, 0.f, 0.f, A};
    return Mix(*this, target, std::fabs(k));
}

Color Mix(const Color& a, const Color& b, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

Paint Paint::Solid(const Color& c)
{
    Paint p;
    p.m_From = p.m_To = c;
    return p;
}

Paint Paint::Linear(const Color& from, const Color& to, float x0, float y0, float x1, float y1)
{
    Paint p;
    p.m_Kind = Kind::Linear;
    p.m_From = from;
    p.m_To = to;
    p.m_X0 = x0;
    p.m_Y0 = y0;
    p.m_X1 = x1;
    p.m_Y1 = y1;
    return p;
}

Paint Paint::Vertical(const Color& top, const Color& bottom, float y0, float y1)
{
    return Linear(top, bottom, 0.f, y0, 0.f, y1);
}

Paint Paint::Radial(const Color& inner, const Color& outer, float cx, float cy, float radius)
{
    Paint p;
    p.m_Kind = Kind::Radial;
    p.m_From = inner;
    p.m_To = outer;
    p.m_X0 = cx;
    p.m_Y0 = cy;
    // m_X1 holds the radius for this kind; the lower bound keeps At from dividing by zero.
    p.m_X1 = std::max(radius, 1e-3f);
    return p;
}

Color Paint::At(float x, float y) const
{
    switch (m_Kind) {
    case Kind::Solid:
        return m_From;
    case Kind::Linear: {
        const float dx = m_X1 - m_X0, dy = m_Y1 - m_Y0;
        const float len2 = dx * dx + dy * dy;
        // Projects the point onto the gradient line. From (0, 10) to (0, 30), y = 15 gives 5 * 20
        // / 400 = 0.25. A line of zero length yields the first colour.
        const float t = len2 > 0.f ? ((x - m_X0) * dx + (y - m_Y0) * dy) / len2 : 0.f;
        return Mix(m_From, m_To, t);
    }
    case Kind::Radial:
        return Mix(m_From, m_To, std::sqrt((x - m_X0) * (x - m_X0) + (y - m_Y0) * (y - m_Y0)) / m_X1);
    }
    return m_From;
}

} // namespace artgen
