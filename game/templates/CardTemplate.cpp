#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Card.h"
#include "game/data/CardConstant.h"
#include "game/templates/BoardTemplates.h"

namespace game {

namespace {

constexpr float kWidth = CardConstant::CardWidth;
constexpr float kHeight = CardConstant::CardHeight;
constexpr float kFaceWidth = CardConstant::CardFaceWidth;
constexpr float kFaceHeight = CardConstant::CardFaceHeight;

engine::Image* Picture(const char* name, engine::Object* parent, engine::Vector2 size = {kWidth, kHeight},
    engine::Vector2 at = {0, 0})
{
    engine::Object* object = engine::CreateUIObject(name, parent);
    engine::RectTransform* rect = engine::RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    engine::Image* image = object->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

engine::Object* Overlay(const char* name, engine::Object* parent, const char* sprite, engine::Color color)
{
    engine::Image* image = Picture(name, parent);
    image->SetSprite(BoardTemplates::SharedSprite(sprite));
    image->SetColor(color);
    image->GetObject()->SetActive(false);
    return image->GetObject();
}

} // namespace

engine::Object* BuildCardTemplate()
{
    engine::Engine::BuildScope scope;
    engine::Object* root = engine::CreateUIObject("Card");
    engine::RectTransform::Of(root)->SetSizeDelta({kWidth, kHeight});
    Card* card = root->AddComponent<Card>();

    // A soft shadow down and to the right: it falls on the lower layers, drawn before this tile, so that each
    // higher layer stands visibly off the one under it.
    engine::Image* shadow = Picture("Shadow", root, {kWidth, kHeight}, {26, -46});
    shadow->SetSprite(BoardTemplates::SharedSprite("card_mask"));
    shadow->SetColor({0.02f, 0.08f, 0.05f, 0.3f});

    card->m_ImageBackground = Picture("Background", root);
    card->GrayBg = Picture("GrayBackground", root);
    card->m_Icon = Picture("Icon", root);
    card->GrayIcon = Picture("GrayIcon", root);
    card->BackBg = Picture("Back", root);
    // The gray back lies on the back, so it shows only while the back does.
    card->GrayBackBg = Picture("GrayBack", card->BackBg->GetObject());
    for (engine::Image* gray : {card->GrayBg.Get(), card->GrayIcon.Get(), card->GrayBackBg.Get()})
        gray->GetObject()->SetActive(false);
    card->BackBg->GetObject()->SetActive(false);

    card->CoverMask = Overlay("CoverMask", root, "card_mask", {0.05f, 0.04f, 0.1f, 0.42f});
    card->SelecEffect = Overlay("SelectEffect", root, "card_select", engine::Color::White());
    card->HintEffect = Overlay("HintEffect", root, "card_hint", engine::Color::White());

    // Taps land on the top face only; the thickness belongs to the tiles around it.
    engine::Image* touch = Picture("Touch", root, {kFaceWidth, kFaceHeight},
        {(kFaceWidth - kWidth) / 2, (kHeight - kFaceHeight) / 2});
    touch->SetColor({1, 1, 1, 0});
    touch->SetRaycastTarget(true);
    touch->GetObject()->AddComponent<CardTouch>()->Owner = card;
    card->TouchObj = touch->GetObject();
    return root;
}

} // namespace game
