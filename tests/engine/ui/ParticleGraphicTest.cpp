/*
 * Follows particles from the system through the graphic's mesh into the draw list, and checks that
 * the mesh empties once the particles have died.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawing.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(ParticleGraphic, DrawsOneQuadPerLiveParticleAndClearsWhenTheyDie)
{
    Engine engine;
    ParticleSystem* system = nullptr;
    ParticleGraphic* graphic = nullptr;
    {
        // As a template builds it: settings first, then the components wake.
        Engine::BuildScope scope;
        Object* root = CreateUIObject("Canvas");
        root->AddComponent<Canvas>();
        Object* sparks = CreateUIObject("Sparks", root);
        system = sparks->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        system->SetLoop(false);
        system->SetStartLifetime(0.5f);
        system->SetStartSize(10.0f);
        system->SetStartColor({1, 0.8f, 0.2f, 1});
        graphic = sparks->AddComponent<ParticleGraphic>();
    }

    system->Emit(6);
    engine.Step(0.05f);
    // Six particles at four vertices each make 24. The draw list must hold the same total, since
    // nothing else in this scene draws.
    EXPECT_EQ(graphic->GetMesh().VertexCount(), 24);

    DrawList list;
    UIDrawing::Build(list, 1080, 1920);
    size_t drawn = 0;
    for (const auto& batch : list.batches)
        drawn += batch.vertices.size();
    EXPECT_EQ(drawn, 24u);

    // Twenty steps of 0.05 make one second, twice the 0.5 lifetime.
    for (int i = 0; i < 20; ++i)
        engine.Step(0.05f);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_EQ(graphic->GetMesh().VertexCount(), 0) << "the sparks are gone after their lifetime";
    EXPECT_FALSE(graphic->RaycastTarget());
}

} // namespace
