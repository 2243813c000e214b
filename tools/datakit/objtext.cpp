// "3DDATA\OBJTEXT.BIN": the 43 object textures, 64 x 64 palette indexes each,
// at entries 2, 8, 14, ... of a table of 256 entries (see objtext_roles.h).
// Layout: int32 n; n int32 file offsets (0 = no texture); each texture a
// 12-byte header (size class 2 = 64 texels a row, a second word 0, a word the
// game fills at load) and the texels row by row.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datakit/datakit.h"
#include "tools/datakit/objtext_roles.h"
#include "tools/datakit/palette_roles.h"

namespace {

using namespace palette_roles;
namespace tr = objtext_roles;

// The offset table always has 256 slots and its count word says so; only the 43 texture entries
// get a nonzero offset, and every other slot stays 0.
constexpr int32_t TABLE_ENTRIES = 256;
constexpr int32_t SIDE = 64;

// A 64 x 64 canvas of palette indexes, zeroed at construction so that undrawn texels keep colour
// 0, the see-through index. It also carries its own random state, so the result depends on the
// order of the draws that use random.
struct picture {
    uint8_t texel[SIDE][SIDE] = {};
    // State of random; each call replaces it.
    uint32_t seed;

    explicit picture(uint32_t s) : seed(s) {}
    void fill(int c)
    {
        for (auto &row : texel)
            for (auto &t : row)
                t = (uint8_t)c;
    }
    // Corners are inclusive and each texel is clipped on its own, so a box partly off the canvas
    // draws its visible part (LATTICE's rect(0, 0, 64, 0) keeps x 0..63). A box with x1 < x0 draws
    // nothing.
    void rect(int x0, int y0, int x1, int y1, int c)
    {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                if (x >= 0 && y >= 0 && x < SIDE && y < SIDE)
                    texel[y][x] = (uint8_t)c;
    }
    // Tests each texel's centre (x + 0.5, y + 0.5) against r across the whole canvas, so a centre
    // outside the canvas still draws the overlapping part.
    void disc(double cx, double cy, double r, int c)
    {
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++)
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
                    texel[y][x] = (uint8_t)c;
    }
    // The shared C formula on a seed of the picture's own.
    int random(int n)
    {
        // The unsigned 32-bit wrap is the modulus; the state advances on every call.
        seed = seed * 1103515245u + 12345u;
        // Bits 16..30 give 0..32767, then % n gives 0..n - 1, so n must be above 0 (random(64)
        // gives 0..63).
        return (int)((seed >> 16) & 0x7fff) % n;
    }
    // Blotches of a colour: camouflage, dirt, foliage.
    void blotches(int count, int radius, int c)
    {
        // Each blotch takes three draws: x, y, and a radius factor of 0.50..1.49. For example,
        // radius 9 gives 4.5 to 13.41.
        for (int i = 0; i < count; i++)
            disc(random(SIDE), random(SIDE), radius * (0.5 + random(100) / 100.0), c);
    }
    // Noise between the shades k0..k1 of a group.
    void grain(object_group g, int k0, int k1)
    {
        // One draw per texel, row by row, 4096 in all; each shade is k0..k1 inclusive, so k1 must
        // be at least k0.
        for (auto &row : texel)
            for (auto &t : row)
                t = (uint8_t)object_colour(g, k0 + random(k1 - k0 + 1));
    }
};

// Digits in a 3 x 5 grid, drawn at a scale.
const char *const digit_rows[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

// Draws tens then units, so number must be 0..99 and 9 shows as "09". Each '#' cell is a 7 x 7
// block, which makes a digit 21 wide and 35 tall, at x 8 and x 34, rows 14..48.
void digits(picture &p, int number, int c)
{
    int d[2] = {number / 10, number % 10};
    for (int k = 0; k < 2; k++)
        for (int row = 0; row < 5; row++)
            for (int col = 0; col < 3; col++)
                if (digit_rows[d[k]][row][col] == '#')
                    p.rect(8 + k * 26 + col * 7, 14 + row * 7, 8 + k * 26 + col * 7 + 6, 14 + row * 7 + 6, c);
}

// t is the table entry (2 + 6k), not k. The seed t * 7919 + 17 (15855 for PANELS, entry 2) makes
// each texture's random draws the same on every run.
picture make_texture(int32_t t)
{
    picture p((uint32_t)t * 7919u + 17u);
    switch (t) {
    case tr::PANELS:
        p.fill(object_colour(GROUP_GREY, 8));
        // Panel lines on rows 0, 16, 32, 48 and on columns 7, 23, 39, 55.
        for (int i = 0; i < SIDE; i += 16) {
            p.rect(0, i, SIDE - 1, i, object_colour(GROUP_GREY, 5));
            p.rect(i + 7, 0, i + 7, SIDE - 1, object_colour(GROUP_GREY, 5));
        }
        p.rect(40, 40, 43, 43, object_colour(GROUP_GREY, 4));
        break;
    case tr::CAMO_GREEN:
        p.fill(object_colour(GROUP_OLIVE, 7));
        p.blotches(14, 9, object_colour(GROUP_BROWN, 3));
        p.blotches(10, 6, object_colour(GROUP_OLIVE, 3));
        break;
    case tr::CAMO_DESERT:
        p.fill(object_colour(GROUP_TAN, 8));
        p.blotches(12, 9, object_colour(GROUP_BROWN, 4));
        break;
    case tr::WINDOWS:
        p.fill(object_colour(GROUP_GREY, 7));
        // Panes start on rows 4, 20, 36, 52 and columns 3, 13, ..., 63. The last column is clipped
        // to one texel, and the pane's shade cycles with (x + y) % 3.
        for (int y = 4; y < SIDE; y += 16)
            for (int x = 3; x < SIDE; x += 10)
                p.rect(x, y, x + 5, y + 8, object_colour(GROUP_BLUE, 2 + (x + y) % 3));
        break;
    case tr::BRICK:
        p.fill(object_colour(GROUP_RED, 3));
        // Mortar rows every 6. The vertical joints every 12 start at 0 or 6 by course parity
        // (course 1 at y 6 starts at 6), so the bricks stagger.
        for (int y = 0; y < SIDE; y += 6) {
            p.rect(0, y, SIDE - 1, y, object_colour(GROUP_TAN, 6));
            for (int x = (y / 6) % 2 * 6; x < SIDE; x += 12)
                p.rect(x, y, x, y + 5, object_colour(GROUP_TAN, 6));
        }
        break;
    case tr::CORRUGATED:
        // Ribs six columns wide: columns with x % 6 of 0..2 get shade 8, the rest shade 5.
        for (int x = 0; x < SIDE; x++)
            p.rect(x, 0, x, SIDE - 1, object_colour(GROUP_GREY, 5 + (x % 6 < 3 ? 3 : 0)));
        break;
    case tr::CONCRETE:
        p.grain(GROUP_GREY, 7, 9);
        p.rect(0, 0, SIDE - 1, 0, object_colour(GROUP_GREY, 4));
        p.rect(0, 0, 0, SIDE - 1, object_colour(GROUP_GREY, 4));
        break;
    case tr::TRACKS:
        // Each 8-row link is 6 dark rows with a grey plate inside; rows y + 6 and y + 7 are never
        // drawn, so they stay see-through.
        for (int y = 0; y < SIDE; y += 8) {
            p.rect(0, y, SIDE - 1, y + 5, object_colour(GROUP_DARK, 1));
            p.rect(4, y + 1, SIDE - 5, y + 4, object_colour(GROUP_GREY, 2));
        }
        break;
    case tr::ROOF_TILES:
        p.fill(object_colour(GROUP_RED, 5));
        for (int y = 0; y < SIDE; y += 5)
            p.rect(0, y, SIDE - 1, y, object_colour(GROUP_RED, 2));
        break;
    case tr::ROUNDEL:
        // Drawn largest first so each smaller disc overwrites the centre; texels beyond radius 30,
        // the corners, stay 0.
        p.disc(32, 32, 30, object_colour(GROUP_BLUE, 4));
        p.disc(32, 32, 20, WHITE);
        p.disc(32, 32, 9, object_colour(GROUP_BLUE, 4));
        break;
    case tr::RED_STAR:
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++) {
                double a = std::atan2(y - 32.0, x - 32.0), r = std::hypot(y - 32.0, x - 32.0);
                // The edge swings between 14 and 28. |cos(2.5 a')| peaks five times per turn, and
                // the quarter-turn shift puts one point at a = -pi/2, towards row 0. Texels
                // outside the edge stay 0.
                double edge = 14 + 14 * std::pow(std::fabs(std::cos(2.5 * (a + 1.5708))), 4.0);
                if (r < edge)
                    p.texel[y][x] = (uint8_t)object_colour(GROUP_RED, 6);
            }
        break;
    case tr::DECK:
        p.grain(GROUP_GREY, 4, 5);
        for (int y = 0; y < SIDE; y += 16)
            p.rect(0, y, SIDE - 1, y, object_colour(GROUP_GREY, 2));
        // A yellow centre strip, columns 30..33, over plates split every 16 rows.
        p.rect(30, 0, 33, SIDE - 1, object_colour(GROUP_YELLOW, 4));
        break;
    case tr::WATERLINE:
        p.fill(object_colour(GROUP_GREY, 6));
        p.rect(0, 48, SIDE - 1, SIDE - 1, object_colour(GROUP_RED, 3));
        break;
    case tr::FOLIAGE:
        // No fill, so the gaps between the 90 blotches stay see-through.
        p.blotches(60, 5, object_colour(GROUP_OLIVE, 5));
        p.blotches(30, 3, object_colour(GROUP_OLIVE, 8));
        break;
    case tr::ROTOR_BLUR:
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++) {
                double a = std::atan2(y - 32.0, x - 32.0);
                // Adding a full turn keeps the angle non-negative for fmod. Texels within the
                // first 0.25 rad of each quarter turn form four dark streaks, and the rest stay 0.
                if (std::fmod(a + 6.2832, 1.5708) < 0.25)
                    p.texel[y][x] = (uint8_t)object_colour(GROUP_DARK, 1);
            }
        break;
    case tr::LATTICE:
        // Two diagonals two texels wide; the second's x of 64 at i = 0 is clipped.
        for (int i = 0; i < SIDE; i++) {
            p.rect(i, i, i + 1, i, object_colour(GROUP_GREY, 4));
            p.rect(SIDE - 1 - i, i, SIDE - i, i, object_colour(GROUP_GREY, 4));
        }
        p.rect(0, 0, 1, SIDE - 1, object_colour(GROUP_GREY, 4));
        p.rect(62, 0, 63, SIDE - 1, object_colour(GROUP_GREY, 4));
        break;
    case tr::NUMBER_36:
    case tr::NUMBER_18:
    case tr::NUMBER_09:
    case tr::NUMBER_27:
        p.grain(GROUP_GREY, 7, 8);
        // The four number entries share one drawing; the entry picks the number.
        digits(p, t == tr::NUMBER_36 ? 36 : t == tr::NUMBER_18 ? 18 : t == tr::NUMBER_09 ? 9 : 27, WHITE);
        break;
    case tr::STRIPES:
        p.grain(GROUP_GREY, 7, 8);
        // White stripes five wide at x 2..6, 10..14, ..., 58..62.
        for (int x = 2; x < SIDE; x += 8)
            p.rect(x, 0, x + 4, SIDE - 1, WHITE);
        break;
    case tr::SANDBAGS:
        p.fill(object_colour(GROUP_TAN, 5));
        for (int y = 0; y < SIDE; y += 8)
            for (int x = (y / 8) % 2 * 8; x < SIDE; x += 16)
                p.rect(x, y, x + 14, y + 6, object_colour(GROUP_TAN, 8));
        break;
    case tr::STONE:
        p.grain(GROUP_TAN, 4, 7);
        p.blotches(20, 3, object_colour(GROUP_TAN, 2));
        break;
    case tr::PLANKS:
        for (int x = 0; x < SIDE; x++)
            p.rect(x, 0, x, SIDE - 1, object_colour(GROUP_BROWN, x % 8 == 0 ? 1 : 3 + (x / 8) % 2));
        break;
    case tr::CAMO_NET:
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++)
                if ((x + y) % 6 == 0 || (x - y + 64) % 6 == 0)
                    p.texel[y][x] = (uint8_t)object_colour(GROUP_OLIVE, 4 + (x / 9 + y / 7) % 3);
        break;
    case tr::FLAG_RED:
        p.fill(object_colour(GROUP_RED, 6));
        p.rect(0, 26, SIDE - 1, 37, WHITE);
        break;
    case tr::FLAG_BLUE:
        p.fill(object_colour(GROUP_BLUE, 5));
        p.rect(26, 0, 37, SIDE - 1, WHITE);
        break;
    case tr::HELIPAD:
        p.fill(object_colour(GROUP_GREY, 4));
        // The ring (radius 25..28) comes from overdrawing the inner disc in the background; then
        // come the H's two uprights and crossbar.
        p.disc(32, 32, 28, WHITE);
        p.disc(32, 32, 25, object_colour(GROUP_GREY, 4));
        p.rect(20, 16, 25, 47, WHITE);
        p.rect(38, 16, 43, 47, WHITE);
        p.rect(20, 29, 43, 34, WHITE);
        break;
    case tr::EARTH:
        p.grain(GROUP_BROWN, 1, 4);
        break;
    case tr::SCORCH:
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++) {
                // Up to 5 added to the radius roughens the edge, one draw per texel. Texels under
                // 18 are black, under 30 dark, and beyond that they stay 0.
                double r = std::hypot(x - 31.5, y - 31.5) + p.random(6);
                if (r < 30)
                    p.texel[y][x] = (uint8_t)(r < 18 ? BLACK : object_colour(GROUP_DARK, 0));
            }
        break;
    case tr::CANOPY_FRAME:
        // Frame bars on rows 0..3 and 60..63 and columns 30..33; the panes stay 0.
        p.rect(0, 0, SIDE - 1, 3, object_colour(GROUP_GREY, 3));
        p.rect(0, 60, SIDE - 1, SIDE - 1, object_colour(GROUP_GREY, 3));
        p.rect(30, 0, 33, SIDE - 1, object_colour(GROUP_GREY, 3));
        break;
    case tr::TYRE:
        p.disc(32, 32, 31, object_colour(GROUP_DARK, 0));
        p.disc(32, 32, 14, object_colour(GROUP_GREY, 6));
        break;
    case tr::GRILLE:
        p.fill(object_colour(GROUP_GREY, 3));
        for (int y = 2; y < SIDE; y += 4)
            p.rect(2, y, SIDE - 3, y + 1, object_colour(GROUP_DARK, 0));
        break;
    case tr::TILED_ROOF_GREEN:
        p.fill(object_colour(GROUP_BLUE, 3));
        p.blotches(20, 4, object_colour(GROUP_OLIVE, 8));
        break;
    case tr::MUD_WALL:
        p.grain(GROUP_BROWN, 3, 5);
        // A dark doorway, columns 26..37, down to the bottom row.
        p.rect(26, 30, 37, 63, object_colour(GROUP_DARK, 0));
        break;
    case tr::RAIL_WAGON:
        for (int x = 0; x < SIDE; x++)
            p.rect(x, 0, x, SIDE - 1, object_colour(GROUP_BROWN, x % 10 < 2 ? 1 : 3));
        break;
    case tr::HAZARD:
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++)
                p.texel[y][x] = (uint8_t)(((x + y) / 8) % 2 ? object_colour(GROUP_YELLOW, 5) : BLACK);
        break;
    case tr::SHUTTERS:
        p.fill(object_colour(GROUP_GREY, 5));
        for (int y = 0; y < SIDE; y += 3)
            p.rect(4, y, 59, y, object_colour(GROUP_GREY, 3));
        break;
    case tr::GRASS_ROOF:
        p.grain(GROUP_OLIVE, 4, 7);
        break;
    case tr::RUST:
        p.grain(GROUP_BROWN, 3, 5);
        p.blotches(10, 4, object_colour(GROUP_RED, 2));
        break;
    case tr::COAL:
        p.grain(GROUP_DARK, 0, 1);
        break;
    case tr::GRAIN:
        p.grain(GROUP_YELLOW, 2, 4);
        break;
    case tr::SIGNS:
        p.fill(object_colour(GROUP_GREY, 9));
        p.rect(4, 4, 59, 22, object_colour(GROUP_RED, 5));
        // The digits' fixed place (rows 14..48) overlaps the red board's rows 14..22.
        digits(p, 44, WHITE);
        break;
    // Entries without a case get plain grey.
    default:
        p.fill(object_colour(GROUP_GREY, 5));
        break;
    }
    return p;
}

} // namespace

DATAKIT_WRITER(write_object_textures)
{
    datakit_bytes out;
    datakit_put_u32(out, TABLE_ENTRIES);
    // The buffer holds the count word and then 256 zeroed slots, so each slot not written below
    // reads 0, meaning no texture.
    out.resize(4 + 4 * (size_t)TABLE_ENTRIES, 0);
    for (int32_t k = 0; k < tr::TEXTURE_COUNT; k++) {
        int32_t t = tr::entry(k);
        // Each texture starts at the current end: the first at 4 + 1024 = 1028. Each takes 12 +
        // 4096 bytes, so the second starts at 5136.
        uint32_t offset = (uint32_t)out.size();
        // Stores the offset little-endian into slot t, which already exists, so no appending is
        // needed.
        for (int b = 0; b < 4; b++)
            out[4 + 4 * (size_t)t + (size_t)b] = (uint8_t)(offset >> (8 * b));
        datakit_put_u32(out, 2); // size class: 64 texels a row
        datakit_put_u32(out, 0);
        datakit_put_u32(out, 0); // the game writes where the texels are
        picture p = make_texture(t);
        // Rows go out top to bottom, 64 bytes each, right after the 12-byte header.
        for (auto &row : p.texel)
            out.insert(out.end(), row, row + SIDE);
    }
    datakit_write_file(cd_root, "3DDATA\\OBJTEXT.BIN", out);
}
