#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIMesh.h"

#include <vector>

namespace engine {

class Graphic;

// Something on a graphic's object that rewrites the graphic's mesh before it is drawn. Graphics call every
// enabled modifier on their object, in component order, each time they rebuild their mesh.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(UIMesh& mesh) = 0;
};

// Base of mesh effect components. Override ModifyMesh(UIMesh&) to work on the quads as built, or
// ModifyMesh(std::vector<UIVertex>&) to work on a plain triangle list (three vertices per triangle). The graphic
// rebuilds when the effect is enabled or disabled; call SetDirty after changing an effect's settings.
class MeshEffect : public Component, public IMeshModifier {
public:
    void ModifyMesh(UIMesh& mesh) override;
    virtual void ModifyMesh(std::vector<UIVertex>& triangleStream);

    Graphic* GetGraphic() const;
    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
};

} // namespace engine
