// Draws and writes the front end's pictures of one group of the layout.
#include "tools/datakit/menu_draw.h"

#include <algorithm>
#include <cctype>

#include <cmath>
#include <functional>
#include <map>

#include "tools/datakit/datakit.h"
#include "tools/datakit/flight_keys.h"
#include "tools/datakit/menu_glyphs.h"
#include "tools/datakit/menu_layout.h"

namespace menu_draw {

namespace {

using menu_art::canvas;
using menu_art::rect;
using menu_layout::item;
using menu_layout::item_kind;
namespace art = menu_art;

// Prefixed to every file name in write, so each front-end picture goes to this folder under the CD
// root, with a backslash as the separator as in the other datakit paths.
const std::string FOLDER = "menuscrn\\";
// The group being written: it writes the lit pictures of the buttons it owns.
std::string writing_group;

// ---- Pictures on some screens ----

// The main menu's emblem: the letters large at the left.
void main_art(canvas &c)
{
    // At scale 8 each letter cell is 88 by 120 pixels (11x15 times 8), so the three large letters
    // take rows 120 to 239 and stay clear of the subtitle at y 260.
    art::text(c, 60, 120, "Z44", art::ramp(art::AMBER, 26), 8);
    art::text(c, 64, 260, "Combat flight simulator", art::steel(58));
    // The three names stand 22 pixels apart, at y 300, 322 and 344, in a dimmer steel than the
    // subtitle.
    for (int i = 0; i < 3; i++)
        art::text(c, 64, 300 + 22 * i, i == 0 ? "Israel" : (i == 1 ? "Korea" : "Cyprus"), art::steel(44));
}

// The in-flight help pages: every key of a flight on its page, from the one
// table of the flight's keys; the key at the left, what it does beside it.
void help_art(canvas &c, int page)
{
    // Both lists come from the same page's help_lines, so lines[i] and places[i] describe the same
    // key; the loop still stops at the shorter of the two.
    const std::vector<flight_keys::help_line> lines = flight_keys::help_lines(page);
    const std::vector<help_place> places = help_layout(page);
    for (size_t i = 0; i < lines.size() && i < places.size(); i++) {
        // Keys are drawn in amber and actions in steel, each at the place help_layout worked out
        // for it.
        art::text(c, places[i].x, places[i].y, lines[i].key, art::ramp(art::AMBER, 20));
        art::text(c, places[i].action_x, places[i].action_y, lines[i].action, art::steel(58));
    }
}

// A round emblem for the awards.
void emblem(canvas &c, int cx, int cy, int radius, uint8_t ring, uint8_t face)
{
    // Every pixel of the bounding square within radius of the centre is painted: the outer six
    // pixels of distance form the ring, the rest the face. With radius 110, a pixel at distance
    // 106 is ring and one at 104 is face.
    for (int y = -radius; y <= radius; y++)
        for (int x = -radius; x <= radius; x++) {
            const double d = std::sqrt((double)x * x + (double)y * y);
            if (d <= radius)
                c.put(cx + x, cy + y, d > radius - 6 ? ring : face);
        }
    // A five-pointed star in the middle.
    for (int y = -radius; y <= radius; y++)
        for (int x = -radius; x <= radius; x++) {
            // The quarter turn makes cos(5a) peak straight up: y grows downward, so a pixel above
            // the centre has atan2 = -pi/2, which becomes 0, and one point of the star faces up.
            const double a = std::atan2((double)y, (double)x) + M_PI / 2;
            const double d = std::sqrt((double)x * x + (double)y * y);
            // The edge radius swings between 0.055 and 0.55 of radius (0.55 times 0.1 to 1.0).
            // With radius 110 the star reaches from about 6 to 60 pixels out, painted over the
            // face after the disc.
            const double r = radius * 0.55 * (0.55 + 0.45 * std::cos(5 * a));
            if (d <= r)
                c.put(cx + x, cy + y, art::WHITE);
        }
}

// An award screen: the emblem in the upper middle and the screen's title under it.
void award_art(canvas &c, const std::string &title)
{
    // Centre (320, 220) and radius 110 keep the emblem between y 110 and 330, above the title's
    // strip from y 360 to 400.
    emblem(c, 320, 220, 110, art::ramp(art::AMBER, 28), art::ramp(art::RED, 10));
    art::text_centred(c, {0, 360, 639, 400}, title, art::WHITE, art::steel(2));
}

// A store's label across the middle of its picture (or slot) on a dark plate.
void store_label(canvas &c, const rect &r, const std::string &label, uint8_t colour)
{
    // The label is centred by text_width and moved one pixel right, while the plate starts one
    // pixel left of the text, so the plate runs from x - 1 to x + w - 1.
    const int w = art::text_width(label), x = r.x1 + (r.width() - w) / 2 + 1;
    // Half of BASELINE above the rectangle's middle, so a band BASELINE tall is centred
    // vertically; the plate reaches one row past that band.
    const int y = r.y1 + r.height() / 2 - menu_glyphs::BASELINE / 2;
    c.fill({x - 1, y, x + w - 1, y + menu_glyphs::BASELINE + 1}, art::steel(4));
    art::text(c, x, y, label, colour);
}

// The aircraft seen from above, with its hardpoints, for the payload screen.
void payload_art(canvas &c)
{
    // A cropped delta whose wings reach past every hardpoint (x 35 to 455
    // from y 260 to 305).
    const int cx = 245, top = 60;
    // The half-width grows from 0 to 9 over the nose (y / 6), then from 10 to 208 over rows 60 to
    // 199, stays 210 for the wings (x 35 to 455 about cx 245), and is 14 for the tail.
    for (int y = 0; y < 300; y++) {
        const int half = y < 60 ? y / 6 : (y < 200 ? 10 + (y - 60) * 200 / 140 : (y < 245 ? 210 : 14));
        // Pixels within body of the centre line get the lighter fuselage steel; the fuselage
        // narrows from 12 to 8 at the tail.
        const int body = y < 260 ? 12 : 8;
        for (int x = -half; x <= half; x++)
            c.put(cx + x, top + y, std::abs(x) <= body ? art::steel(40) : art::steel(30));
    }
    // Each hardpoint is marked by a 9x9 amber frame centred on its point, in canvas coordinates.
    static const int points[11][2] = {{47, 261},  {84, 271},  {123, 265}, {173, 263}, {243, 215}, {424, 299},
                                      {394, 298}, {360, 287}, {315, 277}, {285, 222}, {245, 285}};
    for (const auto &p : points)
        c.frame({p[0] - 4, p[1] - 4, p[0] + 4, p[1] + 4}, art::ramp(art::AMBER, 24));
    // Each store's slot, where its picture shows while the chosen hardpoint
    // can carry it, with the store's label.
    for (const menu_layout::payload_store &w : menu_layout::payload_stores()) {
        // The layout gives a slot's top-left and its size, and rect is inclusive, hence the minus
        // one.
        const rect slot = {w.x, w.y, w.x + w.width - 1, w.y + w.height - 1};
        c.frame(slot, art::steel(14));
        store_label(c, slot, w.label, art::steel(30));
    }
}

void backdrop_art(canvas &c)
{
    // The top two thirds are sky and the rest sand. For a height of 480, the sky step falls from
    // 28 at the top to 15 at row 320, and the sand step rises from 8 to 13 at row 479.
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            c.put(x, y, y < c.height * 2 / 3 ? art::ramp(art::SKY, 28 - y * 20 / c.height)
                                             : art::ramp(art::SAND, 8 + (y - c.height * 2 / 3) * 16 / c.height));
}

// Chooses the extra picture by the screen's file name; names that match none of these get no extra
// art. rfind(..., 0) == 0 is a starts-with test for the promo screens.
void screen_art(canvas &c, const menu_layout::screen &s)
{
    if (s.file == "main_off.lbm")
        main_art(c);
    else if (s.file == "prm_lt.lbm" || s.file == "bstar.lbm" || s.file == "fcross.lbm" || s.file == "honor.lbm" ||
             s.file.rfind("promo", 0) == 0)
        award_art(c, s.title);
    else if (s.file == "pay_off.lbm")
        payload_art(c);
    else if (s.file == "vr_backd.lbm")
        backdrop_art(c);
}

// ---- Writing ----

void write(const std::string &cd_root, const std::string &file, const canvas &c)
{
    // Every picture from this file is written with the one front-end palette.
    art::write_picture(cd_root, FOLDER + file, c, art::frontend_palette());
}

// Moves r into the coordinates of to's top-left corner. For example, {110, 50, 130, 60} relative
// to {100, 40, ...} is {10, 10, 30, 20}.
rect relative(const rect &r, const rect &to) { return {r.x1 - to.x1, r.y1 - to.y1, r.x2 - to.x1, r.y2 - to.y1}; }

void draw_label(canvas &c, const rect &at, const std::string &text)
{
    // A dark copy one pixel down and right, then the label over it, gives the shadow.
    art::text(c, at.x1 + 1, at.y1 + 1, text, art::steel(2));
    art::text(c, at.x1, at.y1, text, art::steel(58));
}

// Draws one item onto a canvas whose origin is at (origin.x1, origin.y1),
// writing its own picture when it has one.
void draw_item(const std::string &cd_root, canvas &c, const rect &origin, const item &i)
{
    // The item's place is in screen coordinates; subtracting origin places it on this canvas,
    // whether that is the whole screen or an area.
    const rect at = relative(i.place, origin);
    switch (i.kind) {
    case item_kind::button: {
        // Only the group being written saves a button's lit picture, so each one is written by the
        // group that owns it. The crop is taken before the unlit button is drawn, so the lit
        // picture stands on the bare background.
        if (menu_layout::button_group(i.file) == writing_group) {
            canvas lit = c.crop(at);
            // The lit button fills its own canvas, from its origin to its far corner.
            art::button_lit(lit, {0, 0, lit.width - 1, lit.height - 1}, i.label);
            write(cd_root, i.file, lit);
        }
        art::button_unlit(c, at, i.label);
        break;
    }
    case item_kind::panel:
        art::panel(c, at);
        break;
    case item_kind::label:
        draw_label(c, at, i.label);
        break;
    // Areas are written by write_area and sprites by write_group, so here they leave the canvas as
    // it is.
    case item_kind::area:
    case item_kind::sprite:
        break;
    }
}

// An area's picture, on the screen's background there. The screen's own
// picture keeps only the background: the program shows an area (and so its
// controls) only while they apply, over whatever lies under it.
void write_area(const std::string &cd_root, const canvas &screen_canvas, const menu_layout::screen &s, const item &a)
{
    // When this runs the screen canvas holds only the background, title band and screen art,
    // because write_screen writes the areas before it draws any item.
    canvas c = screen_canvas.crop(a.place);
    art::panel(c, {0, 0, c.width - 1, c.height - 1});
    // An item belongs to the area whose file name it carries. Its place is relative to a.place,
    // the same rectangle the crop was cut from.
    for (const item &i : s.items)
        if (i.area == a.file)
            draw_item(cd_root, c, a.place, i);
    write(cd_root, a.file, c);
}

void write_screen(const std::string &cd_root, const menu_layout::screen &s)
{
    // The order matters. Background, title and art come first; the areas are cropped from that,
    // and only then are the items outside any area drawn on the screen. Items inside an area never
    // reach the screen picture.
    const rect whole = {0, 0, s.width - 1, s.height - 1};
    canvas c = art::screen_background(s.width, s.height);
    if (!s.title.empty())
        art::title_band(c, s.title);
    screen_art(c, s);
    for (const item &i : s.items)
        if (i.kind == item_kind::area)
            write_area(cd_root, c, s, i);
    for (const item &i : s.items)
        if (i.area.empty())
            draw_item(cd_root, c, whole, i);
    // The help pages' keys stand on their panel.
    if (s.file.size() == 10 && s.file[0] == 'h' && s.file.substr(2) == "_off.lbm")
        for (const item &i : s.items)
            if (i.kind == item_kind::panel) {
                // A help screen's name is h, a page digit and _off.lbm, ten characters in all, so
                // h1_off.lbm is page 0. The keys are drawn once and only if the screen has a
                // panel, after the panel so they lie on it.
                help_art(c, s.file[1] - '1');
                break;
            }
    // Only a screen with a file name gets a picture written.
    if (!s.file.empty())
        write(cd_root, s.file, c);
}

// ---- Small pictures ----

void shape_triangle(canvas &c, double ax, double ay, double bx, double by, double qx, double qy, uint8_t colour)
{
    // The cross product gives which side of the edge from (x1, y1) to (x2, y2) the point lies on.
    // A pixel centre is inside when all three signs agree either way, so either winding works and
    // points on an edge count as inside.
    auto side = [](double x1, double y1, double x2, double y2, double px, double py) {
        return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    };
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            const double px = x + 0.5, py = y + 0.5;
            const double s1 = side(ax, ay, bx, by, px, py), s2 = side(bx, by, qx, qy, px, py),
                         s3 = side(qx, qy, ax, ay, px, py);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
                c.put(x, y, colour);
        }
}

// A store seen from the side: a body with a rounded nose and fins.
void store_drawing(canvas &c)
{
    // The body is a third of the width, at least 2. For width 12, the body is 4 wide and fills
    // columns 4 to 7, from h / 8 down to the last sixth, which is filled darker as the tail.
    const int w = c.width, h = c.height;
    const int body = w / 3 > 2 ? w / 3 : 2;
    const int x1 = (w - body) / 2;
    for (int y = h / 8; y < h - h / 6; y++)
        for (int x = x1; x < x1 + body; x++)
            c.put(x, y, art::steel(44));
    // The nose runs from the body's top corners to a point at the top centre.
    shape_triangle(c, x1, h / 8.0, x1 + body, h / 8.0, w / 2.0, 0, art::steel(52));
    // The fins spread from the body's lower third out to the bottom corners, one on each side.
    shape_triangle(c, 0, h, x1, h - h / 3.0, x1, h, art::steel(30));
    shape_triangle(c, w, h, x1 + body, h - h / 3.0, x1 + body, h, art::steel(30));
    for (int y = h - h / 6; y < h; y++)
        for (int x = x1; x < x1 + body; x++)
            c.put(x, y, art::steel(30));
}

// Ten cells of height / 10 rows, the digit d in cell d at scale 3. For height 500, each cell is 50
// rows and digit 7's frame takes rows 351 to 398. The rows left over from the division stay
// background.
canvas digits_column(int width, int height)
{
    canvas c(width, height, art::steel(4));
    const int cell = height / 10;
    for (int d = 0; d < 10; d++) {
        c.frame({1, d * cell + 1, width - 2, d * cell + cell - 2}, art::steel(20));
        art::text(c, (width - art::text_width(std::to_string(d), 3)) / 2, d * cell + 4, std::to_string(d),
                  art::ramp(art::AMBER, 28), 3);
    }
    return c;
}

} // namespace

// Every drawing starts on a canvas of colour 0 at the sprite's own size, except digits, which
// returns its own canvas.
canvas sprite(int width, int height, const std::string &drawing)
{
    canvas c(width, height, 0);
    const double w = width, h = height;
    const uint8_t mark = art::ramp(art::AMBER, 28);
    if (drawing == "digits") {
        return digits_column(width, height);
    } else if (drawing == "up") {
        // The four arrows are one triangle each, with the base along one edge and the tip at the
        // middle of the opposite edge.
        shape_triangle(c, 0, h, w, h, w / 2, 0, mark);
    } else if (drawing == "down") {
        shape_triangle(c, 0, 0, w, 0, w / 2, h, mark);
    } else if (drawing == "left") {
        shape_triangle(c, w, 0, w, h, 0, h / 2, mark);
    } else if (drawing == "right") {
        shape_triangle(c, 0, 0, 0, h, w, h / 2, mark);
    } else if (drawing == "dot" || drawing == "bar" || drawing == "column") {
        c.fill({0, 0, width - 1, height - 1}, mark);
        c.frame({0, 0, width - 1, height - 1}, art::ramp(art::AMBER, 8));
    } else if (drawing == "star" || drawing == "cross" || drawing == "medal") {
        const uint8_t face = drawing == "star" ? art::ramp(art::SAND, 20)
                                               : (drawing == "cross" ? art::steel(50) : art::ramp(art::AMBER, 26));
        if (drawing == "medal")
            c.fill({width / 2 - 4, 0, width / 2 + 3, height / 3}, art::ramp(art::SKY, 16));
        // Half of the smaller of the width and the height minus the ribbon's third, less one. A
        // 30x40 star gets r = 14 at cy 20, and r is raised to at least 7.
        const int r = (width < height - (drawing == "medal" ? height / 3 : 0) ? width : height) / 2 - 1;
        // A medal hangs from its ribbon: its disc ends at the last row. A star or cross is
        // centred.
        const int cy = drawing == "medal" ? height - r - 1 : height / 2;
        emblem(c, width / 2, cy, r > 7 ? r : 7, face, art::ramp(art::RED, 14));
    } else if (drawing.rfind("store:", 0) == 0) {
        store_drawing(c);
        // The label is the text after the six characters of "store:".
        store_label(c, {0, 0, width - 1, height - 1}, drawing.substr(6), art::WHITE);
    } else if (drawing == "highlight") {
        c.frame({0, 0, width - 1, height - 1}, art::YELLOW);
        c.frame({1, 1, width - 2, height - 2}, art::YELLOW);
    } else if (drawing == "blue bar" || drawing == "red bar") {
        const int first = drawing == "blue bar" ? art::SKY : art::RED;
        // The step runs from 8 at the top towards 22, just under it at the last row.
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                c.put(x, y, art::ramp(first, 8 + 14 * y / height));
    } else if (drawing == "server") {
        c.fill({0, 0, width - 1, height - 1}, art::steel(40));
        art::text_centred(c, {0, 0, width - 1, height - 1}, "S", 0);
    } else if (drawing == "plane") {
        shape_triangle(c, w / 2, 0, 0, h * 0.7, w, h * 0.7, art::WHITE);
        c.fill({width / 2 - 1, height / 2, width / 2, height - 1}, art::WHITE);
    } else if (drawing == "red flag" || drawing == "blue flag") {
        c.fill({1, 0, 1, height - 1}, art::steel(50));
        c.fill({2, 1, width - 1, height / 2}, drawing == "red flag" ? art::ramp(art::RED, 24) : art::ramp(art::SKY, 20));
    } else {
        // Any name not handled above stops the datakit with this message.
        datakit_fail("no drawing named " + drawing);
    }
    return c;
}

void write_group(const std::string &cd_root, const std::string &group)
{
    // Set before any drawing, because draw_item compares each button's group with it to decide
    // whether to write the lit picture.
    writing_group = group;
    for (const menu_layout::screen &s : menu_layout::group(group)) {
        if (!s.file.empty())
            write_screen(cd_root, s);
        // Every sprite item is written at its place's size, with its label naming the drawing,
        // even on a screen that has no picture of its own.
        for (const item &i : s.items)
            if (i.kind == item_kind::sprite)
                write(cd_root, i.file, sprite(i.place.width(), i.place.height(), i.label));
    }
}

std::vector<help_place> help_layout(int page)
{
    // With HELP_PANEL, lines start at y 45, and a column holds (430 - 45 + 1) / 15 = 25 rows.
    constexpr int MARGIN = 10, FIRST_Y = HELP_PANEL.y1 + 5, LINE = 15, GAP = 8, INDENT = 24;
    const std::vector<flight_keys::help_line> lines = flight_keys::help_lines(page);
    const int rows_per_column = (HELP_PANEL.y2 - FIRST_Y + 1) / LINE;
    // Two columns when one does not hold the page. In a column the actions
    // line up after its widest key; an action too long for that takes the
    // next row, indented.
    for (int columns = 1; columns <= 2; columns++) {
        // The panel is 600 wide: one column is 580 wide, and two columns are 285 each, with
        // 10-pixel margins at the sides and between them.
        const int width = (HELP_PANEL.width() - MARGIN * (columns + 1)) / columns;
        // The lines are shared out by rounding up, so 51 lines in two columns give 26 and 25.
        const int per_column = ((int)lines.size() + columns - 1) / columns;
        std::vector<help_place> places;
        int rows_used = 0;
        for (int column = 0; column < columns; column++) {
            const int first = column * per_column, last = std::min((int)lines.size(), first + per_column);
            // Column 1 of two starts at 20 + 10 + 295 = 325 and ends at 609.
            const int x = HELP_PANEL.x1 + MARGIN + column * (width + MARGIN), right = x + width - 1;
            int key_width = 0;
            for (int i = first; i < last; i++)
                key_width = std::max(key_width, art::text_width(lines[i].key));
            int row = 0;
            for (int i = first; i < last; i++) {
                const int y = FIRST_Y + row * LINE;
                // The action fits beside the key when it ends at right or before, after the
                // column's widest key and an 8-pixel gap.
                const bool fits = x + key_width + GAP + art::text_width(lines[i].action) - 1 <= right;
                // An action that does not fit goes one row lower, indented 24 pixels, and the line
                // uses two rows.
                places.push_back({x, fits ? x + key_width + GAP : x + INDENT, y, fits ? y : y + LINE, right});
                row += fits ? 1 : 2;
            }
            rows_used = std::max(rows_used, row);
        }
        // One column is kept only if its rows fit the panel; two columns are returned whether or
        // not they fit.
        if (rows_used <= rows_per_column || columns == 2)
            return places;
    }
    return {};
}

} // namespace menu_draw
