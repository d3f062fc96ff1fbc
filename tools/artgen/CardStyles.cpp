/*
 * Holds two constant tables: the tile faces with their glyphs and inks, and the colour themes.
 * Each is a function-local static, built on the first call and then handed out by const reference,
 * so the references stay valid while the program runs. A face names its inks by role, and a
 * theme's Inks array turns the role into a colour, which lets faces and themes be combined freely.
 */
#include "tools/artgen/CardStyles.h"

namespace artgen {

namespace {

constexpr Ink D = Ink::Dark;
constexpr Ink R = Ink::Red;
constexpr Ink G = Ink::Green;
constexpr Ink B = Ink::Blue;

Color H(std::uint32_t rgb)
{
    return Color::Hex(rgb);
}

} // namespace

// Values run from 1 to 38 without gaps, so the face with value v sits at index v - 1. Glyphs
// follow another order: values 1 to 27 use U+1F007 to U+1F021, 28 to 34 go back to U+1F000 to
// U+1F006, and 35 to 38 use U+1F022 to U+1F025, so no single offset turns a value into its glyph.
// Where both inks are equal the split separates nothing and is 0.5. The array size is fixed in the
// header as well; a row too few would still compile and leave a zeroed face with a null name.
const std::array<CardFace, 38>& CardFaces()
{
    // value, glyph, name, upper ink, lower ink, split
    static const std::array<CardFace, 38> kFaces = {{
        {1, U'\U0001F007', "character 1", D, R, 0.47f},
        {2, U'\U0001F008', "character 2", D, R, 0.47f},
        {3, U'\U0001F009', "character 3", D, R, 0.47f},
        {4, U'\U0001F00A', "character 4", D, R, 0.47f},
        {5, U'\U0001F00B', "character 5", D, R, 0.47f},
        {6, U'\U0001F00C', "character 6", D, R, 0.47f},
        {7, U'\U0001F00D', "character 7", D, R, 0.47f},
        {8, U'\U0001F00E', "character 8", D, R, 0.47f},
        {9, U'\U0001F00F', "character 9", D, R, 0.47f},
        {10, U'\U0001F010', "bamboo 1", G, R, 0.62f},
        {11, U'\U0001F011', "bamboo 2", G, G, 0.5f},
        {12, U'\U0001F012', "bamboo 3", R, G, 0.42f},
        {13, U'\U0001F013', "bamboo 4", G, B, 0.5f},
        {14, U'\U0001F014', "bamboo 5", G, G, 0.5f},
        {15, U'\U0001F015', "bamboo 6", G, B, 0.5f},
        {16, U'\U0001F016', "bamboo 7", R, G, 0.36f},
        {17, U'\U0001F017', "bamboo 8", G, G, 0.5f},
        {18, U'\U0001F018', "bamboo 9", G, R, 0.65f},
        {19, U'\U0001F019', "circle 1", R, R, 0.5f},
        {20, U'\U0001F01A', "circle 2", G, B, 0.5f},
        {21, U'\U0001F01B', "circle 3", B, B, 0.5f},
        {22, U'\U0001F01C', "circle 4", B, G, 0.5f},
        {23, U'\U0001F01D', "circle 5", B, B, 0.5f},
        {24, U'\U0001F01E', "circle 6", G, R, 0.38f},
        {25, U'\U0001F01F', "circle 7", G, R, 0.46f},
        {26, U'\U0001F020', "circle 8", B, B, 0.5f},
        {27, U'\U0001F021', "circle 9", B, R, 0.66f},
        {28, U'\U0001F000', "east wind", D, D, 0.5f},
        {29, U'\U0001F001', "south wind", D, D, 0.5f},
        {30, U'\U0001F002', "west wind", D, D, 0.5f},
        {31, U'\U0001F003', "north wind", D, D, 0.5f},
        {32, U'\U0001F004', "red dragon", R, R, 0.5f},
        {33, U'\U0001F005', "green dragon", G, G, 0.5f},
        {34, U'\U0001F006', "white dragon", B, B, 0.5f},
        {35, U'\U0001F022', "plum", D, R, 0.3f},
        {36, U'\U0001F023', "orchid", D, B, 0.3f},
        {37, U'\U0001F024', "bamboo flower", D, G, 0.3f},
        {38, U'\U0001F025', "chrysanthemum", D, R, 0.3f},
    }};
    return kFaces;
}

// Rows are initialised by position in the field order of CardStyle, so two swapped colours still
// compile and show up only in the painted tiles. The inks must keep the order of the Ink
// enumerators, which index them. Each Id equals the row's index. Only the night row sets the last
// flag, as its inks are lighter than its face.
const std::vector<CardStyle>& CardStyles()
{
    // Inks: dark, red, green, blue.
    static const std::vector<CardStyle> kStyles = {
        {0, "porcelain", H(0xFFFFFF), H(0xE9EEF6), H(0xD5DDEB), H(0x2F5DA8), H(0x3F6FC0), H(0x1E4A94),
         H(0x8FB1E6), H(0xFFF3C4), H(0xF3C95A), H(0xC48A12),
         {H(0x17336B), H(0x2F5DB8), H(0x2C6FA6), H(0x1C3F8F)}, false},
        {1, "classic", H(0xFFFDF5), H(0xEFE5CC), H(0xE3D6B5), H(0x2E8B57), H(0x3C9E68), H(0x23734A),
         H(0x86D1A5), H(0xFFF1B8), H(0xF2C14E), H(0xB8860B),
         {H(0x1D2733), H(0xC8102E), H(0x15803D), H(0x1E4FA8)}, false},
        {2, "jade", H(0xEAF7EE), H(0xC6E6D1), H(0xA9D4B8), H(0x1F6F50), H(0x2C8A64), H(0x18573F),
         H(0x7CC9A4), H(0xFFF4C9), H(0xEFC35C), H(0xA87A12),
         {H(0x12382A), H(0xB3262E), H(0x0E6B42), H(0x1B4A7A)}, false},
        {3, "night", H(0x343C57), H(0x1F2438), H(0x151A2A), H(0x6B4FA0), H(0x7B5FB5), H(0x4A3578),
         H(0xB49BE6), H(0x8A6620), H(0x4A3411), H(0xF2C14E),
         {H(0xE8ECF8), H(0xFF7A8A), H(0x71E6A4), H(0x86BDFF)}, true},
        {4, "sakura", H(0xFFF6F8), H(0xF8DDE4), H(0xEDC5CF), H(0xC2577A), H(0xD36E8F), H(0xA03F62),
         H(0xF3A9C0), H(0xFFF1C2), H(0xF1C45B), H(0xB7861A),
         {H(0x3A2431), H(0xD12F5B), H(0x3E8E4F), H(0x4F4FA8)}, false},
        {5, "amber", H(0xFCF4E3), H(0xEAD9B6), H(0xD9C198), H(0x7A4B2A), H(0x8E5A35), H(0x5E371D),
         H(0xC89463), H(0xFFF0BE), H(0xEBB948), H(0xA9740E),
         {H(0x3B2616), H(0xB5361F), H(0x5C7A1E), H(0x1F5E73)}, false},
    };
    return kStyles;
}

} // namespace artgen
