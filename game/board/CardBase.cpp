/*
 * Puts a tile's pictures on screen from its face value, its lucky flag and the current theme. Init
 * hides the gray copies and applies the theme before it reports a changed face, so a listener
 * finds the new pictures in place. Missing pictures are skipped one by one, so a tile without a
 * template still keeps its values.
 */
#include "game/board/CardBase.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/ExtensionMethod.h"
#include "game/data/DataManager.h"

#include <exception>

namespace game {

namespace {

// Gray copies darken the tile they lie on; their alpha is what fades in.
constexpr engine::Color kGray{0.58f, 0.58f, 0.6f, 1};

void Show(const engine::Ref<engine::Image>& image, bool on)
{
    if (engine::Image* i = image.Get())
        ExtensionMethod::SafeSetActive(i->GetObject(), on);
}

// A missing picture component is skipped. A null sprite clears and disables the picture, so an
// earlier face cannot stay visible after a failed lookup.
void Put(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite, bool nativeSize)
{
    engine::Image* i = image.Get();
    if (!i)
        return;
    i->SetSprite(sprite);
    // An empty picture would draw as a plain rectangle.
    i->SetEnabled(sprite != nullptr);
    if (sprite && nativeSize)
        i->SetNativeSize();
}

} // namespace

void CardBase::Init(int value)
{
    // Compared before Value is overwritten; a re-deal that gives the tile the face it already had
    // raises no change.
    const bool changed = value != Value;
    Value = value;
    for (const auto* gray : {&GrayBg, &GrayIcon, &GrayBackBg})
        Show(*gray, false);
    SetThemeChange();
    if (changed)
        OnValueChanged();
}

void CardBase::SetThemeChange(int /*themeId*/)
{
    const DataManager* data = DataManager::Instance.Get();
    // The background stands for the whole template here: without it not even the icon is applied.
    if (!data || !m_ImageBackground)
        return;
    // Each picture on its own, so that a missing one does not take the others with it.
    try {
        const engine::SpritePtr face = data->CardIcon(Value);
        // Without a loaded theme a missing face is expected, so it is not logged.
        if (!face && data->CurrentTheme)
            engine::Log::Warning("Tile face {} is not in the theme; the tile shows no face", Value);
        Put(m_Icon, face, true);
        Put(GrayIcon, face, true);
    } catch (const std::exception& e) {
        engine::Log::Error("Tile face {} not applied: {}", Value, e.what());
    }
    try {
        const engine::SpritePtr background = IsFindCardProp ? data->CardLuckyBg() : data->CardBg();
        Put(m_ImageBackground, background, false);
        Put(GrayBg, background, false);
        Put(BackBg, data->CardBackBg(), false);
        Put(GrayBackBg, data->CardBackBg(), false);
    } catch (const std::exception& e) {
        engine::Log::Error("Tile background not applied: {}", e.what());
    }
}

void CardBase::SetIsFindCardProp(bool isFindCardProp)
{
    IsFindCardProp = isFindCardProp;
    const DataManager* data = DataManager::Instance.Get();
    if (!data)
        return;
    const engine::SpritePtr background = IsFindCardProp ? data->CardLuckyBg() : data->CardBg();
    Put(m_ImageBackground, background, false);
    Put(GrayBg, background, false);
}

void CardBase::SetGray(float time)
{
    for (const auto* gray : {&GrayBg, &GrayIcon, &GrayBackBg}) {
        engine::Image* image = gray->Get();
        if (!image)
            continue;
        Show(*gray, true);
        // Alpha starts at 0 on every call, so a repeated fade begins transparent again.
        image->SetColor({kGray.r, kGray.g, kGray.b, 0});
        engine::DOFade(image, 1, time);
    }
}

void CardBase::HideGray()
{
    for (const auto* gray : {&GrayBg, &GrayIcon, &GrayBackBg}) {
        if (engine::Image* image = gray->Get()) {
            // The fade is ended before hiding, or it would go on changing the alpha of a hidden
            // picture.
            engine::Tweens::Kill(image);
            Show(*gray, false);
        }
    }
}

} // namespace game
