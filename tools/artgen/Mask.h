#pragma once

#include <functional>
#include <vector>

namespace artgen {

// Inclusive-exclusive pixel rectangle; empty when the mask holds no ink.
struct PixelBounds {
    int X0 = 0;
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    int Width() const { return X1 - X0; }
    int Height() const { return Y1 - Y0; }
};

// A coverage image (0..1 per pixel): the shape that a paint fills. Shapes come from signed distance
// functions or from rendered glyphs, and combine like sets.
class Mask {
public:
    using DistanceFn = std::function<float(float x, float y)>;

    Mask() = default;
    Mask(int width, int height, float value = 0.f);
    // Coverage of the region where fn < 0, anti-aliased over about one pixel (more with a larger softness).
    static Mask FromDistance(int width, int height, const DistanceFn& fn, float softness = 1.f);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    float At(int x, int y) const { return m_Data[static_cast<std::size_t>(y) * m_Width + x]; }
    float& At(int x, int y) { return m_Data[static_cast<std::size_t>(y) * m_Width + x]; }
    // Zero outside the mask, so shifted reads need no bounds checks at the caller.
    float Sample(int x, int y) const;

    Mask& Unite(const Mask& other);
    Mask& Intersect(const Mask& other);
    Mask& Subtract(const Mask& other);
    Mask& Scale(float k);
    // Unites a shape evaluated only inside `area` (clipped to the mask): cheap for many small shapes.
    void Stamp(const PixelBounds& area, const DistanceFn& fn, float softness = 1.f);

    // Grows the shape by radius pixels (a disc-shaped maximum filter).
    Mask Dilated(float radius) const;
    // Three box passes per axis, close to a Gaussian of about the given radius.
    Mask Blurred(int radius) const;
    Mask Shifted(int dx, int dy) const;
    // Fills the holes of line art: every pixel not reachable from the border through uncovered pixels.
    Mask WithInteriorFilled(float threshold = 0.5f) const;
    // This mask pasted into a new one of the given size, its top-left corner at (x, y).
    Mask Placed(int width, int height, int x, int y) const;
    Mask Cropped(const PixelBounds& bounds) const;
    PixelBounds InkBounds(float threshold = 0.02f) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<float> m_Data;
};

} // namespace artgen
