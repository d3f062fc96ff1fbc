/*
 * Supplies the fixed table of sprites to draw, one row per picture, as a list that is built on the
 * first call and shared by later ones. SpritePainter::WriteAll walks the rows in table order,
 * SpritePainter::Paint picks its drawing code from the row's recipe, and the row's name becomes
 * the path under Sprites/. The numbers in a row have no meaning of their own: the recipe decides
 * which colours, glyph and parameters are read, so a row can only be checked against the matching
 * case in Paint. A sprite that an existing recipe can draw takes one new row and no other code.
 */
#include "tools/artgen/SpriteCatalogue.h"

namespace artgen {

// Rows are filled by position, so two swapped numbers still compile: P1 is a corner radius for
// Button, an outline width for Glyph, a pip count for Badge and a style Id for StylePreview. Names
// have to stay unique, because two rows with one name would be written to the same path. Width and
// height are the final size in pixels; many strokes scale with them, but corner radii and the
// Panel border do not. A 200 by 90 Inset with P1 45, for example, asks for margins of 47, and
// Paint cuts the top and bottom ones to 44.
const std::vector<SpriteEntry>& SpriteCatalogue()
{
    using R = Recipe;
    // name, width, height, recipe, colour A, colour B, colour C, glyph, P1, P2
    static const std::vector<SpriteEntry> kSprites = {
        // Plain shapes the engine tints.
        {"white", 8, 8, R::White, 0xFFFFFF, 0, 0, 0, 0, 0},
        {"circle", 64, 64, R::Circle, 0xFFFFFF, 0, 0, 0, 0, 0},
        {"rounded", 64, 64, R::Rounded, 0xFFFFFF, 0, 0, 0, 16, 0},
        {"glow", 128, 128, R::Glow, 0xFFFFFF, 0, 0, 0, 0, 0},
        {"select_frame", 96, 96, R::Frame, 0xFFD23F, 0, 0, 0, 22, 6},

        // Buttons (nine-slice).
        {"btn_green", 300, 120, R::Button, 0x8BE35A, 0x3BA636, 0x2A7A2A, 0, 44, 0},
        {"btn_blue", 300, 120, R::Button, 0x6CC8FF, 0x2F7FE0, 0x2358A8, 0, 44, 0},
        {"btn_orange", 300, 120, R::Button, 0xFFC25A, 0xF08A1E, 0xB5600F, 0, 44, 0},
        {"btn_red", 300, 120, R::Button, 0xFF8A7A, 0xE0473A, 0xA02A22, 0, 44, 0},
        {"btn_purple", 300, 120, R::Button, 0xC79BFF, 0x8A55E0, 0x5F37A8, 0, 44, 0},
        {"btn_yellow", 300, 120, R::Button, 0xFFE680, 0xF5C21B, 0xB88A08, 0, 44, 0},
        {"btn_gray", 300, 120, R::Button, 0xE2E2E2, 0xA8A8A8, 0x7A7A7A, 0, 44, 0},

        // Round buttons with a pictogram.
        {"btn_settings", 120, 120, R::Plate, 0xFFD27A, 0xE8912E, 0xA8601A, U'\u2699', 0, 0},
        {"btn_pause", 120, 120, R::Plate, 0xFFD27A, 0xE8912E, 0xA8601A, U'\u23F8', 0, 0},
        {"btn_home", 120, 120, R::Plate, 0x8FE07A, 0x3EA83A, 0x2A7A2A, U'\u2302', 0, 0},
        {"btn_back", 120, 120, R::Plate, 0x7ACBFF, 0x2F80E0, 0x2358A8, U'\u276E', 0, 0},
        {"btn_close", 120, 120, R::Plate, 0xFF8C7C, 0xE0473A, 0xA02A22, U'\u2715', 0, 0},
        {"btn_left", 120, 120, R::Plate, 0xFFD27A, 0xE8912E, 0xA8601A, U'\u25C0', 0, 0},
        {"btn_right", 120, 120, R::Plate, 0xFFD27A, 0xE8912E, 0xA8601A, U'\u25B6', 0, 0},
        {"btn_retry", 120, 120, R::Plate, 0x7ACBFF, 0x2F80E0, 0x2358A8, U'\u21BB', 0, 0},
        {"btn_play", 120, 120, R::Plate, 0x8FE07A, 0x3EA83A, 0x2A7A2A, U'\u25B6', 0, 0},
        {"btn_menu", 120, 120, R::Plate, 0xFFD27A, 0xE8912E, 0xA8601A, U'\u2630', 0, 0},
        {"btn_title", 120, 120, R::Plate, 0xC79BFF, 0x8A55E0, 0x5F37A8, U'\U0001F451', 0, 0},

        // Props of the toolbar and the reward screens.
        {"icon_bomb", 128, 128, R::Plate, 0xFF8A6A, 0xD83A2A, 0x8E1F16, U'\U0001F4A3', 0, 0},
        {"icon_hint", 128, 128, R::Plate, 0xFFE27A, 0xF0A81E, 0xA8700A, U'\U0001F4A1', 0, 0},
        {"icon_shuffle", 128, 128, R::Plate, 0x7ACBFF, 0x2F80E0, 0x1F4F9A, U'\U0001F500', 0, 0},
        {"icon_highlight", 128, 128, R::Plate, 0xD2A8FF, 0x8A55E0, 0x54309A, U'\u2600', 0, 0},
        {"icon_undo", 128, 128, R::Plate, 0x7AE8D0, 0x20A88E, 0x137060, U'\u21B6', 0, 0},
        {"icon_revive", 128, 128, R::Plate, 0xFF9AC0, 0xE0407A, 0x9A1F4F, U'\u2665', 0, 0},
        {"icon_add", 64, 64, R::Plate, 0x8FE07A, 0x3EA83A, 0x2A7A2A, U'\u271A', 0, 0},
        {"icon_video", 96, 72, R::VideoMark, 0xFF8C7C, 0xE0473A, 0, 0, 0, 0},

        // Pictograms (settings, dialogs, rows).
        {"icon_settings", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u2699', 4, 0},
        {"icon_pause", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u23F8', 4, 0},
        {"icon_home", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u2302', 4, 0},
        {"icon_back", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u276E', 4, 0},
        {"icon_close", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u2715', 4, 0},
        {"icon_play", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u25B6', 4, 0},
        {"icon_retry", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u21BB', 4, 0},
        {"icon_left", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u25C0', 4, 0},
        {"icon_right", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u25B6', 4, 0},
        {"icon_music", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u266B', 4, 0},
        {"icon_sound", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\U0001F50A', 4, 0},
        {"icon_light", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\U0001F4A1', 4, 0},
        {"icon_autofit", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u2922', 4, 0},
        {"icon_clock", 64, 64, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\u23F1', 3, 0},
        {"icon_calendar", 96, 96, R::Glyph, 0xFF8A6A, 0xD83A2A, 0x5A1A10, U'\U0001F4C5', 3, 0},
        {"icon_trophy", 96, 96, R::Glyph, 0xFFE27A, 0xE8A21E, 0x6B4108, U'\U0001F3C6', 3, 0},
        {"icon_gift", 96, 96, R::Glyph, 0xFF9AC0, 0xE0407A, 0x5A1030, U'\U0001F381', 3, 0},
        {"icon_crown", 96, 96, R::Glyph, 0xFFE27A, 0xE8A21E, 0x6B4108, U'\U0001F451', 3, 0},
        {"icon_task", 96, 96, R::Glyph, 0x9AD8FF, 0x3A8AE0, 0x15305A, U'\U0001F4CB', 3, 0},
        {"icon_policy", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\U0001F4C4', 3, 0},
        {"icon_terms", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\U0001F4DC', 3, 0},
        {"icon_heart", 96, 96, R::Glyph, 0xFF7AA0, 0xE0305A, 0x6A0F25, U'\u2665', 3, 0},
        {"icon_fire", 96, 96, R::Glyph, 0xFFC05A, 0xF0501E, 0x6A1A08, U'\U0001F525', 3, 0},
        {"icon_tile", 96, 96, R::Glyph, 0xFFFFFF, 0xF1E4CF, 0x6B3A16, U'\U0001F004', 3, 0},

        // Stars, lock, dots, checks.
        {"star_on", 96, 96, R::Star, 0xFFF07A, 0xF5A91B, 0xA8600A, 0, 0, 0},
        {"star_off", 96, 96, R::Star, 0xB9A58E, 0x8C7560, 0x5E4A3A, 0, 0, 0},
        {"star_small_on", 48, 48, R::Star, 0xFFF07A, 0xF5A91B, 0xA8600A, 0, 0, 0},
        {"star_small_off", 48, 48, R::Star, 0xB9A58E, 0x8C7560, 0x5E4A3A, 0, 0, 0},
        {"star_big_on", 180, 180, R::Star, 0xFFF07A, 0xF5A91B, 0xA8600A, 0, 0, 0},
        {"star_big_off", 180, 180, R::Star, 0x8C7F72, 0x5E544B, 0x3A332D, 0, 0, 0},
        {"lock", 80, 96, R::Lock, 0xFFD66A, 0xD9941E, 0x9AA3AD, 0, 0, 0},
        {"red_dot", 40, 40, R::RedDot, 0xFF4A3A, 0, 0, 0, 0, 0},
        {"check", 80, 80, R::Check, 0x5ED34A, 0, 0x1F6A1A, 0, 0, 0},
        {"check_circle", 80, 80, R::Plate, 0x8FE07A, 0x3EA83A, 0x2A7A2A, U'\u2714', 0, 0},
        {"progress_ring", 96, 96, R::Ring, 0xFFFFFF, 0, 0, 0, 10, 0},

        // Reward boxes.
        {"box_closed", 200, 180, R::BoxClosed, 0xC8743A, 0x8A4520, 0xFFD04A, 0, 0, 0},
        {"box_open", 200, 180, R::BoxOpen, 0xC8743A, 0x8A4520, 0xFFD04A, 0, 0, 0},

        // Bars (nine-slice).
        {"progress_back", 120, 36, R::Bar, 0x5A3A24, 0x7A5236, 0x3A2414, 0, 0, 0},
        {"progress_fill", 120, 36, R::Bar, 0xA8F06A, 0x4CBF3A, 0x2A7A2A, 0, 0, 0},
        {"progress_fill_gold", 120, 36, R::Bar, 0xFFE680, 0xF5A91B, 0xA8600A, 0, 0, 0},
        {"progress_fill_blue", 120, 36, R::Bar, 0x9AE0FF, 0x3A8AE0, 0x1F4F9A, 0, 0, 0},

        // Panels, rows and cells (nine-slice).
        {"panel_bg", 160, 160, R::Panel, 0xFFF7E6, 0xF5E0BC, 0x9A5B2A, 0, 44, 0},
        {"panel_inner", 96, 96, R::Inset, 0xF0D8B0, 0xB88A5A, 0, 0, 24, 0.45f},
        {"panel_dark", 96, 96, R::Inset, 0x2A1C14, 0x000000, 0, 0, 28, 0.8f},
        {"toast_bg", 96, 96, R::Inset, 0x1E1E28, 0x000000, 0, 0, 40, 0.78f},
        {"row_bg", 160, 100, R::Panel, 0xFFFDF6, 0xF6E8CE, 0xD2A878, 0, 28, 0},
        {"row_bg_complete", 160, 100, R::Panel, 0xEFFBE6, 0xD2F0C0, 0x7AC25A, 0, 28, 0},
        {"panel_header", 400, 110, R::Ribbon, 0xF27A52, 0xCC4A30, 0x8E2A1A, 0, 0, 0},
        {"title_banner", 600, 150, R::Ribbon, 0x8A6AE8, 0x5A3AB8, 0x36207A, 0, 0, 0},
        {"tab_bar", 128, 128, R::Tab, 0x7A4A28, 0x4E2C16, 0, 0, 40, 0},
        {"tab_selected", 128, 128, R::Tab, 0xFFE9B8, 0xF5C46A, 0, 0, 40, 0},
        {"subtab_back", 200, 90, R::Inset, 0x7A4A28, 0x2A1408, 0, 0, 45, 0.55f},
        {"subtab_highlight", 200, 90, R::Button, 0xFFE680, 0xF5B21B, 0xB8780A, 0, 34, 0},
        {"switch_on", 150, 80, R::Switch, 0x4CBF3A, 0, 0, 0, 1, 0},
        {"switch_off", 150, 80, R::Switch, 0xA89A8A, 0, 0, 0, 0, 0},

        // Home tabs: index 0 unselected, 1 selected.
        {"tab_daily_off", 128, 128, R::Glyph, 0xD9C4A8, 0xB89A78, 0x5A3A1E, U'\U0001F4C5', 3, 0},
        {"tab_daily_on", 128, 128, R::Glyph, 0xFF8A6A, 0xD83A2A, 0x5A1A10, U'\U0001F4C5', 4, 0},
        {"tab_levels_off", 128, 128, R::Glyph, 0xD9C4A8, 0xB89A78, 0x5A3A1E, U'\U0001F004', 3, 0},
        {"tab_levels_on", 128, 128, R::Glyph, 0xFFFFFF, 0xFFE9B8, 0x8E2A1A, U'\U0001F004', 4, 0},
        {"tab_events_off", 128, 128, R::Glyph, 0xD9C4A8, 0xB89A78, 0x5A3A1E, U'\U0001F3C6', 3, 0},
        {"tab_events_on", 128, 128, R::Glyph, 0xFFE27A, 0xE8A21E, 0x6B4108, U'\U0001F3C6', 4, 0},

        // Chapter and level cells by mode: 0 Relax, 1 Combo, 2 Hero.
        {"chapter_item_bg_0", 160, 160, R::Panel, 0xF2FBE8, 0xD6EFC2, 0x5E9E3E, 0, 36, 0},
        {"chapter_item_bg_1", 160, 160, R::Panel, 0xFFF4E0, 0xFAD8A8, 0xC2762A, 0, 36, 0},
        {"chapter_item_bg_2", 160, 160, R::Panel, 0xF6EEFF, 0xDCCBF6, 0x7A52C2, 0, 36, 0},
        {"chapter_title_bg_0", 400, 110, R::Ribbon, 0x8FE07A, 0x3EA83A, 0x236A22, 0, 0, 0},
        {"chapter_title_bg_1", 400, 110, R::Ribbon, 0xFFC25A, 0xF08A1E, 0x9A500A, 0, 0, 0},
        {"chapter_title_bg_2", 400, 110, R::Ribbon, 0xC79BFF, 0x8A55E0, 0x4F2A9A, 0, 0, 0},
        {"chapter_icon_bg_0", 96, 96, R::Frame, 0x5E9E3E, 0, 0, 0, 26, 8},
        {"chapter_icon_bg_1", 96, 96, R::Frame, 0xC2762A, 0, 0, 0, 26, 8},
        {"chapter_icon_bg_2", 96, 96, R::Frame, 0x7A52C2, 0, 0, 0, 26, 8},
        {"level_item_bg_0", 120, 120, R::Button, 0xB8F08A, 0x5CC04A, 0x2E7A2A, 0, 28, 0},
        {"level_item_bg_1", 120, 120, R::Button, 0xFFD88A, 0xF29A2E, 0xA85A10, 0, 28, 0},
        {"level_item_bg_2", 120, 120, R::Button, 0xD8B8FF, 0x8E60E0, 0x54309A, 0, 28, 0},
        {"level_preview_empty", 200, 200, R::Inset, 0xE8D6B8, 0x9A7A5A, 0, 0, 30, 0.5f},

        // Daily calendar cells.
        {"daily_cell", 120, 120, R::Panel, 0xFFFBF0, 0xF6E6C8, 0xD2A878, 0, 26, 0},
        {"daily_cell_locked", 120, 120, R::Inset, 0xC8B49A, 0x6A4A2A, 0, 0, 26, 0.5f},
        {"daily_cell_selected", 120, 120, R::Frame, 0xFF9A2E, 0, 0, 0, 26, 7},
        {"daily_cell_passed", 120, 120, R::Panel, 0xFFF2B8, 0xFFD45A, 0xC2861A, 0, 26, 0},

        // Feats: icons by kind and medals by tier (index = claimed tiers).
        {"feat_daily", 128, 128, R::Plate, 0xFF9A7A, 0xE0503A, 0x8E2A1A, U'\U0001F4C5', 0, 0},
        {"feat_relax", 128, 128, R::Plate, 0x9AE88A, 0x3EA83A, 0x236A22, U'\U0001F004', 0, 0},
        {"feat_combo", 128, 128, R::Plate, 0xFFC86A, 0xF08A1E, 0x9A500A, U'\U0001F525', 0, 0},
        {"feat_hero", 128, 128, R::Plate, 0xC79BFF, 0x8A55E0, 0x4F2A9A, U'\u2694', 0, 0},
        {"feat_combo10", 128, 128, R::Plate, 0x7ACBFF, 0x2F80E0, 0x1F4F9A, U'\u26A1', 0, 0},
        {"feat_lucky", 128, 128, R::Plate, 0xFFE27A, 0xE8A21E, 0x8A5A08, U'\U0001F340', 0, 0},
        {"badge_0", 120, 120, R::Badge, 0xC8B49A, 0x8C7560, 0x7A6A5A, 0, 0, 0},
        {"badge_1", 120, 120, R::Badge, 0xF0B27A, 0xB0642A, 0xC8442E, 0, 1, 0},
        {"badge_2", 120, 120, R::Badge, 0xF2F4F8, 0x9AA3AD, 0x2F7FE0, 0, 2, 0},
        {"badge_3", 120, 120, R::Badge, 0xFFF07A, 0xE8A21E, 0xC8442E, 0, 3, 0},
        {"badge_4", 120, 120, R::Badge, 0xA8F0C8, 0x2EA872, 0x1F6A4A, 0, 4, 0},
        {"badge_5", 120, 120, R::Badge, 0xFF9AB0, 0xD02A52, 0x7A52C2, 0, 5, 0},
        {"badge_6", 120, 120, R::Badge, 0xE0F6FF, 0x6AB8F0, 0x8A55E0, 0, 6, 0},

        // Effects.
        {"light_ray", 512, 512, R::Rays, 0xFFF2B0, 0, 0, 0, 16, 0},
        {"spark", 64, 64, R::Spark, 0xFFF6C8, 0, 0, 0, 0, 0},
        {"hand", 128, 128, R::Hand, 0xFFFFFF, 0, 0x3A2414, U'\u261D', 0, 0},

        // Tile overlays, on the tile's own rectangle.
        {"card_mask", 197, 272, R::CardOverlay, 0xFFFFFF, 0, 0, 0, 0, 0},
        {"card_select", 197, 272, R::CardOverlay, 0xFFC21F, 0, 0, 0, 1, 0},
        {"card_hint", 197, 272, R::CardOverlay, 0x4FE0FF, 0, 0, 0, 2, 0},

        // Card style chooser: style_preview_<style>.
        {"style_preview_0", 300, 160, R::StylePreview, 0, 0, 0, 0, 0, 0},
        {"style_preview_1", 300, 160, R::StylePreview, 0, 0, 0, 0, 1, 0},
        {"style_preview_2", 300, 160, R::StylePreview, 0, 0, 0, 0, 2, 0},
        {"style_preview_3", 300, 160, R::StylePreview, 0, 0, 0, 0, 3, 0},
        {"style_preview_4", 300, 160, R::StylePreview, 0, 0, 0, 0, 4, 0},
        {"style_preview_5", 300, 160, R::StylePreview, 0, 0, 0, 0, 5, 0},
    };
    // The list is a function-local static, so it is built once even if several threads make the
    // first call together. The reference stays valid until static objects are destroyed at program
    // exit, and the vector is const, so it does not reallocate: callers may keep the reference or
    // pointers to rows. The names are string literals and last as long as the program. Returning
    // by value instead would copy the whole table on each call.
    return kSprites;
}

} // namespace artgen
