/*
 * Builds the mesh of a sprite picture and answers layout and pointer queries about it. Setters
 * that affect the look mark the vertices dirty; OnPopulateMesh then takes the texture coordinates
 * from SpriteUv and the area from DrawingRect and passes both to the builder for the type. Filled
 * images cut a plain quad or, for radial methods, choose a centre and angles for AddRadial, which
 * builds a triangle fan. Positions have y up while texture v grows downwards, so the two run in
 * opposite directions throughout.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Multiplying by this turns degrees into radians, dividing turns radians into degrees.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

UIVertex Vertex(float x, float y, float u, float v, Color color) { return {{x, y, 0}, color, {u, v}}; }
} // namespace

void Image::SetSprite(SpritePtr sprite)
{
    // Setting the same sprite again costs no mesh rebuild.
    if (sprite == m_Sprite)
        return;
    m_Sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type)
{
    m_Type = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on)
{
    m_PreserveAspect = on;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool on)
{
    m_FillCenter = on;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method)
{
    m_FillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin)
{
    // The radial methods use the origin as an index into tables of four, so it must stay within 0
    // to 3.
    m_FillOrigin = std::clamp(origin, 0, 3);
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount)
{
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and rebuilds
    // nothing.
    amount = Clamp01(amount);
    if (amount == m_FillAmount)
        return;
    m_FillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool on)
{
    m_FillClockwise = on;
    SetVerticesDirty();
}

std::shared_ptr<const Texture> Image::MainTexture() const
{
    return m_Sprite ? m_Sprite->GetTexture() : nullptr;
}

void Image::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (!m_Sprite || !rect)
        return;
    // The anchors must coincide first: then the parent's size adds nothing and the size delta is
    // the size itself.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(m_Sprite->NativeSize());
}

float Image::PreferredWidth() const
{
    if (!m_Sprite)
        return 0;
    // A sliced sprite can stretch its middle, so it asks just for room for its two borders.
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return m_Sprite->Border().left + m_Sprite->Border().right;
    return m_Sprite->Width();
}

float Image::PreferredHeight() const
{
    if (!m_Sprite)
        return 0;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return m_Sprite->Border().bottom + m_Sprite->Border().top;
    return m_Sprite->Height();
}

Image::UvRect Image::SpriteUv() const
{
    // Without a texture the default coordinates span 0 to 1.
    if (!m_Sprite || !m_Sprite->GetTexture())
        return {};
    const Texture& texture = *m_Sprite->GetTexture();
    const float w = static_cast<float>(std::max(1, texture.Width()));
    const float h = static_cast<float>(std::max(1, texture.Height()));
    const Rect& r = m_Sprite->TextureRect();
    // The rect's y counts from the top of the texture, so its far edge is the bottom of the
    // picture. A 64 by 64 sprite at 0, 0 in a 128 by 256 texture gives u 0 to 0.5, vBottom 0.25
    // and vTop 0.
    return {r.x / w, (r.y + r.height) / h, (r.x + r.width) / w, r.y / h};
}

// Shrinks the rect to the sprite's proportions when the aspect is preserved, leaving the spare
// room on either side according to the pivot. A 200 by 100 sprite in a 100 by 100 rect becomes 50
// high and, with pivot 0.5, moves up by 25. Sliced images keep the full rect, since their middle
// stretches anyway.
Rect Image::DrawingRect() const
{
    Rect r = MeshRect();
    const bool aspectApplies = m_Type == Type::Simple || m_Type == Type::Filled || m_Type == Type::Tiled;
    if (!m_PreserveAspect || !aspectApplies || !m_Sprite || m_Sprite->Height() <= 0 || r.height <= 0)
        return r;
    const RectTransform* rect = GetRectTransform();
    const Vector2 pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    const float spriteRatio = m_Sprite->Width() / m_Sprite->Height();
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        const float height = r.width / spriteRatio;
        // Uses the old height, so the shift has to come before the height is replaced.
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

void Image::OnPopulateMesh(UIMesh& mesh)
{
    const UvRect uv = SpriteUv();
    const Rect r = DrawingRect();
    switch (m_Type) {
    case Type::Sliced:
        // Without borders there is nothing to slice, and the image falls through to the simple
        // quad.
        if (m_Sprite && !m_Sprite->Border().IsZero()) {
            AddSliced(mesh, r, uv);
            return;
        }
        break;
    case Type::Filled:
        AddFilled(mesh, r, uv);
        return;
    case Type::Simple:
    case Type::Tiled:
        break;
    }
    AddSimple(mesh, r, uv);
}

void Image::AddSimple(UIMesh& mesh, const Rect& r, const UvRect& uv) const
{
    const Color c = GetColor();
    // Corners go bottom left, top left, top right, bottom right; AddSliced uses the same order.
    const UIVertex quad[4] = {
        Vertex(r.XMin(), r.YMin(), uv.u0, uv.vBottom, c),
        Vertex(r.XMin(), r.YMax(), uv.u0, uv.vTop, c),
        Vertex(r.XMax(), r.YMax(), uv.u1, uv.vTop, c),
        Vertex(r.XMax(), r.YMin(), uv.u1, uv.vBottom, c),
    };
    mesh.AddQuad(quad);
}

void Image::AddSliced(UIMesh& mesh, const Rect& r, const UvRect& uv) const
{
    Vector4Border b = m_Sprite->Border();
    // Borders shrink together when the rect is smaller than they are.
    if (b.left + b.right > r.width && b.left + b.right > 0) {
        // Scaling both by one factor keeps their proportion: borders of 30 and 10 in a width of 20
        // become 15 and 5.
        const float k = r.width / (b.left + b.right);
        b.left *= k;
        b.right *= k;
    }
    if (b.bottom + b.top > r.height && b.bottom + b.top > 0) {
        const float k = r.height / (b.bottom + b.top);
        b.bottom *= k;
        b.top *= k;
    }
    // Texture coordinates use the sprite's unscaled borders, so a squeezed corner still shows its
    // whole part of the picture, only smaller.
    const Vector4Border& ob = m_Sprite->Border();
    const auto& texture = m_Sprite->GetTexture();
    const float tw = texture ? static_cast<float>(std::max(1, texture->Width())) : 1.0f;
    const float th = texture ? static_cast<float>(std::max(1, texture->Height())) : 1.0f;

    const float xs[4] = {r.XMin(), r.XMin() + b.left, r.XMax() - b.right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + b.bottom, r.YMax() - b.top, r.YMax()};
    const float us[4] = {uv.u0, uv.u0 + ob.left / tw, uv.u1 - ob.right / tw, uv.u1};
    // v falls on the way up, hence the bottom border is subtracted and the top one added.
    const float vs[4] = {uv.vBottom, uv.vBottom - ob.bottom / th, uv.vTop + ob.top / th, uv.vTop};
    const Color c = GetColor();
    for (int ix = 0; ix < 3; ++ix) {
        for (int iy = 0; iy < 3; ++iy) {
            if (!m_FillCenter && ix == 1 && iy == 1)
                continue;
            // A missing border, or a middle squeezed to nothing, leaves a strip without area that
            // needs no quad.
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0)
                continue;
            const UIVertex quad[4] = {
                Vertex(xs[ix], ys[iy], us[ix], vs[iy], c),
                Vertex(xs[ix], ys[iy + 1], us[ix], vs[iy + 1], c),
                Vertex(xs[ix + 1], ys[iy + 1], us[ix + 1], vs[iy + 1], c),
                Vertex(xs[ix + 1], ys[iy], us[ix + 1], vs[iy], c),
            };
            mesh.AddQuad(quad);
        }
    }
}

void Image::AddFilled(UIMesh& mesh, const Rect& r, const UvRect& uv) const
{
    if (m_FillAmount < 0.001f)
        return;
    const float f = m_FillAmount;
    if (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) {
        // Position and texture are cut by the same fraction, so the picture is uncovered rather
        // than squeezed. A quarter from the right of a rect 100 wide at x 0 starts at x 75, and at
        // u 0.75 if u runs from 0 to 1.
        Rect part = r;
        UvRect partUv = uv;
        if (m_FillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            if (m_FillOrigin == OriginRight) {
                part.x = r.XMax() - part.width;
                partUv.u0 = uv.u1 - (uv.u1 - uv.u0) * f;
            } else {
                partUv.u1 = uv.u0 + (uv.u1 - uv.u0) * f;
            }
        } else {
            part.height = r.height * f;
            if (m_FillOrigin == OriginTop) {
                part.y = r.YMax() - part.height;
                partUv.vBottom = uv.vTop + (uv.vBottom - uv.vTop) * f;
            } else {
                partUv.vTop = uv.vBottom + (uv.vTop - uv.vBottom) * f;
            }
        }
        AddSimple(mesh, part, partUv);
        return;
    }
    // A practically full radial fill is the plain quad and needs no fan.
    if (f >= 0.999f) {
        AddSimple(mesh, r, uv);
        return;
    }

    // Radial fills sweep from a start direction around a centre; clockwise is a falling angle (y up).
    const float dir = m_FillClockwise ? -1.0f : 1.0f;
    const Vector2 mid = r.Center();
    Vector2 centre = mid;
    float inside = 0;  // direction from the centre into the picture
    float sweep = 360; // full turn of the method
    float start = 0;
    switch (m_FillMethod) {
    case FillMethod::Radial90: {
        // Angles from each corner towards the interior, in the order of the corners below; both
        // follow Origin90. The start lies half a sweep back from that angle: bottom left clockwise
        // has 45 inside, starts at 90 and sweeps down to 0.
        static constexpr float kInside[4] = {45, -45, -135, 135};
        const Vector2 corners[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()},
                                    {r.XMax(), r.YMin()}};
        centre = corners[m_FillOrigin];
        inside = kInside[m_FillOrigin];
        sweep = 90;
        start = inside - dir * 45;
        break;
    }
    case FillMethod::Radial180: {
        // The same scheme from the middle of an edge, in the order of Origin180: from the bottom,
        // clockwise, the sweep starts at 180 and passes through 90 to 0.
        static constexpr float kInside[4] = {90, 0, -90, 180};
        const Vector2 edges[4] = {{mid.x, r.YMin()}, {r.XMin(), mid.y}, {mid.x, r.YMax()}, {r.XMax(), mid.y}};
        centre = edges[m_FillOrigin];
        inside = kInside[m_FillOrigin];
        sweep = 180;
        start = inside - dir * 90;
        break;
    }
    default: {
        // Radial360 keeps the rect's middle as centre and starts towards the edge named by
        // Origin360: down, right, up or left.
        static constexpr float kStart[4] = {-90, 0, 90, 180};
        start = kStart[m_FillOrigin];
        sweep = 360;
        break;
    }
    }
    AddRadial(mesh, r, uv, centre, start, dir * sweep * f);
}

// Draws the sector as a fan around the centre. Its outline is the point where the start ray leaves
// the rect, the rect corners passed on the way, and the point where the end ray leaves. The sign
// of the sweep gives the direction.
void Image::AddRadial(UIMesh& mesh, const Rect& r, const UvRect& uv, Vector2 centre, float startDegrees,
                      float sweepDegrees) const
{
    if (r.width <= 0 || r.height <= 0)
        return;
    // Where a ray from the centre leaves the rect.
    auto hit = [&](float degrees) {
        const float dx = std::cos(degrees * kDegrees), dy = std::sin(degrees * kDegrees);
        // The nearer of the two sides the ray faces is where it leaves. Components close to zero
        // are ignored: rounding can make the cosine of 90 degrees slightly negative, and from a
        // centre on the left edge that would give a distance of 0 and collapse the point onto the
        // centre.
        float t = std::numeric_limits<float>::max();
        if (dx > 1e-6f)
            t = std::min(t, (r.XMax() - centre.x) / dx);
        else if (dx < -1e-6f)
            t = std::min(t, (r.XMin() - centre.x) / dx);
        if (dy > 1e-6f)
            t = std::min(t, (r.YMax() - centre.y) / dy);
        else if (dy < -1e-6f)
            t = std::min(t, (r.YMin() - centre.y) / dy);
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    const float sign = sweepDegrees < 0 ? -1.0f : 1.0f;
    const float span = std::fabs(sweepDegrees);

    std::vector<std::pair<float, Vector2>> corners;
    const Vector2 all[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    for (const Vector2& c : all) {
        const Vector2 d = c - centre;
        // A corner that is the centre itself has no direction.
        if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f)
            continue;
        // Degrees swept from the start before reaching this corner. Starting at 90 clockwise, a
        // corner at 45 gives (45 - 90) * -1 = 45. fmod keeps the sign, so negative results are
        // wrapped up by 360.
        float rel = std::fmod((std::atan2(d.y, d.x) / kDegrees - startDegrees) * sign, 360.0f);
        if (rel < 0)
            rel += 360;
        // Corners on the start or end ray are left out, as hit already supplies those points and a
        // repeat would add an empty triangle.
        if (rel > 1e-3f && rel < span - 1e-3f)
            corners.emplace_back(rel, c);
    }
    // The outline has to follow the sweep, whereas the corners were gathered in a fixed order.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Vector2> outline;
    outline.push_back(hit(startDegrees));
    for (const auto& c : corners)
        outline.push_back(c.second);
    outline.push_back(hit(startDegrees + sweepDegrees));

    const Color color = GetColor();
    auto vertex = [&](Vector2 p) {
        // Coordinates come from the place in the full rect, so the picture stays put while the
        // sector grows.
        const float tx = (p.x - r.x) / r.width, ty = (p.y - r.y) / r.height;
        return Vertex(p.x, p.y, uv.u0 + (uv.u1 - uv.u0) * tx, uv.vBottom + (uv.vTop - uv.vBottom) * ty, color);
    };
    // Triangle indices are relative to this, as the mesh may already hold vertices.
    const int first = mesh.VertexCount();
    mesh.AddVert(vertex(centre));
    for (const Vector2& p : outline)
        mesh.AddVert(vertex(p));
    // The outline's points after the centre form one triangle per neighbouring pair: 3 points give
    // 2 triangles.
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        mesh.AddTriangle(first, first + 1 + static_cast<int>(i), first + 2 + static_cast<int>(i));
}

bool Image::Raycast(Vector2 p) const
{
    if (!Graphic::Raycast(p))
        return false;
    // Pixels are read just for a positive threshold on a textured sprite; otherwise the base
    // class's answer stands.
    if (m_AlphaHitThreshold <= 0 || !m_Sprite || !m_Sprite->GetTexture())
        return true;
    const Rect r = GetRectTransform()->GetRect();
    if (r.width <= 0 || r.height <= 0)
        return false;
    const Rect& tr = m_Sprite->TextureRect();
    const float u = (p.x - r.x) / r.width, v = (p.y - r.y) / r.height;
    const int px = static_cast<int>(tr.x + u * tr.width);
    // The point's y runs up and pixel rows run down, so v is flipped.
    const int py = static_cast<int>(tr.y + (1 - v) * tr.height);
    return m_Sprite->GetTexture()->PixelAt(px, py).a >= m_AlphaHitThreshold;
}

} // namespace engine
