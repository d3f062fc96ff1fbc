/*
 * Switches between the Relax, Combo and Hero chapter lists, tabs 0, 1 and 2. Start sets the locks
 * and red points from the star total and a stored bit mask, and later clicks read the state back
 * from those objects. Each list is created by List the first time its tab is needed and kept in
 * its slot. Select then closes the other lists, shows the chosen one and slides the marker, and
 * the labels are recoloured when the marker arrives.
 */
#include "game/screens/LevelsUI.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/StoredPrefsUtil.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/ChapterUI.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/Toast.h"

#include <cmath>

namespace game {

namespace {

constexpr const char* kChapterPath = "Prefabs/ChapterUI";
constexpr GameMode kModes[3] = {GameMode::Relax, GameMode::Combo, GameMode::Hero};

} // namespace

void LevelsUI::Start()
{
    ScreenParts::Wire(RelaxBtn, this, &LevelsUI::OnRelaxClick);
    ScreenParts::Wire(ComboBtn, this, &LevelsUI::OnComboClick);
    ScreenParts::Wire(HeroBtn, this, &LevelsUI::OnHeroClick);

    const int total = DataManager::GetAllStarCount();
    // Below ComboStars both special modes stay locked; from there up to HeroStars only Combo is
    // open. The early returns leave the red point of a locked mode untouched.
    if (total < ComboStars) {
        ScreenParts::SetActive(ComboLock, true);
        ScreenParts::SetActive(HeroLock, true);
        return;
    }
    ScreenParts::SetActive(ComboLock, false);
    const int unlocked = StoredPrefsUtil::GetInt(GameDefine::UnlockSpecialMode, GameDefine::UnlockSpecialModeDefault);
    // A set bit means the mode's red point has not been tapped away yet: bit 1 is Combo, bit 2 is
    // Hero.
    ScreenParts::SetActive(m_ComboRedObj, (unlocked & 1) != 0);
    if (total < HeroStars) {
        ScreenParts::SetActive(HeroLock, true);
        return;
    }
    ScreenParts::SetActive(HeroLock, false);
    ScreenParts::SetActive(m_HeroRedObj, (unlocked & 2) != 0);
}

void LevelsUI::ShowUI(const std::optional<UIParams>& /*parms*/)
{
    ShowUI();
}

void LevelsUI::ShowUI()
{
    // -1 means no tab has been chosen, so the first show opens the player's current mode. Later
    // shows keep the tab the player left.
    if (m_CheckedIndex == -1) {
        const GameMode mode = PlayerDataModule::Instance().CurrentGameMode();
        m_CheckedIndex = mode == GameMode::Relax ? 0 : mode == GameMode::Combo ? 1 : 2;
        ColourLabels();
        if (ChapterUI* list = List(m_CheckedIndex))
            list->ShowUI(kModes[m_CheckedIndex]);
        // Placed directly, without a slide, as there is no earlier tab to come from.
        if (m_CheckedRect)
            engine::RectTransform::Of(m_CheckedRect.Get())->SetAnchoredPosition({TabX[m_CheckedIndex], 0});
    } else if (ChapterUI* list = Slot(m_CheckedIndex).Get()) {
        // Reads the slot without creating anything; if the list could not be made earlier, the
        // view opens empty.
        list->ShowUI(kModes[m_CheckedIndex]);
    }
    GetObject()->SetActive(true);
}

void LevelsUI::CloseUI()
{
    GetObject()->SetActive(false);
}

void LevelsUI::OnRelaxClick()
{
    // A tap on the current tab is ignored, without even a click sound, since that is played in
    // Select.
    if (m_CheckedIndex == 0)
        return;
    Select(0);
}

void LevelsUI::OnComboClick()
{
    OnSpecialClick(1, ComboLock, "Unlock Combo Mode with 30 stars", m_ComboRedObj, 1);
}

void LevelsUI::OnHeroClick()
{
    OnSpecialClick(2, HeroLock, "Unlock Hero Mode with 60 stars", m_HeroRedObj, 2);
}

void LevelsUI::OnSpecialClick(int index, const engine::Ref<engine::Object>& lock, const char* lockMessage,
                              const engine::Ref<engine::Object>& redPoint, int bit)
{
    if (m_CheckedIndex == index)
        return;
    if (ScreenParts::IsShowing(lock)) {
        Toast::Message(lockMessage);
        return;
    }
    if (ScreenParts::IsShowing(redPoint)) {
        const int unlocked =
            StoredPrefsUtil::GetInt(GameDefine::UnlockSpecialMode, GameDefine::UnlockSpecialModeDefault);
        // Clears this mode's bit and keeps the other: a stored 3 becomes 2 after Combo is tapped
        // (3 & ~1). It is stored before the event goes out, so a listener that reads the value
        // gets the new one.
        StoredPrefsUtil::SetInt(GameDefine::UnlockSpecialMode, unlocked & ~bit);
        redPoint->SetActive(false);
        EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
    }
    Select(index);
}

void LevelsUI::Select(int index)
{
    ScreenParts::PlayClick();
    // Set before the animation, which takes its target and the label colours from this index.
    m_CheckedIndex = index;
    ChapterUI* shown = List(index);
    for (int i = 0; i < 3; ++i)
        if (i != index)
            if (ChapterUI* other = Slot(i).Get())
                other->CloseUI();
    if (shown)
        shown->ShowUI(kModes[index]);
    PlayCheckedAni();
}

void LevelsUI::PlayCheckedAni()
{
    if (!m_CheckedRect)
        return;
    engine::RectTransform* rect = engine::RectTransform::Of(m_CheckedRect.Get());
    // Stops the earlier slide and anything else moving the marker, so the distance below is
    // measured from where it now stands.
    m_CheckedTween.Kill();
    engine::Tweens::Kill(rect);
    const float target = TabX[m_CheckedIndex];
    // Dividing by 2000 units per second gives a constant speed: 400 units take 0.2 s, and a marker
    // already in place takes 0.
    const float duration = std::fabs(target - rect->AnchoredPosition().x) / 2000.0f;
    m_CheckedTween = engine::DOAnchorPosX(rect, target, duration);
    // The view may be gone when the slide ends, hence the checked reference. ColourLabels reads
    // the index at that moment, so it colours the tab selected by then.
    m_CheckedTween.OnComplete([self = engine::Ref<LevelsUI>(this)] {
        if (LevelsUI* me = self.Get())
            me->ColourLabels();
    });
}

void LevelsUI::ColourLabels()
{
    const engine::Ref<engine::Text>* labels[3] = {&RelaxText, &ComboText, &HeroText};
    for (int i = 0; i < 3; ++i)
        if (*labels[i])
            (*labels[i])->SetColor(i == m_CheckedIndex ? engine::Color{1, 1, 1, 1} : UnCheckedColor);
}

engine::Ref<ChapterUI>& LevelsUI::Slot(int index)
{
    // Returned by reference so that List can store a new list in the slot.
    return index == 0 ? RelaxObj : index == 1 ? ComboObj : HeroObj;
}

// Returns null when the list cannot be made, which callers must check. The slot then stays empty,
// so the next call tries again.
ChapterUI* LevelsUI::List(int index)
{
    engine::Ref<ChapterUI>& slot = Slot(index);
    if (slot)
        return slot.Get();
    if (!engine::Resources::HasTemplate(kChapterPath)) {
        engine::Log::Warning("LevelsUI: template '{}' is not registered, the list stays empty", kChapterPath);
        return nullptr;
    }
    engine::Object* object = engine::Resources::Instantiate(kChapterPath, UIContent.Get());
    if (!object) {
        engine::Log::Warning("LevelsUI: template '{}' made nothing, the list stays empty", kChapterPath);
        return nullptr;
    }
    slot = object->GetComponent<ChapterUI>();
    if (!slot) {
        engine::Log::Warning("LevelsUI: template '{}' has no ChapterUI, the list stays empty", kChapterPath);
        // Removes the useless object, so that repeated attempts do not pile up children under
        // UIContent.
        engine::Object::Destroy(object);
    }
    return slot.Get();
}

} // namespace game
