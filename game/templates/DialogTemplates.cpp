/*
 * Builds the object trees of the dialogs, the toast and the title list row in code, and registers
 * the panel builders with the resource system under their paths. Most dialogs go through one
 * shared template that makes the root, shade, frame and heading; the builder then adds its own
 * pictures and buttons to the frame and stores them in the panel component's fields. Each builder
 * opens a BuildScope first, so creation and wiring both happen inside it, and returns the root
 * object. The toast and the capture panel make their own roots, and the title row is built on
 * demand through a function pointer held by the title list.
 */
#include "game/templates/DialogTemplates.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/UIPath.h"
#include "game/screens/CapturePanel.h"
#include "game/screens/CompleteRewardPanel.h"
#include "game/screens/FreePropPanel.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/PromptDialog.h"
#include "game/screens/RateDialog.h"
#include "game/screens/RateStar.h"
#include "game/screens/TitleDialog.h"
#include "game/screens/TitleItem.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/TemplateParts.h"
#include "game/widgets/CircularScrollRect.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kShade{0, 0, 0, 0.6f};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kInk{0.35f, 0.17f, 0.03f};
constexpr engine::Color kGold{1.0f, 0.71f, 0.09f};
constexpr engine::Color kToast{0.12f, 0.12f, 0.16f, 0.85f};

using TemplateParts::Label;
using TemplateParts::Picture;
using TemplateParts::Piece;

// Makes an object cover its parent: the anchors go to opposite corners, and a zero size delta
// means no difference from the parent's size. The position is not touched, so it should already be
// zero.
void Stretch(engine::Object* object)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
}

// A sliced button picture that takes taps, with a caption.
engine::Button* Press(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size,
                      const std::string& sprite, const std::string& caption, int fontSize = 48)
{
    engine::Image* face = Picture(name, parent, position, size, sprite, engine::Image::Type::Sliced);
    // The button receives its taps through this picture, so the face has to be a raycast target.
    face->SetRaycastTarget(true);
    auto* button = face->GetObject()->AddComponent<engine::Button>();
    // An empty caption creates no label at all, which is what picture-only buttons such as the
    // close button use.
    if (!caption.empty())
        Label("Text", face->GetObject(), {0, 0}, size, fontSize, kWhite, caption);
    return button;
}

// The round close button in a frame's top-right corner.
engine::Button* CloseCorner(const std::string& name, engine::Object* frame, engine::Vector2 frameSize)
{
    // Positions count from the frame's centre, so half the size minus 60 puts the button's centre
    // 60 units in from both edges. A 900 by 1000 frame gives (390, 440), and the 100 unit button
    // ends 10 units inside the corner.
    return Press(name, frame, {frameSize.x / 2 - 60, frameSize.y / 2 - 60}, {100, 100}, "btn_close", "");
}

// A full-screen dialog: a shade that takes the taps behind it and a framed content of `size` with `title` at its
// top, which the panel's show and close animations move. The panel component comes back; the frame is its
// m_Content.
template <typename Panel>
Panel* Dialog(const std::string& name, engine::Vector2 size, const std::string& title, int titleSize = 72)
{
    // Created without a parent; placing the dialog in a scene is left to whoever asked for it.
    engine::Object* root = engine::CreateUIObject(name);
    Stretch(root);
    // The shade is created before the frame, so as the earlier sibling it is drawn behind it.
    engine::Image* shade = Piece("Shade", root, {0, 0}, {0, 0})->AddComponent<engine::Image>();
    shade->SetColor(kShade);
    Stretch(shade->GetObject());
    engine::Object* frame = Picture("Content", root, {0, 0}, size, "panel_bg", engine::Image::Type::Sliced)->GetObject();
    // Panel must be a component type with ShowType, UiType and m_Content, since the template sets
    // these for every dialog made here.
    auto* panel = root->AddComponent<Panel>();
    panel->ShowType = PanelShowType::Largen;
    panel->UiType = UIType::Dailog;
    panel->m_Content = frame;
    // The heading is made even when the title is empty, because a panel may look it up by the name
    // TitleText and fill it later. In a frame 1000 high its centre lies at y = 400.
    Label("TitleText", frame, {0, size.y / 2 - 100}, {760, 100}, titleSize, kInk, title);
    return panel;
}

// The order is bomb, hint, shuffle, highlight. PropList and the reward rows are filled by index
// from this array, so reordering it means reordering the field tables in BuildCompleteRewardPanel
// as well.
const char* const kPropSprites[] = {"icon_bomb", "icon_hint", "icon_shuffle", "icon_highlight"};

engine::Object* BuildFreePropPanel()
{
    engine::Engine::BuildScope scope;
    constexpr engine::Vector2 size{900, 1000};
    auto* panel = Dialog<FreePropPanel>("FreePropPanel", size, "");
    engine::Object* frame = panel->m_Content.Get();
    // Dialog does not hand its heading back, so it is found by name. Renaming TitleText in Dialog
    // would make this lookup fail.
    panel->TitleText = frame->FindChild("TitleText")->GetComponent<engine::Text>();
    for (const char* sprite : kPropSprites)
        panel->PropList.push_back(BoardTemplates::SharedSprite(sprite));
    // Starts with the hint icon, index 1 of kPropSprites; PropList holds the sprites for the other
    // props in the same order.
    panel->PropImage = Picture("PropImage", frame, {0, 130}, {240, 240}, kPropSprites[1]);
    // Centred at (110, 40), the number lies over the lower right part of the prop picture, which
    // spans x -120 to 120 and y 10 to 250.
    panel->RewardNumberText = Label("RewardNumberText", frame, {110, 40}, {140, 80}, 56, kGold, "");
    engine::Text* reward = Label("RewardText", frame, {0, -120}, {780, 140}, 44, kInk, "");
    reward->SetSupportRichText(true);
    panel->RewardText = reward;
    panel->AdWatchBtn = Press("AdWatchBtn", frame, {0, -340}, {520, 150}, "btn_green", "Watch");
    Picture("VideoIcon", panel->AdWatchBtn->GetObject(), {-190, 0}, {80, 80}, "icon_video");
    panel->CloseBtn = CloseCorner("CloseBtn", frame, size);
    return panel->GetObject();
}

engine::Object* BuildCompleteRewardPanel()
{
    engine::Engine::BuildScope scope;
    // The frame size comes from the panel's own constants, so the layout here and the panel's code
    // work from the same numbers.
    const engine::Vector2 size{CompleteRewardPanel::ContainerWidth, CompleteRewardPanel::ContainerHeight};
    auto* panel = Dialog<CompleteRewardPanel>("CompleteRewardPanel", size, "REWARD");
    engine::Object* frame = panel->m_Content.Get();
    panel->ParentContainer = frame;
    engine::Object* rows = Piece("PropLayout", frame, {0, 90}, {800, 220});
    auto* layout = rows->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With size control and forced expansion off, the layout moves the rows but leaves their 160
    // by 200 size alone. Four rows and three gaps take 4 * 160 + 3 * 30 = 730 units, which fits
    // the 800 wide container.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(30);
    panel->m_PropLayout = layout;
    // Addresses of the panel's named fields, so that one loop can fill them. Entry i of both
    // tables must belong to the same prop as kPropSprites[i]; a swapped entry would put a count
    // under the wrong icon.
    engine::Ref<engine::Object>* objects[] = {&panel->m_BombObj, &panel->m_HintObj, &panel->m_ShuffleObj,
                                              &panel->m_HighlightObj};
    engine::Ref<engine::Text>* texts[] = {&panel->m_BombText, &panel->m_HintText, &panel->m_ShuffleText,
                                          &panel->m_HighlightText};
    for (int i = 0; i < 4; ++i) {
        // The position given here is only a starting value, as the layout group places its
        // children.
        engine::Image* row = Picture(std::string(kPropSprites[i]) + "_row", rows, {0, 0}, {160, 200}, "row_bg",
                                     engine::Image::Type::Sliced);
        Picture("Icon", row->GetObject(), {0, 20}, {130, 130}, kPropSprites[i]);
        *texts[i] = Label("Count", row->GetObject(), {0, -70}, {150, 60}, 44, kInk, "");
        *objects[i] = row->GetObject();
    }
    engine::Text* text = Label("RewardText", frame, {0, -100}, {780, 90}, 48, kInk, "");
    text->SetSupportRichText(true);
    panel->m_RewardText = text;
    panel->DoubleClaimBtn = Press("DoubleClaimBtn", frame, {0, -230}, {560, 140}, "btn_green", "Claim x2");
    Picture("VideoIcon", panel->DoubleClaimBtn->GetObject(), {-210, 0}, {80, 80}, "icon_video");
    panel->ClaimBtn = Press("ClaimBtn", frame, {0, -370}, {400, 110}, "btn_orange", "Claim", 40);
    // Has the same place and size as ClaimBtn and is created after it, so with both active this
    // one covers Claim.
    panel->CloseBtn = Press("CloseBtn", frame, {0, -370}, {400, 110}, "btn_gray", "Close", 40);
    panel->ShutBtn = CloseCorner("ShutBtn", frame, size);
    return panel->GetObject();
}

engine::Object* BuildMessagePanel()
{
    engine::Engine::BuildScope scope;
    engine::Object* root = engine::CreateUIObject("MessagePanel");
    Stretch(root);
    // The toast brings its own canvas with overridden sorting, so its place in the drawing order
    // comes from the layer and order set here and not from where it sits in the hierarchy.
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetOverrideSorting(true);
    // The layer is found by this exact string, so the spelling has to stay the same as the layer's
    // name.
    canvas->SetSortingLayerName("Dailog");
    canvas->SetSortingOrder(500);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Sizes below are in units of a 1080 by 1920 screen; the 860 wide toast leaves 110 units free
    // on either side at that size.
    scaler->SetReferenceResolution({1080, 1920});
    engine::Image* back = Picture("Group", root, {0, 0}, {860, 140}, "white");
    back->SetColor(kToast);
    // The canvas group sits on the picture and not on the root, so its settings cover the backing
    // and the text together.
    auto* group = back->GetObject()->AddComponent<engine::CanvasGroup>();
    // A toast never takes a tap from what lies below it.
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    auto* toast = root->AddComponent<MessagePanel>();
    toast->Group = group;
    toast->MessageText = Label("MessageText", back->GetObject(), {0, 0}, {800, 120}, 48, kWhite, "");
    return root;
}

engine::Object* BuildPromptDialog()
{
    engine::Engine::BuildScope scope;
    constexpr engine::Vector2 size{900, 1100};
    auto* panel = Dialog<PromptDialog>("PromptDialog", size, "DRALIX");
    engine::Object* frame = panel->m_Content.Get();
    Picture("GameIcon", frame, {0, 130}, {420, 420}, "icon_tile");
    // The text is fixed, so no reference to the label is kept in the panel.
    Label("DescText", frame, {0, -180}, {780, 140}, 44, kInk, "Try our other game for free!");
    panel->m_PlayBtn = Press("PlayBtn", frame, {0, -380}, {520, 150}, "btn_green", "Play");
    panel->m_CloseBtn = CloseCorner("CloseBtn", frame, size);
    return panel->GetObject();
}

engine::Object* BuildTitleDialog()
{
    engine::Engine::BuildScope scope;
    constexpr engine::Vector2 size{960, 1500};
    auto* panel = Dialog<TitleDialog>("TitleDialog", size, "TITLES");
    engine::Object* frame = panel->m_Content.Get();
    // In the 1500 high frame the view spans y -690 to 570. The heading's box starts at 600, so
    // rows scrolled to the top stay 30 units below it.
    engine::Object* view = Piece("ScrollView", frame, {0, -60}, {880, 1260});
    // Fully transparent, so it adds nothing to the picture, but it gives the view a graphic on
    // which a drag between the rows can land.
    view->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    // Clips the rows at the view's edges; without it, rows scrolled out would be drawn over the
    // heading and the frame.
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::Object* content = Piece("Content", view, {0, 0}, {880, 1260});
    auto* contentRect = engine::RectTransform::Of(content);
    // With anchors and pivot at the top left, a change of the content's height moves its lower
    // edge and leaves the top in place. The position is set last because anchors and pivot change
    // what it is measured from.
    contentRect->SetAnchors({0, 1}, {0, 1});
    contentRect->SetPivot({0, 1});
    contentRect->SetAnchoredPosition({0, 0});
    scroll->SetContent(contentRect);
    scroll->SetViewport(engine::RectTransform::Of(view));
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    auto* list = view->AddComponent<CircularScrollRect>();
    // The list gets a function and not a finished object, so it can make as many rows as it needs;
    // each call builds a new one.
    list->m_CellGameObject = &DialogTemplates::BuildTitleItem;
    list->m_Spacing = 20;
    list->Top = 20;
    list->Bottom = 20;
    panel->m_ScrollRect = list;
    panel->m_CloseBtn = CloseCorner("CloseBtn", frame, size);
    return panel->GetObject();
}

engine::Object* BuildRateDialog()
{
    engine::Engine::BuildScope scope;
    constexpr engine::Vector2 size{900, 900};
    auto* panel = Dialog<RateDialog>("RateDialog", size, "ENJOYING THE GAME?", 56);
    engine::Object* frame = panel->m_Content.Get();
    for (int i = 0; i < RateDialog::StarCount; ++i) {
        // Slots are 150 apart and 130 wide, leaving gaps of 20. Index 0 is at x = -300, index 2 at
        // 0 and index 4 at 300, so the row is centred for five stars; another StarCount needs a
        // new start value.
        engine::Image* slot = Picture("Star" + std::to_string(i), frame, {-300.0f + 150.0f * i, 80}, {130, 130},
                                      "star_big_off");
        slot->SetRaycastTarget(true);
        auto* star = slot->GetObject()->AddComponent<RateStar>();
        // The filled star is a child that exactly covers the empty one, so showing or hiding this
        // object changes the look while the slot itself keeps taking taps.
        star->m_ShowObj = Picture("Filled", slot->GetObject(), {0, 0}, {130, 130}, "star_big_on")->GetObject();
        // Added from left to right, so the index in m_RateStars is the star's position in the row.
        panel->m_RateStars.emplace_back(star);
    }
    panel->m_DisableSprite = BoardTemplates::SharedSprite("btn_gray");
    panel->m_EnableSprite = BoardTemplates::SharedSprite("btn_green");
    // Starts with the same gray sprite as m_DisableSprite, so the button looks disabled until the
    // panel swaps the picture.
    panel->m_SubmitBtn = Press("SubmitBtn", frame, {0, -250}, {520, 150}, "btn_gray", "Submit");
    // This is the button's face: Press puts the Button on the same object as its Image, so
    // GetComponent finds it there.
    panel->m_SubmitImage = panel->m_SubmitBtn->GetComponent<engine::Image>();
    panel->m_CloseBtn = CloseCorner("CloseBtn", frame, size);
    return panel->GetObject();
}

engine::Object* BuildCapturePanel()
{
    engine::Engine::BuildScope scope;
    engine::Object* root = engine::CreateUIObject("CapturePanel");
    Stretch(root);
    // No graphic is added here; the template supplies just a stretched root and the component.
    root->AddComponent<CapturePanel>();
    return root;
}

} // namespace

engine::Object* DialogTemplates::BuildTitleItem()
{
    engine::Engine::BuildScope scope;
    // Built without a parent, as the list that asks for the row has to place it. At 860 wide it
    // fits the 880 wide scroll content.
    engine::Object* root = Picture("TitleItem", nullptr, {0, 0}, {860, 200}, "row_bg", engine::Image::Type::Sliced)
                               ->GetObject();
    auto* item = root->AddComponent<TitleItem>();
    // The colours taken from TitleItem here and below are starting values, and the texts start
    // empty.
    engine::Text* title = Label("TitleText", root, {0, 0}, {700, 90}, 70, TitleItem::TitleColors[2], "");
    item->m_TitleText = title;
    auto* outline = title->GetObject()->AddComponent<engine::Outline>();
    outline->SetEffectColor(TitleItem::ProgressOutLineColors[0]);
    item->m_TitleOutLine = outline;
    item->m_CheckMark = Picture("CheckMark", root, {360, 0}, {90, 90}, "check")->GetObject();
    // Groups the bar, its star and its count under one object, so they can be shown or hidden
    // together.
    engine::Object* progress = Piece("ProgressObj", root, {0, -40}, {640, 60});
    item->m_ProgressObj = progress;
    engine::Image* track = Picture("SliderBg", progress, {30, 0}, {560, 40}, "progress_back", engine::Image::Type::Sliced);
    auto* slider = track->GetObject()->AddComponent<engine::Slider>();
    engine::Image* fill = Picture("Fill", track->GetObject(), {0, 0}, {0, 0}, "progress_fill_gold",
                                  engine::Image::Type::Sliced);
    // The fill starts as large as the track, and the slider then sizes it through the fill rect to
    // show its value.
    Stretch(fill->GetObject());
    slider->SetFillRect(engine::RectTransform::Of(fill->GetObject()));
    // The bar only displays progress, so the player must not be able to drag it.
    slider->SetInteractable(false);
    item->m_TitleSlider = slider;
    item->m_StarImage = Picture("StarImage", progress, {-280, 0}, {64, 64}, "star_small_on");
    // A child of the track created after the fill, so the count is drawn on top of the bar.
    engine::Text* count = Label("ProgressText", track->GetObject(), {0, 0}, {400, 50}, 34, TitleItem::ProgressColors[2], "");
    auto* countOutline = count->GetObject()->AddComponent<engine::Outline>();
    item->m_ProgressText = count;
    item->m_ProgressOutLine = countOutline;
    return root;
}

// Passes builder addresses and builds nothing itself, so it has to run before one of these paths
// is requested. BuildTitleItem is not registered, because the title list reaches it directly
// through its pointer.
void DialogTemplates::Register()
{
    engine::Resources::RegisterTemplate(UIPath::FreePropPanel, &BuildFreePropPanel);
    engine::Resources::RegisterTemplate(UIPath::CompleteRewardPanel, &BuildCompleteRewardPanel);
    engine::Resources::RegisterTemplate(UIPath::MessagePanel, &BuildMessagePanel);
    engine::Resources::RegisterTemplate(UIPath::PromptDialog, &BuildPromptDialog);
    engine::Resources::RegisterTemplate(UIPath::TitleDialog, &BuildTitleDialog);
    engine::Resources::RegisterTemplate(UIPath::RateDialog, &BuildRateDialog);
    engine::Resources::RegisterTemplate(UIPath::CapturePanel, &BuildCapturePanel);
}

} // namespace game
