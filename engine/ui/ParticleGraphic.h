#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

// Draws the particle system on the same object as small squares (the sprite's picture when one is set), in the
// canvas's hierarchy order like any other graphic. Rebuilds its mesh every frame while particles live.
class ParticleGraphic : public Graphic {
public:
    void SetSprite(SpritePtr sprite);
    const SpritePtr& GetSprite() const { return m_Sprite; }
    std::shared_ptr<const Texture> MainTexture() const override;
    bool Raycast(Vector2) const override { return false; }

protected:
    void Awake() override;
    void OnPopulateMesh(UIMesh& mesh) override;
    bool MeshOutdated() const override;

private:
    ParticleSystem* System() const;

    SpritePtr m_Sprite;
    mutable size_t m_DrawnCount = 0;
};

} // namespace engine
