/*
 * Taps switch buttons and checks the state, the callback, the sprites, the click sound and the
 * sliding handle. A fixture builds the switch with its parts wired by hand, AddListener gives it a
 * starting state and a callback, and Step lets frames pass before the test presses m_Btn. The
 * recurring rule is that setting the state through AddListener shows it at once and silently,
 * while a tap also tells the callback. The sound fixture adds the audio objects a click needs, and
 * the sliding fixture adds a handle and two marks.
 */
#include "game/widgets/SwitchAniButton.h"
#include "game/widgets/SwitchButton.h"

#include "tests/engine/ui/UITestScene.h"

#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioModule.h"
#include "game/data/DataManager.h"
#include "game/data/SettingModule.h"

#include <memory>
#include <vector>

namespace {

using engine::Vector2;

// The pixels are all zero, four bytes each; the tests compare only the sprite pointer and its
// size.
engine::SpritePtr MakeSprite(const char* name, int width, int height)
{
    auto texture = std::make_shared<engine::Texture>(width, height,
                                                     std::vector<uint8_t>(static_cast<size_t>(width * height * 4)));
    return std::make_shared<engine::Sprite>(name, texture);
}

// A switch button on a canvas, with sprites of different native sizes for the two states and a background.
class SwitchTest : public uitest::UITest {
protected:
    // Works for either switch type, since both have the same public fields. No frame is stepped
    // here, so a caller can still attach more parts or a listener before the switch first runs, as
    // SlidingSwitchTest does with its handle and marks.
    template <typename T> T* MakeSwitch()
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        engine::Image* frame = MakeImage("switch", canvas->GetObject(), {0, 0}, {200, 80});
        frame->GetObject()->AddComponent<engine::Button>();
        auto* button = frame->GetObject()->AddComponent<T>();
        button->m_Backgroud = frame;
        button->m_BgOn = m_BgOn;
        button->m_BgOff = m_BgOff;
        // Starts at 10 by 10, a size neither state sprite has, so a later 60 by 40 or 30 by 20
        // proves that the image was resized.
        button->m_Image = MakeImage("state", frame->GetObject(), {0, 0}, {10, 10});
        button->m_SpriteOn = m_On;
        button->m_SpriteOff = m_Off;
        return button;
    }

    engine::SpritePtr m_On = MakeSprite("on", 60, 40);
    engine::SpritePtr m_Off = MakeSprite("off", 30, 20);
    engine::SpritePtr m_BgOn = MakeSprite("bg_on", 8, 8);
    engine::SpritePtr m_BgOff = MakeSprite("bg_off", 8, 8);
    std::vector<bool> m_Heard;
};

TEST_F(SwitchTest, ATapFlipsTheStateTellsTheCallbackAndShowsTheSprites)
{
    auto* button = MakeSwitch<game::SwitchButton>();
    button->AddListener(true, [this](bool on) { m_Heard.push_back(on); });
    Step();
    EXPECT_EQ(button->m_Image->GetSprite(), m_On);
    EXPECT_EQ(RectOf(button->m_Image.Get())->SizeDelta(), Vector2(60, 40)) << "sized to the sprite";
    EXPECT_TRUE(m_Heard.empty()) << "setting the state is not a tap";

    button->m_Btn->Press();
    EXPECT_FALSE(button->isOn);
    EXPECT_EQ(m_Heard, std::vector<bool>{false});
    EXPECT_EQ(button->m_Image->GetSprite(), m_Off);
    EXPECT_EQ(button->m_Backgroud->GetSprite(), m_BgOff);
    EXPECT_EQ(RectOf(button->m_Image.Get())->SizeDelta(), Vector2(30, 20));

    button->SetButtonEnabled(false);
    EXPECT_FALSE(button->ButtonEnabled());
    button->m_Btn->Press();
    EXPECT_EQ(m_Heard.size(), 1u) << "a disabled button takes no taps";
}

TEST_F(SwitchTest, ASwitchWithoutCallbackOnlyChangesItsLook)
{
    auto* button = MakeSwitch<game::SwitchButton>();
    Step();
    button->m_Btn->Press();
    // The state was never set, so the switch began off and one tap turns it on.
    EXPECT_TRUE(button->isOn);
    EXPECT_EQ(button->m_Image->GetSprite(), m_On);
}

TEST_F(SwitchTest, AButtonThatOutlivesItsSwitchTapsIntoNothing)
{
    auto* button = MakeSwitch<game::SwitchButton>();
    button->AddListener(false, [this](bool on) { m_Heard.push_back(on); });
    Step();
    // The pointer is fetched before the switch goes, because m_Btn is a field of the switch.
    // Destroy takes only the switch component, so the Button on the same object can still be
    // pressed.
    engine::Button* tapped = button->m_Btn.Get();
    engine::Object::Destroy(button);
    Step();
    tapped->Press();
    EXPECT_TRUE(m_Heard.empty());
}

// With the game's audio in place (a data store holding a "click" clip, the audio manager), a tap is heard.
class SwitchSoundTest : public SwitchTest {
protected:
    SwitchSoundTest()
    {
        // The store comes first, so that settings read or written by the modules below stay in
        // memory.
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        auto* data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        // A thousand samples at a rate of 100 last ten seconds, so the clip is still playing when
        // Clicks looks one frame after the tap.
        data->AudioDic["click"] = std::make_shared<engine::AudioClip>("click", std::vector<int16_t>(1000, 0), 100, 1);
        m_Manager = game::AudioManager::Create();
        Step();
    }
    ~SwitchSoundTest() override
    {
        // CheckInstance is asked first so that Instance is called only for a module that exists.
        // The store is taken away last, after both modules that could use it are gone.
        if (game::AudioModule::CheckInstance())
            game::AudioModule::Instance().Destroy();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // Counts the effect sources that are playing "click" right now, not the clicks played so far;
    // a sound that has ended no longer counts. A missing source or clip adds zero.
    int Clicks() const
    {
        int clicks = 0;
        for (int i = 0; i < game::AudioManager::EffectSourceCount; ++i) {
            const engine::AudioSource* source = m_Manager->EffectSource(i);
            clicks += source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == "click";
        }
        return clicks;
    }
    engine::LogCapture m_Quiet;
    game::AudioManager* m_Manager;
};

TEST_F(SwitchSoundTest, ATapPlaysClickButSettingTheStateDoesNot)
{
    game::SettingModule::Instance().SetAudioEffectState(true);
    auto* button = MakeSwitch<game::SwitchButton>();
    // The callback is null, so the click heard later does not depend on anyone listening.
    button->AddListener(true, nullptr);
    Step();
    EXPECT_EQ(Clicks(), 0);
    button->m_Btn->Press();
    Step();
    EXPECT_EQ(Clicks(), 1);
}

class SlidingSwitchTest : public SwitchTest {
protected:
    SlidingSwitchTest()
    {
        m_Switch = MakeSwitch<game::SwitchAniButton>();
        engine::Object* frame = m_Switch->GetObject();
        m_Switch->m_Handler = engine::CreateUIObject("handle", frame);
        m_Switch->m_OnMark = engine::CreateUIObject("on", frame);
        m_Switch->m_OffMark = engine::CreateUIObject("off", frame);
        // The handle and marks must be in place before this call, which positions the handle and
        // shows the mark for "off".
        m_Switch->AddListener(false, [this](bool on) { m_Heard.push_back(on); });
        Step();
    }
    float HandleX() const { return engine::RectTransform::Of(m_Switch->m_Handler.Get())->AnchoredPosition().x; }
    bool OnMark() const { return m_Switch->m_OnMark->ActiveSelf(); }
    bool OffMark() const { return m_Switch->m_OffMark->ActiveSelf(); }

    game::SwitchAniButton* m_Switch;
};

// The handle runs from -50 to 50 in 0.2 s, which is 12 frames. After 6 frames it is at -50 + 100 *
// 6/12 = 0, and after 9 at -50 + 100 * 9/12 = 25. Quarter points like this one would give away an
// eased movement.
TEST_F(SlidingSwitchTest, TheHandleSlidesLinearlyAndTheMarkOfTheNewStateShowsAtTheEnd)
{
    EXPECT_FLOAT_EQ(HandleX(), -50);
    EXPECT_TRUE(OffMark());
    EXPECT_FALSE(OnMark());

    m_Switch->m_Btn->Press();
    // The state flips at the press; only the look lags behind, with both marks hidden until the
    // handle arrives.
    EXPECT_TRUE(m_Switch->isOn);
    EXPECT_TRUE(m_Switch->IsPlaying());
    EXPECT_FALSE(OnMark());
    EXPECT_FALSE(OffMark());
    Step(6); // 0.1 s: half way
    EXPECT_NEAR(HandleX(), 0, 0.01);
    Step(3);
    EXPECT_NEAR(HandleX(), 25, 0.01);
    Step(3); // 0.2 s
    EXPECT_FLOAT_EQ(HandleX(), 50);
    EXPECT_FALSE(m_Switch->IsPlaying());
    EXPECT_TRUE(OnMark());
    EXPECT_FALSE(OffMark());
}

TEST_F(SlidingSwitchTest, SwitchingAgainWhileTheHandleSlidesIsRefused)
{
    m_Switch->m_Btn->Press();
    Step(5);
    m_Switch->m_Btn->Press();
    // ChangeState returns the state that holds after the call, so a refused change to false
    // answers true.
    EXPECT_EQ(m_Switch->ChangeState(false), true) << "refused while sliding";
    EXPECT_EQ(m_Heard, std::vector<bool>{true});
    // Five frames and ten more pass the 12-frame slide, so the first switch has finished and new
    // changes are accepted.
    Step(10);
    EXPECT_TRUE(m_Switch->isOn);
    EXPECT_FLOAT_EQ(HandleX(), 50);

    EXPECT_EQ(m_Switch->ChangeState(true), true) << "already on";
    EXPECT_EQ(m_Switch->ChangeState(false), false);
    // ChangeState tells the callback as a tap does, but only for a real change: asking for "on"
    // while already on added nothing.
    EXPECT_EQ(m_Heard, (std::vector<bool>{true, false}));
}

TEST_F(SlidingSwitchTest, AZeroSlideTimeEndsOnTheNextFrame)
{
    // With no duration there is no fraction of the way to compute; a single frame must put the
    // handle at its end and finish the slide.
    m_Switch->m_MoveTime = 0;
    m_Switch->m_Btn->Press();
    Step();
    EXPECT_FALSE(m_Switch->IsPlaying());
    EXPECT_FLOAT_EQ(HandleX(), 50);
}

TEST_F(SlidingSwitchTest, SettingTheStatePlacesTheHandleAtOnce)
{
    m_Switch->AddListener(true, nullptr);
    // Read without a Step in between, so the handle must have jumped inside AddListener itself.
    EXPECT_FLOAT_EQ(HandleX(), 50);
    EXPECT_TRUE(OnMark());
    EXPECT_FALSE(m_Switch->IsPlaying());
    m_Switch->m_Btn->Press();
    EXPECT_FALSE(m_Switch->isOn);
}

} // namespace
