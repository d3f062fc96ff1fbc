/*
 * Builds the object trees of a completion event list and its toast in code and hands their parts
 * to the components that run them. BuildItem makes one row; Register offers it as a template, and
 * BuildCompleteEvent gives the same builder to the list as its row factory. BuildCompleteEvent
 * nests a scrolled content object inside a clipping frame, and BuildEventsNotice leaves its toast
 * switched off under a root that stays active. Sprites come from BoardTemplates::SharedSprite by
 * name, and the sprite lists are filled in a fixed order, so a position in them carries meaning.
 */
#include "game/templates/EventTemplates.h"

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ClickAudio.h"
#include "game/core/EnumNames.h"
#include "game/data/MahFeat.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/CompleteEventItem.h"
#include "game/screens/EventsNotice.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/TemplateParts.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kInk{0.24f, 0.16f, 0.10f};
constexpr engine::Color kIvory{0.98f, 0.95f, 0.88f};
constexpr engine::Color kJade{0.18f, 0.55f, 0.43f};
constexpr engine::Color kAmber{0.91f, 0.60f, 0.16f};

// Counts badge_0 to badge_6. TierSprites makes a name for each index below it, so a higher count
// needs further badge sprites.
constexpr int kTierSprites = 7;
// The row kinds set icon scales of 0.24 to 0.6, which suit pictures about twice the size of ours.
constexpr float kIconScale = 2.2f;

// A button of a plate with a label; taps play "click".
engine::Button* MakeButton(const std::string& name, engine::Object* parent, engine::Vector2 position,
    engine::Vector2 size, engine::Color color, const std::string& label)
{
    engine::Object* object = TemplateParts::Piece(name, parent, position, size);
    auto* plate = object->AddComponent<engine::Image>();
    plate->SetSprite(BoardTemplates::SharedSprite("row_bg"));
    plate->SetType(engine::Image::Type::Sliced);
    plate->SetColor(color);
    // The label is as large as the plate and centred on it, so the caption stays in the middle at
    // whatever size the caller asks for.
    TemplateParts::Label("Text", object, {0, 0}, size, 40, kIvory, label);
    object->AddComponent<ClickAudio>();
    return object->AddComponent<engine::Button>();
}

// The sprite a feat's row shows.
std::string FeatSprite(FeatType type)
{
    // Both the list and the toast take their pictures from here, so a feat looks the same in the
    // two places.
    switch (type) {
    case FeatType::RelaxLevel:
        return "feat_relax";
    case FeatType::ComboLevel:
        return "feat_combo";
    case FeatType::HeroLevel:
        return "feat_hero";
    case FeatType::LuckyTile:
        return "feat_lucky";
    // The two combo feats share one picture.
    case FeatType::ComboX10:
    case FeatType::Combox5:
        return "feat_combo10";
    case FeatType::DailyLevel:
        return "feat_daily";
    default:
        // Feats without a case of their own, including newly added ones, get the plain tile icon
        // rather than an empty name.
        return "icon_tile";
    }
}

std::vector<engine::SpritePtr> TierSprites()
{
    // Position i holds badge_i, so a tier number can serve directly as an index from 0 to 6.
    std::vector<engine::SpritePtr> sprites;
    for (int i = 0; i < kTierSprites; ++i)
        sprites.push_back(BoardTemplates::SharedSprite("badge_" + std::to_string(i)));
    return sprites;
}

// One row: plate, icon with its tier mark, text, progress bar, tile card, claim and play buttons, and the tick.
engine::Object* BuildItem()
{
    engine::Object* root = engine::CreateUIObject("CompleteEventItem");
    auto* rect = engine::RectTransform::Of(root);
    // Both anchors lie on the parent's top centre, so the size delta below is the row's real size,
    // not a margin.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetSizeDelta({880, 140});
    auto* item = root->AddComponent<CompleteEventItem>();

    TemplateParts::Picture("Bg", root, {0, 0}, {880, 140}, "row_bg", engine::Image::Type::Sliced);
    // The tier medal sits behind the feat's icon. The icon takes its picture's own size at the scale its row kind
    // sets, inside a holder that brings our pictures to the row's height.
    item->IconLimitImage = TemplateParts::Picture("IconLimit", root, {-370, 0}, {120, 120}, "badge_0");
    // The holder has no size and serves only to scale. Its scale multiplies with the icon's own: a
    // row kind that sets 0.6 shows the icon at 0.6 x 2.2 = 1.32, and row code stays free to change
    // the icon's scale.
    engine::Object* holder = TemplateParts::Piece("IconHolder", root, {-370, 0}, {0, 0});
    holder->GetTransform()->SetLocalScale({kIconScale, kIconScale, 1});
    item->IconImage = TemplateParts::Picture("Icon", holder, {0, 0}, {96, 96}, "icon_task");

    item->DescText = TemplateParts::Label("Desc", root, {-85, 0}, {430, 110}, 40, kInk);
    item->DescText->SetAlignment(engine::TextAnchor::MiddleLeft);

    engine::Object* progress = TemplateParts::Piece("Progress", root, {215, 0}, {230, 110});
    item->ProgressObj = progress;
    TemplateParts::Picture("Back", progress, {0, -18}, {230, 32}, "progress_back", engine::Image::Type::Sliced);
    engine::Image* fill = TemplateParts::Picture("Fill", progress, {0, -18}, {230, 32}, "progress_fill");
    // A filled image shows a share of its picture instead of being squeezed, so progress is set
    // through the fill amount alone, starting here from an empty bar.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    item->ProgressImage = fill;
    item->ProgressText = TemplateParts::Label("ProgressText", progress, {0, 24}, {230, 50}, 34, kInk);

    engine::Object* card = TemplateParts::Piece("TaskCard", root, {-230, 0}, {96, 120});
    item->CollectTaskObj = card;
    item->TaskCardBgImage = TemplateParts::Picture("CardBg", card, {0, 0}, {96, 120}, "card_mask");
    // The icon is a child of the card's back, so moving or hiding the back takes the icon along.
    item->TaskCardIconImage = TemplateParts::Picture("CardIcon", item->TaskCardBgImage->GetObject(), {0, 0}, {80, 100},
        "icon_tile");

    // Claim and Play stand on the same spot and the tick overlaps them. All three are left active
    // here, so the row's own code has to choose what shows.
    item->ClaimBtn = MakeButton("ClaimBtn", root, {330, 0}, {180, 96}, kAmber, "Claim");
    item->PlayBtn = MakeButton("PlayBtn", root, {330, 0}, {180, 96}, kJade, "Play");
    item->Complete = TemplateParts::Picture("Complete", root, {385, 0}, {80, 80}, "check");
    return root;
}

} // namespace

void EventTemplates::Register()
{
    // Only the builder is registered, not a finished row, so each call of it makes a separate
    // object tree.
    engine::Resources::RegisterTemplate(ItemPath, [] { return BuildItem(); });
}

engine::Object* BuildCompleteEvent(engine::Object* parent)
{
    engine::Object* root = engine::CreateUIObject("EventObj", parent);
    auto* rootRect = engine::RectTransform::Of(root);
    // Anchors at opposite corners with a zero size delta make the root fill its parent and follow
    // its size.
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    root->AddComponent<engine::CanvasGroup>();
    auto* events = root->AddComponent<CompleteEvent>();

    engine::Object* frame = engine::CreateUIObject("EventParent", root);
    auto* frameRect = engine::RectTransform::Of(frame);
    // The frame stands on the parent's bottom centre with its pivot on its lower edge, so its 600
    // units of height reach upwards. The mask then cuts off rows that scroll past its edges.
    frameRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    frameRect->SetPivot({0.5f, 0});
    frameRect->SetSizeDelta({900, 600});
    frame->AddComponent<engine::RectMask2D>();
    // A clear plate, so drags anywhere in the frame scroll the rows.
    frame->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
    events->EventParent = frame;

    engine::Object* content = engine::CreateUIObject("EventContent", frame);
    auto* contentRect = engine::RectTransform::Of(content);
    contentRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on the top edge, added height extends downwards and the first row stays at
    // the top. The height starts at 0 and no layout component is added here, so it must be set
    // when rows are placed.
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({900, 0});
    events->EventContent = content;

    auto* scroll = frame->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(frameRect);
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);

    // The factory returns a row without a parent; its user has to put it under the content object.
    events->EventItem = [] { return BuildItem(); };
    events->RewardIcon = BoardTemplates::SharedSprite("icon_gift");
    events->TaskIcon = BoardTemplates::SharedSprite("icon_task");
    // One entry is added for each member, in list order, even where feats share a picture. Leaving
    // one out would shift the entries after it.
    for (const auto& [type, name] : EnumMembers<FeatType>::list)
        events->FeatIconList.push_back(BoardTemplates::SharedSprite(FeatSprite(type)));
    events->RelaxLimitList = TierSprites();
    events->ComboLimitList = TierSprites();
    events->HeroLimitList = TierSprites();
    return root;
}

engine::Object* BuildEventsNotice(engine::Object* parent)
{
    // The component sits on this root and not on the toast, so it stays active while the toast is
    // switched off.
    engine::Object* root = engine::CreateUIObject("EventsNotice", parent);
    auto* rootRect = engine::RectTransform::Of(root);
    rootRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rootRect->SetAnchoredPosition({0, -420});
    rootRect->SetSizeDelta({0, 0});
    auto* notice = root->AddComponent<EventsNotice>();

    engine::Object* toast = engine::CreateUIObject("Toast", root);
    auto* toastRect = engine::RectTransform::Of(toast);
    toastRect->SetSizeDelta(EventsNotice::StartSize);
    auto* plate = toast->AddComponent<engine::Image>();
    plate->SetSprite(BoardTemplates::SharedSprite("toast_bg"));
    plate->SetType(engine::Image::Type::Sliced);
    // Together with the canvas group below, which blocks no raycasts, this lets taps pass through
    // the toast to what lies under it.
    plate->SetRaycastTarget(false);
    notice->m_Rect = toast;
    notice->m_Obj = toast;
    notice->m_CanvasGroup = toast->AddComponent<engine::CanvasGroup>();
    notice->m_CanvasGroup->SetBlocksRaycasts(false);

    // The icon sits at the toast's left end, the text fills the rest.
    engine::Object* icons = TemplateParts::Piece("Events", toast, {0, 0}, {110, 130});
    auto* iconsRect = engine::RectTransform::Of(icons);
    // The anchors move to the toast's left edge first, because the position is measured from them:
    // a centre at 85 with a width of 110 covers 30 to 140.
    iconsRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    iconsRect->SetAnchoredPosition({85, 0});
    notice->m_EventsObj = icons;
    notice->m_TaskBGImage = TemplateParts::Picture("TaskBg", icons, {0, 0}, {88, 110}, "card_mask");
    notice->m_TaskIconImage = TemplateParts::Picture("TaskIcon", notice->m_TaskBGImage->GetObject(), {0, 0}, {72, 92},
        "icon_tile");
    // The tile card and the feat icons below share one place and all start hidden, so showing an
    // event means switching on just the one that fits.
    notice->m_TaskBGImage->GetObject()->SetActive(false);
    for (const auto& [type, name] : EnumMembers<FeatType>::list) {
        engine::Image* icon = TemplateParts::Picture(std::string(name), icons, {0, 0}, {110, 110}, FeatSprite(type));
        icon->SetPreserveAspect(true);
        icon->GetObject()->SetActive(false);
        // The position in this list is the feat's position in the enum's member list, not
        // necessarily its numeric value.
        notice->m_EventsUIList.push_back(icon->GetObject());
    }

    engine::Text* text = TemplateParts::Label("Text", toast, {0, 0}, {0, 110}, 42, kIvory);
    auto* textRect = engine::RectTransform::Of(text->GetObject());
    textRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    // The width is the toast's width less 170. Shifted by 70 around a centred pivot, the text runs
    // from 155, just past the icon, to 15 short of the right end, and it follows when the toast
    // changes width.
    textRect->SetSizeDelta({-170, 110});
    textRect->SetAnchoredPosition({70, 0});
    // A line longer than the rect runs on instead of wrapping, so a narrow toast does not break
    // the text into several lines.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    notice->m_EventsText = text;
    toast->SetActive(false);
    return root;
}

} // namespace game
