// Drawing the front end's pictures.
#include "tools/datakit/menu_art.h"

#include <cmath>

#include "tools/datakit/datakit.h"
#include "tools/datakit/iff_pbm.h"
#include "tools/datakit/menu_glyphs.h"

namespace menu_art {

namespace {

// Writes entry index of a 768-byte palette, three bytes per colour, so index must be 0 to 255.
// Each component is rounded and clamped to 0 to 255: 300 gives 255, -5 gives 0, and 127.6 gives
// 128.
void set_colour(bytes &p, int index, double r, double g, double b)
{
    auto clampc = [](double v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); };
    p[(size_t)index * 3] = clampc(r);
    p[(size_t)index * 3 + 1] = clampc(g);
    p[(size_t)index * 3 + 2] = clampc(b);
}

// Fills steps consecutive entries starting at first by straight-line interpolation, so the first
// entry is exactly from and the last exactly to. With 3 steps from 0 to 100, a component reads 0,
// 50, 100. A single step gives only from.
void ramp_colours(bytes &p, int first, int steps, const double from[3], const double to[3])
{
    for (int i = 0; i < steps; i++) {
        double t = steps > 1 ? (double)i / (steps - 1) : 0;
        set_colour(p, first + i, from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t,
                   from[2] + (to[2] - from[2]) * t);
    }
}

// The letters' cap height in rows (row 0 to the baseline).
constexpr int CAP_ROWS = menu_glyphs::BASELINE + 1;

} // namespace

bytes frontend_palette()
{
    // Any entry that no ramp or call below sets stays black.
    bytes p(768, 0);
    static const struct {
        int first, steps;
        double from[3], to[3];
    } ramps[] = {
        {STEEL, STEEL_STEPS, {6, 10, 18}, {206, 220, 236}}, {AMBER, RAMP_STEPS, {70, 36, 0}, {255, 214, 120}},
        {GREEN, RAMP_STEPS, {10, 40, 12}, {150, 210, 120}}, {SAND, RAMP_STEPS, {60, 46, 24}, {236, 214, 160}},
        {RED, RAMP_STEPS, {50, 0, 0}, {255, 120, 100}},     {SKY, RAMP_STEPS, {10, 30, 80}, {170, 210, 250}},
        {GREY, GREY_STEPS, {20, 20, 20}, {230, 230, 230}},
    };
    // The ramps are written first and the single colours after them, so where an index is written
    // twice the later call wins.
    for (const auto &r : ramps)
        ramp_colours(p, r.first, r.steps, r.from, r.to);
    set_colour(p, WHITE, 255, 255, 255);
    set_colour(p, YELLOW, 255, 230, 40);
    set_colour(p, PALE_CYAN, 170, 240, 240);
    set_colour(p, 243, 120, 20, 20);
    set_colour(p, 244, 20, 60, 140);
    set_colour(p, 245, 200, 160, 40);
    static const double ui[UI_COUNT][3] = {{52, 70, 92},    {40, 56, 76},    {150, 176, 204}, {72, 96, 124},
                                           {196, 214, 232}, {255, 255, 255}, {18, 28, 42}};
    for (int i = 0; i < UI_COUNT; i++)
        set_colour(p, UI_FIRST + i, ui[i][0], ui[i][1], ui[i][2]);
    set_colour(p, 253, 0, 0, 0);
    set_colour(p, 254, 255, 255, 255);
    set_colour(p, 255, 255, 255, 255);
    return p;
}

bytes title_palette()
{
    // Copies the front-end palette and overwrites only the GREEN and RED ramp slots. Art drawn
    // with ramp(GREEN, n) or ramp(RED, n) therefore shows dawn or gold colours under this palette,
    // while every other index matches the front end.
    bytes p = frontend_palette();
    // The sky ramp from night to dawn and a gold for the lettering replace
    // the green and red ramps.
    const double dawn_from[3] = {4, 6, 24}, dawn_to[3] = {250, 150, 70};
    ramp_colours(p, GREEN, RAMP_STEPS, dawn_from, dawn_to);
    const double gold_from[3] = {90, 60, 10}, gold_to[3] = {255, 240, 170};
    ramp_colours(p, RED, RAMP_STEPS, gold_from, gold_to);
    return p;
}

// Bounds are inclusive on both axes. A rectangle with x2 < x1 or y2 < y1 draws nothing.
void canvas::fill(const rect &r, uint8_t c)
{
    for (int y = r.y1; y <= r.y2; y++)
        for (int x = r.x1; x <= r.x2; x++)
            put(x, y, c);
}

// Draws the four inclusive edges, each one pixel wide. The corners are written twice.
void canvas::frame(const rect &r, uint8_t c)
{
    for (int x = r.x1; x <= r.x2; x++) {
        put(x, r.y1, c);
        put(x, r.y2, c);
    }
    for (int y = r.y1; y <= r.y2; y++) {
        put(r.x1, y, c);
        put(r.x2, y, c);
    }
}

// Copies only the source pixels that lie inside this canvas. Any part of r outside it keeps
// whatever the new canvas starts with.
canvas canvas::crop(const rect &r) const
{
    canvas out(r.width(), r.height());
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++) {
            int sx = r.x1 + x, sy = r.y1 + y;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                out.pixels[(size_t)y * out.width + x] = at(sx, sy);
        }
    return out;
}

// Copies every pixel of part, colour 0 included, so no pixel of part is transparent.
void canvas::paste(const canvas &part, int x, int y)
{
    for (int py = 0; py < part.height; py++)
        for (int px = 0; px < part.width; px++)
            put(x + px, y + py, part.at(px, py));
}

// Each character advances by its glyph's right edge plus one, or by 5 when that edge is 0, and the
// sum is multiplied by scale. This must match the advance in text(), or centred labels would land
// off their measured place. E.g. two glyphs with right edge 5 at scale 2 give (6 + 6) * 2 = 24.
int text_width(const std::string &text, int scale)
{
    int w = 0;
    for (unsigned char ch : text) {
        const int right = menu_glyphs::glyph_right(ch);
        w += (right == 0 ? 4 : right) + 1;
    }
    return w * scale;
}

// Only the set cells of each CELL x CELL glyph are drawn, each as a scale x scale block, so the
// background shows through. The pen then advances exactly as text_width counts.
void text(canvas &c, int x, int y, const std::string &text, uint8_t colour, int scale)
{
    for (unsigned char ch : text) {
        const menu_glyphs::cell &g = menu_glyphs::glyph(ch);
        for (int row = 0; row < menu_glyphs::CELL; row++)
            for (int col = 0; col < menu_glyphs::CELL; col++)
                if (g[row * menu_glyphs::CELL + col])
                    for (int sy = 0; sy < scale; sy++)
                        for (int sx = 0; sx < scale; sx++)
                            c.put(x + col * scale + sx, y + row * scale + sy, colour);
        const int right = menu_glyphs::glyph_right(ch);
        x += ((right == 0 ? 4 : right) + 1) * scale;
    }
}

// Measures at text_width's default scale and centres the cap height, not the full cell, inside r.
// A shadow of 0 means no shadow. A shadow is drawn first, one pixel down and to the right, so the
// letters lie on top. The text colour itself may be 0, as button_lit uses it.
void text_centred(canvas &c, const rect &r, const std::string &label, uint8_t colour, uint8_t shadow)
{
    const int x = r.x1 + (r.width() - text_width(label)) / 2;
    const int y = r.y1 + (r.height() - CAP_ROWS) / 2;
    if (shadow)
        text(c, x + 1, y + 1, label, shadow);
    text(c, x, y, label, colour);
}

// A label needs 2 spare pixels on each side (4 in all) and 2 spare rows in total. An empty label
// always fits.
bool text_fits(const rect &r, const std::string &label)
{
    return label.empty() || (text_width(label) + 4 <= r.width() && CAP_ROWS + 2 <= r.height());
}

canvas screen_background(int width, int height)
{
    canvas c(width, height);
    for (int y = 0; y < height; y++) {
        // Rows run from steel(6) at the top to steel(20) at the bottom, by 6 + y * 14 / (height -
        // 1). The guard stops a 1-row canvas from dividing by zero.
        const uint8_t colour = steel(6 + y * 14 / (height > 1 ? height - 1 : 1));
        for (int x = 0; x < width; x++)
            c.pixels[(size_t)y * width + x] = colour;
    }
    // A faint grid, as on a plotting table.
    for (int y = 0; y < height; y += 32)
        for (int x = 0; x < width; x++)
            c.put(x, y, steel(4));
    for (int x = 0; x < width; x += 32)
        for (int y = 0; y < height; y++)
            c.put(x, y, steel(4));
    return c;
}

// Rows 0 to 28 are the dark band and row 29 an amber rule under it. The title starts at (12, 7).
void title_band(canvas &c, const std::string &title)
{
    c.fill({0, 0, c.width - 1, 28}, steel(2));
    c.fill({0, 29, c.width - 1, 29}, ramp(AMBER, 20));
    text(c, 12, 7, title, WHITE);
}

void button_unlit(canvas &c, const rect &r, const std::string &label)
{
    const rect face = {r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2};
    c.fill(face, steel(22));
    c.frame(face, steel(10));
    // The light edges run along the top and left of the face and stop one pixel short of the far
    // corners, which keep the frame colour. button_lit puts its light edges on the bottom and
    // right instead.
    for (int x = face.x1; x < face.x2; x++)
        c.put(x, face.y1, steel(40));
    for (int y = face.y1; y < face.y2; y++)
        c.put(face.x1, y, steel(40));
    text_centred(c, face, label, steel(60), steel(6));
}

void button_lit(canvas &c, const rect &r, const std::string &label)
{
    const rect face = {r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2};
    c.fill(face, ramp(AMBER, 22));
    c.frame(face, ramp(AMBER, 6));
    for (int x = face.x1; x < face.x2; x++)
        c.put(x, face.y2, ramp(AMBER, 31));
    for (int y = face.y1; y < face.y2; y++)
        c.put(face.x2, y, ramp(AMBER, 31));
    text_centred(c, face, label, 0, ramp(AMBER, 28));
}

void panel(canvas &c, const rect &r)
{
    c.fill(r, steel(3));
    c.frame(r, steel(14));
}

// The body is always packed with ByteRun1.
void write_picture(const std::string &cd_root, const std::string &name, const canvas &c, const bytes &palette)
{
    datakit_write_file(cd_root, name, iff_pbm::picture(c.width, c.height, c.pixels, palette, true));
}

} // namespace menu_art
