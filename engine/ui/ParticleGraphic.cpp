/*
 * Builds one quad per live particle, reading the particle system on the same object whenever the
 * mesh is populated. The drawn count ties this to MeshOutdated: it remembers how many quads the
 * last build made, so a mesh that still shows dead particles counts as outdated.
 */
#include "engine/ui/ParticleGraphic.h"

#include "engine/core/Object.h"
#include "engine/ui/ParticleSystem.h"

namespace engine {

void ParticleGraphic::Awake()
{
    Graphic::Awake();
    SetRaycastTarget(false);
}

void ParticleGraphic::SetSprite(SpritePtr sprite)
{
    m_Sprite = std::move(sprite);
    SetVerticesDirty();
}

std::shared_ptr<const Texture> ParticleGraphic::MainTexture() const
{
    return m_Sprite ? m_Sprite->GetTexture() : nullptr;
}

ParticleSystem* ParticleGraphic::System() const { return GetObject()->GetComponent<ParticleSystem>(); }

bool ParticleGraphic::MeshOutdated() const
{
    // Live particles move every frame; one more rebuild clears the last of them.
    const ParticleSystem* system = System();
    return (system && system->ParticleCount() > 0) || m_DrawnCount > 0;
}

void ParticleGraphic::OnPopulateMesh(UIMesh& mesh)
{
    mesh.Clear();
    // Reset ahead of the early return, so a graphic whose system is gone stops counting as
    // outdated.
    m_DrawnCount = 0;
    const ParticleSystem* system = System();
    if (!system)
        return;
    Rect uv{0, 0, 1, 1};
    if (m_Sprite && m_Sprite->GetTexture()) {
        const auto& texture = *m_Sprite->GetTexture();
        const Rect& r = m_Sprite->TextureRect();
        // Turns the sprite's rect into fractions of the texture: an x of 64 in a width of 256
        // becomes 0.25.
        uv = {r.x / texture.Width(), r.y / texture.Height(), r.width / texture.Width(), r.height / texture.Height()};
    }
    const Color tint = GetColor();
    for (const Particle& particle : system->Particles()) {
        const float half = system->SizeOf(particle) / 2;
        Color c = system->ColorOf(particle);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        const Vector3 p = particle.position;
        // The corners at low y take the larger v, so v grows downward across the quad.
        const UIVertex corners[4] = {
            {{p.x - half, p.y - half, 0}, c, {uv.x, uv.y + uv.height}},
            {{p.x - half, p.y + half, 0}, c, {uv.x, uv.y}},
            {{p.x + half, p.y + half, 0}, c, {uv.x + uv.width, uv.y}},
            {{p.x + half, p.y - half, 0}, c, {uv.x + uv.width, uv.y + uv.height}},
        };
        mesh.AddQuad(corners);
        ++m_DrawnCount;
    }
}

} // namespace engine
