/*
 * Drives a real CardController through frames and pointer input. SetUp builds the scene first and
 * then installs hooks and bus listeners that capture the fixture; they answer from members a test
 * sets beforehand and append to lists it reads afterwards. A test deals with Play, finds tiles
 * with At, acts with Tap or with Press and Release, and lets time pass with Step. TearDown clears
 * the event bus, since those listeners would otherwise outlive the fixture they point to.
 */
#pragma once

// A board in a stepped scene, as the game scene holds it: a screen-space canvas scaled to the 1080 x 1920
// reference, the board object under it with its controller, the tile and container templates, and hooks that
// record what the board asks of the level controller and the audio. Taps go in as pointer input at a tile's face.
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameSetup.h"
#include "game/templates/BoardTemplates.h"
#include "tests/game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace boardtest {

class BoardPlayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 50; // 0.02 s: the stated times are whole frames

    void SetUp() override
    {
        engine::Screen::SetSize(1080, 1920);
        engine::Random::Seed(77);
        game::RegisterGame();
        engine::Object* canvasObject = engine::CreateUIObject("GameCanvas");
        canvasObject->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvasObject->AddComponent<engine::CanvasScaler>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        m_Canvas = canvasObject;
        engine::Object* boardObject = engine::CreateUIObject("Board", canvasObject);
        engine::RectTransform::Of(boardObject)->SetSizeDelta({0, 0});
        m_Board = boardObject->AddComponent<game::CardController>();
        // Both results are dereferenced at once, so the templates have to be loadable by now.
        m_Board->CardTemplate = *engine::Resources::LoadTemplate(game::BoardTemplates::CardTemplate);
        m_Board->CardGroupTemplate = *engine::Resources::LoadTemplate(game::BoardTemplates::CardGroupTemplate);

        game::CardController::Hooks& hooks = m_Board->GetHooks();
        hooks.LockGame = [this](bool lock) {
            // After the game is over the flag keeps its value, yet the call is still logged, so a
            // late unlock shows in m_Calls but not in m_Locked.
            if (!m_Over)
                m_Locked = lock;
            m_Calls.push_back(lock ? "lock" : "unlock");
        };
        hooks.IsGameOver = [this] { return m_Over; };
        hooks.GameOver = [this](bool won) {
            m_Over = true;
            m_Calls.push_back(won ? "won" : "lost");
        };
        hooks.StartTimer = [this](bool) { ++m_TimerStarts; };
        hooks.AutoFitState = [this] { return m_AutoFit; };
        hooks.PlaySound = [this](const std::string& name) { m_Sounds.push_back(name); };
        hooks.GetSpecialNum = [this](int, game::GameMode) { return m_Lucky; };
        hooks.GetTurnOverNum = [this](int, game::GameMode) { return m_FaceDown; };
        hooks.TurnOverGuide = [this] { return m_GuideSeen; };
        hooks.OnTurnOverCardShow = [this](bool show) {
            // The old value is kept because the answer is true only for a hide that ends a showing
            // guide: a show gives false, the first hide true, a second hide false.
            const bool was = m_GuideShowing;
            if (show)
                m_GuideShowing = true;
            else if (m_GuideShowing) {
                // Cleared before EndGuide, so a call back into this hook from there would find no
                // guide left to end.
                m_GuideShowing = false;
                m_GuideSeen = true;
                m_Board->EndGuide();
            }
            return !show && was;
        };
        hooks.OnTurnOverHandGuideShow = [this](bool show, engine::Vector3 at, float) {
            // A hide is logged as (-1, -1, -1), which keeps shows and hides in one ordered list.
            m_Hand.push_back(show ? at : engine::Vector3{-1, -1, -1});
        };

        game::EventManager& bus = game::EventManager::Instance();
        bus.RegisterEvent(game::EventName::EVENT_FIND_MATCH_PAIR, game::EventCallback([this](const game::EventInfo& e) {
            m_Pairs.push_back(*e.ValueAs<int>());
        }));
        bus.RegisterEvent(game::EventName::EVENT_CONTROL_COMBO_PAUSE,
            game::EventCallback([this](const game::EventInfo& e) { m_ComboPause.push_back(*e.ValueAs<bool>()); }));
    }

    void TearDown() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        // Puts the size back for the next test, as a derived fixture may have drawn at another
        // one.
        engine::Screen::SetSize(1080, 1920);
    }

    // Deals nothing: the level is `level` with these faces, no lucky tiles, face-down tiles as given.
    game::CardGroup* Play(const game::GameLevel& level, const std::vector<int>& faces,
        std::vector<LayoutPosition> faceDown = {}, bool finishEntry = true)
    {
        m_Board->ResetLevel();
        m_Board->CurGameLevel = level;
        EXPECT_TRUE(m_Board->CreateLevel(std::nullopt, faces, std::move(faceDown)));
        // The wait grows by 0.01 s a tile: four tiles need 0.48 s, which is 24 frames.
        if (finishEntry)
            StepSeconds(0.1f + 0.01f * static_cast<float>(faces.size()) + 0.3f + 0.04f);
        return m_Board->cardGroup.Get();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_Engine.Step(kFrame);
    }
    // Rounded rather than cut off, so that 0.46 s gives 23 frames even if the float quotient falls
    // just below 23.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    game::Card* At(const LayoutPosition& p) const
    {
        const game::CardGroup* group = m_Board->cardGroup.Get();
        return group ? group->GetCardAt({game::LayerOf(p), p[0], p[1]}) : nullptr;
    }

    // The centre of a tile's face in screen pixels (y up).
    static engine::Vector2 FaceOf(const game::Card* card)
    {
        const engine::Vector3 p = card->TouchObj->GetTransform()->Position();
        return {p.x, p.y};
    }
    static void Queue(engine::EventSystem::PointerAction action, engine::Vector2 at)
    {
        // The action only waits in the queue here; callers step the engine afterwards to have it
        // handled.
        engine::EventSystem::Current()->QueuePointer(action, at);
    }
    void Press(const game::Card* card) { Queue(engine::EventSystem::PointerAction::Press, FaceOf(card)); Step(); }
    void Release(const game::Card* card) { Queue(engine::EventSystem::PointerAction::Release, FaceOf(card)); Step(); }
    void Tap(const game::Card* card)
    {
        // Both actions go into one frame, whereas Press followed by Release spends a frame on
        // each.
        Queue(engine::EventSystem::PointerAction::Press, FaceOf(card));
        Queue(engine::EventSystem::PointerAction::Release, FaceOf(card));
        Step();
    }

    size_t Count(const std::vector<std::string>& list, const std::string& what) const
    {
        return static_cast<size_t>(std::count(list.begin(), list.end(), what));
    }

    // Declared first, so it is constructed before the other members and destroyed after them, the
    // canvas reference among them.
    engine::Engine m_Engine;
    engine::Ref<engine::Object> m_Canvas;
    game::CardController* m_Board = nullptr;
    // Play does not clear this; a test that plays again after a loss resets it itself.
    bool m_Over = false;
    bool m_Locked = false;
    bool m_AutoFit = false;
    bool m_GuideSeen = true;
    bool m_GuideShowing = false;
    int m_Lucky = 0;
    int m_FaceDown = 0;
    int m_TimerStarts = 0;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Sounds;
    std::vector<int> m_Pairs;
    std::vector<bool> m_ComboPause;
    std::vector<engine::Vector3> m_Hand;
};

} // namespace boardtest
