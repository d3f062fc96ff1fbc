#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// A sprite drawn in its rect: stretched (Simple; Tiled draws the same), nine-sliced by the sprite's border
// (Sliced), or partly (Filled: horizontally, vertically, or radially around a corner, an edge's middle or the
// centre). Without a sprite it draws a plain rectangle in its colour. Sprite pixels are reference units.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins per method.
    enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
    enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
    enum Origin90 { Origin90BottomLeft = 0, Origin90TopLeft = 1, Origin90TopRight = 2, Origin90BottomRight = 3 };
    enum Origin180 { Origin180Bottom = 0, Origin180Left = 1, Origin180Top = 2, Origin180Right = 3 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    const SpritePtr& GetSprite() const { return m_Sprite; }
    void SetSprite(SpritePtr sprite);
    Type GetType() const { return m_Type; }
    void SetType(Type type);
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on);
    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool on);
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool on);
    // Raycasts hit only where the sprite's alpha is at least this (0: the whole rect).
    float AlphaHitTestMinimumThreshold() const { return m_AlphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { m_AlphaHitThreshold = threshold; }

    std::shared_ptr<const Texture> MainTexture() const override;
    // Sizes the rect to the sprite's native size (anchors collapsed to the lower anchor).
    void SetNativeSize() override;
    bool Raycast(Vector2 localPoint) const override;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    // Texture coordinates of the sprite: u from left to right, v of the bottom and of the top edge.
    struct UvRect {
        float u0 = 0, vBottom = 1, u1 = 1, vTop = 0;
    };
    UvRect SpriteUv() const;
    Rect DrawingRect() const;
    void AddSimple(UIMesh& mesh, const Rect& r, const UvRect& uv) const;
    void AddSliced(UIMesh& mesh, const Rect& r, const UvRect& uv) const;
    void AddFilled(UIMesh& mesh, const Rect& r, const UvRect& uv) const;
    void AddRadial(UIMesh& mesh, const Rect& r, const UvRect& uv, Vector2 centre, float startDegrees,
                   float sweepDegrees) const;

    SpritePtr m_Sprite;
    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    int m_FillOrigin = 0;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    float m_AlphaHitThreshold = 0;
};

} // namespace engine
