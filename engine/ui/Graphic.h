#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIMesh.h"

#include <memory>

namespace engine {

class Canvas;
class RectTransform;

// Base of everything a canvas draws: a colour, whether it is a raycast target, and a mesh in the graphic's local
// units. The mesh is built by OnPopulateMesh and then rewritten by the mesh modifiers (IMeshModifier) on the same
// object, in component order; it is cached and rebuilt only when marked dirty or when the rect changed.
// The tint (used by selectable transitions and cross fades) multiplies the mesh colours at drawing time without a
// rebuild. Put graphics on objects made with CreateUIObject.
// Subclasses that override Awake, OnEnable, OnDisable or Update must call the Graphic version as well: it gives the
// object its rect transform, marks the mesh for a rebuild, keeps the UI component cache current and runs colour
// fades.
class Graphic : public Component {
public:
    Color GetColor() const { return m_Color; }
    virtual void SetColor(Color color);
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas at or above this object, or nothing.
    Canvas* GetCanvas() const;
    // The texture the mesh's texture coordinates refer to; nothing draws plain white.
    virtual std::shared_ptr<const Texture> MainTexture() const { return nullptr; }

    // The current mesh, rebuilt first when needed.
    const UIMesh& GetMesh();
    // Asks for a rebuild of the mesh before the next drawing (after changing a mesh effect's settings, say).
    void SetVerticesDirty() { m_Dirty = true; }
    // Sizes the rect to the graphic's natural size, where it has one.
    virtual void SetNativeSize() {}

    Color TintColor() const { return m_Tint; }
    void SetTintColor(Color tint);
    // Fades the tint to `target` over `duration` seconds (real time when ignoreTimeScale); `useAlpha` false keeps
    // the tint's alpha.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Whether a point in local units hits the graphic (raycasts): inside its rect unless a subclass says more.
    virtual bool Raycast(Vector2 localPoint) const;

    ~Graphic() override;

protected:
    // Builds the mesh in local units; the base draws the rect in the graphic's colour.
    virtual void OnPopulateMesh(UIMesh& mesh);
    // A subclass's own reason to rebuild (checked with every GetMesh).
    virtual bool MeshOutdated() const { return false; }
    // The rect the mesh is being built for (local units, around the pivot).
    Rect MeshRect() const { return m_MeshRect; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartFade(Color target, float duration, bool ignoreTimeScale, bool rgb, bool alpha);

    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    Color m_Tint = Color::White();
    UIMesh m_Mesh;
    bool m_Dirty = true;
    Rect m_MeshRect;

    struct Fade {
        Color from, to;
        float duration = 0, elapsed = 0;
        bool unscaled = false;
        bool active = false;
    };
    Fade m_Fade;
};

} // namespace engine
