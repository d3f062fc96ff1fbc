/*
 * Builds the level selection screens: the mode tabs, the chapter list, the level grid, the daily
 * calendar and the monthly reward dialog. Each screen builder creates a stretched root, adds its
 * component and fills the component's fields with the parts it makes. Long lists do not hold their
 * cells; they get a cell builder to call, while the calendar creates its fixed set of day cells
 * itself. Mode-dependent pictures are handed over as lists of three, indexed by mode. Register
 * publishes the screens by path.
 */
#include "game/templates/LevelsTemplates.h"

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIPath.h"
#include "game/screens/ChapterItem.h"
#include "game/screens/ChapterUI.h"
#include "game/screens/DailyPuzzleItem.h"
#include "game/screens/DailyPuzzleRewardDialog.h"
#include "game/screens/DailyPuzzleUI.h"
#include "game/screens/ExplorePanel.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelsUI.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/TemplateParts.h"
#include "game/widgets/CircularScrollRect.h"
#include "game/widgets/ScrollRectWrapper.h"

#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Image;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;
namespace P = TemplateParts;
using TemplateParts::CentredRow;
using TemplateParts::Stretch;

constexpr Color kCream{1.0f, 0.96f, 0.88f};
constexpr Color kBrown{0.38f, 0.14f, 0.04f};
constexpr Color kWhite{1, 1, 1};
constexpr Color kShade{0.16f, 0.09f, 0.05f};

// Moves both anchors to one point of the parent and puts the position and size back afterwards, so
// the numbers given at creation become offsets from the new point. A bar created at {0, -80} and
// anchored to {0.5, 1} ends up centred 80 units below the top edge.
void Anchor(Object* object, Vector2 anchor)
{
    auto* rect = RectTransform::Of(object);
    const Vector2 position = rect->AnchoredPosition();
    const Vector2 size = rect->SizeDelta();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

// Has no image, so taps pass through wherever the screen has no part of its own. The two screens
// that must cover what is behind them add a shade themselves.
Object* Root(const std::string& name)
{
    Object* root = engine::CreateUIObject(name);
    Stretch(root);
    return root;
}

// A tappable picture.
engine::Button* PictureButton(const std::string& name, Object* parent, Vector2 position, Vector2 size,
                              const std::string& sprite, Image::Type type = Image::Type::Sliced)
{
    Image* image = P::Picture(name, parent, position, size, sprite, type);
    image->SetRaycastTarget(true);
    return image->GetObject()->AddComponent<engine::Button>();
}

// A button over a clear area, for tabs whose look is drawn by other pieces.
engine::Button* ClearButton(const std::string& name, Object* parent, Vector2 position, Vector2 size)
{
    auto* image = P::Piece(name, parent, position, size)->AddComponent<Image>();
    // Fully transparent but still present, because the button needs an image to receive taps.
    image->SetColor({1, 1, 1, 0});
    return image->GetObject()->AddComponent<engine::Button>();
}

// The root of a list cell: a tappable sliced picture of `size`; the picture comes back through `background`.
Object* CellRoot(const std::string& name, Vector2 size, const std::string& sprite, Image*& background,
                 engine::Button*& button)
{
    // The cell has no parent yet; whoever asks for it attaches it. `background` and `button` are
    // set before the function returns, so callers may start with null pointers.
    Object* root = P::Piece(name, nullptr, {0, 0}, size);
    background = root->AddComponent<Image>();
    background->SetSprite(BoardTemplates::SharedSprite(sprite));
    background->SetType(Image::Type::Sliced);
    button = root->AddComponent<engine::Button>();
    return root;
}

// Three pictures whose list index equals the digit in the name: "level_item_bg_" gives
// level_item_bg_0, _1 and _2.
std::vector<engine::SpritePtr> ModeSprites(const std::string& prefix)
{
    return {BoardTemplates::SharedSprite(prefix + "0"), BoardTemplates::SharedSprite(prefix + "1"),
            BoardTemplates::SharedSprite(prefix + "2")};
}

// A bar of `size` whose fill is a horizontally filled picture.
Image* FillBar(const std::string& name, Object* parent, Vector2 position, Vector2 size, const std::string& fill)
{
    Image* back = P::Picture(name, parent, position, size, "progress_back", Image::Type::Sliced);
    Image* bar = P::Picture("Fill", back->GetObject(), {0, 0}, size, fill, Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    // Starts empty, so no stale progress shows before the first update. The fill is returned, not
    // the back, because its fill amount is what the screens change.
    bar->SetFillAmount(0);
    return bar;
}

// A pooled vertical list of `width` filling its parent between `top` and `bottom`, with its scroll view.
template <typename Scroll>
CircularScrollRect* MakeList(Object* parent, float width, float top, float bottom, engine::TemplateBuilder cell)
{
    Object* view = P::Piece("LoopScrollRect", parent, {0, 0}, {width, 0});
    auto* rect = RectTransform::Of(view);
    rect->SetAnchors({0.5f, 0}, {0.5f, 1});
    // Stretched vertically and centred across. Width 960, top 200 and bottom 40 give x from -480
    // to 480, 40 units above the parent's bottom and 200 below its top.
    rect->SetOffsetMin({-width / 2, bottom});
    rect->SetOffsetMax({width / 2, -top});
    auto* hit = view->AddComponent<Image>();
    // An invisible area behind the cells, so a drag that starts in a gap between them still
    // scrolls.
    hit->SetColor({1, 1, 1, 0});
    // Cuts off the cells that reach past the view.
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<Scroll>();
    Object* content = P::Piece("Content", view, {0, 0}, {width, 0});
    auto* contentRect = RectTransform::Of(content);
    contentRect->SetAnchors({0, 1}, {0, 1});
    // Anchors and pivot both sit in the top left corner, so the content grows downwards and to the
    // right, and its start stays at the top when its height changes.
    contentRect->SetPivot({0, 1});
    contentRect->SetAnchoredPosition({0, 0});
    // Content and directions are set before the list component joins the same object, so the list
    // meets a scroll view that is already set up.
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    auto* list = view->AddComponent<CircularScrollRect>();
    // The list keeps the builder and makes its cells from it, so the builder has to return a new
    // object on each call.
    list->m_CellGameObject = std::move(cell);
    list->m_Direction = CircularScrollRect::e_Direction::Vertical;
    return list;
}

} // namespace

Object* LevelsTemplates::BuildLevelsUI()
{
    Object* root = Root("LevelsUI");
    auto* tab = root->AddComponent<LevelsUI>();

    Image* bar = P::Picture("TabBar", root, {0, -80}, {870, 110}, "subtab_back", Image::Type::Sliced);
    Anchor(bar->GetObject(), {0.5f, 1});
    // Created before the tab buttons so that it lies behind their captions. It starts at the first
    // tab, matching the white caption the loop gives that tab.
    Image* checked = P::Picture("CheckedRect", bar->GetObject(), {LevelsUI::TabX[0], 0}, {270, 96},
                                "subtab_highlight", Image::Type::Sliced);
    tab->m_CheckedRect = checked->GetObject();

    const char* names[3] = {"Relax", "Combo", "Hero"};
    // Pointers to the component's fields, in the order of `names`, let one loop fill all three
    // tabs. The three arrays and LevelsUI::TabX must keep the same order.
    engine::Ref<engine::Button>* buttons[3] = {&tab->RelaxBtn, &tab->ComboBtn, &tab->HeroBtn};
    engine::Ref<engine::Text>* labels[3] = {&tab->RelaxText, &tab->ComboText, &tab->HeroText};
    for (int i = 0; i < 3; ++i) {
        engine::Button* button = ClearButton(std::string(names[i]) + "Btn", bar->GetObject(), {LevelsUI::TabX[i], 0},
                                             {270, 96});
        *buttons[i] = button;
        *labels[i] = P::Label(std::string(names[i]) + "Text", button->GetObject(), {0, 0}, {250, 90}, 48,
                              i == 0 ? kWhite : LevelsUI::UnCheckedColor, names[i]);
        // The first tab has neither a lock nor a red dot, and the component has no fields for
        // them.
        if (i == 0)
            continue;
        // Locks start visible and red dots hidden, so a tab looks locked until LevelsUI decides
        // otherwise.
        Image* lock = P::Picture(std::string(names[i]) + "Lock", button->GetObject(), {100, 0}, {50, 60}, "lock");
        Image* red = P::Picture(std::string("m_") + names[i] + "RedObj", button->GetObject(), {118, 34}, {34, 34},
                                "red_dot");
        red->GetObject()->SetActive(false);
        (i == 1 ? tab->ComboLock : tab->HeroLock) = lock->GetObject();
        (i == 1 ? tab->m_ComboRedObj : tab->m_HeroRedObj) = red->GetObject();
    }

    Object* content = P::Piece("UIContent", root, {0, 0}, {0, 0});
    // The bar is 110 tall and centred at 80, so it ends 135 below the top; starting the content at
    // 150 leaves a gap of 15.
    Stretch(content, {0, 0}, {0, -150});
    tab->UIContent = content;
    return root;
}

// One row of the chapter list, as wide as the list itself. The pictures ending in 0 are starting
// looks; ChapterUI holds the sets for the other modes.
Object* LevelsTemplates::BuildChapterItem()
{
    Image* bg = nullptr;
    engine::Button* button = nullptr;
    Object* root = CellRoot("ChapterItem", {960, 300}, "chapter_item_bg_0", bg, button);
    auto* item = root->AddComponent<ChapterItem>();
    item->ItemBg = bg;
    item->LevelsButton = button;

    Image* frameBack = P::Picture("IconBack", root, {-320, 0}, {236, 236}, "level_preview_empty", Image::Type::Sliced);
    // A plain white picture stands here until the chapter's own is set. IconBg is created after it
    // and is larger, 252 against 220, so it is drawn over the icon as a frame.
    item->ChapterIcon = P::Picture("ChapterIcon", frameBack->GetObject(), {0, 0}, {220, 220}, "white");
    item->IconBg = P::Picture("IconBg", root, {-320, 0}, {252, 252}, "chapter_icon_bg_0", Image::Type::Sliced);

    item->TitleBg = P::Picture("TitleBg", root, {110, 80}, {480, 104}, "chapter_title_bg_0", Image::Type::Sliced);
    item->ChapterText = P::Label("ChapterText", item->TitleBg->GetObject(), {0, 6}, {400, 80}, 50, kWhite);

    P::Picture("StarIcon", root, {-90, -10}, {56, 56}, "star_small_on");
    item->StarText = P::Label("StarText", root, {60, -10}, {240, 64}, 44, {0.55f, 0.36f, 0.18f});
    // Lets the star text carry markup, for example to colour one part of it differently.
    item->StarText->SetSupportRichText(true);

    item->ProgressSlider = FillBar("ProgressSlider", root, {90, -90}, {460, 36}, "progress_fill_gold");
    item->ProgressText = P::Label("ProgressText", root, {385, -90}, {120, 50}, 38, kBrown);
    return root;
}

Object* LevelsTemplates::BuildChapterUI()
{
    Object* root = Root("ChapterUI");
    auto* chapters = root->AddComponent<ChapterUI>();
    CircularScrollRect* list = MakeList<ScrollRectWrapper>(root, 960, 10, 0, &LevelsTemplates::BuildChapterItem);
    list->m_Spacing = 24;
    list->Top = 10;
    // Far more than the 10 units at the top: the Continue button is drawn over the lower part of
    // the list, and the extra room lets the last chapters scroll clear of it.
    list->Bottom = 440;
    chapters->LoopScrollRect = list;
    // Finds the component only because MakeList was called with ScrollRectWrapper; both types have
    // to change together.
    chapters->m_ScrollRect = list->GetObject()->GetComponent<ScrollRectWrapper>();
    chapters->m_ChapterIconBg = ModeSprites("chapter_icon_bg_");
    chapters->m_ChapterItemBg = ModeSprites("chapter_item_bg_");
    chapters->m_ChapterTitleBg = ModeSprites("chapter_title_bg_");

    engine::Button* next = PictureButton("ContinueBtn", root, {0, ChapterUI::ContinueShownY}, {620, 170}, "btn_green");
    // Anchored to the bottom edge, so ContinueShownY is a height above it. The button is created
    // after the list and therefore lies over it.
    Anchor(next->GetObject(), {0.5f, 0});
    P::Label("Text", next->GetObject(), {0, 26}, {560, 70}, 56, kWhite, "Continue");
    chapters->m_LevelText = P::Label("LevelText", next->GetObject(), {0, -36}, {560, 50}, 36, kCream);
    chapters->m_ContinueBtn = next;
    return root;
}

// One cell of the level grid. Its width of 300 is tied to the grid's three columns and spacing in
// BuildExplorePanel.
Object* LevelsTemplates::BuildLevelItem()
{
    Image* bg = nullptr;
    engine::Button* button = nullptr;
    Object* root = CellRoot("LevelItem", {300, 420}, "level_item_bg_0", bg, button);
    auto* item = root->AddComponent<LevelItem>();
    item->Background = bg;
    item->LevelButton = button;

    item->LevelText = P::Label("LevelText", root, {0, 172}, {280, 56}, 44, kWhite);
    // The plain cell a missing preview leaves.
    Image* frame = P::Picture("IconBack", root, {0, 25}, {250, 250}, "level_preview_empty", Image::Type::Sliced);
    item->Icon = P::Picture("Icon", frame->GetObject(), {0, 0}, {236, 236}, "white");
    // Keeps a preview that is not square from being distorted in the 236 by 236 box.
    item->Icon->SetPreserveAspect(true);
    // The stars stand at x -60, 0 and 60. There is no unlit picture beneath them, so a hidden star
    // leaves an empty place.
    for (int i = 0; i < 3; ++i)
        item->StarList[static_cast<size_t>(i)] =
            P::Picture("Star" + std::to_string(i + 1), root, {-60.0f + 60.0f * i, -128}, {52, 52}, "star_small_on")
                ->GetObject();
    // Groups the clock and the time under one object, so both can be hidden in a single step for a
    // level without a time.
    Object* time = P::Piece("BestTimeObj", root, {0, -175}, {260, 50});
    item->BestTimeObj = time;
    item->TimeIcon = P::Picture("TimeIcon", time, {-80, 0}, {40, 40}, "icon_clock");
    item->BestTimeText = P::Label("BestTimeText", time, {20, 0}, {160, 50}, 36, kWhite);
    return root;
}

Object* LevelsTemplates::BuildExplorePanel()
{
    Object* root = Root("ExplorePanel");
    auto* shade = root->AddComponent<Image>();
    // Nearly opaque, and as an image on the root it also covers the screen behind this panel.
    shade->SetColor({kShade.r, kShade.g, kShade.b, 0.96f});
    auto* panel = root->AddComponent<ExplorePanel>();
    panel->UiType = UIType::Panel;
    panel->ShowType = PanelShowType::None;

    engine::Button* back = PictureButton("BackBtn", root, {100, -100}, {120, 120}, "btn_back", Image::Type::Simple);
    // Anchored to the top left corner. With its centre at {100, -100} and a half size of 60, the
    // button keeps 40 units from both edges and ends at 160, above the list, which starts at 200.
    Anchor(back->GetObject(), {0, 1});
    panel->BackBtn = back;

    CircularScrollRect* list = MakeList<engine::ScrollRect>(root, 960, 200, 40, &LevelsTemplates::BuildLevelItem);
    // Three cells and two gaps fill the list exactly: 3 * 300 + 2 * 30 = 960. Changing the cell
    // width, the count or the spacing breaks this fit unless the others follow.
    list->m_Row = 3;
    list->m_Spacing = 30;
    list->Top = 10;
    list->Bottom = 40;
    panel->LoopScrollRect = list;
    panel->LevelItemBgList = ModeSprites("level_item_bg_");
    return root;
}

// One calendar day. Its states are separate layers from back to front: cell, solved, progress
// ring, selection, day number and stars. All of them are active after the build, so
// DailyPuzzleItem must hide those that do not apply to the day.
Object* LevelsTemplates::BuildDailyPuzzleItem()
{
    Image* bg = nullptr;
    engine::Button* button = nullptr;
    Object* root = CellRoot("DailyPuzzleItem", {116, 116}, "daily_cell", bg, button);
    auto* item = root->AddComponent<DailyPuzzleItem>();
    // A dark cell, so that the light day texts read on it.
    bg->SetColor({0.62f, 0.36f, 0.20f});
    item->m_Btn = button;

    Image* pass = P::Picture("PassObj", root, {0, 0}, {116, 116}, "daily_cell_passed", Image::Type::Sliced);
    pass->SetColor({1.0f, 0.62f, 0.18f});
    item->m_PassObj = pass->GetObject();
    Image* ring = P::Picture("ProgressObj", root, {0, 6}, {96, 96}, "progress_ring", Image::Type::Filled);
    // Fills round the circle, so the fill amount reads as the share of the puzzle that is done.
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetColor({0.30f, 0.75f, 0.23f});
    item->m_ProgressImage = ring;
    item->m_ProgressObj = ring->GetObject();
    // At 122 units it stands out 3 on each side of the 116 unit cell, so the selection frames the
    // day and does not hide it.
    Image* checked = P::Picture("CheckedObj", root, {0, 0}, {122, 122}, "daily_cell_selected", Image::Type::Sliced);
    item->m_CheckedObj = checked->GetObject();
    item->m_DayText = P::Label("DayText", root, {0, 10}, {110, 70}, 46, DailyPuzzleItem::TextUnPassColor);
    // The stars stand at x -30, 0 and 30, edge to edge. The images themselves are stored here,
    // where LevelItem keeps their objects.
    for (int k = 0; k < 3; ++k)
        item->m_StarList[static_cast<size_t>(k)] =
            P::Picture("Star" + std::to_string(k + 1), root, {-30.0f + 30.0f * k, -36}, {30, 30}, "star_small_on");
    return root;
}

// Parts are stacked from the top edge down, each anchored there: the month line ends at 135, the
// calendar runs from 145 to 985, progress from 990 to 1160 and Play from 1165 to 1315, just inside
// the 1332 available. Growing one part means moving those below it.
Object* LevelsTemplates::BuildDailyPuzzleUI()
{
    Object* root = Root("DailyPuzzleUI");
    auto* tab = root->AddComponent<DailyPuzzleUI>();

    engine::Button* left = PictureButton("LeftBtn", root, {-400, -80}, {110, 110}, "btn_left", Image::Type::Simple);
    engine::Button* right = PictureButton("RightBtn", root, {400, -80}, {110, 110}, "btn_right", Image::Type::Simple);
    Anchor(left->GetObject(), {0.5f, 1});
    Anchor(right->GetObject(), {0.5f, 1});
    tab->m_LeftBtn = left;
    tab->m_RightBtn = right;
    tab->m_MonthYearText = P::Label("MonthYearText", root, {0, -80}, {600, 100}, 64, kWhite);
    Anchor(tab->m_MonthYearText->GetObject(), {0.5f, 1});

    // Month line, calendar, progress and Play fit the 1332 units the home screen leaves between header and tab bar.
    Image* calendar = P::Picture("Calendar", root, {0, -565}, {1040, 840}, "panel_bg", Image::Type::Sliced);
    Anchor(calendar->GetObject(), {0.5f, 1});
    const char* week[7] = {"S", "M", "T", "W", "T", "F", "S"};
    // Column distance: a 116 unit cell leaves a gap of 12, or 6 between the wider selection
    // frames. Columns lie around zero, from -3 * 128 = -384 to 384.
    constexpr float pitch = 128;
    constexpr float rowPitch = 120;
    for (int d = 0; d < 7; ++d)
        P::Label(std::string("Week") + std::to_string(d), calendar->GetObject(), {(d - 3) * pitch, 355}, {120, 60}, 40,
                 kBrown, week[d]);
    // Six rows of seven: a month of 31 days that starts in the last column needs 6 + 31 = 37
    // cells, which is more than five rows hold.
    for (int i = 0; i < 42; ++i) {
        Object* cell = BuildDailyPuzzleItem();
        // Passing false keeps the cell's local placement instead of working it out again from its
        // place in the world.
        cell->SetParent(calendar->GetObject(), false);
        cell->SetName("Day" + std::to_string(i));
        // i % 7 is the column and i / 7, a whole number division, the row. Cell 9 is column 2, row
        // 1, so it lands at {(2 - 3) * 128, 262 - 120} = {-128, 142}.
        RectTransform::Of(cell)->SetAnchoredPosition({(i % 7 - 3) * pitch, 262 - (i / 7) * rowPitch});
        // The list keeps grid order, from left to right and then down, so an index is a place in
        // the grid and not a day number.
        tab->m_Items.emplace_back(cell->GetComponent<DailyPuzzleItem>());
    }

    Object* progress = P::Piece("Progress", root, {0, -1075}, {1000, 170});
    Anchor(progress, {0.5f, 1});
    tab->m_MonthText = P::Label("MonthText", progress, {-110, 50}, {600, 60}, 44, kWhite);
    tab->m_MonthProgress = FillBar("MonthProgress", progress, {-110, -20}, {640, 50}, "progress_fill");
    // Shares the bar's centre and is created after it, so the numbers lie on top of the fill.
    tab->m_ProgressText = P::Label("ProgressText", progress, {-110, -20}, {300, 50}, 38, kWhite);
    tab->m_BoxImage = P::Picture("BoxImage", progress, {370, 0}, {190, 170}, "box_closed");
    // Index 0 is the closed box, which is also the starting picture, and index 1 the open one.
    tab->m_BoxSprites = {BoardTemplates::SharedSprite("box_closed"), BoardTemplates::SharedSprite("box_open")};

    engine::Button* play = PictureButton("PlayBtn", root, {0, -1240}, {540, 150}, "btn_green");
    Anchor(play->GetObject(), {0.5f, 1});
    tab->m_PlayBtn = play;
    Object* group = P::Piece("PlayGroup", play->GetObject(), {0, 0}, {540, 150});
    // The row arranges the caption and the video icon side by side around the button's middle. It
    // is kept in the component, together with the icon, because the icon can be shown or hidden on
    // its own.
    tab->m_PlayGroup = CentredRow(group, 16);
    P::Label("Text", group, {0, 0}, {180, 100}, 60, kWhite, "Play");
    Image* video = P::Picture("PlayVideoIcon", group, {0, 0}, {96, 72}, "icon_video");
    tab->m_PlayVideoIcon = video->GetObject();

    // Created last, so the badge appears over the calendar, and hidden until a reward is shown.
    // Both fields below refer to this one object.
    Image* badge = P::Picture("RewardObj", root, {0, 360}, {220, 220}, "badge_3");
    tab->m_RewardObj = badge->GetObject();
    tab->m_RewardRect = badge->GetObject();
    badge->GetObject()->SetActive(false);
    return root;
}

Object* LevelsTemplates::BuildDailyPuzzleRewardDialog()
{
    Object* root = Root("DailyPuzzleRewardDialog");
    auto* shade = root->AddComponent<Image>();
    // Dims the screen behind the dialog. The frame takes taps of its own, so a tap on it does not
    // reach the shade.
    shade->SetColor({0, 0, 0, 0.6f});
    auto* dialog = root->AddComponent<DailyPuzzleRewardDialog>();
    dialog->UiType = UIType::Dailog;
    dialog->ShowType = PanelShowType::Largen;

    Image* frame = P::Picture("Content", root, {0, 0}, {860, 880}, "panel_bg", Image::Type::Sliced);
    frame->SetRaycastTarget(true);
    // The object the growing animation works on; the title, rows and buttons are its children so
    // that they grow with it.
    dialog->m_Content = frame->GetObject();
    Object* box = frame->GetObject();
    Image* header = P::Picture("Header", box, {0, 400}, {620, 140}, "panel_header", Image::Type::Sliced);
    P::Label("Title", header->GetObject(), {0, 10}, {520, 90}, 56, kWhite, "Month Reward");
    P::Label("Message", box, {0, 250}, {760, 80}, 42, kBrown, "Every puzzle of the month solved!");
    P::Picture("Box", box, {0, 120}, {200, 180}, "box_open");

    Object* rows = P::Piece("PropParent", box, {0, -110}, {800, 260});
    CentredRow(rows, 20);
    dialog->m_PropParent = rows;
    const char* icons[4] = {"icon_bomb", "icon_hint", "icon_shuffle", "icon_highlight"};
    // Icons, row objects and texts are matched by position: bomb, hint, shuffle, highlight. A new
    // prop needs an entry at the same place in all three arrays and a higher loop limit.
    engine::Ref<Object>* objects[4] = {&dialog->m_BombObj, &dialog->m_HintObj, &dialog->m_ShuffleObj,
                                       &dialog->m_HighlightObj};
    engine::Ref<engine::Text>* texts[4] = {&dialog->m_BombText, &dialog->m_HintText, &dialog->m_ShuffleText,
                                           &dialog->m_HighlightText};
    for (int i = 0; i < 4; ++i) {
        // Each row is a separate object with its own field, so the dialog can hide the props that
        // the reward does not contain. Count texts start empty.
        Image* row = P::Picture(std::string(icons[i]) + "Row", rows, {0, 0}, {220, 250}, "row_bg", Image::Type::Sliced);
        P::Picture("Icon", row->GetObject(), {0, 30}, {150, 150}, icons[i]);
        *texts[i] = P::Label("Count", row->GetObject(), {0, -85}, {200, 60}, 48, kBrown);
        *objects[i] = row->GetObject();
    }

    dialog->m_GetRewardBtn = PictureButton("GetRewardBtn", box, {0, -340}, {460, 140}, "btn_green");
    P::Label("Text", dialog->m_GetRewardBtn->GetObject(), {0, 0}, {400, 100}, 56, kWhite, "Claim");
    dialog->m_CloseBtn = PictureButton("CloseBtn", box, {380, 400}, {110, 110}, "btn_close", Image::Type::Simple);
    return root;
}

// Leaves out the three cell builders: the lists get theirs as function pointers and the calendar
// calls its own directly, so the cells need no path.
void LevelsTemplates::Register()
{
    // The tab pages are registered under literal paths, the panels under UIPath constants. Whoever
    // loads a page has to use exactly the same string.
    engine::Resources::RegisterTemplate("Prefabs/LevelsUI", &LevelsTemplates::BuildLevelsUI);
    engine::Resources::RegisterTemplate("Prefabs/ChapterUI", &LevelsTemplates::BuildChapterUI);
    engine::Resources::RegisterTemplate(UIPath::ExplorePanel, &LevelsTemplates::BuildExplorePanel);
    engine::Resources::RegisterTemplate("Prefabs/DailyPuzzleUI", &LevelsTemplates::BuildDailyPuzzleUI);
    engine::Resources::RegisterTemplate(UIPath::DailyPuzzleRewardDialog,
                                        &LevelsTemplates::BuildDailyPuzzleRewardDialog);
}

} // namespace game
