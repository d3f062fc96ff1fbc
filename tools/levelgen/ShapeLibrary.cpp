/*
 * Defines the families of board shapes and the functions that draw them. A family's function takes
 * a builder, a size, a height and a style; the size picks a row of the function's own table or one
 * of the subject's pictures, the ground layer is drawn from it, and usually ShapeBuilder::CapUp
 * derives the upper layers in the given style. MakeFamilies ties the functions to their names,
 * size counts and style lists, and Families builds that list once and shares it. Sizes are used as
 * table indices without a range test, so the counts in MakeFamilies have to follow the tables.
 */
#include "tools/levelgen/ShapeLibrary.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace levelgen {

namespace {

using Lines = std::vector<std::string_view>;

// The pictures: "[]" is a tile, a doubled digit a stack of that height; one character is half a tile, so rows
// shift by half a tile where the outline wants it. "_s" and "_l" are the small and large drawing of one subject.
const std::vector<std::pair<std::string_view, Lines>>& Pictures()
{
    // The lines are views of string literals, which last as long as the program. Within a subject
    // the order matters: MakeFamilies numbers the sizes in the order found here, so "_s" has to
    // stand before "_l" to be size 0.
    static const std::vector<std::pair<std::string_view, Lines>> kPictures = {
    {"turtle_s", {
        "      [][]",
        "  []  [][]  []",
        "   [][][][][]",
        "  [][][][][][]",
        "   [][][][][]",
        "  []  [][]  []",
        "       []",
    }},
    {"turtle_l", {
        "        [][]",
        "  [][]  [][]  [][]",
        "    [][][][][][]",
        "   [][][][][][][]",
        "  [][][][][][][][]",
        "   [][][][][][][]",
        "    [][][][][][]",
        "  [][]  [][]  [][]",
        "         []",
    }},
    {"cat_s", {
        "[]      []",
        "[][]  [][]",
        "[][][][][]",
        "[][][][][]",
        "[][][][][]",
        "  [][][]",
    }},
    {"cat_l", {
        "  []          []",
        "  [][]      [][]",
        "  [][][][][][][]",
        "[][][][][][][][][]",
        "[][]22[][][]22[][]",
        "[][][][][][][][][]",
        "  [][][][][][][]",
        "    [][][][][]",
        "      [][][]",
    }},
    {"fish_s", {
        "[]      [][]",
        "[][]  [][][][]",
        "  [][][][][][][]",
        "[][]  [][][][]",
        "[]      [][]",
    }},
    {"fish_l", {
        "[]        [][][]",
        "[][]    [][][][][]",
        "[][][][][][][][][][]",
        "  [][][][][][]22[][]",
        "[][][][][][][][][][]",
        "[][]    [][][][][]",
        "[]        [][][]",
    }},
    {"bird_s", {
        "[]              []",
        "[][]          [][]",
        "  [][][]22[][][]",
        "    [][][][][]",
        "      [][][]",
        "      []  []",
    }},
    {"bird_l", {
        "[]                []",
        "[][]     []     [][]",
        "  [][]   22   [][]",
        "  [][][][][][][][]",
        "    [][][][][][]",
        "      [][][][]",
        "        [][]",
        "      []    []",
    }},
    {"butterfly_s", {
        "[][]      [][]",
        "[][][]  [][][]",
        "[][][]22[][][]",
        "  [][]22[][]",
        "[][][]22[][][]",
        "[][]      [][]",
    }},
    {"butterfly_l", {
        "[][][]        [][][]",
        "[][][][]    [][][][]",
        " [][][][]22[][][][]",
        "   [][][]22[][][]",
        "     [][]22[][]",
        "   [][][]22[][][]",
        "  [][][]    [][][]",
        "   [][]      [][]",
    }},
    {"owl_s", {
        "[][]    [][]",
        "[][][][][][]",
        "[]22[][]22[]",
        "[][][][][][]",
        "  [][][][]",
        "  [][][][]",
        "  []    []",
    }},
    {"owl_l", {
        "[][]        [][]",
        "[][][][][][][][]",
        "[][]22[][]22[][]",
        "[][]22[][]22[][]",
        "[][][][][][][][]",
        "  [][][][][][]",
        "  [][][][][][]",
        "    [][][][]",
        "  [][]    [][]",
    }},
    {"heart_s", {
        "  [][]  [][]",
        "[][][][][][][]",
        "[][][][][][][]",
        "  [][][][][]",
        "    [][][]",
        "      []",
    }},
    {"heart_l", {
        "  [][][]    [][][]",
        "[][][][][][][][][][]",
        "[][][][][][][][][][]",
        "[][][][][][][][][][]",
        "  [][][][][][][][]",
        "    [][][][][][]",
        "      [][][][]",
        "        [][]",
    }},
    {"crown_s", {
        "[]    []    []",
        "[][]  []  [][]",
        "[][][][][][][]",
        "[][][][][][][]",
        "  [][][][][]",
    }},
    {"crown_l", {
        "[]      []      []",
        "[][]    []    [][]",
        "[][][]  22  [][][]",
        "[][][][][][][][][]",
        "[][]33[][][]33[][]",
        "[][][][][][][][][]",
        "  [][][][][][][]",
    }},
    {"tree_s", {
        "     []",
        "    [][]",
        "   [][][]",
        "  [][][][]",
        " [][][][][]",
        "[][][][][][]",
        "    [][]",
    }},
    {"tree_l", {
        "       [][]",
        "      [][][]",
        "     [][][][]",
        "    [][][][][]",
        "     [][][][]",
        "   [][][][][][]",
        "  [][][][][][][]",
        " [][][][][][][][]",
        "[][][][][][][][][]",
        "      [][][]",
        "      [][][]",
    }},
    {"mushroom", {
        "    [][][][]",
        "  [][][][][][]",
        "[][][][][][][][]",
        "[][][][][][][][]",
        "    [][][][]",
        "    [][][][]",
        "  [][][][][][]",
    }},
    {"crab", {
        "[][]          [][]",
        "[]  []      []  []",
        "  [][]  []  [][]",
        "    [][][][][]",
        "[][][][][][][][][]",
        "    [][][][][]",
        "  []  []  []  []",
    }},
    {"frog", {
        "  [][]    [][]",
        "  [][][][][][]",
        "[][][][][][][][]",
        "  [][][][][][]",
        "[][][][][][][][]",
        "[][]  [][]  [][]",
    }},
    {"rocket", {
        "     []",
        "    [][]",
        "   [][][]",
        "   [][][]",
        "   [][][]",
        "   [][][]",
        "  [][][][]",
        " [][][][][]",
        "[][]    [][]",
    }},
    {"house", {
        "      [][]",
        "    [][][][]",
        "  [][][][][][]",
        "[][][][][][][][]",
        "  [][][][][][]",
        "  [][]    [][]",
        "  [][]    [][]",
        "  [][][][][][]",
    }},
    {"rabbit", {
        "  [][]  [][]",
        "  [][]  [][]",
        "  [][]  [][]",
        "  [][][][][]",
        "[][][][][][][]",
        "[][]22[]22[][]",
        "[][][][][][][]",
        "  [][][][][]",
    }},
    {"snowflake", {
        "[]      []      []",
        "  []    []    []",
        "    []  []  []",
        "      [][][]",
        "[][][][]22[][][][]",
        "      [][][]",
        "    []  []  []",
        "  []    []    []",
        "[]      []      []",
    }},
    {"anchor", {
        "      [][]",
        "    []    []",
        "      [][]",
        "  [][][][][][]",
        "      [][]",
        "      [][]",
        "[]    [][]    []",
        "[][]  [][]  [][]",
        "  [][][][][][]",
    }},
    {"bell", {
        "      [][]",
        "    [][][][]",
        "    [][][][]",
        "  [][][][][][]",
        "  [][][][][][]",
        "[][][][][][][][]",
        "[][][][][][][][]",
        "      [][]",
    }},
    };
    // Families keep pointers to these line lists, which is sound only because the table is static
    // and constant.
    return kPictures;
}

// A rectangle capped in the chosen style. Size 3 is 4 x 3 tiles; with style 0 and height 3 the
// layers are 4 x 3, 3 x 2 and 2 x 1, 20 tiles in all. A fourth layer would find no 2 x 2 block to
// rest on, so CapUp would stop there whatever the height.
void Pyramid(ShapeBuilder& b, int size, int height, int style)
{
    static const int kDims[][2] = {{3, 2}, {4, 2}, {3, 3}, {4, 3}, {5, 3}, {4, 4}, {5, 4}, {6, 4}, {5, 5}, {6, 5},
        {7, 5}, {6, 6}, {7, 6}, {8, 6}, {7, 7}, {8, 7}, {9, 7}, {8, 8}, {9, 8}, {10, 8}, {9, 9}, {10, 9}};
    b.Block(0, kDims[size][0], kDims[size][1]);
    b.CapUp(style, 0, height);
}

// Centred rows that widen by one tile and narrow again. The first column of the table is the
// widest row, the second is added to 1 for the narrowest: {4, 1} gives widths 2, 3, 4, 3, 2.
void Diamond(ShapeBuilder& b, int size, int height, int style)
{
    static const int kShapes[][2] = {{3, 0}, {4, 0}, {4, 1}, {5, 0}, {5, 1}, {6, 0}, {6, 1}, {7, 1}};
    const int widest = kShapes[size][0];
    const int narrowest = 1 + kShapes[size][1];
    std::vector<int> widths;
    for (int w = narrowest; w < widest; ++w)
        widths.push_back(w);
    // Starts at the widest row, which the loop above left out, so it appears once.
    for (int w = widest; w >= narrowest; --w)
        widths.push_back(w);
    // Rows step down by 2, so starting at the row count minus one centres them on y = 0: five rows
    // lie at 4, 2, 0, -2, -4.
    b.Rows(0, static_cast<int>(widths.size()) - 1, widths);
    b.CapUp(style, 0, height);
}

// Rows that widen from `end` to `middle` and back (a hexagon), or narrow to `middle` and back (an hourglass).
void Profile(ShapeBuilder& b, int end, int middle, int height, int style)
{
    // The first loop stops short of `middle` and the second starts with it and ends on `end`. From
    // 4 to 2 the step is -1, and the rows come out as 4, 3, 2, 3, 4.
    std::vector<int> widths;
    const int step = middle > end ? 1 : -1;
    for (int w = end; w != middle; w += step)
        widths.push_back(w);
    for (int w = middle; w != end - step; w -= step)
        widths.push_back(w);
    b.Rows(0, static_cast<int>(widths.size()) - 1, widths);
    // Widths that change by one put neighbouring rows half a tile apart, so no tile has another
    // straight above it. Blocks, Interior and VerticalBridges then find nothing to build on, which
    // is why the families drawn this way list only the Bridges styles 2 and 4.
    b.CapUp(style, 0, height);
}

// The table holds the end width and the larger middle width; the row count follows as twice their
// difference plus one, so {5, 9} is nine rows high.
void Hexagon(ShapeBuilder& b, int size, int height, int style)
{
    static const int kShapes[][2] = {{3, 4}, {3, 5}, {4, 6}, {4, 7}, {5, 7}, {5, 8}, {6, 9}, {5, 9}, {6, 10}, {7, 10}};
    Profile(b, kShapes[size][0], kShapes[size][1], height, style);
}

// Here the ends are wider than the middle. The largest entry, {10, 5}, has rows of ten tiles and
// eleven rows, which is exactly the builder's kMaxWidth and kMaxHeight.
void Hourglass(ShapeBuilder& b, int size, int height, int style)
{
    static const int kShapes[][2] = {{4, 2}, {5, 2}, {6, 3}, {6, 2}, {7, 3}, {8, 4}, {8, 3}, {9, 4}, {10, 5}};
    Profile(b, kShapes[size][0], kShapes[size][1], height, style);
}

// A rectangle with its middle cut out, and for some sizes a smaller rectangle put back as an
// island.
void Ring(ShapeBuilder& b, int size, int height, int style)
{
    // Columns, rows, wall thickness, and whether an island sits in the middle.
    static const int kShapes[][4] = {{5, 4, 1, 0}, {6, 5, 1, 0}, {7, 6, 1, 1}, {8, 6, 1, 1}, {6, 6, 2, 0},
        {7, 6, 2, 0}, {8, 7, 2, 0}, {9, 8, 2, 1}, {10, 8, 2, 1}, {10, 10, 2, 1}, {9, 9, 1, 1}};
    const int columns = kShapes[size][0];
    const int rows = kShapes[size][1];
    const int wall = kShapes[size][2];
    b.Block(0, columns, rows);
    // Half-tile limits of the opening. Size 2 has 7 columns, 6 rows and a wall of 1, so x runs
    // from -6 to 6 and y from -5 to 5; the limits 4 and 3 leave only the tiles at x = ±6 or y =
    // ±5.
    const int innerX = columns - 1 - 2 * wall;
    const int innerY = rows - 1 - 2 * wall;
    b.Remove(0, [&](int x, int y) { return std::abs(x) <= innerX && std::abs(y) <= innerY; });
    // The island is two tiles smaller than the opening each way, which leaves a moat one tile
    // wide: 3 x 2 tiles inside the 5 x 4 opening of size 2. It must come after Remove, which would
    // otherwise cut it out as well.
    if (kShapes[size][3] && columns - 2 * wall - 2 > 0 && rows - 2 * wall - 2 > 0)
        b.Block(0, columns - 2 * wall - 2, rows - 2 * wall - 2);
    b.CapUp(style, 0, height);
}

void RoundRing(ShapeBuilder& b, int size, int height, int style)
{
    // Outer half axes, band width, lattice parities (all in half-tile units).
    static const int kShapes[][5] = {{6, 7, 3, 0, 0}, {7, 8, 3, 1, 1}, {8, 9, 4, 0, 1}, {9, 10, 4, 1, 0},
        {9, 10, 5, 0, 0}, {8, 8, 4, 1, 1}, {9, 9, 3, 0, 0}};
    const auto& s = kShapes[size];
    // Keeps the cells inside the outer ellipse but not in the inner one, whose half axes are
    // shorter by the band width. In size 0 the row y = 0 keeps x = ±4 and ±6, since the inner
    // ellipse reaches 3. Parity 0 puts a tile on the axis, parity 1 puts the axis between two
    // tiles.
    b.Fill(0, s[3], s[4], [&](int x, int y) {
        return Regions::InEllipse(x, y, 0, 0, s[0], s[1])
            && !Regions::InEllipse(x, y, 0, 0, s[0] - s[2], s[1] - s[2]);
    });
    b.CapUp(style, 0, height);
}

// Two rectangles with swapped sides, laid over each other. The two numbers of a table row must be
// both odd or both even: then the shared cells coincide and the layer's set keeps them once, as
// with {1, 5}, which makes 5 + 5 - 1 = 9 tiles. A mixed pair would lay the arms half a tile apart
// and make them overlap.
void Cross(ShapeBuilder& b, int size, int height, int style)
{
    static const int kShapes[][2] = {{1, 5}, {1, 7}, {2, 6}, {2, 8}, {3, 7}, {3, 9}, {4, 8}, {2, 10}, {4, 10}};
    b.Block(0, kShapes[size][0], kShapes[size][1]);
    b.Block(0, kShapes[size][1], kShapes[size][0]);
    b.CapUp(style, 0, height);
}

void Star(ShapeBuilder& b, int size, int height, int style)
{
    static const int kShapes[][4] = {{8, 10, 3, 0}, {8, 10, 4, 0}, {6, 8, 3, 1}, {9, 10, 5, 0}, {7, 9, 2, 1},
        {9, 9, 4, 1}};
    const auto& s = kShapes[size];
    // The union of a wide flat diamond and a tall narrow one. The third number is the short half
    // axis of both, so a larger value makes a fatter star; the fourth is the lattice parity for x
    // and y alike.
    b.Fill(0, s[3], s[3], [&](int x, int y) {
        return Regions::InDiamond(x, y, 0, 0, s[0], s[2]) || Regions::InDiamond(x, y, 0, 0, s[2], s[1]);
    });
    b.CapUp(style, 0, height);
}

// Draws its own upper layers instead of calling CapUp, so the style goes unused and the family
// lists just one. The order matters: the walls are hollowed out first, and the keep is set into
// the empty courtyard afterwards.
void Fortress(ShapeBuilder& b, int size, int height, int)
{
    // Columns, rows, gate width in tiles.
    static const int kShapes[][3] = {{6, 6, 2}, {7, 6, 1}, {7, 7, 1}, {8, 7, 2}, {8, 8, 2}, {9, 8, 1}, {10, 9, 2},
        {9, 10, 1}};
    const int columns = kShapes[size][0];
    const int rows = kShapes[size][1];
    const int gate = kShapes[size][2];
    const int maxX = columns - 1;
    const int maxY = rows - 1;
    // Walls are one or two layers high, however tall the board may be.
    const int wall = std::min(height, 2);
    for (int layer = 0; layer < wall; ++layer) {
        b.Block(layer, columns, rows);
        // Strict comparisons keep the outermost ring, a single tile thick.
        b.Remove(layer, [&](int x, int y) { return std::abs(x) < maxX && std::abs(y) < maxY; });
        // Cuts the gate into the bottom wall. With 6 columns the tiles lie at odd x, so a gate of
        // 2 removes x = -1 and 1; with 7 columns they lie at even x and a gate of 1 removes only x
        // = 0. The gate width therefore has to be odd or even as the column count is.
        b.Remove(layer, [&](int x, int y) { return y == -maxY && std::abs(x) < gate; });
    }
    // Corner towers one storey above the walls.
    for (const int sx : {-1, 1})
        for (const int sy : {-1, 1})
            b.Stack(0, wall, sx * maxX, sy * maxY);
    // The keep in the courtyard, a storey or two high.
    if (columns >= 6 && rows >= 6) {
        // The courtyard measures columns - 2 by rows - 2, so this leaves a path one tile wide all
        // round: 10 x 9 gives a keep of 6 x 5.
        b.Block(0, columns - 4, rows - 4);
        // Wall tiles lack neighbours on the inside and the outside, so Interior raises only the
        // keep, 6 x 5 becoming 4 x 3. Blocks then makes 3 x 2 of that; a keep too small for a step
        // simply gets no tile there.
        b.Interior(0, 1);
        if (height >= 3)
            b.Blocks(1, 2);
    }
}

// A deck two tiles deep with a column of four tiles at both ends. The outer tiles of those columns
// carry posts.
void Bridge(ShapeBuilder& b, int size, int height, int style)
{
    static const int kDecks[] = {4, 5, 6, 7, 8};
    const int deck = kDecks[size];
    b.Block(0, deck, 2);
    for (const int side : {-1, 1}) {
        // The deck's last tile is at deck - 1, so deck + 1 is the next free place beside it.
        const int x = side * (deck + 1);
        for (const int y : {-3, -1, 1, 3})
            b.Add(0, x, y);
        // Layers 0 to `height` make the posts one layer higher than CapUp can build, since that
        // stops at height - 1. They are placed first so that the caps go around them.
        for (const int y : {-3, 3})
            b.Stack(0, height, x, y);
    }
    b.CapUp(style, 0, height);
}

// `height` is the highest layer a tower may reach above the ground layer, so a board can have
// height + 1 layers.
void Towers(ShapeBuilder& b, int size, int height, int)
{
    static const int kBases[][2] = {{5, 2}, {6, 2}, {7, 2}, {7, 3}, {8, 3}, {9, 2}, {9, 3}, {10, 3}};
    const int columns = kBases[size][0];
    const int rows = kBases[size][1];
    b.Block(0, columns, rows);
    // Towers on every other column, the middle ones the tallest.
    for (int c = 0; c < columns; ++c) {
        const int x = -(columns - 1) + 2 * c;
        // Testing |x| makes the choice the same on both sides. Five columns lie at x = -4 to 4 and
        // get towers at -4, 0 and 4; six lie at -5 to 5 and get them at -5, -1, 1 and 5, so with
        // an even count the two middle towers stand side by side.
        const bool tower = columns % 2 == 1 ? std::abs(x) % 4 == 0 : std::abs(x) % 4 == 1;
        if (!tower)
            continue;
        // The cap grows with the distance from the nearer end: on five columns the towers reach
        // layers 1, 3 and 1, unless `height` is lower.
        const int top = std::min(height, 1 + std::min(c, columns - 1 - c));
        for (int r = 0; r < rows; ++r)
            b.Stack(1, top, x, (rows - 1) - 2 * r);
    }
}

void Arch(ShapeBuilder& b, int size, int height, int style)
{
    // Outer half axes, band, lattice parity in x.
    static const int kShapes[][4] = {{8, 14, 4, 0}, {9, 16, 4, 1}, {9, 15, 5, 0}, {7, 13, 4, 1}, {9, 18, 6, 1}};
    const auto& s = kShapes[size];
    // The ellipses are centred on the foot line, and cutting away what lies below it leaves the
    // arch. The value has to be even, because the fill uses even y only and would otherwise miss
    // the bottom row.
    const int foot = -8;
    // Size 0 reaches from y = -8 up to -8 + 14 = 6. On the foot line the inner half axis is 4, so
    // the legs keep x = ±6 and ±8, two tiles each.
    b.Fill(0, s[3], 0, [&](int x, int y) {
        return y >= foot && Regions::InEllipse(x, y, 0, foot, s[0], s[1])
            && !Regions::InEllipse(x, y, 0, foot, s[0] - s[2], s[1] - s[2]);
    });
    b.CapUp(style, 0, height);
}

// Draws one hooked arm and turns it three times about the centre.
void Pinwheel(ShapeBuilder& b, int size, int height, int style)
{
    // Arm length and hook length in tiles.
    static const int kShapes[][2] = {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}};
    // For {2, 1} the arm is (1, 1), (1, 3), (1, 5) and the hook (3, 5). Starting at (1, 1) makes
    // the four inner tiles a 2 x 2 block in the middle.
    std::vector<ShapeBuilder::Cell> arm = {{1, 1}};
    for (int i = 1; i <= kShapes[size][0]; ++i)
        arm.push_back({1, 1 + 2 * i});
    const int tip = 1 + 2 * kShapes[size][0];
    for (int i = 1; i <= kShapes[size][1]; ++i)
        arm.push_back({1 + 2 * i, tip});
    // x and y are copies, so turning them leaves `arm` as it was.
    for (auto [x, y] : arm)
        for (int turn = 0; turn < 4; ++turn) {
            b.Add(0, x, y);
            // A quarter turn maps (x, y) to (-y, x): (1, 3) goes to (-3, 1), (-1, -3) and (3, -1).
            // The coordinates stay odd, so the turned arms share one lattice.
            const int next = -y;
            y = x;
            x = next;
        }
    b.CapUp(style, 0, height);
}

void Islands(ShapeBuilder& b, int size, int height, int style)
{
    // Island columns and rows, and the middle island's columns and rows (0 for none).
    static const int kShapes[][4] = {{2, 2, 0, 0}, {3, 2, 0, 0}, {2, 3, 2, 1}, {3, 3, 0, 0}, {3, 3, 2, 2},
        {4, 3, 2, 1}, {3, 4, 2, 2}, {4, 4, 0, 0}};
    const int columns = kShapes[size][0];
    const int rows = kShapes[size][1];
    // The inner edge of an island is at cx - (columns - 1) = 2, whatever its width. Left and right
    // islands thus end at x = -2 and 2, with room for one tile between them.
    const int cx = columns + 1;
    // A middle island of two rows pushes the others half a tile further out: for {3, 3, 2, 2} cy
    // is 5, the inner rows lie at y = ±3 and the middle ones at ±1, so they touch without
    // overlapping.
    const int cy = rows + 1 + (kShapes[size][3] > 0 ? kShapes[size][3] - 1 : 0);
    for (const int sx : {-1, 1})
        for (const int sy : {-1, 1})
            b.Block(0, columns, rows, sx * cx, sy * cy);
    if (kShapes[size][2] > 0)
        b.Block(0, kShapes[size][2], kShapes[size][3]);
    b.CapUp(style, 0, height);
}

void Flower(ShapeBuilder& b, int size, int height, int style)
{
    // Heart radius, petal centre offset, petal half axes, lattice parity.
    static const int kShapes[][5] = {{3, 5, 3, 3, 0}, {3, 6, 3, 4, 1}, {4, 6, 3, 3, 0}, {3, 6, 4, 4, 0},
        {4, 7, 3, 4, 1}};
    const auto& s = kShapes[size];
    // Taking |x| and |y| folds the four quarters into one, so a single ellipse test draws four
    // petals on the diagonals. Size 0 has a heart of 9 tiles and 4 tiles in each petal, 25 on the
    // ground layer.
    b.Fill(0, s[4], s[4], [&](int x, int y) {
        return Regions::InEllipse(x, y, 0, 0, s[0], s[0])
            || Regions::InEllipse(std::abs(x), std::abs(y), s[1], s[1], s[2], s[3]);
    });
    b.CapUp(style, 0, height);
}

// The upper layers are drawn here and not by CapUp, so the style goes unused.
void Valley(ShapeBuilder& b, int size, int height, int)
{
    static const int kDims[][2] = {{6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 4}, {8, 5}, {10, 5}, {9, 6}};
    const int columns = kDims[size][0];
    const int rows = kDims[size][1];
    b.Block(0, columns, rows);
    // Terraces climbing to both sides, each one a tile narrower than the one below.
    for (int layer = 1; layer < height; ++layer) {
        // This must be a copy: the first Add to the new layer can grow the builder's layer list
        // and move the set that Layer refers to.
        const std::set<ShapeBuilder::Cell> below = b.Layer(layer - 1);
        for (const auto& [x, y] : below)
            if (std::abs(x) >= 2 * layer + (columns % 2 == 0 ? 1 : 0))
                b.Add(layer, x, y);
    }
}

void Picture(ShapeBuilder& b, const Lines& lines, int height, int style)
{
    // Digit stacks fill cells on upper layers before CapUp runs, so derived tiles that would
    // overlap them are left out.
    b.Picture(0, lines);
    b.CapUp(style, 0, height);
}

std::vector<ShapeFamily> MakeFamilies()
{
    // The first number of an entry is how many sizes it has, and it equals the row count of the
    // table in its function: 22 for Pyramid, 8 for Diamond. A new table row stays unused until
    // this number is raised, and a number that is too high reads past the table. The braces list
    // styles as CapUp understands them.
    std::vector<ShapeFamily> families = {
        {"pyramid", 22, 7, {0, 1, 2, 4, 5}, true, Pyramid, 2},
        {"diamond", 8, 4, {2, 4}, true, Diamond},
        {"hexagon", 10, 6, {2, 4}, true, Hexagon},
        {"hourglass", 9, 4, {2, 4}, true, Hourglass},
        {"ring", 11, 4, {0, 1, 2, 3, 5}, true, Ring},
        {"round ring", 7, 4, {0, 1, 2, 3, 5}, true, RoundRing},
        {"cross", 9, 6, {0, 1, 2, 3, 5}, true, Cross},
        {"star", 6, 5, {1, 2, 4, 5}, true, Star},
        {"fortress", 8, 3, {0}, true, Fortress},
        {"bridge", 5, 4, {2, 4}, true, Bridge},
        {"towers", 8, 5, {0}, true, Towers, 2},
        {"arch", 5, 4, {0, 1, 2, 3, 5}, true, Arch},
        {"pinwheel", 5, 3, {0, 1, 2, 3}, false, Pinwheel},
        {"islands", 8, 6, {0, 1, 2, 4, 5}, true, Islands},
        {"flower", 5, 6, {0, 1, 2, 3, 5}, true, Flower},
        {"valley", 8, 4, {0}, true, Valley, 2},
    };
    // Pictures: one family per subject, one size per drawing.
    std::map<std::string, std::vector<const Lines*>> subjects;
    // The map sorts by name, so this list keeps the subjects in the order of the picture table.
    std::vector<std::string> order;
    for (const auto& [key, lines] : Pictures()) {
        std::string subject(key);
        // Turns "cat_s" and "cat_l" into "cat", while names without a suffix, such as "crab", stay
        // whole and give a family with one size.
        if (subject.size() > 2 && (subject.ends_with("_s") || subject.ends_with("_l")))
            subject.resize(subject.size() - 2);
        if (!subjects.count(subject))
            order.push_back(subject);
        subjects[subject].push_back(&lines);
    }
    for (const std::string& subject : order) {
        // The lambda below captures this list by value, since `subjects` is gone when MakeFamilies
        // returns.
        const std::vector<const Lines*> drawings = subjects[subject];
        // The size count is the number of drawings: two for "turtle", one for "mushroom". The fish
        // drawings face one way and differ from their mirror image, as Pinwheel does, and both get
        // false here.
        families.push_back({subject, static_cast<int>(drawings.size()), 6, {0, 1, 2, 3, 4, 5}, subject != "fish",
            [drawings](ShapeBuilder& b, int size, int height, int style) {
                // Size 0 is the drawing that comes first in the table, and `size` must stay below
                // the number of drawings.
                Picture(b, *drawings[static_cast<size_t>(size)], height, style);
            }});
    }
    return families;
}

} // namespace

const std::vector<ShapeFamily>& ShapeLibrary::Families()
{
    // Built at the first call, which C++ guards against threads arriving together; the reference
    // handed out then stays valid until the program ends.
    static const std::vector<ShapeFamily> kFamilies = MakeFamilies();
    return kFamilies;
}

} // namespace levelgen
