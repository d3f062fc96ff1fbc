/*
 * Computes signed distances from a point to simple shapes and generates corner lists for stars and
 * regular polygons. The distance functions are stateless and can be called per pixel, and the
 * corner lists have the form that Polygon takes. The radius is subtracted last in the circle, box
 * and capsule, which is what rounds or thickens them.
 */
#include "tools/artgen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen::sdf {

namespace {

// std::hypot guards against overflow we never meet, and costs more than the rest of a distance.
float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace

float Circle(float px, float py, float cx, float cy, float r)
{
    return Length(px - cx, py - cy) - r;
}

float RoundBox(float px, float py, float cx, float cy, float hw, float hh, float r)
{
    // A radius above the smaller half extent would turn the inner box inside out, so it is limited
    // to that extent.
    r = std::min({r, hw, hh});
    const float qx = std::fabs(px - cx) - hw + r;
    const float qy = std::fabs(py - cy) - hh + r;
    const float outside = Length(std::max(qx, 0.f), std::max(qy, 0.f));
    // Outside the inner box the first term counts, inside it the second. For hw 10, hh 5, r 2 the
    // centre gives 0 + -3 - 2 = -5, the distance to the nearest side.
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float Segment(float px, float py, Vec2 a, Vec2 b, float r)
{
    const float pax = px - a.X, pay = py - a.Y;
    const float bax = b.X - a.X, bay = b.Y - a.Y;
    const float len2 = bax * bax + bay * bay;
    // h is the nearest point's position along a-b, held to the ends; when a equals b it is 0 and
    // the shape is a circle.
    const float h = len2 > 0.f ? std::clamp((pax * bax + pay * bay) / len2, 0.f, 1.f) : 0.f;
    return Length(pax - bax * h, pay - bay * h) - r;
}

float Polygon(float px, float py, const std::vector<Vec2>& v)
{
    if (v.size() < 3) {
        // Fewer than three points enclose nothing, so each pixel counts as far outside.
        return 1e9f;
    }
    // d stays a squared distance until the return, which saves a square root per edge.
    float d = (px - v[0].X) * (px - v[0].X) + (py - v[0].Y) * (py - v[0].Y);
    float s = 1.f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].X - v[i].X, ey = v[j].Y - v[i].Y;
        const float wx = px - v[i].X, wy = py - v[i].Y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = py >= v[i].Y, c2 = py < v[j].Y, c3 = ex * wy > ey * wx;
        // The sign flips for each edge that a ray towards +x crosses, in either direction. The
        // half-open test on Y counts a corner shared by two edges once as the ray passes through.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int tips, float rotation)
{
    std::vector<Vec2> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = rotation + std::numbers::pi_v<float> * i / tips;
        // sin for x and minus cos for y start at the top and run clockwise on screen. Five tips
        // put points every 36 degrees, outer and inner by turns.
        points.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return points;
}

std::vector<Vec2> RegularPolygon(float cx, float cy, float r, int corners, float rotation)
{
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = rotation + 2.f * std::numbers::pi_v<float> * i / corners;
        // Four corners with r = 10 around the origin give (0, -10), (10, 0), (0, 10) and (-10, 0).
        points.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return points;
}

} // namespace artgen::sdf
