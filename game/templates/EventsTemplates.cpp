/*
 * Builds the quest and feat view and three reward panels in code, and connects their buttons,
 * texts and pictures to the fields of the components that drive them. BuildEventsUI places a quest
 * page and a feat page in the same area below a tab bar, with the feat page hidden at first. The
 * three panels start from MakePanel, which supplies the shade and the content frame. While the
 * feat page is built, card bundles are opened as needed, shared between rows and unloaded once the
 * last row is done. RegisterEventsTemplates ties the four builders to the paths they are loaded
 * by.
 */
#include "game/templates/EventsTemplates.h"

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/AssetBundleManager.h"
#include "game/core/UIPath.h"
#include "game/screens/EventsUI.h"
#include "game/screens/FeatDisplayPanel.h"
#include "game/screens/FeatPanel.h"
#include "game/screens/FeatRewardPanel.h"
#include "game/screens/QuestRewardDialog.h"
#include "game/screens/TaskPanel.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/TemplateParts.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

namespace {

using engine::Image;
using engine::Vector2;

constexpr engine::Color kBrown = engine::Color::FromHex(0x62240B);
constexpr engine::Color kIvory = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color kDim{0, 0, 0, 0.65f};

using TemplateParts::Label;
using TemplateParts::Piece;
using TemplateParts::Stretch;

// Wraps the shared Picture so that callers here choose between plain and sliced with a flag; other
// image types are set on the result, as Bar does.
Image* Picture(const std::string& name, engine::Object* parent, Vector2 position, Vector2 size,
               const std::string& sprite, bool sliced = false)
{
    return TemplateParts::Picture(name, parent, position, size, sprite,
                                  sliced ? Image::Type::Sliced : Image::Type::Simple);
}

engine::SpritePtr Sprite(const std::string& name)
{
    return BoardTemplates::SharedSprite(name);
}

// Makes a position count from the parent's top centre. It is read before the anchors change and
// written back after, so the number given at creation keeps its value: the tab bar made at {0,
// -90} ends up 90 below the top edge.
void AnchorTop(engine::Object* object)
{
    auto* rect = engine::RectTransform::Of(object);
    const Vector2 at = rect->AnchoredPosition();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetAnchoredPosition(at);
}

// A tappable picture with a caption.
engine::Button* PictureButton(const std::string& name, engine::Object* parent, Vector2 position, Vector2 size,
                              const std::string& sprite, const std::string& caption = {}, int fontSize = 40)
{
    Image* face = Picture(name, parent, position, size, sprite, true);
    // The button receives its taps through this picture, so the picture has to be a raycast
    // target.
    face->SetRaycastTarget(true);
    auto* button = face->GetObject()->AddComponent<engine::Button>();
    // Without a caption no text object is made. The close button needs none, and the gift boxes
    // add their own label because they must keep a pointer to it.
    if (!caption.empty())
        Label("Text", face->GetObject(), {0, 4}, size, fontSize, engine::Color::White(), caption);
    return button;
}

// A bar: its back and, over it, the filled picture that shows the progress; the fill comes back.
Image* Bar(const std::string& name, engine::Object* parent, Vector2 position, Vector2 size,
           const std::string& fill = "progress_fill")
{
    // The name goes to the back, while the returned image is its child "Fill". To move the whole
    // bar or put something on it, go through the fill's parent.
    Image* back = Picture(name, parent, position, size, "progress_back", true);
    Image* bar = Picture("Fill", back->GetObject(), {0, 0}, size, fill);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillOrigin(Image::OriginLeft);
    // The fill amount is the progress from 0 to 1, growing from the left end; a new bar is empty.
    bar->SetFillAmount(0);
    return bar;
}

// A panel on a full-screen shade, with the content frame that its animations move.
template <typename Panel> Panel* MakePanel(const std::string& name, Vector2 frameSize, PanelShowType showType)
{
    // The root has no parent yet; whoever loads the panel decides where it goes.
    engine::Object* root = engine::CreateUIObject(name);
    Stretch(root);
    // The shade is on the root, outside the content frame, so it keeps covering the screen while
    // the frame moves or scales.
    auto* shade = root->AddComponent<Image>();
    shade->SetColor(kDim);
    auto* panel = root->AddComponent<Panel>();
    panel->ShowType = showType;
    // Builders add their parts under this frame and not under the root, or those parts would stay
    // behind during the show animation.
    panel->m_Content = Piece("Content", root, {0, 0}, frameSize);
    return panel;
}

// Quest rows.

struct QuestRow {
    // Becomes the name of the row's object.
    const char* name;
    const char* text; // empty for the tile rows, which show the tile
    // Null for the tile rows, whose branch in BuildQuestRow does not read it.
    const char* icon;
};

// Builds one quest row under the list. Its position is left at zero because the list's layout
// places it.
TaskItem* BuildQuestRow(engine::Object* list, const QuestRow& row)
{
    Image* background = Picture(row.name, list, {0, 0}, {960, 140}, "row_bg", true);
    engine::Object* root = background->GetObject();
    auto* item = root->AddComponent<TaskItem>();
    item->Background = background;
    item->CompleteBgSprite = Sprite("row_bg_complete");
    // The first character is read without a null check, so a tile row must pass an empty string
    // and not a null pointer.
    const bool tile = row.text[0] == '\0';
    if (tile) {
        // The card and its icon start with a plain white sprite and are stored on the item, so the
        // actual tile can be put in later.
        Image* card = Picture("CardBg", root, {-400, 0}, {80, 110}, "white");
        item->CardBg = card;
        item->CardIcon = Picture("CardIcon", card->GetObject(), {0, 0}, {70, 96}, "white");
        Label("Desc", root, {-110, 30}, {480, 50}, 36, kBrown, "Match 10 pairs of this tile");
    } else {
        Picture("Icon", root, {-400, 0}, {96, 96}, row.icon);
        // The goal in the caption is fixed text and is not read from quest data, so it has to be
        // kept in step with the goal the quest counts.
        Label("Desc", root, {-110, 30}, {480, 50}, 36, kBrown, row.text);
    }
    item->ProgressSlider = Bar("Progress", root, {-110, -30}, {480, 36});
    // Made after the bar, so it is drawn over the fill.
    item->ProgressText = Label("ProgressText", root, {-110, -30}, {480, 36}, 28, engine::Color::White());
    // The two buttons and the check mark share one spot. Only the mark is switched off here;
    // choosing between the buttons is left to the item.
    item->PlayBtn = PictureButton("PlayBtn", root, {360, 0}, {190, 96}, "btn_green", "Go");
    item->RewardBtn = PictureButton("RewardBtn", root, {360, 0}, {190, 96}, "btn_yellow", "Claim");
    item->CompleteObj = Picture("Complete", root, {360, 0}, {80, 80}, "check_circle")->GetObject();
    item->CompleteObj->SetActive(false);
    return item;
}

engine::Object* BuildTaskPanel(engine::Object* parent)
{
    engine::Object* root = Piece("TaskPanel", parent, {0, 0}, {0, 0});
    // The page fills its parent except for 190 at the top. The tab bar is centred 90 down and 120
    // high, so it ends at 150 and leaves a gap of 40.
    Stretch(root, {0, 0}, {0, -190});
    auto* panel = root->AddComponent<TaskPanel>();

    Image* box = Picture("Box", root, {-360, -110}, {200, 180}, "box_closed");
    AnchorTop(box->GetObject());
    box->SetRaycastTarget(true);
    panel->m_BoxImage = box;
    panel->m_BoxRect = box->GetObject();
    panel->m_BoxBtn = box->GetObject()->AddComponent<engine::Button>();
    // Index 0 is the closed box and index 1 the open one.
    panel->m_BoxSprites = {Sprite("box_closed"), Sprite("box_open")};
    Image* progress = Bar("BoxProgress", root, {110, -130}, {620, 44}, "progress_fill_gold");
    // Bar returned the fill, so its parent, the back, is what must be anchored. Anchoring the fill
    // instead would leave the bar in the middle of the page.
    AnchorTop(progress->GetObject()->Parent());
    panel->m_ProgressSlider = progress;
    // As a child of the back added after the fill, the text moves with the bar and is drawn over
    // it.
    engine::Text* count = Label("BoxProgressText", progress->GetObject()->Parent(), {0, 0}, {620, 44}, 32,
                                engine::Color::White());
    panel->m_ProgressText = count;
    engine::Text* caption = Label("BoxCaption", root, {110, -70}, {620, 50}, 36, kBrown, "Complete all quests");
    AnchorTop(caption->GetObject());

    engine::Object* list = Piece("List", root, {0, -230}, {960, 0});
    auto* listRect = engine::RectTransform::Of(list);
    listRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The pivot on the top edge makes the list grow downwards from its place below the box as the
    // fitter sets its height.
    listRect->SetPivot({0.5f, 1});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(12);
    // The layout only positions the rows. With expanding and size control both off, they keep the
    // 960 by 140 they were built with.
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    // Takes the height from the active rows: with all nine shown it is 9 x 140 + 8 x 12 = 1356,
    // and a hidden row closes its gap.
    list->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);

    // The order of these calls is the order of the rows on the screen, since the layout follows
    // the order of the children.
    panel->DailyTask = BuildQuestRow(list, {"DailyTask", "Win Daily Puzzle", "icon_calendar"});
    panel->TileATask = BuildQuestRow(list, {"TileATask", "", nullptr});
    panel->TileBTask = BuildQuestRow(list, {"TileBTask", "", nullptr});
    panel->WinInRowTask = BuildQuestRow(list, {"WinInRowTask", "Win 3 levels in a row", "icon_trophy"});
    panel->StarTask = BuildQuestRow(list, {"StarTask", "Collect 15 stars", "star_on"});
    panel->LuckyTileTask = BuildQuestRow(list, {"LuckyTileTask", "Match 8 Lucky tiles", "feat_lucky"});
    panel->ComboTask = BuildQuestRow(list, {"ComboTask", "Combo x10 for 10 times", "icon_fire"});
    panel->HeroTask = BuildQuestRow(list, {"HeroTask", "Win 3 Hero Mode levels", "feat_hero"});
    panel->RelaxTask = BuildQuestRow(list, {"RelaxTask", "Win 5 Relax Mode levels", "feat_relax"});
    return root;
}

// Feat rows.

const char* FeatIconName(FeatType type)
{
    // BuildFeatRow asks for a name only when the feat has no card style or is the lucky tile, so
    // the default serves the lucky tile and any feat without a case.
    switch (type) {
    case FeatType::RelaxLevel: return "feat_relax";
    case FeatType::ComboLevel: return "feat_combo";
    case FeatType::HeroLevel: return "feat_hero";
    case FeatType::ComboX10: return "feat_combo10";
    case FeatType::DailyLevel: return "feat_daily";
    default: return "feat_lucky";
    }
}

std::vector<engine::SpritePtr> Badges()
{
    // Position i holds badge_i for i from 0 to 6, so a tier can be used as an index.
    std::vector<engine::SpritePtr> badges;
    for (int i = 0; i <= 6; ++i)
        badges.push_back(Sprite("badge_" + std::to_string(i)));
    return badges;
}

// The tile themes' bundles, each opened once for a build of the list.
using CardBundles = std::map<int, std::shared_ptr<engine::AssetBundle>>;

// Builds one cell of the feats grid. The caller keeps the bundles open until all rows exist,
// because rows of the same style share one.
FeatItem* BuildFeatRow(engine::Object* grid, FeatType type, CardBundles& bundles)
{
    // The ComboX10 row goes by a different object name; the others are named after their enum
    // member, such as "HeroLevelTask". A lookup by object name has to allow for this.
    const std::string name = type == FeatType::ComboX10 ? "Combox5Task" : EnumName(type) + "Task";
    Image* background = Picture(name, grid, {0, 0}, {320, 430}, "row_bg", true);
    engine::Object* root = background->GetObject();
    auto* item = root->AddComponent<FeatItem>();
    const std::optional<int> style = FeatRewardCard::StyleOf(type);
    // The lucky tile is kept out even if it has a style, so it shows its feature icon and not a
    // card.
    if (style && type != FeatType::LuckyTile) {
        // A tile feat shows its tile in its own theme.
        Image* card = Picture("FeatIcon", root, {0, 110}, {110, 152}, "white");
        auto* face = card->GetObject()->AddComponent<FeatRewardCard>();
        face->Background = card;
        face->Icon = Picture("Icon", card->GetObject(), {0, 0}, {96, 132}, "white");
        // try_emplace adds a null entry only for a style not seen before, so a second feat of the
        // same style finds the entry and loads nothing. If a load returns null, that null stays in
        // the map and is not tried again during this build.
        auto [at, fresh] = bundles.try_emplace(*style);
        if (fresh)
            at->second = AssetBundleManager::LoadAssetBundle("card_" + std::to_string(*style));
        // Background and Icon are set before this call, so the card already has its pictures when
        // the feat and bundle reach it.
        face->Init(type, at->second);
        // Halving the transform after Init works on whatever size the icon has by then.
        face->Icon->GetTransform()->SetLocalScale(engine::Vector3::One() * 0.5f);
        item->FeatIcon = card;
    } else {
        item->FeatIcon = Picture("FeatIcon", root, {0, 110}, {150, 150}, FeatIconName(type));
    }
    // Only these three feats have tiers. For the others LimitIcon and LimitSpriteList are not
    // filled, so code that uses them must first know the kind of feat.
    if (type == FeatType::RelaxLevel || type == FeatType::ComboLevel || type == FeatType::HeroLevel) {
        item->LimitIcon = Picture("LimitIcon", root, {95, 165}, {80, 80}, "badge_0");
        item->LimitSpriteList = Badges();
    }
    item->DescText = Label("DescText", root, {0, -10}, {300, 80}, 30, kBrown);
    // Groups the bar and its text so that one switch hides both. CompleteText lies at the same
    // height and can take their place.
    engine::Object* slider = Piece("SliderObj", root, {0, -100}, {270, 36});
    item->SliderObj = slider;
    item->ProgressSlider = Bar("Progress", slider, {0, 0}, {270, 36});
    item->ProgressText = Label("ProgressText", slider, {0, 0}, {270, 36}, 26, engine::Color::White());
    item->CompleteText = Label("CompleteText", root, {0, -100}, {280, 40}, 28, kBrown);
    item->RewardBtn = PictureButton("RewardBtn", root, {0, -160}, {220, 84}, "btn_green", "Claim", 36);
    return item;
}

engine::Object* BuildFeatPanel(engine::Object* parent)
{
    engine::Object* root = Piece("FeatPanel", parent, {0, 0}, {0, 0});
    Stretch(root, {0, 0}, {0, -190});
    root->AddComponent<engine::RectMask2D>();
    // A clear picture over the page gives drags something to hit, also in the gaps between cells.
    auto* hit = root->AddComponent<Image>();
    hit->SetColor(engine::Color::Clear());
    auto* scroll = root->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Elastic);

    engine::Object* content = Piece("ScrollContent", root, {0, 0}, {1000, 0});
    auto* contentRect = engine::RectTransform::Of(content);
    contentRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    // Three columns fill the content exactly: 3 x 320 + 2 x 20 = 1000.
    grid->SetCellSize({320, 430});
    // The vertical gap is whatever RowPitch leaves above the cell height of 430, so rows repeat at
    // exactly RowPitch. If the cell height changes, the 430 here must change with it.
    grid->SetSpacing({20, FeatPanel::RowPitch - 430});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The content starts with no height and takes it from the grid's rows; the scroll range
    // depends on that height.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(contentRect);

    auto* panel = root->AddComponent<FeatPanel>();
    panel->ScrollContent = content;
    CardBundles bundles;
    // Rows and RowTypes share the index, so Rows[i] is the row of type RowTypes()[i], and the
    // cells appear in that order.
    for (size_t i = 0; i < FeatPanel::RowCount; ++i)
        panel->Rows[i] = BuildFeatRow(content, FeatPanel::RowTypes()[i], bundles);
    // This has to wait until the last row is built, since later rows may reuse a bundle. Passing
    // false closes the bundle but keeps the assets already loaded from it, which the cards still
    // show. A style whose load gave null is skipped.
    for (const auto& [style, bundle] : bundles)
        if (bundle)
            bundle->Unload(false);
    return root;
}

// The gift boxes.

struct GiftBox {
    // These pointers do not own anything; the parts belong to the object tree. The struct only
    // carries them to the panel's numbered fields.
    RewardBoxAnimator* animator;
    engine::Button* imageButton;
    engine::Button* openButton;
    engine::Text* openText;
    Image* adImage;
};

// Builds a box and the button beneath it. Both use the same x so they stay in one column, and the
// index goes into their names.
GiftBox BuildGiftBox(engine::Object* content, int index, float x)
{
    GiftBox box{};
    Image* picture = Picture("GiftBox" + std::to_string(index), content, {x, 120}, {220, 198}, "box_closed");
    // The box picture can be tapped itself, besides the separate button under it.
    picture->SetRaycastTarget(true);
    engine::Object* object = picture->GetObject();
    box.imageButton = object->AddComponent<engine::Button>();
    engine::Object* prize = Piece("Content", object, {0, 0}, {160, 200});
    Image* icon = Picture("PropIcon", prize, {0, 20}, {128, 128}, "icon_bomb");
    engine::Text* count = Label("Count", prize, {0, -70}, {160, 56}, 44, engine::Color::White(), "x 1");
    // The prize stays hidden inside the box until something switches it on.
    prize->SetActive(false);
    auto* animator = object->AddComponent<RewardBoxAnimator>();
    animator->m_image = picture;
    animator->m_spClose = Sprite("box_closed");
    animator->m_spOpen = Sprite("box_open");
    // This takes the whole prize object, count included, while m_PropIcon below is only the
    // picture in it.
    animator->m_icon = prize;
    animator->m_PropIcon = icon;
    animator->m_Count = count;
    box.animator = animator;

    box.openButton = PictureButton("OpenBtn" + std::to_string(index), content, {x, -120}, {240, 100}, "btn_yellow");
    engine::Object* open = box.openButton->GetObject();
    // The label and the video picture lie on the same place and are returned separately, so the
    // panel can show one or the other on the button.
    box.openText = Label("OpenText", open, {0, 4}, {240, 100}, 40, engine::Color::White(), "Open");
    box.adImage = Picture("AdImage", open, {0, 4}, {96, 72}, "icon_video");
    return box;
}

} // namespace

engine::Object* BuildEventsUI()
{
    engine::Object* root = engine::CreateUIObject("EventsUI");
    Stretch(root);
    auto* view = root->AddComponent<EventsUI>();

    Image* bar = Picture("SubTabBar", root, {0, -90}, {840, 120}, "subtab_back", true);
    AnchorTop(bar->GetObject());
    // Created before the tabs so that it is drawn under their captions. It starts below the quests
    // tab, matching the page that is visible first.
    Image* highlight = Picture("Checked", bar->GetObject(), {EventsUI::QuestsX, 0}, {412, 100}, "subtab_highlight",
                               true);
    view->m_CheckedRect = highlight->GetObject();
    struct SubTab {
        const char* name;
        const char* caption;
        float x;
    };
    const SubTab tabs[] = {{"DailyItemBtn", "Daily Quests", EventsUI::QuestsX}, {"FeatsItemBtn", "Feats", EventsUI::FeatsX}};
    for (const SubTab& tab : tabs) {
        engine::Object* button = Piece(tab.name, bar->GetObject(), {tab.x, 0}, {412, 100});
        auto* target = button->AddComponent<Image>();
        // The clear picture makes the whole tab tappable and still lets the highlight show
        // through.
        target->SetColor(engine::Color::Clear());
        // Both captions start in the unchecked colour; marking the chosen one is left to the view.
        engine::Text* text = Label("Text", button, {0, 4}, {400, 100}, 44, EventsUI::UnCheckedColor, tab.caption);
        engine::Object* point = Picture("RedPoint", button, {185, 38}, {40, 40}, "red_dot")->GetObject();
        point->SetActive(false);
        // The sign of x decides which fields a tab fills, so QuestsX must be negative and FeatsX
        // must not be. Otherwise both tabs would write to the same fields.
        if (tab.x < 0) {
            view->m_DailyItemBtn = button->AddComponent<engine::Button>();
            view->m_DailyText = text;
            view->m_DailyPointObj = point;
        } else {
            view->m_FeatsItemBtn = button->AddComponent<engine::Button>();
            view->m_FeatsText = text;
            view->m_FeatsPointObj = point;
        }
    }
    view->m_DailyObj = BuildTaskPanel(root);
    view->m_FeatsObj = BuildFeatPanel(root);
    // The two pages cover the same area, so only one may be active; the hidden one is already
    // built and wired.
    view->m_FeatsObj->SetActive(false);
    return root;
}

engine::Object* BuildQuestRewardDialog()
{
    auto* dialog = MakePanel<QuestRewardDialog>("QuestRewardDialog", {920, 820}, PanelShowType::Largen);
    engine::Object* root = dialog->GetObject();
    engine::Object* content = dialog->m_Content.Get();
    Picture("Frame", content, {0, 0}, {920, 820}, "panel_bg", true);
    Picture("Header", content, {0, 380}, {600, 130}, "panel_header", true);
    Label("Title", content, {0, 385}, {560, 100}, 52, engine::Color::White(), "Quest Reward");

    engine::Object* layout = Piece("PropLayout", content, {0, 90}, {840, 260});
    auto* row = layout->AddComponent<engine::HorizontalLayoutGroup>();
    // Four items take 4 x 170 + 3 x 30 = 770 of the 840 available. When some are hidden, the rest
    // close up and stay centred.
    row->SetSpacing(30);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    dialog->m_PropLayout = row;
    struct Prop {
        const char* name;
        const char* icon;
        // Points at the dialog's own field, so the loop below can fill a different pair of fields
        // for each prop.
        engine::Ref<engine::Object>* object;
        engine::Ref<engine::Text>* text;
    };
    const Prop props[] = {
        {"Bomb", "icon_bomb", &dialog->m_BombObj, &dialog->m_BombText},
        {"Hint", "icon_hint", &dialog->m_HintObj, &dialog->m_HintText},
        {"Shuffle", "icon_shuffle", &dialog->m_ShuffleObj, &dialog->m_ShuffleText},
        {"Highlight", "icon_highlight", &dialog->m_HighlightObj, &dialog->m_HighlightText},
    };
    for (const Prop& prop : props) {
        // Icon and count share one object, so hiding a prop that is not part of the reward takes
        // both away.
        engine::Object* item = Piece(std::string(prop.name) + "Obj", layout, {0, 0}, {170, 240});
        Picture("Icon", item, {0, 30}, {160, 160}, prop.icon);
        *prop.text = Label("Count", item, {0, -85}, {170, 60}, 44, kBrown, "1");
        *prop.object = item;
    }
    dialog->m_RewardText = Label("RewardText", content, {0, -110}, {820, 80}, 42, kBrown);
    // Lets markup in the reward text take effect instead of being shown as characters.
    dialog->m_RewardText->SetSupportRichText(true);
    dialog->m_ClaimBtn = PictureButton("ClaimBtn", content, {0, -280}, {360, 130}, "btn_green", "Claim", 52);
    dialog->m_CloseBtn = PictureButton("CloseBtn", content, {400, 360}, {110, 110}, "btn_close");
    return root;
}

engine::Object* BuildFeatDisplayPanel()
{
    auto* panel = MakePanel<FeatDisplayPanel>("FeatDisplayPanel", {1080, 1400}, PanelShowType::Fade);
    engine::Object* root = panel->GetObject();
    engine::Object* content = panel->m_Content.Get();
    // Created first, so the rays are drawn behind the icon and the cards.
    panel->LightObj = Picture("Light", content, {0, 200}, {900, 900}, "light_ray")->GetObject();
    Image* icon = Picture("FeatIcon", content, {0, 200}, {256, 256}, "feat_relax");
    panel->FeatIconImage = icon;
    // The badge is a child of the icon, so it is hidden and scaled with it.
    panel->FeatLimitImage = Picture("FeatLimit", icon->GetObject(), {90, 90}, {110, 110}, "badge_0");
    // The cards have the same centre as the feat icon, so the panel can present either a pair of
    // tiles or an icon in that place.
    engine::Object* cards = Piece("RewardCardGroup", content, {0, 200}, {600, 400});
    panel->RewardCardGroup = cards;
    for (const bool left : {true, false}) {
        // The centres are 220 apart and each card is 197 wide, which leaves a gap of 23 between
        // them.
        Image* background = Picture(left ? "CardLeft" : "CardRight", cards, {left ? -110.0f : 110.0f, 0},
                                    {197, 272}, "white");
        auto* card = background->GetObject()->AddComponent<FeatRewardCard>();
        card->Background = background;
        card->Icon = Picture("Icon", background->GetObject(), {0, 0}, {170, 235}, "white");
        (left ? panel->CardLeft : panel->CardRight) = card;
    }
    panel->FeatDescText = Label("FeatDesc", content, {0, -170}, {900, 100}, 56, kIvory);
    panel->ClaimBtn = PictureButton("ClaimBtn", content, {0, -420}, {400, 140}, "btn_green", "Claim", 56);
    // The list carries no names, so its order must match the indexes the panel uses. It is not the
    // order of the cases in FeatIconName.
    panel->FeatSpriteList = {Sprite("feat_daily"), Sprite("feat_relax"), Sprite("feat_combo"), Sprite("feat_hero"),
                             Sprite("feat_combo10")};
    // The three lists hold the same badges but are separate, so one feat's set can be changed
    // without touching the others.
    panel->FeatRelaxLimitList = Badges();
    panel->FeatComboLimitList = Badges();
    panel->FeatHeroLimitList = Badges();
    return root;
}

engine::Object* BuildFeatRewardPanel()
{
    auto* panel = MakePanel<FeatRewardPanel>("FeatRewardPanel", {1080, 1200}, PanelShowType::Fade);
    engine::Object* root = panel->GetObject();
    engine::Object* content = panel->m_Content.Get();
    Label("Title", content, {0, 450}, {1000, 120}, 64, kIvory, "Open a gift box");
    // The initializers run from left to right, so the boxes are created in the order they stand.
    // Centres 330 apart leave 90 between the 240 wide buttons.
    const GiftBox boxes[] = {BuildGiftBox(content, 1, -330), BuildGiftBox(content, 2, 0), BuildGiftBox(content, 3, 330)};
    // The panel's fields count from 1 and the array from 0, so boxes[0] goes to the fields ending
    // in 1.
    panel->m_BoxAnimator1 = boxes[0].animator;
    panel->m_BoxAnimator2 = boxes[1].animator;
    panel->m_BoxAnimator3 = boxes[2].animator;
    panel->m_GiftBoxImageButton1 = boxes[0].imageButton;
    panel->m_GiftBoxImageButton2 = boxes[1].imageButton;
    panel->m_GiftBoxImageButton3 = boxes[2].imageButton;
    panel->m_GiftBoxButton1 = boxes[0].openButton;
    panel->m_GiftBoxButton2 = boxes[1].openButton;
    panel->m_GiftBoxButton3 = boxes[2].openButton;
    panel->m_OpenText1 = boxes[0].openText;
    panel->m_OpenText2 = boxes[1].openText;
    panel->m_OpenText3 = boxes[2].openText;
    panel->m_AdImage1 = boxes[0].adImage;
    panel->m_AdImage2 = boxes[1].adImage;
    panel->m_AdImage3 = boxes[2].adImage;
    panel->m_ContinueButton = PictureButton("ContinueBtn", content, {0, -420}, {400, 140}, "btn_green", "Continue", 52);
    // As with the other sprite lists, the position is the only key, so the order has to match the
    // one the panel counts on.
    panel->m_PropIconList = {Sprite("icon_bomb"), Sprite("icon_highlight"), Sprite("icon_shuffle")};
    return root;
}

void RegisterEventsTemplates()
{
    // Functions are registered here, not finished objects, so nothing is built until a template is
    // asked for. A path used before this call has no builder from here behind it.
    engine::Resources::RegisterTemplate(EventsUI::TemplatePath, &BuildEventsUI);
    engine::Resources::RegisterTemplate(UIPath::QuestRewardDialog, &BuildQuestRewardDialog);
    engine::Resources::RegisterTemplate(UIPath::FeatDisplayPanel, &BuildFeatDisplayPanel);
    engine::Resources::RegisterTemplate(UIPath::FeatRewardPanel, &BuildFeatRewardPanel);
}

} // namespace game
