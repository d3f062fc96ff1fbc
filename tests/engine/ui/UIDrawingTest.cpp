/*
 * Builds small scenes under one canvas on a 1080 x 1920 screen, turns them into a draw list and
 * checks the batches that come out. Expected positions are in screen pixels with y down, while the
 * scenes are laid out in canvas units with y up, so the two signs differ. No frame is stepped:
 * building the list is what lays out, fills and modifies the meshes. The checks run from quad
 * shapes and texture coordinates through alpha, clipping and transforms to mesh modifiers, and end
 * with when a mesh may be reused.
 */
#include "UITestScene.h"

#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIDrawing.h"

#include <cmath>
#include <memory>

namespace {

using engine::DrawList;
using engine::Image;
using engine::Rect;
using engine::UIDrawing;
using engine::Vector2;

// Every byte is 255, at four bytes a pixel. The tests look at coordinates and not at pixels, so
// only the width and height matter.
std::shared_ptr<engine::Texture> MakeTexture(int w, int h)
{
    return std::make_shared<engine::Texture>(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255));
}

// Sums half the absolute cross product of each index triple. Because of the absolute value,
// winding does not matter, but overlapping triangles would count twice.
float Area(const engine::DrawBatch& batch)
{
    float area = 0;
    // Writing i + 2 on the left keeps the unsigned size from wrapping when there are no indices.
    for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
        const auto& a = batch.vertices[batch.indices[i]];
        const auto& b = batch.vertices[batch.indices[i + 1]];
        const auto& c = batch.vertices[batch.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class UIDrawingTest : public uitest::UITest {
protected:
    // The base class has set the screen size and made the engine by the time the canvas is
    // created.
    UIDrawingTest() : m_Canvas(MakeCanvas("canvas")) {}

    // A 200 x 100 image at the centre of the screen: x 440..640, y 910..1010.
    Image* CentreImage()
    {
        Image* image = MakeImage("image", m_Canvas->GetObject(), {0, 0}, {200, 100});
        image->SetSprite(std::make_shared<engine::Sprite>("s", MakeTexture(4, 2)));
        return image;
    }
    DrawList Build()
    {
        DrawList list;
        // The size must match the one the fixture gives the screen, or the expected pixels no
        // longer hold.
        UIDrawing::Build(list, 1080, 1920);
        return list;
    }

    engine::Canvas* m_Canvas;
};

// One fill setting with the part of the screen and of the sprite that half the image should cover.
struct LinearFill {
    const char* name;
    Image::FillMethod method;
    int origin;
    Rect screen;   // y down
    Rect uv;       // u0, v0 (top), width, height
};

// Half of the 200 x 100 image is 100 wide or 50 high. Filling from the right starts at 440 + 100 =
// 540 and samples from u 0.5. Filling from the bottom starts at 910 + 50 = 960 and samples from v
// 0.5, as both y and v grow downwards.
const LinearFill kLinearFills[] = {
    {"horizontal from the left", Image::FillMethod::Horizontal, Image::OriginLeft, {440, 910, 100, 100}, {0, 0, 0.5f, 1}},
    {"horizontal from the right", Image::FillMethod::Horizontal, Image::OriginRight, {540, 910, 100, 100},
     {0.5f, 0, 0.5f, 1}},
    {"vertical from the bottom", Image::FillMethod::Vertical, Image::OriginBottom, {440, 960, 200, 50},
     {0, 0.5f, 1, 0.5f}},
    {"vertical from the top", Image::FillMethod::Vertical, Image::OriginTop, {440, 910, 200, 50}, {0, 0, 1, 0.5f}},
};

TEST_F(UIDrawingTest, LinearFillAtHalfDrawsHalfTheQuad)
{
    Image* image = CentreImage();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.5f);
    for (const auto& c : kLinearFills) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        // The origin is a plain int whose meaning depends on the fill method, so each case sets
        // the two together.
        image->SetFillOrigin(c.origin);
        const DrawList list = Build();
        // Asserted rather than expected, because the next line indexes the first batch.
        ASSERT_EQ(list.batches.size(), 1u);
        const auto& batch = list.batches[0];
        ASSERT_EQ(batch.vertices.size(), 4u);
        // Two triangles share the diagonal from vertex 0 to vertex 2, so checking those two
        // corners fixes the whole rectangle.
        EXPECT_EQ(batch.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
        // Bottom-left, top-left, top-right, bottom-right.
        const auto& bl = batch.vertices[0];
        const auto& tr = batch.vertices[2];
        // In the first case the bottom-left is (440, 1010) and the top-right is (540, 910).
        EXPECT_FLOAT_EQ(bl.x, c.screen.x);
        EXPECT_FLOAT_EQ(bl.y, c.screen.y + c.screen.height);
        EXPECT_FLOAT_EQ(tr.x, c.screen.x + c.screen.width);
        EXPECT_FLOAT_EQ(tr.y, c.screen.y);
        EXPECT_FLOAT_EQ(bl.u, c.uv.x);
        EXPECT_FLOAT_EQ(bl.v, c.uv.y + c.uv.height);
        EXPECT_FLOAT_EQ(tr.u, c.uv.x + c.uv.width);
        EXPECT_FLOAT_EQ(tr.v, c.uv.y);
        EXPECT_EQ(batch.texture, image->GetSprite()->GetTexture());
    }
}

// One sweep setting with the centre of mass it should give. The centroid tells apart sweeps of
// equal area: the left half has its centre at x 490 and the right half at x 590.
struct RadialFill {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 centroid; // of the drawn area, screen pixels
};

// The rect is 200 x 100 around (540, 960); y grows downwards on screen.
const RadialFill kRadialFills[] = {
    {"360 from the bottom, clockwise, half: the left half", Image::FillMethod::Radial360, Image::Origin360Bottom, true,
     0.5f, {490, 960}},
    {"360 from the bottom, counter-clockwise, half: the right half", Image::FillMethod::Radial360,
     Image::Origin360Bottom, false, 0.5f, {590, 960}},
    {"360 from the top, clockwise, quarter: the upper right", Image::FillMethod::Radial360, Image::Origin360Top, true,
     0.25f, {590, 935}},
    {"180 from the bottom, clockwise, half: the left half", Image::FillMethod::Radial180, Image::Origin180Bottom, true,
     0.5f, {490, 960}},
    {"90 from the bottom-left, counter-clockwise, full", Image::FillMethod::Radial90, Image::Origin90BottomLeft, false,
     1.0f, {540, 960}},
};

TEST_F(UIDrawingTest, RadialFillsCoverTheirShareOfTheRect)
{
    Image* image = CentreImage();
    image->SetType(Image::Type::Filled);
    for (const auto& c : kRadialFills) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const DrawList list = Build();
        ASSERT_EQ(list.batches.size(), 1u);
        const auto& batch = list.batches[0];
        // The amounts are a quarter, a half and full, where the cut falls on a centre line or an
        // edge, so the share of the area equals the amount: a quarter gives 5000 of 20000. Other
        // amounts need not keep this on a rect that is not square.
        EXPECT_NEAR(Area(batch), 200 * 100 * c.amount, 1.0f);
        // The centroid of the shape is the mean of the triangle centroids weighted by area, which
        // does not depend on how the sweep is split into triangles.
        float cx = 0, cy = 0, total = 0;
        for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            const auto& a = batch.vertices[batch.indices[i]];
            const auto& b = batch.vertices[batch.indices[i + 1]];
            const auto& d = batch.vertices[batch.indices[i + 2]];
            const float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
            cx += area * (a.x + b.x + d.x) / 3;
            cy += area * (a.y + b.y + d.y) / 3;
            total += area;
        }
        EXPECT_NEAR(cx / total, c.centroid.x, 0.5f);
        EXPECT_NEAR(cy / total, c.centroid.y, 0.5f);
    }
    // Texture coordinates follow the positions: the centre of the rect samples the centre of the sprite.
    image->SetFillMethod(Image::FillMethod::Radial360);
    // At 0.3 the sweep ends away from the axes. Vertex 0 is expected to be the pivot of the fan,
    // here the centre of the rect.
    image->SetFillAmount(0.3f);
    const DrawList list = Build();
    const auto& centre = list.batches.at(0).vertices.at(0);
    EXPECT_FLOAT_EQ(centre.x, 540);
    EXPECT_FLOAT_EQ(centre.u, 0.5f);
    EXPECT_FLOAT_EQ(centre.v, 0.5f);
    // An empty fill must leave no batch at all, not a batch without triangles.
    image->SetFillAmount(0);
    EXPECT_TRUE(Build().batches.empty());
}

TEST_F(UIDrawingTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle)
{
    Image* image = CentreImage();
    // This replaces the 4 x 2 sprite, which has no borders, with one whose 10 pixel borders leave
    // a 10 pixel middle.
    image->SetSprite(std::make_shared<engine::Sprite>("frame", MakeTexture(30, 30), Rect{0, 0, 30, 30},
                                                      engine::Vector4Border{10, 10, 10, 10}));
    image->SetType(Image::Type::Sliced);
    // Copied, not bound by reference, because the temporary draw list dies at the end of this
    // line.
    auto batch = Build().batches.at(0);
    ASSERT_EQ(batch.vertices.size(), 9u * 4u);
    // The first quad is the bottom-left corner: 10 x 10 on screen, a third of the sprite.
    EXPECT_FLOAT_EQ(batch.vertices[0].x, 440);
    // Vertex 2 is the top-right of the corner quad: 440 + 10 on screen, and 10 of 30 pixels across
    // the sprite.
    EXPECT_FLOAT_EQ(batch.vertices[2].x, 450);
    EXPECT_FLOAT_EQ(batch.vertices[2].u, 1.0f / 3);
    // Without the middle, eight of the nine quads remain.
    image->SetFillCenter(false);
    EXPECT_EQ(Build().batches.at(0).vertices.size(), 8u * 4u);
}

TEST_F(UIDrawingTest, CanvasGroupsMultiplyAlphaAndTransparentGraphicsAreSkipped)
{
    engine::Object* outer = engine::CreateUIObject("outer", m_Canvas->GetObject());
    engine::Object* inner = engine::CreateUIObject("inner", outer);
    outer->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Image* image = MakeImage("image", inner, {0, 0}, {10, 10});
    image->SetColor({1, 1, 1, 0.8f});
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(Build().batches.at(0).vertices[0].color.a, 0.2f);

    // The inner group now cuts off the outer one, which leaves 0.5 * 0.8 = 0.4.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(Build().batches.at(0).vertices[0].color.a, 0.4f);

    innerGroup->SetAlpha(0);
    EXPECT_TRUE(Build().batches.empty());
}

TEST_F(UIDrawingTest, RectMaskClipsAndCullsAndSplitsBatches)
{
    Image* mask = MakeImage("mask", m_Canvas->GetObject(), {0, 0}, {200, 100});
    mask->GetObject()->AddComponent<engine::RectMask2D>();
    // Wider than the mask but overlapping it, so its full quad is kept and the batch's clip does
    // the trimming.
    MakeImage("inside", mask->GetObject(), {0, 0}, {300, 50});
    // It spans 375 to 425 above the centre while the mask reaches only 50, so nothing of it can
    // show.
    MakeImage("outside", mask->GetObject(), {0, 400}, {50, 50});
    // A child of the canvas and not of the mask, so it has no clip and cannot join the clipped
    // batch.
    MakeImage("after", m_Canvas->GetObject(), {0, -500}, {50, 50});
    const DrawList list = Build();
    ASSERT_EQ(list.batches.size(), 2u);
    ASSERT_TRUE(list.batches[0].clip.has_value());
    EXPECT_EQ(*list.batches[0].clip, (Rect{440, 910, 200, 100}));
    EXPECT_EQ(list.batches[0].vertices.size(), 8u); // the mask and "inside"; "outside" is culled
    EXPECT_FALSE(list.batches[1].clip.has_value());
}

TEST_F(UIDrawingTest, RotationAndScaleApplyToVertices)
{
    Image* image = MakeImage("image", m_Canvas->GetObject(), {100, 0}, {40, 20});
    RectOf(image)->SetLocalEulerAngles({0, 0, 90});
    // The scale is the same on x and y, so the result does not depend on whether scaling or
    // turning comes first. The anchored position itself is not scaled.
    RectOf(image)->SetLocalScale({2, 2, 1});
    const DrawList list = Build();
    const auto& v = list.batches.at(0).vertices;
    // Bottom-left (-20, -10) scaled to (-40, -20), turned a quarter to (20, -40), at (640, 960) with y up.
    EXPECT_FLOAT_EQ(v[0].x, 660);
    EXPECT_FLOAT_EQ(v[0].y, 1000);
}

// Moves every vertex right and paints it, through the triangle-list form of the hook.
class Nudge : public engine::MeshEffect {
public:
    using engine::MeshEffect::ModifyMesh;
    // Overriding one overload hides the others of that name, hence the using declaration above.
    void ModifyMesh(std::vector<engine::UIVertex>& stream) override
    {
        for (auto& v : stream) {
            v.position.x += 10;
            v.color = {0, 1, 0, 1};
        }
    }
};

// Keeps only the first triangle of the mesh as built.
class FirstTriangle : public engine::IMeshModifier, public engine::Component {
public:
    // Only the index list is cut; the vertices stay. The mesh must already hold a triangle, since
    // resizing a shorter list would pad it with zeros.
    void ModifyMesh(engine::UIMesh& mesh) override { mesh.indices.resize(3); }
};

TEST_F(UIDrawingTest, MeshModifiersRewriteVerticesInComponentOrder)
{
    Image* image = CentreImage();
    auto* nudge = image->GetObject()->AddComponent<Nudge>();
    auto list = Build();
    // The stream form has no shared corners, so two triangles take six vertices instead of four.
    ASSERT_EQ(list.batches.at(0).vertices.size(), 6u); // the quad as a triangle list
    EXPECT_FLOAT_EQ(list.batches[0].vertices[0].x, 450);
    EXPECT_FLOAT_EQ(list.batches[0].vertices[0].color.g, 1);
    EXPECT_FLOAT_EQ(list.batches[0].vertices[0].color.r, 0);

    // This one is a plain component and not a MeshEffect. The mesh is marked dirty by hand so that
    // the next build runs the modifiers again.
    image->GetObject()->AddComponent<FirstTriangle>();
    image->SetVerticesDirty();
    EXPECT_EQ(Build().batches.at(0).indices.size(), 3u);

    // With the nudge off, the left edge is back at 440, while the other modifier still cuts the
    // mesh to one triangle.
    nudge->SetEnabled(false);
    image->SetVerticesDirty();
    list = Build();
    EXPECT_FLOAT_EQ(list.batches.at(0).vertices[0].x, 440);
    EXPECT_EQ(list.batches[0].indices.size(), 3u);
}

TEST_F(UIDrawingTest, ShadowAndOutlineDrawCopiesBehind)
{
    Image* image = CentreImage();
    auto* shadow = image->GetObject()->AddComponent<engine::Shadow>();
    // The distance has y up, so -6 moves the copy down to 1010 + 6 = 1016 on screen.
    shadow->SetEffectDistance({4, -6});
    auto v = Build().batches.at(0).vertices;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].x, 444);
    EXPECT_FLOAT_EQ(v[0].y, 1016);
    // The copy comes first in the mesh, so it is drawn behind, at half alpha. The original follows
    // from vertex 4, unmoved and opaque.
    EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(v[4].x, 440);
    EXPECT_FLOAT_EQ(v[4].color.a, 1);

    // Removed at once so that the outline does not copy the shadow as well. The outline alone
    // gives four copies and the original: 5 * 4 = 20 vertices.
    engine::Object::DestroyImmediate(shadow);
    image->GetObject()->AddComponent<engine::Outline>();
    EXPECT_EQ(Build().batches.at(0).vertices.size(), 20u);
}

// Counts its mesh builds.
class CountingImage : public Image {
public:
    int m_Builds = 0;

protected:
    void OnPopulateMesh(engine::UIMesh& mesh) override
    {
        // Counting happens before the normal fill, so the image still gets a real mesh.
        ++m_Builds;
        Image::OnPopulateMesh(mesh);
    }
};

TEST_F(UIDrawingTest, MeshesRebuildOnlyWhenTheyChange)
{
    engine::Object* object = engine::CreateUIObject("counted", m_Canvas->GetObject());
    auto* image = object->AddComponent<CountingImage>();
    Build();
    Build();
    EXPECT_EQ(image->m_Builds, 1);
    RectOf(image)->SetAnchoredPosition({30, 30}); // moving needs no rebuild
    RectOf(image)->SetLocalScale({2, 2, 1});
    // The tint is kept apart from the colour: this must not rebuild, while SetColor below must.
    image->SetTintColor({1, 0, 0, 1});
    Build();
    EXPECT_EQ(image->m_Builds, 1);
    RectOf(image)->SetSizeDelta({10, 10});
    // Each change gets its own build, so that the resize and the recolour count as two rebuilds
    // and not one.
    Build();
    image->SetColor({0, 0, 1, 1});
    Build();
    EXPECT_EQ(image->m_Builds, 3);
}

} // namespace
