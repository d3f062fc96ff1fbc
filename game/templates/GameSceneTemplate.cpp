/*
 * Assembles the whole game scene in code and returns its root object. Small helpers make tinted
 * blocks, labels and buttons; Build places them as children of one canvas and finally copies their
 * pointers into a GameController on that same root. Creation order matters throughout, because
 * later siblings are drawn over earlier ones. Nothing here reacts to play: state such as counts,
 * stars and visible headers is left to the controller, and only the tutorial objects are switched
 * off on the spot. Register ties the builder to its path, so the scene is built when that path is
 * loaded.
 */
#include "game/templates/GameSceneTemplate.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/CardController.h"
#include "game/board/ComboController.h"
#include "game/board/GameController.h"
#include "game/screens/CompletePanel.h"
#include "game/screens/DailyCompletePanel.h"
#include "game/screens/DailyFailureUI.h"
#include "game/screens/NewCompletePanel.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/ComboTemplate.h"
#include "game/templates/EndScreenTemplates.h"
#include "game/templates/EventTemplates.h"
#include "game/templates/TemplateParts.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kNight{0.07f, 0.16f, 0.16f};
constexpr engine::Color kJade{0.18f, 0.55f, 0.43f};
constexpr engine::Color kDeepJade{0.10f, 0.35f, 0.28f};
constexpr engine::Color kIvory{0.96f, 0.93f, 0.84f};
constexpr engine::Color kGold{1.0f, 0.84f, 0.35f};
constexpr engine::Color kRed{0.85f, 0.20f, 0.18f};

// A pointer to the function carries no default arguments, so each call through this name has to
// pass name, parent, position and size.
constexpr auto Piece = &TemplateParts::Piece;

// Blocks ignore taps unless `raycast` is true, so decoration laid over a button does not take the
// tap meant for it.
engine::Image* Block(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size,
                     engine::Color color, bool raycast = false)
{
    auto* image = Piece(name, parent, position, size)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

engine::Text* Label(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size,
                    int fontSize, engine::Color color, const std::string& text = {})
{
    return TemplateParts::Label(name, parent, position, size, fontSize, color, text);
}

// A button of `size` with a caption.
engine::Button* Press(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size,
                      engine::Color color, const std::string& caption, int fontSize = 34)
{
    // The face is built with raycast on because the button receives its taps through this image.
    engine::Image* face = Block(name, parent, position, size, color, true);
    auto* button = face->GetObject()->AddComponent<engine::Button>();
    Label("Text", face->GetObject(), {0, 0}, size, fontSize, kIvory, caption);
    return button;
}

// Pins an object to the middle of its parent's top edge. `y` then counts from that edge, negative
// going down, and replaces the y the object was built with; x is kept.
void TopAnchored(engine::Object* object, float y)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

// A prop button of the toolbar: caption, count in a corner badge, and the add mark in its place.
GameController::PropButton PropButtonOf(const std::string& name, engine::Object* bar, const std::string& caption)
{
    GameController::PropButton prop;
    prop.Btn = Press(name, bar, {0, 0}, {150, 150}, kJade, caption);
    engine::Object* face = prop.Btn->GetObject();
    // The badge and the add mark share one spot and are both left active, the mark drawn on top,
    // so whoever uses the button has to show one of them. Centred at 55 with a half size of 30,
    // they reach 85, which is 10 units past the edge of the 150 unit button.
    engine::Image* badge = Block("CountBg", face, {55, 55}, {60, 60}, kRed);
    prop.Count = Label("Count", badge->GetObject(), {0, 0}, {60, 60}, 32, kIvory);
    engine::Image* add = Block("Add", face, {55, 55}, {60, 60}, kGold);
    Label("Plus", add->GetObject(), {0, 0}, {60, 60}, 44, kNight, "+");
    prop.Add = add->GetObject();
    return prop;
}

} // namespace

engine::Object* GameSceneTemplate::Build()
{
    // Stays alive until the function returns, so the wiring of the controller at the end also runs
    // inside the build scope.
    engine::Engine::BuildScope scope;
    engine::Object* root = engine::CreateUIObject("GameScene");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Positions and sizes below are in units of this 1080 by 1920 reference screen, and the scaler
    // fits them to the real one.
    scaler->SetReferenceResolution({1080, 1920});
    root->AddComponent<engine::GraphicRaycaster>();

    // Background: a tap on the empty screen brings the toolbar back.
    engine::Image* background = Block("Background", root, {0, 0}, {0, 0}, kNight, true);
    // With the anchors on opposite corners, the zero size means no difference from the parent, so
    // the picture covers the whole canvas. As the first child it lies behind everything else and
    // gets only the taps nothing above it takes.
    engine::RectTransform::Of(background->GetObject())->SetAnchors({0, 0}, {1, 1});
    auto* backgroundBtn = background->GetObject()->AddComponent<engine::Button>();
    // Without this the whole backdrop would change its look on every press.
    backgroundBtn->SetTransition(engine::Selectable::Transition::None);

    engine::Object* boardObject = Piece("Board", root, {0, 0}, {0, 0});
    auto* board = boardObject->AddComponent<CardController>();
    // The tile and group builders are looked up once, now. If one is not registered yet, the board
    // keeps its default for that field, so the board templates must be registered before this
    // scene is built.
    if (auto tile = engine::Resources::LoadTemplate(BoardTemplates::CardTemplate))
        board->CardTemplate = *tile;
    if (auto group = engine::Resources::LoadTemplate(BoardTemplates::CardGroupTemplate))
        board->CardGroupTemplate = *group;

    // Header.
    engine::Image* head = Block("HeadTools", root, {0, -150}, {1080, 300}, kDeepJade);
    // 300 tall and centred 150 below the top edge, the header covers the first 300 units of the
    // screen.
    TopAnchored(head->GetObject(), -150);
    engine::Object* headObject = head->GetObject();
    engine::Text* title = Label("TitleText", headObject, {0, 100}, {600, 70}, 48, kIvory, "RELAX");
    engine::Object* commonTitle = Piece("CommonTitle", headObject, {0, 40}, {600, 60});
    engine::Text* level = Label("LevelText", commonTitle, {0, 0}, {600, 60}, 40, kGold);
    // Takes exactly the same box as TitleText, 600 by 70 at y 100, so the two are alternatives.
    // Both are active when the build ends.
    engine::Object* daily = Piece("DailyObj", headObject, {0, 100}, {600, 70});
    engine::Text* dayText = Label("DayText", daily, {0, 0}, {600, 70}, 48, kIvory);

    engine::Object* timeRect = Piece("TimeRect", headObject, {0, -42}, {460, 120});
    engine::Image* track = Block("SliderBg", timeRect, {0, -30}, {420, 30}, kNight);
    engine::Image* fill = Block("SliderImage", track->GetObject(), {0, 0}, {420, 30}, kGold);
    // A filled image shows a share of its width, so the time bar shrinks by fill amount and not by
    // resizing.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    engine::Text* timeText = Label("TimeText", timeRect, {0, 30}, {300, 60}, 44, kIvory, "0:00");
    std::array<engine::Ref<engine::Object>, 3> stars;
    for (int i = 0; i < 3; ++i) {
        // Each star is a lit picture lying on an unlit one, at x -100, 0 and 100. Only the lit one
        // goes to the controller, so hiding it uncovers the unlit star. The row ends at -42 - 80 -
        // 28 = -150, right on the header's lower edge.
        engine::Image* slot = TemplateParts::Picture("StarBg" + std::to_string(i), timeRect,
                                                     {-100.0f + 100.0f * i, -80}, {56, 56}, "star_small_off");
        stars[i] = TemplateParts::Picture("FillStar", slot->GetObject(), {0, 0}, {56, 56}, "star_small_on")->GetObject();
    }

    engine::Button* menu = Press("MenuBtn", headObject, {-440, 60}, {140, 120}, kJade, "Menu");
    engine::Button* home = Press("HomeBtn", headObject, {440, 60}, {140, 120}, kJade, "Home");
    engine::Image* redPoint = Block("RedPoint", home->GetObject(), {55, 45}, {30, 30}, kRed);

    ComboController* combo = ComboTemplate::Build(root);
    // The header ends at -300, so going down by half the meter's height puts the meter's top edge
    // against it.
    TopAnchored(combo->GetObject(), -300 - ComboTemplate::Height / 2);

    // Toolbar.
    engine::Image* bottom = Block("BottomTools", root, {0, 110}, {1080, 220}, kDeepJade);
    auto* bottomRect = engine::RectTransform::Of(bottom->GetObject());
    bottomRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    // The pivot moves to the bottom edge together with the anchors; position {0, 0} then rests the
    // bar on the screen's lower edge. With a centred pivot, half of it would hang below.
    bottomRect->SetPivot({0.5f, 0});
    bottomRect->SetAnchoredPosition({0, 0});
    auto* layout = bottom->GetObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    // The buttons keep the size they are built with; they have no preferred size of their own to be given.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Top and bottom padding of 35 around a 150 unit button fill the bar's 220 exactly. Across,
    // five buttons and four gaps take 5 * 150 + 4 * 30 = 870 units, which fits in 1080.
    layout->SetPadding({18, 18, 35, 35});
    layout->SetSpacing(30);
    // The layout places children in the order they are created, so these calls set the order from
    // left to right.
    GameController::PropButton bomb = PropButtonOf("BombBtn", bottom->GetObject(), "Bomb");
    GameController::PropButton hint = PropButtonOf("HintBtn", bottom->GetObject(), "Hint");
    GameController::PropButton shuffle = PropButtonOf("ShuffleBtn", bottom->GetObject(), "Shuffle");
    GameController::PropButton highlight = PropButtonOf("HighlightBtn", bottom->GetObject(), "Light");
    engine::Button* undo = Press("UndoBtn", bottom->GetObject(), {0, 0}, {150, 150}, kJade, "Undo");

    // Tutorial objects, hidden until the controller shows them.
    engine::Image* guide = Block("GuideObj", root, {0, -560}, {900, 200}, {0, 0, 0, 0.55f});
    engine::Object* step1 = Label("GuideStep1Obj", guide->GetObject(), {0, 0}, {880, 180}, 40, kIvory,
                                  "Tap two free tiles with the same face")->GetObject();
    engine::Object* step2 = Label("GuideStep2Obj", guide->GetObject(), {0, 0}, {880, 180}, 40, kIvory,
                                  "Well done! Find the next pair")->GetObject();
    // Unlike the guide above, this shade covers the screen and takes taps, so the board under it
    // does not get them.
    engine::Image* turnOver = Block("TurnOverGuideObj", root, {0, 0}, {0, 0}, {0, 0, 0, 0.6f}, true);
    engine::RectTransform::Of(turnOver->GetObject())->SetAnchors({0, 0}, {1, 1});
    Label("Text", turnOver->GetObject(), {0, -600}, {900, 160}, 40, kIvory,
          "Face-down tiles show their face when they are free");
    // Created after the shade and without raycast: the hand is drawn over it but lets taps through
    // to it.
    engine::Image* hand = Block("TurnOverHandGuideObj", root, {0, 0}, {90, 90}, kGold);
    for (engine::Object* object : {guide->GetObject(), turnOver->GetObject(), hand->GetObject()})
        object->SetActive(false);

    // The end screens over everything else, hidden until a level ends; the quest and feat toast above them.
    NewCompletePanel* success = EndScreenTemplates::BuildNewCompletePanel(root);
    CompletePanel* failure = EndScreenTemplates::BuildCompletePanel(root);
    DailyCompletePanel* dailySuccess = EndScreenTemplates::BuildDailyCompletePanel(root);
    DailyFailureUI* dailyFailure = EndScreenTemplates::BuildDailyFailureUI(root);
    BuildEventsNotice(root);

    // Added once everything it refers to exists. A part added to the scene has to be assigned
    // below as well, or the controller's field keeps its default value.
    auto* controller = root->AddComponent<GameController>();
    controller->NewCompletePanel = success;
    controller->CompletePanel = failure;
    controller->DailyCompletePanel = dailySuccess;
    controller->DailyFailureUI = dailyFailure;
    controller->Board = board;
    controller->Combo = combo;
    controller->BottomTools = bottom->GetObject();
    controller->BottomLayout = layout;
    controller->BombBtn = bomb;
    controller->HintBtn = hint;
    controller->ShuffleBtn = shuffle;
    controller->HighlightBtn = highlight;
    controller->UndoBtn = undo;
    controller->MenuBtn = menu;
    controller->BackgroundBtn = backgroundBtn;
    controller->HomeBtn = home;
    controller->HomeRedPoint = redPoint->GetObject();
    controller->HeadTools = headObject;
    controller->TitleText = title;
    controller->LevelText = level;
    controller->CommonTitle = commonTitle;
    controller->m_DailyObj = daily;
    controller->DayText = dayText;
    controller->TimeText = timeText;
    controller->SliderImage = fill;
    controller->m_TimeRect = timeRect;
    controller->FillStarList = stars;
    controller->Background = background;
    controller->GuideObj = guide->GetObject();
    controller->GuideStep1Obj = step1;
    controller->GuideStep2Obj = step2;
    controller->TurnOverGuideObj = turnOver->GetObject();
    controller->TurnOverHandGuideObj = hand->GetObject();
    return root;
}

void GameSceneTemplate::Register()
{
    // Only stores the function; no object is created until the path is requested.
    engine::Resources::RegisterTemplate(Path, &GameSceneTemplate::Build);
}

} // namespace game
