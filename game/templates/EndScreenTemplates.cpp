/*
 * Builds the level end screens: a dimming full-screen root, one or two cards on it, and the stars,
 * time lines, buttons and effects that each screen needs. A screen builder calls Shell, adds its
 * panel component to that root, fills the cards through the shared helpers and stores the results
 * in the panel's fields. It deactivates the root last, so a screen comes back wired and hidden.
 * The two failure screens share one card builder, and the two success screens share the stars,
 * firework and title banner. Sibling order matters throughout, since later children are drawn over
 * earlier ones.
 */
#include "game/templates/EndScreenTemplates.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/CompletePanel.h"
#include "game/screens/DailyCompletePanel.h"
#include "game/screens/DailyFailureUI.h"
#include "game/screens/LevelProgressItem.h"
#include "game/screens/NewCompletePanel.h"
#include "game/screens/TitleUp.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/EventTemplates.h"
#include "game/templates/TemplateParts.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kDim{0, 0, 0, 0.65f};
constexpr engine::Color kCard{0.96f, 0.93f, 0.84f};
constexpr engine::Color kInk{0.30f, 0.18f, 0.08f};
constexpr engine::Color kIvory{0.98f, 0.96f, 0.90f};
constexpr engine::Color kGold{0.95f, 0.66f, 0.10f};
constexpr engine::Color kJade{0.10f, 0.45f, 0.35f};
constexpr engine::Color kRed{0.75f, 0.16f, 0.14f};

using TemplateParts::Label;
using TemplateParts::Piece;

// A plain coloured rectangle without a sprite. Taps pass through it by default, so decoration can
// lie over a button without blocking it; PressButton turns them on again for its face.
engine::Image* Plate(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size,
                     engine::Color color)
{
    auto* image = Piece(name, parent, position, size)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// A screen's root: stretched over the scene, dimming it and taking every tap, with its canvas group; hidden.
engine::Object* Shell(const std::string& name, engine::Object* parent)
{
    // The root is returned active. The screen builder deactivates it after its children are made
    // and the panel's fields are set.
    engine::Object* root = engine::CreateUIObject(name, parent);
    auto* rect = engine::RectTransform::Of(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* dim = root->AddComponent<engine::Image>();
    dim->SetColor(kDim);
    dim->SetRaycastTarget(true);
    // Must be added here, because the screen builders fetch it with GetComponent for
    // m_CanvasGroup. Being on the root, it covers the whole screen, dimming included.
    root->AddComponent<engine::CanvasGroup>();
    return root;
}

// A card of the screen with its heading.
engine::Object* Card(const std::string& name, engine::Object* root, engine::Vector2 size, const std::string& heading,
                     engine::Color headingColor)
{
    engine::Image* card = Plate(name, root, {0, 0}, size, kCard);
    // For a 760 high card the header's centre is at y = 300 and its 120 units reach from 240 to
    // 360, 20 below the card's top edge. Content placed under it has to stay below size.y / 2 -
    // 140.
    engine::Image* head = Plate("Header", card->GetObject(), {0, size.y / 2 - 80}, {size.x - 80, 120}, headingColor);
    Label("Heading", head->GetObject(), {0, 0}, {size.x - 80, 120}, 64, kIvory, heading);
    return card->GetObject();
}

// The caption's box is as large as the button, so an icon added later at the left lies over the
// same area and a long caption could run beneath it.
engine::Button* PressButton(const std::string& name, engine::Object* parent, engine::Vector2 position,
                            engine::Vector2 size, engine::Color color, const std::string& caption)
{
    engine::Image* face = Plate(name, parent, position, size, color);
    face->SetRaycastTarget(true);
    auto* button = face->GetObject()->AddComponent<engine::Button>();
    Label("Text", face->GetObject(), {0, 0}, size, 52, kIvory, caption);
    return button;
}

// The three stars of a card, each under its canvas group, with a burst effect behind each.
EndScreenKit::Stars BuildStars(engine::Object* card, float y)
{
    EndScreenKit::Stars stars;
    // The middle star stands 30 units above the outer two. With y = 130 the centres are at 100,
    // 130 and 100.
    const float xs[] = {-250, 0, 250};
    const float ys[] = {y - 30, y, y - 30};
    for (int i = 0; i < 3; ++i) {
        // Glow, empty slot and filled star share one centre and are created in this order, so the
        // star covers the slot and the larger glow shows around both.
        engine::Object* effect =
            TemplateParts::Picture("StarEffect" + std::to_string(i), card, {xs[i], ys[i]}, {300, 300}, "glow")
                ->GetObject();
        // Hidden until the screen's code switches the effect on for its star.
        effect->SetActive(false);
        stars.Effects.push_back(effect);
        TemplateParts::Picture("StarSlot" + std::to_string(i), card, {xs[i], ys[i]}, {200, 200}, "star_big_off");
        engine::Object* star =
            TemplateParts::Picture("Star" + std::to_string(i), card, {xs[i], ys[i]}, {200, 200}, "star_big_on")
                ->GetObject();
        // The star's own canvas group lets it be faded without touching the slot beneath. List and
        // Effects grow by one in each pass, so the same index means the same star in both.
        stars.List.push_back(star->AddComponent<engine::CanvasGroup>());
    }
    return stars;
}

engine::ParticleSystem* BuildFirework(engine::Object* root)
{
    // A zero-size object serves as the emission point, 520 units above the screen's centre.
    engine::Object* object = Piece("FireworkObj", root, {0, 520}, {0, 0});
    auto* effect = object->AddComponent<engine::ParticleSystem>();
    // Activating the object does not start the effect, so the screen also has to play it.
    effect->SetPlayOnAwake(false);
    effect->SetLoop(false);
    effect->SetDuration(1.0f);
    effect->SetMaxParticles(120);
    effect->SetStartLifetime({0.6f, 1.2f});
    effect->SetStartSpeed({300, 800});
    effect->SetStartSize({16, 36});
    effect->SetStartColor({1, 0.85f, 0.3f, 1}, {1, 0.4f, 0.3f, 1});
    effect->SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    effect->SetSizeOverLifetime(1, 0.2f);
    effect->SetGravity({0, -600});
    effect->SetShape(90, 360, 30);
    // One burst of 80 particles at time 0, under the limit of 120. With lifetimes of 0.6 to 1.2
    // seconds the last ones are gone 1.2 seconds after the start, even though the duration is 1.
    effect->SetBursts({{0, 80}});
    object->AddComponent<engine::ParticleGraphic>()->SetSprite(BoardTemplates::SharedSprite("spark"));
    object->SetActive(false);
    return effect;
}

engine::Text* TimeLine(engine::Object* card, const std::string& name, engine::Vector2 position,
                       const std::string& caption)
{
    // The caption's right edge and the value's left edge meet at position.x: for x = -120 the
    // caption spans -420 to -120 and the value -120 to 120. Only the value is returned, as the
    // caption never changes here.
    Label(name + "Caption", card, {position.x - 150, position.y}, {300, 80}, 44, kInk, caption);
    return Label(name, card, {position.x + 120, position.y}, {240, 80}, 56, kInk, "0:00");
}

engine::Object* RecordMark(engine::Object* card, engine::Vector2 position)
{
    engine::Image* mark = Plate("NewRecordObj", card, position, {300, 70}, kRed);
    Label("Text", mark->GetObject(), {0, 0}, {300, 70}, 40, kIvory, "New record!");
    // Hidden at first, so a screen without a new record needs no extra step.
    mark->GetObject()->SetActive(false);
    return mark->GetObject();
}

// The failure card's three buttons and the revive-prop count.
struct FailButtons {
    engine::Button* retry;
    engine::Button* revive;
    engine::Button* reviveWithProp;
    engine::Text* propNum;
};

// Lays out the inside of a failure card without knowing which panel owns it. The positions suit
// the 960 by 1060 cards of both callers: the lowest button ends at y = -415, above the card's
// bottom at -530.
FailButtons BuildFailCard(engine::Object* card)
{
    Label("Message", card, {0, 250}, {860, 200}, 52, kInk, "No more matches!\nRevive to keep this board.");
    FailButtons buttons{};
    buttons.revive = PressButton("Revive", card, {0, 30}, {640, 150}, kGold, "Revive (video)");
    TemplateParts::Picture("Icon", buttons.revive->GetObject(), {-250, 0}, {90, 90}, "icon_video");
    buttons.reviveWithProp = PressButton("ReviveWithProp", card, {0, -150}, {640, 150}, kJade, "Revive");
    TemplateParts::Picture("Icon", buttons.reviveWithProp->GetObject(), {-250, 0}, {90, 90}, "icon_revive");
    // Sits on the button's upper right corner: its top at y = 90 rises 15 units above the button's
    // edge at 75. Being a plate, it lets taps through to the button.
    engine::Image* badge = Plate("PropBadge", buttons.reviveWithProp->GetObject(), {270, 50}, {80, 80}, kRed);
    buttons.propNum = Label("PropNum", badge->GetObject(), {0, 0}, {80, 80}, 44, kIvory, "0");
    buttons.retry = PressButton("FailRetry", card, {0, -340}, {640, 150}, kRed, "Retry");
    return buttons;
}

} // namespace

TitleUp* EndScreenTemplates::BuildTitleUp(engine::Object* parent)
{
    engine::Object* banner = Piece("TitleLevelUp", parent, {0, 300}, {820, 180});
    auto* rect = engine::RectTransform::Of(banner);
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 1});
    // Set again because the anchors and pivot have changed since Piece placed the banner. The top
    // edge is now 300 units above the parent's top, and at 180 high the bottom edge is still 120
    // above it, so the banner starts outside the parent and has to be moved down to be seen.
    rect->SetAnchoredPosition({0, 300});
    auto* plate = banner->AddComponent<engine::Image>();
    plate->SetSprite(BoardTemplates::SharedSprite("title_banner"));
    plate->SetRaycastTarget(false);
    // Clips the titles to the banner, which hides the waiting new title until it is moved up.
    banner->AddComponent<engine::RectMask2D>();
    Label("Caption", banner, {0, 60}, {700, 50}, 34, kIvory, "New title");
    auto* titleUp = banner->AddComponent<TitleUp>();
    engine::Object* window = Piece("Titles", banner, {0, -20}, {760, 120});
    titleUp->PreTitleText = Label("PreTitleText", window, {0, 0}, {760, 120}, 64, kIvory, "");
    // Waits below the banner's edge: the window at -20 and the label at -160 put its centre at
    // -180, while the banner ends at -90. It is also at half scale, so both position and scale
    // have to change to bring it into the old title's place.
    titleUp->CurTitleText = Label("CurTitleText", window, {0, -160}, {760, 120}, 64, kGold, "");
    titleUp->CurTitleText->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    banner->SetActive(false);
    return titleUp;
}

LevelProgressItem* EndScreenTemplates::BuildLevelProgressItem(engine::Object* parent, float x)
{
    engine::Object* dot = Piece("LevelProgressItem", parent, {x, 0}, {120, 120});
    auto* item = dot->AddComponent<LevelProgressItem>();
    // Created before the dot, so of its 136 units a rim of 13 shows around the 110 unit circle.
    item->SelectedObj = TemplateParts::Picture("SelectedObj", dot, {0, 0}, {136, 136}, "select_frame")->GetObject();
    TemplateParts::Picture("Dot", dot, {0, 0}, {110, 110}, "circle");
    item->LevelText = Label("LevelText", dot, {0, 0}, {110, 110}, 46, kInk, "");
    // The selection frame, check mark and red dot are all left active here, so which of them a dot
    // shows depends on what is set on the item afterwards.
    item->CompleteObj = TemplateParts::Picture("CompleteObj", dot, {36, -36}, {56, 56}, "check")->GetObject();
    item->SpecialObj = TemplateParts::Picture("SpecialObj", dot, {-40, 40}, {34, 34}, "red_dot")->GetObject();
    return item;
}

NewCompletePanel* EndScreenTemplates::BuildNewCompletePanel(engine::Object* parent)
{
    engine::Object* root = Shell("NewCompletePanel", parent);
    auto* panel = root->AddComponent<NewCompletePanel>();
    panel->m_CanvasGroup = root->GetComponent<engine::CanvasGroup>();

    // Created before the card, so the event rows are drawn beneath it where the two overlap.
    engine::Object* eventObj = BuildCompleteEvent(root);
    panel->EventObj = eventObj->GetComponent<CompleteEvent>();

    // Low enough that, raised for the rows, the card ends above the first row's top at 1080x1920.
    engine::Object* card = Card("SuccessObj", root, {960, 760}, "Level Complete", kJade);
    panel->SuccessObj = card;
    panel->Stars = BuildStars(card, 130);

    engine::Object* strip = Piece("LevelProgress", card, {0, -90}, {880, 160});
    // The five dots land at x = -360, -210, -60, 90 and 240, with the reward box at 360 ending the
    // strip. Another count or spacing needs the box moved too. The list order is left to right.
    for (int i = 0; i < 5; ++i)
        panel->LevelProgressList.push_back(BuildLevelProgressItem(strip, -360.0f + 150.0f * i));
    panel->RewardBoxObj =
        TemplateParts::Picture("RewardBoxObj", strip, {360, 0}, {150, 150}, "box_closed")->GetObject();
    // The open box occupies exactly the closed one's place, so the claimed state is a swap of
    // which object is active.
    panel->RewardEmptyObj =
        TemplateParts::Picture("RewardEmptyObj", strip, {360, 0}, {150, 150}, "box_open")->GetObject();
    panel->RewardEmptyObj->SetActive(false);

    panel->CurrentTimeText = TimeLine(card, "CurrentTimeText", {-120, -215}, "Time");
    // Spans x 150 to 450, which leaves 30 units after the time value ending at 120 and stays
    // within the card's half width of 480.
    panel->NewRecordObj = RecordMark(card, {300, -215});
    panel->NextLevel = PressButton("NextLevel", card, {0, -320}, {560, 110}, kJade, "Next");

    // Under the lowest the rows reach (five rows) at 1080x1920.
    engine::Text* hint = Label("ContinueText", root, {0, -870}, {900, 80}, 44, kIvory, "Tap Next to play on");
    // The panel keeps the canvas group and not the text, so the hint can be faded. Its object is
    // inactive as well, so it has to be activated before a fade can be seen.
    panel->ContinueText = hint->GetObject()->AddComponent<engine::CanvasGroup>();
    hint->GetObject()->SetActive(false);

    // Firework and banner come after the card, so they are drawn over it.
    panel->FireworkObj = BuildFirework(root);
    panel->TitleLevelUp = BuildTitleUp(root);
    root->SetActive(false);
    return panel;
}

CompletePanel* EndScreenTemplates::BuildCompletePanel(engine::Object* parent)
{
    engine::Object* root = Shell("CompletePanel", parent);
    auto* panel = root->AddComponent<CompletePanel>();
    panel->m_CanvasGroup = root->GetComponent<engine::CanvasGroup>();

    // The success layout the class carries; wins go to the success screen, so it stays hidden.
    engine::Object* success = Card("SuccessObj", root, {960, 1060}, "Level Complete", kJade);
    panel->Stars = BuildStars(success, 250);
    // Deactivated on its own, so activating the screen's root later does not bring this card up.
    success->SetActive(false);
    panel->SuccessObj = success;

    engine::Object* card = Card("FailObj", root, {960, 1060}, "Out of Moves", kRed);
    panel->FailObj = card;
    // FailObj stays active under the root, so it appears as soon as the root is activated.
    const FailButtons buttons = BuildFailCard(card);
    panel->FailRetry = buttons.retry;
    panel->Revive = buttons.revive;
    panel->ReviveWithProp = buttons.reviveWithProp;
    panel->PropNum = buttons.propNum;
    panel->FireworkObj = BuildFirework(root);
    root->SetActive(false);
    return panel;
}

DailyCompletePanel* EndScreenTemplates::BuildDailyCompletePanel(engine::Object* parent)
{
    engine::Object* root = Shell("DailyCompletePanel", parent);
    auto* panel = root->AddComponent<DailyCompletePanel>();
    panel->m_CanvasGroup = root->GetComponent<engine::CanvasGroup>();

    engine::Object* card = Card("SuccessObj", root, {960, 1100}, "Daily Puzzle Solved", kGold);
    panel->SuccessObj = card;
    panel->Stars = BuildStars(card, 270);
    // The two lines are 90 apart and 80 high, leaving a gap of 10; the record mark below them
    // starts at y = -105, 15 under the second line.
    panel->CurrentTimeText = TimeLine(card, "CurrentTimeText", {0, 40}, "Time");
    panel->BestTimeText = TimeLine(card, "BestTimeText", {0, -50}, "Best");
    panel->NewRecordObj = RecordMark(card, {0, -140});
    // Centres at -220 and 220 with a width of 380 leave 60 units between the two buttons.
    panel->Retry = PressButton("Retry", card, {-220, -360}, {380, 150}, kRed, "Retry");
    panel->NextLevel = PressButton("NextLevel", card, {220, -360}, {380, 150}, kJade, "Next");
    panel->FireworkObj = BuildFirework(root);
    panel->TitleLevelUp = BuildTitleUp(root);
    root->SetActive(false);
    return panel;
}

DailyFailureUI* EndScreenTemplates::BuildDailyFailureUI(engine::Object* parent)
{
    engine::Object* root = Shell("DailyFailureUI", parent);
    auto* panel = root->AddComponent<DailyFailureUI>();
    panel->m_CanvasGroup = root->GetComponent<engine::CanvasGroup>();
    // Same card size, heading and contents as the regular failure screen, so a change in
    // BuildFailCard shows in both.
    engine::Object* card = Card("FailObj", root, {960, 1060}, "Out of Moves", kRed);
    panel->FailObj = card;
    const FailButtons buttons = BuildFailCard(card);
    panel->m_RetryBtn = buttons.retry;
    panel->m_ReviveBtn = buttons.revive;
    panel->ReviveWithProp = buttons.reviveWithProp;
    panel->PropNum = buttons.propNum;
    root->SetActive(false);
    return panel;
}

} // namespace game
