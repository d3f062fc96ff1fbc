/*
 * Builds the home screen, two settings panels and a reward dialog as object trees without a
 * parent. Each builder makes a full-screen root, adds the panel's component to it, creates the
 * visible parts and stores them in the component's fields, which is how the panel later finds
 * them. The two settings panels share one routine for their common controls and add only their own
 * buttons. Looks that exclude each other, such as on and off, are stacked in one place and left
 * for the panel to choose from. Register links the four builders to their paths.
 */
#include "game/templates/HomeTemplates.h"

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIPath.h"
#include "game/screens/AdRewardDialog.h"
#include "game/screens/PlayPanel.h"
#include "game/screens/PolicyPanel.h"
#include "game/screens/PropmptItem.h"
#include "game/screens/SettingPanel.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/TemplateParts.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kNight{0.07f, 0.16f, 0.16f};
constexpr engine::Color kJade{0.18f, 0.55f, 0.43f};
constexpr engine::Color kIvory{0.96f, 0.93f, 0.84f};
// Dark text for the light frames; kIvory serves the captions on coloured buttons.
constexpr engine::Color kInk{0.22f, 0.14f, 0.08f};
// Partly transparent, so the screen behind a dialog stays visible but dimmed. The play panel uses
// the opaque kNight instead.
constexpr engine::Color kShade{0, 0, 0, 0.6f};

using TemplateParts::CentredRow;
using TemplateParts::Label;
using TemplateParts::Picture;
using TemplateParts::Piece;
using TemplateParts::Stretch;

engine::SpritePtr Sprite(const std::string& name)
{
    return BoardTemplates::SharedSprite(name);
}

// A full-screen root that takes every tap, so nothing under the panel reacts.
engine::Object* PanelRoot(const std::string& name, engine::Color shade)
{
    engine::Object* root = engine::CreateUIObject(name);
    // The root has no parent yet; stretched anchors make it take the size of whatever it is
    // attached to later.
    Stretch(root);
    auto* image = root->AddComponent<engine::Image>();
    image->SetColor(shade);
    return root;
}

// A tappable picture.
engine::Button* PictureButton(const std::string& name, engine::Object* parent, engine::Vector2 position,
                              engine::Vector2 size, const std::string& sprite, const std::string& caption = {},
                              int fontSize = 40)
{
    engine::Image* face = Picture(name, parent, position, size, sprite);
    face->SetType(engine::Image::Type::Sliced);
    // Needed for the button added below, which gets its taps through this picture.
    face->SetRaycastTarget(true);
    // An empty caption creates no text object at all, so icon buttons have no "Text" child to look
    // up.
    if (!caption.empty())
        Label("Text", face->GetObject(), {0, 0}, size, fontSize, kIvory, caption);
    return face->GetObject()->AddComponent<engine::Button>();
}

// Builds one tab of the bottom bar in its unselected look. The pieces are created from back to
// front: the highlight, then the icon, then the caption.
HomeSwitchBtn* TabButton(const std::string& name, engine::Object* bar, const std::string& icon,
                         const std::string& caption)
{
    engine::Object* object = Piece(name, bar, {0, 0}, {309, HomeSwitchBtn::Height});
    auto* hit = object->AddComponent<engine::Image>();
    // Zero alpha hides the image but leaves it as the tap area, so the whole 309 unit width of the
    // tab reacts and not just the icon.
    hit->SetColor({1, 1, 1, 0});
    auto* tab = object->AddComponent<HomeSwitchBtn>();
    tab->m_Btn = object->AddComponent<engine::Button>();
    tab->m_Rect = object;
    engine::Image* checked = Picture("Checked", object, {0, 0}, {0, 0}, "tab_selected");
    checked->SetType(engine::Image::Type::Sliced);
    // Follows the tab's size, held in by 10 units at the bottom and at the top.
    Stretch(checked->GetObject(), {0, 10}, {0, -10});
    tab->m_CheckedObj = checked->GetObject();
    engine::Image* iconImage = Picture("Icon", object, HomeSwitchBtn::HideIconPosition, {140, 140}, icon + "_off");
    auto* iconRect = engine::RectTransform::Of(iconImage->GetObject());
    iconRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The position is set again because it now counts from the tab's top edge, the reference point
    // HideIconPosition is given in here.
    iconRect->SetAnchoredPosition(HomeSwitchBtn::HideIconPosition);
    tab->m_IconRect = iconImage->GetObject();
    tab->m_IconImage = iconImage;
    // Index 0 is the unselected picture and index 1 the selected one.
    tab->m_IconSprites = {Sprite(icon + "_off"), Sprite(icon + "_on")};
    tab->m_Text = Label("Text", object, {0, -95}, {300, 60}, 40, HomeSwitchBtn::HideColor, caption);
    return tab;
}

// Adds a notification dot, hidden until the panel switches it on. It has to be called on a
// finished tab: as the last child the dot is drawn over the icon.
engine::Object* RedPoint(engine::Object* tab)
{
    engine::Image* point = Picture("RedPoint", tab, {100, 100}, {56, 56}, "red_dot");
    point->GetObject()->SetActive(false);
    return point->GetObject();
}

// On and off looks of a switch button.
void SwitchRow(engine::Object* content, float y, const std::string& icon, const std::string& caption,
               engine::Ref<engine::Button>& button, engine::Ref<engine::Object>& on, engine::Ref<engine::Object>& off)
{
    // Builds one settings line at height `y`. The three reference parameters are the panel's own
    // fields, filled directly.
    Picture("Icon", content, {-330, y}, {96, 96}, icon);
    engine::Text* label = Label("Label", content, {-70, y}, {380, 90}, 46, kInk, caption);
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
    // The object is named after the caption, so "Auto-fit" gives "Auto-fitBtn"; changing a caption
    // also changes that name.
    engine::Object* face = Piece(caption + "Btn", content, {290, y}, {200, 96});
    auto* hit = face->AddComponent<engine::Image>();
    hit->SetColor({1, 1, 1, 0});
    button = face->AddComponent<engine::Button>();
    // Both looks fill the same box and both start active; the panel has to hide one to match the
    // stored setting.
    on = Picture("On", face, {0, 0}, {200, 96}, "switch_on")->GetObject();
    off = Picture("Off", face, {0, 0}, {200, 96}, "switch_off")->GetObject();
}

// A dialog's framed content, which its show animation grows; taps on it stay there.
engine::Object* DialogFrame(engine::Object* root, UIBase* panel, engine::Vector2 size)
{
    panel->UiType = UIType::Dailog;
    panel->ShowType = PanelShowType::Largen;
    engine::Image* frame = Picture("Content", root, {0, 0}, size, "panel_bg");
    frame->SetType(engine::Image::Type::Sliced);
    frame->SetRaycastTarget(true);
    // The show animation works on this object, so the parts of a dialog must be its children;
    // anything put directly on the root would not grow with it.
    panel->m_Content = frame->GetObject();
    return frame->GetObject();
}

// These counts must match the numbered pictures: style_preview_0 to style_preview_5 and
// bg_preview_0 to bg_preview_3.
constexpr int kCardStyles = 6;
constexpr int kBackgrounds = 4;

// The parts both settings panels have; the content frame comes back for the panel's own buttons.
engine::Object* BuildSettings(engine::Object* root, SettingsPanel* panel, const std::string& title)
{
    // The frame is 1640 tall, so y runs from 820 at the top to -820 at the bottom. The shared
    // controls end at -390 - 55 = -445, and the callers put their own buttons below that.
    engine::Object* content = DialogFrame(root, panel, {940, 1640});
    Label("Title", content, {0, 740}, {700, 100}, 64, kInk, title);
    panel->CloseBtn = PictureButton("CloseBtn", content, {400, 740}, {110, 110}, "btn_close");

    // Rows go down in steps of 120, from 590 to 230.
    SwitchRow(content, 590, "icon_music", "Music", panel->MusicBtn, panel->BGMOn, panel->BGMOff);
    SwitchRow(content, 470, "icon_sound", "Sound", panel->SoundBtn, panel->AudioOn, panel->AudioOff);
    SwitchRow(content, 350, "icon_highlight", "Highlight", panel->LightBtn, panel->LightOn, panel->LightOff);
    SwitchRow(content, 230, "icon_autofit", "Auto-fit", panel->AutoFitBtn, panel->AutoFitOn, panel->AutoFitOff);

    Label("StyleLabel", content, {0, 130}, {700, 70}, 42, kInk, "Tile style");
    panel->ThemeLeftBtn = PictureButton("ThemeLeftBtn", content, {-330, 10}, {110, 110}, "btn_left");
    panel->ThemeRightBtn = PictureButton("ThemeRightBtn", content, {330, 10}, {110, 110}, "btn_right");
    // Picture 0 is only the starting look. The position in the list below equals the number in the
    // picture's name, so a style index can be used directly.
    panel->StylePreview = Picture("StylePreview", content, {0, 10}, {400, 170}, "style_preview_0");
    for (int i = 0; i < kCardStyles; ++i)
        panel->StylePreviewList.push_back(Sprite("style_preview_" + std::to_string(i)));

    Label("BgLabel", content, {0, -110}, {700, 70}, 42, kInk, "Background");
    panel->BgPreview = Picture("BgPreview", content, {0, -230}, {400, 160}, "bg_preview_0");
    for (int i = 0; i < kBackgrounds; ++i) {
        const std::string name = "bg_preview_" + std::to_string(i);
        panel->BgPreviewList.push_back(Sprite(name));
        // Centres fall at -315, -105, 105 and 315. With a width of 180 that leaves 30 units
        // between neighbours.
        engine::Button* button =
            PictureButton("BgBtn" + std::to_string(i), content, {-315.0f + 210.0f * i, -390}, {180, 110}, name);
        // The preview, button and mark lists grow together in this loop, so one index means the
        // same background in all three.
        panel->BgBtnList.emplace_back(button);
        // At 196 by 126 the mark shows 8 units around the 180 by 110 button. Every background gets
        // one and all start active, so the panel must leave only the chosen one visible.
        engine::Image* mark = Picture("Selected", button->GetObject(), {0, 0}, {196, 126}, "select_frame");
        mark->SetType(engine::Image::Type::Sliced);
        panel->BgSelectedMaskList.emplace_back(mark->GetObject());
    }
    return content;
}

} // namespace

engine::Object* HomeTemplates::BuildPlayPanel()
{
    engine::Object* root = PanelRoot("PlayPanel", kNight);
    auto* panel = root->AddComponent<PlayPanel>();
    panel->UiType = UIType::Panel;
    // No show animation for the main screen, unlike the dialogs, which grow in.
    panel->ShowType = PanelShowType::None;

    engine::Object* tabs = engine::CreateUIObject("UIParent", root);
    // The tab area stops at the bottom bar's height below and 300 units under the top, exactly the
    // room the bar and the header take. Changing either height means changing this inset too.
    Stretch(tabs, {0, HomeSwitchBtn::Height}, {0, -300});
    panel->m_UIParent = tabs;

    engine::Image* header = Picture("Header", root, {0, -150}, {1080, 300}, "panel_header");
    header->SetType(engine::Image::Type::Sliced);
    // Centred 150 below the top edge and 300 tall, the header touches the top of the screen.
    engine::RectTransform::Of(header->GetObject())->SetAnchors({0.5f, 1}, {0.5f, 1});
    engine::Object* top = header->GetObject();
    panel->m_BackBtn = PictureButton("BackBtn", top, {-430, 10}, {150, 150}, "btn_back");
    panel->m_SettingBtn = PictureButton("SettingBtn", top, {430, 10}, {150, 150}, "btn_settings");
    panel->m_TitleBtn = PictureButton("TitleBtn", top, {0, 20}, {580, 230}, "title_banner");
    engine::Object* titleFace = panel->m_TitleBtn->GetObject();
    panel->m_TitleText = Label("TitleText", titleFace, {0, 45}, {540, 90}, 56, kIvory);
    Picture("SliderBack", titleFace, {0, -45}, {460, 46}, "progress_back")->SetType(engine::Image::Type::Sliced);
    engine::Image* fill = Picture("TitleSlider", titleFace, {0, -45}, {460, 46}, "progress_fill_gold");
    // Lies exactly over SliderBack and shows progress by its fill amount. The text is created
    // after it so that it stays readable on top.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    panel->m_TitleSlider = fill;
    panel->m_ProgressText = Label("ProgressText", titleFace, {0, -45}, {460, 46}, 34, kInk);

    engine::Image* bar = Picture("BottomBar", root, {0, 0}, {1080, HomeSwitchBtn::Height}, "tab_bar");
    bar->SetType(engine::Image::Type::Sliced);
    // The three tabs cover 3 * 309 = 927 of the bar's 1080 units; the bar itself takes the taps
    // that land beside them.
    bar->SetRaycastTarget(true);
    auto* barRect = engine::RectTransform::Of(bar->GetObject());
    barRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    // With the pivot on the bottom edge, position {0, 0} sets the bar on the screen's lower edge.
    barRect->SetPivot({0.5f, 0});
    barRect->SetAnchoredPosition({0, 0});
    panel->m_BottomRect = bar->GetObject();
    CentredRow(bar->GetObject(), 0);
    // The order counts twice: a braced list is evaluated from left to right, so it is also the
    // order of the tabs in the bar, and the dots below pick Daily and Events by index 0 and 2.
    panel->m_SwitchBtns = {TabButton("DailyBtn", bar->GetObject(), "tab_daily", "Daily"),
                           TabButton("LevelsBtn", bar->GetObject(), "tab_levels", "Levels"),
                           TabButton("EventsBtn", bar->GetObject(), "tab_events", "Events")};
    panel->m_DailyPointObj = RedPoint(panel->m_SwitchBtns[0]->GetObject());
    panel->m_EventsPointObj = RedPoint(panel->m_SwitchBtns[2]->GetObject());
    return root;
}

engine::Object* HomeTemplates::BuildPolicyPanel()
{
    engine::Object* root = PanelRoot("PolicyPanel", kShade);
    auto* panel = root->AddComponent<PolicyPanel>();
    // The component is passed as its SettingsPanel base, so the shared routine fills the inherited
    // fields and this builder only the two buttons of its own.
    engine::Object* content = BuildSettings(root, panel, "Settings");
    panel->PolicyBtn = PictureButton("PolicyBtn", content, {-200, -600}, {360, 120}, "btn_blue", "Privacy Policy", 36);
    panel->TermsBtn = PictureButton("TermsBtn", content, {200, -600}, {360, 120}, "btn_blue", "Terms of Use", 36);
    return root;
}

engine::Object* HomeTemplates::BuildSettingPanel()
{
    engine::Object* root = PanelRoot("SettingPanel", kShade);
    auto* panel = root->AddComponent<SettingPanel>();
    engine::Object* content = BuildSettings(root, panel, "Paused");
    // Three 250 unit buttons centred 290 apart leave gaps of 40 and end at 415, inside the frame's
    // half width of 470.
    panel->RetryBtn = PictureButton("RetryBtn", content, {-290, -530}, {250, 110}, "btn_orange", "Retry");
    panel->ContinueBtn = PictureButton("ContinueBtn", content, {0, -530}, {250, 110}, "btn_green", "Continue");
    panel->HomeBtn = PictureButton("HomeBtn", content, {290, -530}, {250, 110}, "btn_blue", "Home");

    engine::Image* offerBack = Picture("PropmptItem", content, {0, -690}, {860, 150}, "row_bg");
    offerBack->SetType(engine::Image::Type::Sliced);
    engine::Object* offer = offerBack->GetObject();
    auto* item = offer->AddComponent<PropmptItem>();
    // Order and repeats both count: the list has seven entries, with the hint at 1, 3 and 5 and
    // the bomb at 2 and 4. Dropping a repeat would move the later icons to other indexes.
    for (const char* icon : {"icon_shuffle", "icon_hint", "icon_bomb", "icon_hint", "icon_bomb", "icon_hint",
                             "icon_highlight"})
        item->IconArray.push_back(Sprite(icon));
    item->Icon = Picture("Icon", offer, {-370, 0}, {96, 96}, "icon_shuffle");
    item->Name1 = Label("Name1", offer, {-250, 20}, {150, 50}, 34, kInk);
    item->Num1 = Label("Num1", offer, {-250, -25}, {150, 50}, 34, kInk);
    // Not stored in the item, unlike Icon: the second prop of the offer keeps the hint picture
    // while the first can change.
    Picture("HintIcon", offer, {-110, 0}, {96, 96}, "icon_hint");
    item->Name2 = Label("Name2", offer, {10, 20}, {150, 50}, 34, kInk);
    item->Num2 = Label("Num2", offer, {10, -25}, {150, 50}, 34, kInk);
    item->DescObj = Label("Desc", offer, {0, 95}, {800, 40}, 30, kInk, "Watch a video for free props")->GetObject();
    item->WatchVideoBtn = PictureButton("WatchVideoBtn", offer, {280, 0}, {260, 110}, "btn_green", "Free", 40);
    Picture("Video", item->WatchVideoBtn->GetObject(), {-85, 0}, {64, 64}, "icon_video");
    return root;
}

namespace {

// Makes one reward row without a parent. The dialog holds this function as its row prefab, so each
// call has to return a new object with its PropPsItem already wired.
engine::Object* BuildPropRow()
{
    engine::Object* row = engine::CreateUIObject("PropPsItem");
    engine::RectTransform::Of(row)->SetSizeDelta({200, 220});
    auto* item = row->AddComponent<PropPsItem>();
    item->m_PropImage = Picture("PropImage", row, {0, 30}, {128, 128}, "icon_hint");
    item->m_NumText = Label("NumText", row, {0, -80}, {200, 60}, 44, kInk);
    return row;
}

} // namespace

engine::Object* HomeTemplates::BuildAdRewardDialog()
{
    engine::Object* root = PanelRoot("AdRewardDialog", kShade);
    auto* dialog = root->AddComponent<AdRewardDialog>();
    engine::Object* content = DialogFrame(root, dialog, {820, 760});
    Label("Title", content, {0, 290}, {600, 100}, 60, kInk, "Reward");
    dialog->CloseBtn = PictureButton("CloseBtn", content, {350, 320}, {100, 100}, "btn_close");
    engine::Object* rows = Piece("SaleItemContainer", content, {0, 40}, {700, 240});
    CentredRow(rows, 40);
    dialog->SaleItemContainer = rows;
    // The builder itself is stored, not a built row, so no sample row appears in the container.
    dialog->SaleItemPrefab = &BuildPropRow;
    dialog->ClaimBtn = PictureButton("ClaimBtn", content, {0, -260}, {360, 120}, "btn_green", "Claim");
    // The order here is highlight, bomb, shuffle, hint. It differs from the icon list of the pause
    // panel's offer, so an index for one does not fit the other.
    dialog->PropSprites = {Sprite("icon_highlight"), Sprite("icon_bomb"), Sprite("icon_shuffle"), Sprite("icon_hint")};
    return root;
}

void HomeTemplates::Register()
{
    // The paths are the UIPath constants, so code that opens a panel by the same constant reaches
    // the builder given here. Nothing is built yet.
    engine::Resources::RegisterTemplate(UIPath::PlayPanel, &BuildPlayPanel);
    engine::Resources::RegisterTemplate(UIPath::PolicyPanel, &BuildPolicyPanel);
    engine::Resources::RegisterTemplate(UIPath::SettingPanel, &BuildSettingPanel);
    engine::Resources::RegisterTemplate(UIPath::AdRewardDialog, &BuildAdRewardDialog);
}

} // namespace game
