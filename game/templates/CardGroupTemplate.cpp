/*
 * Builds the empty tile container and, under it, a particle burst that is set up but not started.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CardGroup.h"
#include "game/templates/BoardTemplates.h"

namespace game {

engine::Object* BuildCardGroupTemplate()
{
    engine::Engine::BuildScope scope;
    engine::Object* root = engine::CreateUIObject("CardGroup");
    // An empty rect with centred anchors: a tile's anchored position is its local position.
    engine::RectTransform::Of(root)->SetSizeDelta({0, 0});
    root->AddComponent<CardGroup>();

    // Created before any tile is added, which makes it the first child.
    engine::Object* sparks = engine::CreateUIObject("MatchEffect", root);
    engine::RectTransform::Of(sparks)->SetSizeDelta({0, 0});
    auto* effect = sparks->AddComponent<engine::ParticleSystem>();
    effect->SetPlayOnAwake(false);
    effect->SetLoop(false);
    effect->SetDuration(0.5f);
    effect->SetMaxParticles(60);
    // Sparks can live 0.7 seconds, longer than the effect's own 0.5.
    effect->SetStartLifetime({0.35f, 0.7f});
    effect->SetStartSpeed({350, 900});
    effect->SetStartSize({18, 42});
    effect->SetStartColor({1, 0.95f, 0.6f, 1}, {1, 0.75f, 0.3f, 1});
    effect->SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    // Each spark shrinks to 0.3 of its size as it fades, so one of 40 ends at 12.
    effect->SetSizeOverLifetime(1, 0.3f);
    effect->SetShape(90, 360, 20);
    // All 36 sparks start at once; the limit of 60 leaves room for 24 more while they still fly.
    effect->SetBursts({{0, 36}});
    auto* graphic = sparks->AddComponent<engine::ParticleGraphic>();
    graphic->SetSprite(BoardTemplates::SharedSprite("spark"));
    return root;
}

} // namespace game
