/*
 * Keeps a grid of coverage values and provides the shape operations on it. Shapes come from signed
 * distance functions, either as a new mask or stamped into an existing one. The set operations and
 * scaling change the mask in place and return it for chaining, while growing, blurring, moving,
 * filling and cropping return a new mask. Reads through Sample give zero outside the grid, so
 * masks of different sizes combine without a check and the result keeps the size of the left one.
 */
#include "tools/artgen/Mask.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Mask::Mask(int width, int height, float value)
    : m_Width(std::max(width, 0)),
      m_Height(std::max(height, 0)),
      m_Data(static_cast<std::size_t>(m_Width) * m_Height, value)
{
}

Mask Mask::FromDistance(int width, int height, const DistanceFn& fn, float softness)
{
    Mask m(width, height);
    // Prevents a division by zero; a softness of 0 gives a practically hard edge.
    const float s = std::max(softness, 1e-3f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = fn(x + 0.5f, y + 0.5f);
            m.At(x, y) = std::clamp(0.5f - d / s, 0.f, 1.f);
        }
    }
    return m;
}

float Mask::Sample(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return 0.f;
    }
    return At(x, y);
}

// Taking the larger value instead of the sum keeps overlapping soft edges from building up.
// Whatever of the other mask lies beyond this one is lost.
Mask& Mask::Unite(const Mask& other)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            At(x, y) = std::max(At(x, y), other.Sample(x, y));
        }
    }
    return *this;
}

Mask& Mask::Intersect(const Mask& other)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            At(x, y) = std::min(At(x, y), other.Sample(x, y));
        }
    }
    return *this;
}

// Multiplying keeps soft edges soft: 0.8 with 0.5 taken away leaves 0.8 * 0.5 = 0.4.
Mask& Mask::Subtract(const Mask& other)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            At(x, y) *= 1.f - other.Sample(x, y);
        }
    }
    return *this;
}

// Clamping loses information: 0.6 scaled by 2 becomes 1, and scaling by 0.5 then gives 0.5, not
// 0.6.
Mask& Mask::Scale(float k)
{
    for (float& v : m_Data) {
        v = std::clamp(v * k, 0.f, 1.f);
    }
    return *this;
}

// The area excludes X1 and Y1 and is clipped to the mask. The function is evaluated only inside
// it, so the area has to reach half the softness beyond the shape, or the soft edge is cut off
// straight.
void Mask::Stamp(const PixelBounds& area, const DistanceFn& fn, float softness)
{
    const float s = std::max(softness, 1e-3f);
    for (int y = std::max(area.Y0, 0); y < std::min(area.Y1, m_Height); ++y) {
        for (int x = std::max(area.X0, 0); x < std::min(area.X1, m_Width); ++x) {
            const float v = std::clamp(0.5f - fn(x + 0.5f, y + 0.5f) / s, 0.f, 1.f);
            At(x, y) = std::max(At(x, y), v);
        }
    }
}

Mask Mask::Dilated(float radius) const
{
    if (radius <= 0.f) {
        return *this;
    }
    struct Tap {
        int Dx, Dy;
        float Weight;
    };
    std::vector<Tap> taps;
    const int reach = static_cast<int>(std::ceil(radius + 1.f));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Weight is 1 up to the radius and fades to 0 at radius + 1, which smooths the
            // outline. For radius 2, offset (2, 0) weighs 1, (2, 1) about 0.76 and (3, 0) nothing.
            const float w = std::clamp(radius + 1.f - std::hypot(float(dx), float(dy)), 0.f, 1.f);
            if (w > 0.f) {
                taps.push_back({dx, dy, w});
            }
        }
    }
    // The size stays the same, so growth past the border is lost; shapes need a margin.
    Mask out(m_Width, m_Height);
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            float best = 0.f;
            for (const Tap& t : taps) {
                best = std::max(best, Sample(x + t.Dx, y + t.Dy) * t.Weight);
            }
            out.At(x, y) = best;
        }
    }
    return out;
}

// Three box blurs in each direction come close to a Gaussian and spread ink by up to three times
// the radius. The running sum makes the cost per pixel independent of the radius.
Mask Mask::Blurred(int radius) const
{
    if (radius <= 0) {
        return *this;
    }
    Mask out = *this;
    std::vector<float> line;
    const auto boxPass = [&](bool horizontal) {
        const int n = horizontal ? m_Width : m_Height;
        const int lines = horizontal ? m_Height : m_Width;
        line.resize(static_cast<std::size_t>(n));
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> float& { return horizontal ? out.At(i, l) : out.At(l, i); };
            for (int i = 0; i < n; ++i) {
                // The pass writes over its own input, and the sum must later drop the original
                // values, hence the copy.
                line[static_cast<std::size_t>(i)] = at(i);
            }
            float sum = 0.f;
            for (int i = -radius; i <= radius; ++i) {
                sum += (i >= 0 && i < n) ? line[static_cast<std::size_t>(i)] : 0.f;
            }
            for (int i = 0; i < n; ++i) {
                // The divisor stays the full window width at the borders, where outside pixels
                // count as zero, so ink there fades.
                at(i) = sum / float(2 * radius + 1);
                // Moves the window on by one: with radius 2 and i = 5 it goes from 3..7 to 4..8,
                // adding 8 and dropping 3.
                const int add = i + radius + 1, drop = i - radius;
                sum += (add < n ? line[static_cast<std::size_t>(add)] : 0.f);
                sum -= (drop >= 0 ? line[static_cast<std::size_t>(drop)] : 0.f);
            }
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(true);
        boxPass(false);
    }
    return out;
}

Mask Mask::Shifted(int dx, int dy) const
{
    Mask out(m_Width, m_Height);
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            out.At(x, y) = Sample(x - dx, y - dy);
        }
    }
    return out;
}

// Floods inwards from the border through pixels below the threshold. Whatever the flood does not
// reach, both enclosed holes and the ink itself, becomes 1, while the faint outer edge keeps its
// values.
Mask Mask::WithInteriorFilled(float threshold) const
{
    std::vector<char> outside(m_Data.size(), 0);
    std::vector<int> stack;
    const auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
            return;
        }
        const std::size_t i = static_cast<std::size_t>(y) * m_Width + x;
        if (!outside[i] && m_Data[i] < threshold) {
            // Marking on push, not on pop, lets a pixel enter the stack only once.
            outside[i] = 1;
            stack.push_back(static_cast<int>(i));
        }
    };
    for (int x = 0; x < m_Width; ++x) {
        push(x, 0);
        push(x, m_Height - 1);
    }
    for (int y = 0; y < m_Height; ++y) {
        push(0, y);
        push(m_Width - 1, y);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % m_Width, y = i / m_Width;
        // Steps go four ways, so an outline whose pixels touch only at corners still holds the
        // flood back.
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    Mask out = *this;
    for (std::size_t i = 0; i < m_Data.size(); ++i) {
        if (!outside[i]) {
            out.m_Data[i] = 1.f;
        }
    }
    return out;
}

Mask Mask::Placed(int width, int height, int x, int y) const
{
    Mask out(width, height);
    for (int yy = 0; yy < height; ++yy) {
        for (int xx = 0; xx < width; ++xx) {
            out.At(xx, yy) = Sample(xx - x, yy - y);
        }
    }
    return out;
}

Mask Mask::Cropped(const PixelBounds& b) const
{
    Mask out(b.Width(), b.Height());
    for (int y = 0; y < out.m_Height; ++y) {
        for (int x = 0; x < out.m_Width; ++x) {
            out.At(x, y) = Sample(b.X0 + x, b.Y0 + y);
        }
    }
    return out;
}

PixelBounds Mask::InkBounds(float threshold) const
{
    // Starts inverted so that the first ink pixel sets all four sides. X1 and Y1 lie one past the
    // last ink pixel.
    PixelBounds b{m_Width, m_Height, 0, 0};
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            if (At(x, y) > threshold) {
                b.X0 = std::min(b.X0, x);
                b.Y0 = std::min(b.Y0, y);
                b.X1 = std::max(b.X1, x + 1);
                b.Y1 = std::max(b.Y1, y + 1);
            }
        }
    }
    // Without ink the box is still inverted, so a default one is returned in its place.
    if (b.Empty()) {
        return {};
    }
    return b;
}

} // namespace artgen
