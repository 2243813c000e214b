// The cockpit pictures of "COCKPITS\": the 1280 x 580 cockpit (canopy bows
// and windscreen frame over the top, the instrument panel with its bezels,
// dark display screens and dial glass, the side consoles), the two
// end-of-mission pictures, and the 42 instrument pictures the panel is drawn
// from (lamps with their frames stacked, digit strips, tapes, dial faces,
// caps, bezels and shades). Colour 0 is clear glass in the cockpit and in
// the transparent pictures; 224 is the tapes' clear colour; 240 the marks
// and figures, 241 the needles; 233-239 the panel greys (palette_roles.h).
//
// The sizes of the instrument pictures are chosen here (the places on the
// panel are the game's): each lies inside the panel, the caps sit centred on
// their dials, and the two tapes cover every value their instruments show.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/datakit/datakit.h"
#include "tools/datakit/iff_pbm.h"
#include "tools/datakit/menu_glyphs.h"
#include "tools/datakit/palette_roles.h"

namespace {

using namespace palette_roles;
using iff_pbm::bytes;

// Colours of the art.
enum : uint8_t {
    CLEAR = 0,
    TAPE_CLEAR = COCKPIT_CLEAR,
    GLASS = 225,       // display screens and dial faces: dark glass
    SKY = COCKPIT_ATTITUDE_SKY,
    GROUND = COCKPIT_ATTITUDE_GROUND,
    PANEL_DARK = 233,
    PANEL = 235,
    PANEL_LIGHT = 237,
    FRAME = 234,       // canopy bows and windscreen frame
    BEZEL = 236,
    MARKS = COCKPIT_MARKS,
    NEEDLE = COCKPIT_NEEDLES,
    ART_LAMP_GREEN = 244,
    ART_LAMP_AMBER = COCKPIT_SECOND_NEEDLE,
    ART_LAMP_RED = 229,
    UNLIT = 233,
};

struct picture {
    int width, height;
    bytes pixels;
    picture(int w, int h, uint8_t fill) : width(w), height(h), pixels((size_t)w * h, fill) {}
    void put(int x, int y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[(size_t)y * width + x] = c;
    }
    void fill(int x, int y, int w, int h, uint8_t c)
    {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                put(i, j, c);
    }
    void frame(int x, int y, int w, int h, uint8_t c)
    {
        fill(x, y, w, 1, c);
        fill(x, y + h - 1, w, 1, c);
        fill(x, y, 1, h, c);
        fill(x + w - 1, y, 1, h, c);
    }
    // A disc (or a ring of the given thickness) centred in a box.
    void disc(int x, int y, int w, int h, uint8_t c, double ring = 0)
    {
        const double cx = x + (w - 1) / 2.0, cy = y + (h - 1) / 2.0, r = std::min(w, h) / 2.0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) {
                const double d = std::hypot(i - cx, j - cy);
                if (d <= r && (ring == 0 || d >= r - ring))
                    put(i, j, c);
            }
    }
};

// A 3 x 5 figure font for the digits and the compass letters.
const char *const FIGURES[] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
};
const char *const LETTER_N = "101111111111101";
const char *const LETTER_E = "111100111100111";
const char *const LETTER_S = "111100111001111";
const char *const LETTER_W = "101101111111101";

void glyph(picture &p, int x, int y, const char *bits, uint8_t c)
{
    for (int j = 0; j < 5; j++)
        for (int i = 0; i < 3; i++)
            if (bits[j * 3 + i] == '1')
                p.put(x + i, y + j, c);
}

bytes palette_bytes()
{
    bytes p(768, 0);
    for (int i = 0; i < COCKPIT_COUNT; i++) {
        p[(COCKPIT_FIRST + i) * 3] = cockpit_colours[i].r;
        p[(COCKPIT_FIRST + i) * 3 + 1] = cockpit_colours[i].g;
        p[(COCKPIT_FIRST + i) * 3 + 2] = cockpit_colours[i].b;
    }
    return p;
}

void write_picture(const std::string &cd_root, const std::string &name, const picture &p)
{
    datakit_write_file(cd_root, "COCKPITS\\" + name, iff_pbm::picture(p.width, p.height, p.pixels, palette_bytes(), true));
}

// ---- The instrument pictures (sizes chosen) ----

// A lamp: frames stacked, unlit (even) and lit (odd) in turn.
picture lamp(int w, int h, int frames, uint8_t lit)
{
    picture p(w, h * frames, UNLIT);
    for (int f = 0; f < frames; f++) {
        p.frame(0, f * h, w, h, PANEL_DARK);
        p.fill(1, f * h + 1, w - 2, h - 2, (f & 1) ? lit : (uint8_t)PANEL);
    }
    return p;
}

// Ten digits 0-9 stacked, each of the given height.
picture digit_strip(int w, int h)
{
    picture p(w, h * 10, PANEL_DARK);
    for (int d = 0; d < 10; d++)
        glyph(p, (w - 3) / 2, d * h + (h - 5) / 2, FIGURES[d], MARKS);
    return p;
}

// The rose labels: twelve 7 x 5 glyphs (35 bytes each), N, 3, 6, E, 12, ...
picture rose_labels()
{
    picture p(7, 60, CLEAR);
    const char *letters[12] = {LETTER_N, nullptr, nullptr, LETTER_E, nullptr, nullptr,
                               LETTER_S, nullptr, nullptr, LETTER_W, nullptr, nullptr};
    for (int k = 0; k < 12; k++) {
        const int y = k * 5;
        if (letters[k] != nullptr) {
            glyph(p, 2, y, letters[k], MARKS);
            continue;
        }
        const int tens = k * 3;
        if (tens >= 10) {
            glyph(p, 0, y, FIGURES[tens / 10], MARKS);
            glyph(p, 4, y, FIGURES[tens % 10], MARKS);
        } else {
            glyph(p, 2, y, FIGURES[tens], MARKS);
        }
    }
    return p;
}

// A tape 39 wide: marks every `every` rows with a long mark every `long_every`.
picture tape(int h, int every, int long_every)
{
    picture p(39, h, PANEL_DARK);
    for (int y = 0; y < h; y += every)
        p.fill(y % long_every == 0 ? 4 : 12, y, y % long_every == 0 ? 31 : 15, 1, MARKS);
    return p;
}

// A dial face: dark glass, a bezel ring and ticks round the edge.
picture dial(int w, int h, int ticks)
{
    picture p(w, h, CLEAR);
    p.disc(0, 0, w, h, GLASS);
    p.disc(0, 0, w, h, BEZEL, 2);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0 - 3;
    for (int k = 0; k < ticks; k++) {
        const double a = 2 * M_PI * k / ticks;
        for (double t = r - 3; t <= r; t += 0.5)
            p.put((int)std::lround(cx + t * std::sin(a)), (int)std::lround(cy - t * std::cos(a)), MARKS);
    }
    return p;
}

picture cap(int w, int h)
{
    picture p(w, h, CLEAR);
    p.disc(0, 0, w, h, PANEL_LIGHT);
    return p;
}

// A bezel: a ring round a clear middle, where the instrument shows.
picture bezel(int w, int h)
{
    picture p(w, h, CLEAR);
    p.frame(0, 0, w, h, BEZEL);
    p.frame(1, 1, w - 2, h - 2, PANEL_DARK);
    return p;
}

// A shade for the add-blit: 1 towards the edges of a window (the whole
// picture unless given), nothing in its middle nor outside it. The shade
// adds on every frame, so it may only cover what is drawn again each frame.
picture shade(int w, int h, int wx = 0, int wy = 0, int ww = 0, int wh = 0)
{
    if (ww == 0)
        ww = w, wh = h;
    picture p(w, h, CLEAR);
    for (int y = wy; y < wy + wh; y++)
        for (int x = wx; x < wx + ww; x++)
            if (x < wx + 2 || y < wy + 2 || x >= wx + ww - 2 || y >= wy + wh - 2)
                p.put(x, y, 1);
    return p;
}

// A round bezel: a ring with a clear middle, where the standby ball shows.
picture round_bezel(int w, int h)
{
    picture p(w, h, CLEAR);
    p.disc(0, 0, w, h, BEZEL, 3);
    return p;
}

picture data_display()
{
    picture p(102, 31, GLASS);
    p.frame(0, 0, 102, 31, BEZEL);
    return p;
}

picture threat_display()
{
    picture p(60, 60, GLASS);
    p.disc(0, 0, 60, 60, BEZEL, 1);
    p.disc(20, 20, 20, 20, MARKS, 1);
    return p;
}

// ---- The cockpit ----

// The HUD glass and the two display screens on the cockpit picture.
constexpr int HUD_X = 528, HUD_Y = 23, HUD_W = 223, HUD_H = 180;
constexpr int MFD_LEFT_X = 395, MFD_RIGHT_X = 745, MFD_Y = 330, MFD_SIZE = 140;

// A line of the given thickness.
void line(picture &p, double x0, double y0, double x1, double y1, double thick, uint8_t c)
{
    const int steps = (int)std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int s = 0; s <= steps; s++) {
        const double x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
        p.fill((int)(x - thick / 2), (int)(y - thick / 2), (int)std::ceil(thick), (int)std::ceil(thick), c);
    }
}

picture cockpit()
{
    picture p(1280, 580, CLEAR);
    // Side consoles (panels 1-4) below the canopy sills, sloping down outboard.
    p.fill(0, 470, 290, 110, PANEL_DARK);
    p.fill(990, 470, 290, 110, PANEL_DARK);
    line(p, 0, 470, 290, 430, 6, FRAME);
    line(p, 990, 430, 1280, 470, 6, FRAME);
    p.fill(290, 330, 195, 250, PANEL);
    p.fill(794, 330, 196, 250, PANEL);
    line(p, 290, 330, 485, 226, 5, FRAME);
    line(p, 794, 226, 990, 330, 5, FRAME);
    // The instrument panel (panel 5), its top edge a glare shield.
    p.fill(485, 226, 309, 354, PANEL);
    p.fill(485, 226, 309, 8, PANEL_DARK);
    // The canopy bows and the windscreen frame (panel 0) round the HUD glass.
    line(p, 485, 226, 528, 0, 8, FRAME);
    line(p, 794, 226, 751, 0, 8, FRAME);
    p.frame(HUD_X - 3, HUD_Y - 3, HUD_W + 6, HUD_H + 6, FRAME);
    p.fill(HUD_X + HUD_W / 2 - 30, HUD_Y + HUD_H + 3, 60, 226 - HUD_Y - HUD_H - 3, PANEL_DARK);
    // The display screens and the bezels of the instruments.
    for (int x : {MFD_LEFT_X, MFD_RIGHT_X}) {
        p.fill(x - 4, MFD_Y - 4, MFD_SIZE + 8, MFD_SIZE + 8, BEZEL);
        p.fill(x, MFD_Y, MFD_SIZE, MFD_SIZE, GLASS);
    }
    struct box {
        int x, y, w, h;
    };
    const box bezels[] = {{618, 418, 60, 60}, {746, 270, 40, 40}, {652, 348, 60, 60}, {912, 371, 44, 44},
                          {914, 419, 46, 46}, {573, 348, 40, 38}, {940, 527, 80, 40}, {615, 489, 80, 80},
                          {986, 530, 44, 44}, {479, 241, 60, 60}, {917, 466, 46, 46}, {737, 233, 102, 31},
                          {575, 422, 39, 39}, {692, 421, 39, 39}, {813, 288, 90, 24}};
    for (const box &b : bezels)
        p.frame(b.x - 2, b.y - 2, b.w + 4, b.h + 4, BEZEL);
    return p;
}

// A line of the datakit's 11x15 letters centred across a picture.
void caption(picture &p, int y, const std::string &text, uint8_t c)
{
    auto advance = [](unsigned char ch) {
        const int right = menu_glyphs::glyph_right(ch);
        return (right == 0 ? 4 : right) + 1;
    };
    int width = 0;
    for (unsigned char ch : text)
        width += advance(ch);
    int x = (p.width - width) / 2;
    for (unsigned char ch : text) {
        const menu_glyphs::cell &g = menu_glyphs::glyph(ch);
        for (int row = 0; row < menu_glyphs::CELL; row++)
            for (int col = 0; col < menu_glyphs::CELL; col++)
                if (g[row * menu_glyphs::CELL + col])
                    p.put(x + col, y + row, c);
        x += advance(ch);
    }
}

// The in-flight exit question: Y ends the flight, N flies on.
picture end_picture()
{
    picture p(252, 100, PANEL_DARK);
    p.frame(0, 0, 252, 100, BEZEL);
    p.frame(4, 4, 244, 92, MARKS);
    caption(p, 26, "End the flight?", MARKS);
    caption(p, 56, "Y  Yes       N  No", MARKS);
    return p;
}


// ---- The stores page (sizes the game's) ----

// Colours of the stores pictures: the page's dark grey, the outline of the
// aircraft seen from above, and the stores.
enum : uint8_t { STORES_BACK = 208, STORES_OUTLINE = 213, STORES_BODY = 219, STORES_FINS = 216, STORES_NOSE = 222 };

// The aircraft from above over the page's background, nose up; its wing
// carries the stations the page's icons hang from.
picture stores_background()
{
    picture p(140, 140, STORES_BACK);
    line(p, 70, 8, 70, 120, 1, STORES_OUTLINE);      // fuselage
    line(p, 62, 30, 62, 118, 1, STORES_OUTLINE);
    line(p, 78, 30, 78, 118, 1, STORES_OUTLINE);
    line(p, 62, 30, 70, 8, 1, STORES_OUTLINE);
    line(p, 78, 30, 70, 8, 1, STORES_OUTLINE);
    line(p, 62, 44, 2, 40, 1, STORES_OUTLINE);       // wings, swept
    line(p, 78, 44, 138, 40, 1, STORES_OUTLINE);
    line(p, 2, 40, 2, 44, 1, STORES_OUTLINE);
    line(p, 138, 40, 138, 44, 1, STORES_OUTLINE);
    line(p, 62, 26, 2, 21, 1, STORES_OUTLINE);
    line(p, 78, 26, 138, 21, 1, STORES_OUTLINE);
    line(p, 62, 110, 44, 118, 1, STORES_OUTLINE);    // tailplane
    line(p, 78, 110, 96, 118, 1, STORES_OUTLINE);
    p.frame(0, 0, 140, 140, STORES_OUTLINE);
    return p;
}

// A strip of icons, one above the next, each a store seen from the side:
// a body with a lighter nose and fins at the tail; colour 0 round them.
picture stores_strip(int width, int height, int icons)
{
    picture p(width, height * icons, CLEAR);
    for (int i = 0; i < icons; i++) {
        const int top = i * height;
        // Bodies get fatter along the strip so the icons tell apart.
        const int body = std::min(width - 2, 2 + i % 4);
        const int x = (width - body) / 2;
        p.fill(x, top + 2, body, height - 5, STORES_BODY);
        p.fill(x, top + 2, body, 2, STORES_NOSE);
        p.fill(0, top + height - 4, width, 2, STORES_FINS);
    }
    return p;
}

} // namespace

DATAKIT_WRITER(write_cockpit_art)
{
    write_picture(cd_root, "A_1280.LBM", cockpit());
    write_picture(cd_root, "yankend.lbm", end_picture());
    write_picture(cd_root, "ENDmiss3.lbm", end_picture());

    // Chosen sizes: width x frame height (lamps), digit cells, faces.
    write_picture(cd_root, "HOZBEZEL.BBM", bezel(60, 60));
    write_picture(cd_root, "HOZSHADE.BBM", shade(60, 60));
    write_picture(cd_root, "THREAT.BBM", lamp(14, 14, 12, ART_LAMP_RED));
    write_picture(cd_root, "UCLIGHTS.BBM", lamp(10, 10, 2, ART_LAMP_GREEN));
    write_picture(cd_root, "AUTOPLT.BBM", lamp(24, 10, 2, ART_LAMP_GREEN));
    write_picture(cd_root, "CAUTION.BBM", lamp(30, 12, 2, ART_LAMP_AMBER));
    write_picture(cd_root, "AOA.BBM", lamp(16, 8, 6, ART_LAMP_GREEN));
    write_picture(cd_root, "FIREWARN.BBM", lamp(14, 12, 2, ART_LAMP_RED));
    write_picture(cd_root, "HYDOIL.BBM", lamp(14, 12, 2, ART_LAMP_AMBER));
    write_picture(cd_root, "BRK.BBM", lamp(24, 10, 2, ART_LAMP_AMBER));
    write_picture(cd_root, "ARNWS.BBM", lamp(24, 10, 2, ART_LAMP_GREEN));
    write_picture(cd_root, "DISC.BBM", lamp(24, 10, 2, ART_LAMP_AMBER));
    write_picture(cd_root, "TOLDG.BBM", lamp(20, 12, 2, ART_LAMP_GREEN));
    write_picture(cd_root, "ALTLOW.BBM", lamp(24, 12, 2, ART_LAMP_RED));
    write_picture(cd_root, "OBSWARN.BBM", lamp(24, 12, 2, ART_LAMP_RED));
    // Tapes: the angle-of-attack tape's window top runs over rows -1..110
    // (3 rows a degree), the vertical-speed tape's over -15..225 (a row per
    // 50 ft/min); each is 39 rows deeper than that.
    write_picture(cd_root, "AOAINDIC.BBM", tape(150, 3, 15));
    write_picture(cd_root, "VVI.BBM", tape(264, 2, 20));
    write_picture(cd_root, "STNDATT.BBM", round_bezel(40, 40));
    write_picture(cd_root, "DIGITS.BBM", digit_strip(8, 11));
    // The fuel-flow shade lies over its five drums (8 x 11, from 44 columns in).
    write_picture(cd_root, "DIGSHADE.BBM", shade(90, 24, 44, 0, 40, 11));
    write_picture(cd_root, "ALTDIG.BBM", digit_strip(6, 7));
    write_picture(cd_root, "ALTSHADE.BBM", shade(18, 7));
    write_picture(cd_root, "ALTBGRND.BBM", dial(60, 60, 10));
    write_picture(cd_root, "ABURNBG.BBM", dial(44, 44, 12));
    write_picture(cd_root, "DIALCNTR.BBM", cap(10, 10));
    write_picture(cd_root, "RPMBGRND.BBM", dial(46, 46, 12));
    write_picture(cd_root, "RPMCNTR.BBM", cap(10, 10));
    write_picture(cd_root, "AIRBGRND.BBM", dial(40, 38, 16));
    write_picture(cd_root, "AIRCNTR.BBM", cap(12, 12));
    write_picture(cd_root, "AIRDIG.BBM", digit_strip(6, 7));
    write_picture(cd_root, "AIRSHADE.BBM", shade(18, 7));
    write_picture(cd_root, "COMPBEZ.BBM", bezel(80, 40));
    write_picture(cd_root, "COMPSHDE.BBM", shade(80, 40));
    write_picture(cd_root, "DATADISP.BBM", data_display());
    write_picture(cd_root, "HSIBEZEL.BBM", bezel(80, 80));
    write_picture(cd_root, "HSIDDIGS.BBM", rose_labels());
    write_picture(cd_root, "HSIDIG.BBM", digit_strip(6, 7));
    write_picture(cd_root, "FUELDIAL.BBM", dial(44, 44, 8));
    write_picture(cd_root, "FUELCNTR.BBM", cap(8, 8));
    write_picture(cd_root, "THRTDISP.BBM", threat_display());
    write_picture(cd_root, "FTITDIAL.BBM", dial(46, 46, 11));
    write_picture(cd_root, "FTITCNTR.BBM", cap(8, 6));
    // The stores page: its background and the small, medium and large icons.
    write_picture(cd_root, "MFDWEAP.BBM", stores_background());
    write_picture(cd_root, "SMLWEAPS.BBM", stores_strip(8, 24, 11));
    write_picture(cd_root, "MEDWEAPS.BBM", stores_strip(9, 32, 6));
    write_picture(cd_root, "LGEWEAPS.BBM", stores_strip(11, 45, 7));
}
