// The display pages drawn from the flight's own state: the title pages,
// the noise of a failed display, the moving map, the stores and the
// warning lamps; and the frames and texts every page shares.
#include <cstdio>

#include "library/3dvisual/mapview.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/blit.h"
#include "library/graphics/line.h"
#include "library/graphics/screen.h"
#include "library/graphics/setmblk.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/apnet/apnet.h"
#include "source/avionics/ils.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"
#include "source/radar/mfd_p.h"
#include "source/radar/nightvis.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

// Half the side of the square map window, in world units, around the player. It should equal one
// of SCALE_LABELS, or the scale text falls back to "0.3".
int32_t mfd_map_half_width = 0x1000000;
// Nonzero lets the map show the other players in head-to-head, death match and capture-the-flag
// games.
int32_t mfd_map_players = 1;
// State of the generator in noise_step. Each 32 rows of noise use two steps.
uint32_t mfd_noise_seed;
// Terrain tiles and ground objects as outlines; no contours, no yield.
const mapview_setup_record mfd_map_setup = {1000, MAPVIEW_TERRAIN | MAPVIEW_OUTLINES};

// For each station: a sensor slot, or -1 for none. The slot is read only when the station carries
// no weapon.
const mfd_station_row mfd_station_map[MFD_STATIONS] = {{0, 0},  {1, 5},  {2, 6},  {3, 3},  {4, 4},
                                                        {5, -1}, {6, -1}, {7, -1}, {8, -1}, {9, -1}};
// For each station: its index into mfd_station_layout, which sets where its icon and count sit.
const mfd_place_row mfd_station_place[MFD_STATIONS] = {{0, 4}, {1, 3}, {2, 5}, {3, 2}, {4, 6},
                                                        {5, 1}, {6, 7}, {7, 0}, {8, 8}, {9, 9}};
static_assert((int32_t)MFD_STATIONS == (int32_t)STATION_COUNT, "a row for each weapon station");
// Each row holds a type, its cell in the strip and the strip's size class. The table stops at
// MFD_TABLE_END. Lookups take the last row that matches.
const mfd_icon_row mfd_icon_table[MFD_ICON_ROWS] = {
    {27, 0, 0}, {28, 1, 0}, {25, 2, 0}, {26, 3, 0}, {36, 4, 0}, {30, 5, 0}, {33, 6, 0}, {40, 7, 0},
    {39, 8, 0}, {29, 9, 0}, {1, 10, 0}, {24, 0, 1}, {3, 1, 1},  {37, 2, 1}, {23, 3, 1}, {31, 4, 1},
    {34, 5, 1}, {5, 0, 2},  {4, 1, 2},  {22, 2, 2}, {35, 3, 2}, {32, 4, 2}, {38, 5, 2}, {41, 6, 2},
    {MFD_TABLE_END, 0, 0},
};

namespace {

// Passed to fatal_error as the place of the error.
const char PAGES_PATH[] = "\\source\\avionics\\mfdfunc";

// ---- Frames and text ----

void set_frame(const mfd_rect &rect, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Maps the rectangle's pixels onto the window x1..x2 by y1..y2. The centre and angle are then
    // reset so no rotation from an earlier page carries over.
    view2d_set(rect.x, rect.y, rect.width, rect.height, x1, y1, x2, y2);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
}

constexpr uint32_t LCG_MULTIPLIER = 1103515245u, LCG_INCREMENT = 12345u;

uint32_t noise_step()
{
    // The well-known multiplier and increment of a linear congruential generator. The result keeps
    // 15 bits, bits 16 to 30 of the state.
    mfd_noise_seed = mfd_noise_seed * LCG_MULTIPLIER + LCG_INCREMENT;
    return (mfd_noise_seed >> 16) & 0x7FFF;
}

// ---- The map ----

// The outline's corners, nose up, as fractions of k.
struct outline_point {
    double x, y;
};
// Thirteen corners of a shape symmetric about x = 0, nose at (0, 0.15). The drawing loop joins the
// last corner back to the first.
constexpr outline_point OUTLINE[13] = {
    {0, 0.15},     {0.03, 0},       {0.125, -0.075}, {0.02, -0.075}, {0.02, -0.1},  {0.05, -0.125},  {0.05, -0.15},
    {-0.05, -0.15}, {-0.05, -0.125}, {-0.02, -0.1},  {-0.02, -0.075}, {-0.125, -0.075}, {-0.03, 0},
};

struct scale_label {
    int32_t half_width;
    const char *text;
};
// Each window is twice the one before. The label is found by an exact match of the half width.
constexpr scale_label SCALE_LABELS[] = {{0x80000, "0.3"},  {0x100000, "0.7"}, {0x200000, "1.3"},
                                        {0x400000, "2.5"}, {0x800000, "5"},   {0x1000000, "10"}};


void map_window(const mfd_rect &rect)
{
    // player_position must be non-null. The sums are done as uint32 so a window near the int32
    // limits wraps instead of overflowing.
    const int32_t x = player_position->x, z = player_position->z, w = mfd_map_half_width;
    set_frame(rect, (int32_t)((uint32_t)x - (uint32_t)w), (int32_t)((uint32_t)z - (uint32_t)w),
              (int32_t)((uint32_t)x + (uint32_t)w), (int32_t)((uint32_t)z + (uint32_t)w));
}

// The state byte of a player table entry: 0xFF and 0xFE are empty slots.
bool player_present(const net_player &p)
{
    const uint32_t state = (p.flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
    return state != 0xFF && state != 0xFE && p.flown != nullptr;
}
// This bit marks the carrier in capture-the-flag games.
constexpr uint32_t NET_FLAG_CARRIER = 0x80000;

// ---- The stores ----

constexpr int32_t ROCKETS_HE = 25, ROCKETS_AT = 26;

struct weapon_name {
    int32_t type;
    const char *name;
};
// Any type missing here is a fatal error in mfd_weapon_name.
constexpr weapon_name WEAPON_NAMES[] = {
    {0, "None Selected"}, {21, "Gun"},      {22, "GEPOD"},   {23, "AIM-9M"},   {24, "AIM120"},
    {25, "M151 HE"},      {26, "M247 AT"},  {27, "AGM-65E"}, {28, "AIM-65G"},  {29, "DUR"},
    {30, "MK-82"},        {31, "MK-83"},    {32, "MK-84"},   {33, "MK82 RET"}, {34, "MK83 RET"},
    {35, "MK84 RET"},     {36, "GBU-12"},   {37, "GBU-16"},  {38, "GBU-10"},   {39, "CBU-87B"},
    {40, "CBU-89B"},      {41, "AGM-88A"},
};

// A count at a place, moved right for short numbers.
void stores_count(int32_t value, int32_t x, int32_t y)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    // Values under 10, negative ones included, move 4 pixels right.
    mfd_text(value < 10 ? x + 4 : x, y, text);
}

void station_count(const mfd_icon_place &place, int32_t c, int32_t colour)
{
    int32_t x = place.count_x;
    // Class 2 moves single digits 4 pixels. Class 3 moves single digits 9 pixels and two digits 4
    // pixels, so a class 3 count of 7 draws at count_x + 9. Other classes stay unmoved.
    if (place.align_class == 2 && c < 10)
        x += 4;
    else if (place.align_class == 3 && c < 10)
        x += 9;
    else if (place.align_class == 3 && c <= 99)
        x += 4;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", c);
    text_colour = colour;
    mfd_text(x, place.count_y, text);
}

// ---- The warning lamps ----

struct lamp {
    // Printed centred in the lamp's box.
    const char *name;
    // An index into failure_flags and the bit mask tested there.
    uint8_t byte, bit;
    uint8_t byte2, bit2; // a second failure that lights it (bit2 0: none)
};
// Eight rows of three lamps. Only FUEL has a second bit: byte 0, 0x40.
constexpr lamp LAMPS[8][3] = {
    {{"BRAKE", 2, 0x01, 0, 0}, {"GUN", 1, 0x08, 0, 0}, {"ELEC", 2, 0x02, 0, 0}},
    {{"FLAPS", 2, 0x08, 0, 0}, {"PYLON", 3, 0x01, 0, 0}, {"HUD", 1, 0x40, 0, 0}},
    {{"GEAR", 4, 0x02, 0, 0}, {"FUEL", 0, 0x20, 0, 0x40}, {"AUTO", 1, 0x80, 0, 0}},
    {{"ENG", 2, 0x20, 0, 0}, {"ECM", 3, 0x02, 0, 0}, {"TF", 1, 0x10, 0, 0}},
    {{"FIRE", 2, 0x80, 0, 0}, {"OXY", 3, 0x04, 0, 0}, {"HUD F", 1, 0x02, 0, 0}},
    {{"BURN", 3, 0x08, 0, 0}, {"TWAS", 2, 0x04, 0, 0}, {"TGT F", 1, 0x04, 0, 0}},
    {{"PRES", 3, 0x10, 0, 0}, {"RADAR", 0, 0x10, 0, 0}, {"LASER", 3, 0x20, 0, 0}},
    {{"HYD", 3, 0x40, 0, 0}, {"RADIO", 3, 0x80, 0, 0}, {"RECON", 4, 0x01, 0, 0}},
};

bool lamp_lit(const lamp &l)
{
    // FUEL is lit when failure_flags[0] has 0x20 or 0x40 set.
    return (failure_flags[l.byte] & l.bit) != 0 || (l.bit2 != 0 && (failure_flags[l.byte2] & l.bit2) != 0);
}

} // namespace

// ---- Shared ----

void mfd_unit_frame(const mfd_rect &rect) { set_frame(rect, -MFD_UNIT, -MFD_UNIT, MFD_UNIT, MFD_UNIT); }
// MFD_SIZE pixels on each side, so one unit is one pixel.
void mfd_pixel_frame(const mfd_rect &rect) { set_frame(rect, 0, 0, MFD_SIZE, MFD_SIZE); }
// The low byte of the colour is repeated in all four bytes, so 0x1F clears with 0x1F1F1F1F and
// higher bits are dropped.
void mfd_clear(int32_t colour) { view2d_clear((uint32_t)(colour & 0xFF) * 0x01010101u); }

void mfd_text(int32_t x, int32_t y, const char *text)
{
    view2d_set_text_pos(x, y);
    font_draw_string(text);
}

void mfd_text_centred(int32_t x, int32_t y, const char *text)
{
    view2d_set_text_pos(x, y);
    // With a width of 20 the cursor moves 9 left.
    text_cursor.x -= font_string_width(text) / 2 - 1;
    font_draw_string(text);
}

void mfd_text_right(int32_t x, int32_t y, const char *text)
{
    view2d_set_text_pos(x, y);
    // With a width of 20 the cursor moves 19 left.
    text_cursor.x -= font_string_width(text) - 1;
    font_draw_string(text);
}

void mfd_text_pair(const char *left, const char *right, int32_t y, int32_t left_x, int32_t right_x)
{
    mfd_text(left_x, y, left);
    mfd_text_right(right_x, y, right);
}

// Coordinates are in whichever frame was set last.
void mfd_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) { draw_line(x1, y1, x2, y2, colour); }

void mfd_draw_outline(int32_t x, int32_t y, int64_t k, uint32_t heading, int32_t colour)
{
    // Each corner turns by (x cos + y sin, y cos - x sin). A positive sine swings the nose, at (0,
    // 0.15), toward +x.
    const int64_t s = trig_sine(heading), c = trig_cosine(heading);
    int32_t px[13], py[13];
    for (int32_t i = 0; i < 13; i++) {
        // Fractions as 1.20, times k, turned by the heading (1.31).
        const int64_t ox = (int64_t)(OUTLINE[i].x * MFD_UNIT) * k / MFD_UNIT;
        const int64_t oy = (int64_t)(OUTLINE[i].y * MFD_UNIT) * k / MFD_UNIT;
        const int64_t rx = (ox * c + oy * s) / 0x80000000LL;
        const int64_t ry = (oy * c - ox * s) / 0x80000000LL;
        // Offsets are added as uint32, so the position wraps instead of overflowing.
        px[i] = (int32_t)((uint32_t)x + (uint32_t)(int32_t)rx);
        py[i] = (int32_t)((uint32_t)y + (uint32_t)(int32_t)ry);
    }
    // Thirteen segments. The modulo closes the shape from the last corner back to the first.
    for (int32_t i = 0; i < 13; i++)
        draw_line(px[i], py[i], px[(i + 1) % 13], py[(i + 1) % 13], colour);
}

// True when the requested bit is set, whatever other bits the word holds.
bool mfd_night() { return (night_vision_word & NIGHT_VISION_REQUESTED) != 0; }

const char *mfd_map_scale_text(int32_t half_width)
{
    for (const scale_label &l : SCALE_LABELS)
        if (l.half_width == half_width)
            return l.text;
    // Half widths not in the table read as the smallest scale.
    return SCALE_LABELS[0].text;
}

// ---- The map's symbols ----

void mfd_draw_players()
{
    // The player's own entry and empty slots are skipped.
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        const net_player &p = net_player_table[i];
        if (i == net_self_index || !player_present(p))
            continue;
        const int32_t colour =
            game_mode == GAME_CAPTURE_FLAG && (p.flags & NET_FLAG_CARRIER) ? MFD_FLAG_CARRIER : MFD_WARNING;
        // With k at half the window's half width, the nose sits 0.075 of the page's half width
        // from the player. That is half the size of the player's own symbol, whatever the scale.
        mfd_draw_outline(p.position.x, p.position.z, mfd_map_half_width / 2, matrix_heading(&p.position.matrix),
                         colour);
    }
}

void mfd_draw_route()
{
    if (user_drone == nullptr || user_drone->current_waypoint == nullptr)
        return;
    const bool night = mfd_night();
    // Lines join each waypoint to the next from the first one on; the letters then go on every
    // waypoint.
    waypoint *first = waypoint_first(user_drone->current_waypoint);
    for (waypoint *w = first; w != nullptr && w->next != nullptr; w = waypoint_next(w))
        mfd_line(w->x, w->z, w->next->x, w->next->z, night ? MFD_NIGHT_TEXT : MFD_DIM);
    text_colour = night ? MFD_NIGHT_TEXT : MFD_TEXT;
    for (waypoint *w = first; w != nullptr; w = waypoint_next(w)) {
        const char name[2] = {(char)w->letter, 0};
        view2d_set_text_pos(w->x, w->z);
        // The letter is moved 3 cursor units in y and centred on the point the same way as
        // mfd_text_centred.
        text_cursor.y -= 3;
        text_cursor.x -= font_string_width(name) / 2 - 1;
        font_draw_string(name);
    }
}

void mfd_draw_own_symbol()
{
    // Drawn in the unit frame at the page's centre, with k as one unit, so the nose sits 0.15 of
    // the half page from the centre.
    mfd_draw_outline(0, 0, MFD_UNIT, (uint32_t)player_heading, mfd_night() ? MFD_NIGHT_TEXT : MFD_MAP_TEXT);
}

// ---- Pages ----

namespace {

// A page that shows only its title.
void title_page(const mfd_rect &rect, const char *title)
{
    mfd_unit_frame(rect);
    mfd_clear(MFD_BACKGROUND);
    text_colour = MFD_TEXT;
    mfd_text(mfd_unit(-0.9), mfd_unit(0.9), title);
}

} // namespace

void mfd_draw_off(const mfd_rect &rect, int32_t) { title_page(rect, "MFD Off"); }
void mfd_draw_tactical(const mfd_rect &rect, int32_t) { title_page(rect, "Tactical"); }
void mfd_draw_flight_plan(const mfd_rect &rect, int32_t) { title_page(rect, "Flight Plan"); }
void mfd_draw_engines(const mfd_rect &rect, int32_t) { title_page(rect, "Engines"); }

// Each row is one bit of a 32-bit pattern made from two 15-bit draws. Bits 15 and 31 are never
// set, so rows 15 and 31 of each group of 32 always get the background.
void mfd_draw_noise(const mfd_rect &rect, int32_t)
{
    mfd_unit_frame(rect);
    uint32_t r = 0, mask = 0;
    for (int32_t row = rect.y; row < rect.y + rect.height; row++) {
        if (mask == 0) {
            const uint32_t r1 = noise_step(), r2 = noise_step();
            r = (r1 << 16) | r2;
            mask = 1;
        }
        hline_fill((r & mask) ? MFD_NOISE_COLOUR : MFD_BACKGROUND, rect.x, rect.x + rect.width - 1, row);
        // After bit 31 the mask shifts out to 0, and the next row draws a fresh pattern.
        mask <<= 1;
    }
}

void mfd_draw_map(const mfd_rect &rect, int32_t)
{
    // Without a position the page is neither cleared nor drawn.
    if (player_position == nullptr)
        return;
    // Terrain, runway and players use world coordinates in the window around the player. Text and
    // the own symbol use the unit frame. The frame is switched before each group.
    map_window(rect);
    mapview_set_origin(&mfd_map_setup);
    mapview_draw();
    ils_draw_runway();
    if (mfd_map_players && (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH ||
                            game_mode == GAME_CAPTURE_FLAG))
        mfd_draw_players();
    mfd_unit_frame(rect);
    // Unlike mfd_night, this needs the whole word to equal the requested flag.
    text_colour = night_vision_word == NIGHT_VISION_REQUESTED ? MFD_NIGHT_TEXT : MFD_MAP_TEXT;
    mfd_text(mfd_unit(-0.9), mfd_unit(-0.8), mfd_map_scale_text(mfd_map_half_width));
    // "CUR" appears when the active display's page is the map.
    const int32_t active_page = mfd_get_active() == MFD_RIGHT ? mfd_get_right_page() : mfd_get_left_page();
    if (active_page == MFD_MAP)
        mfd_text(mfd_unit(-0.875), mfd_unit(0.875), "CUR");
    map_window(rect);
    mfd_draw_route();
    mfd_unit_frame(rect);
    mfd_draw_own_symbol();
}

const char *mfd_weapon_name(int32_t type)
{
    for (const weapon_name &w : WEAPON_NAMES)
        if (w.type == type)
            return w.name;
    fatal_error("unknown weapon type %d in mfd weapon display", PAGES_PATH, __LINE__, type);
    // Reached only if fatal_error returns.
    return "";
}

void mfd_draw_weapon_icon(int32_t type, int32_t x, int32_t y)
{
    // The gun has no icon.
    if (type == WEAPON_GUN)
        return;
    const mfd_icon_row *row = nullptr;
    for (const mfd_icon_row *r = mfd_icon_table; r->type != MFD_TABLE_END; r++)
        if (r->type == type)
            row = r;
    if (row == nullptr) {
        fatal_error("what's this then, how can size be -1, your having a laugh aint ya", PAGES_PATH, __LINE__);
        return;
    }
    const mfd_icon_strip &strip = mfd_icon_strips[row->size_class];
    // A strip with no pixels or a cell past its end draws nothing.
    if (strip.pixels == nullptr || row->cell >= strip.cells)
        return;
    // Cells lie end to end, each width × height bytes: cell 3 of an 8 × 8 strip starts 192 bytes
    // in.
    blit_transparent(x + strip.offset_x, y + strip.offset_y, strip.width, strip.height,
                     strip.pixels + (size_t)row->cell * strip.width * strip.height, 0);
}

void mfd_draw_weapons(const mfd_rect &rect, int32_t)
{
    mfd_pixel_frame(rect);
    mfd_clear(MFD_BACKGROUND);
    if (mfd_pictures[MFD_PICTURE_WEAPONS] != nullptr)
        blit_copy(rect.x, rect.y, MFD_SIZE, MFD_SIZE, mfd_pictures[MFD_PICTURE_WEAPONS], 0);
    text_colour = MFD_DIM;
    font_select(&font_small);
    for (int32_t station = 0; station < STATION_COUNT; station++) {
        const mfd_icon_place &place = mfd_station_layout[mfd_station_place[station].place];
        const int32_t type = weapon_stations[station].weapon_type;
        if (type != 0) {
            const int32_t c = station_rounds_left(station);
            // Spent stations are hidden, but rocket types are shown even at 0.
            if (c > 0 || type == ROCKETS_HE || type == ROCKETS_AT) {
                mfd_draw_weapon_icon(type, rect.x + place.icon_x, rect.y + place.icon_y);
                station_count(place, c, station == weapon_current_station ? MFD_TEXT : MFD_DIM);
            }
        } else if (mfd_station_map[station].slot >= 0) {
            // A targeting pod has no icon: a payload that put one beside a
            // station shows nothing there.
            const int32_t kind = sensor_slots[mfd_station_map[station].slot].pod_kind;
            if (kind != POD_NONE && kind != POD_TARGETING && kind != POD_LEFT_TARGETING)
                mfd_draw_weapon_icon(kind, rect.x + place.icon_x, rect.y + place.icon_y);
        }
    }
    text_colour = MFD_DIM;
    const int32_t station = weapon_current_station;
    // The ripple count is 0 when the current station is out of range or no weapon type is
    // selected.
    const int32_t ripple = station >= 0 && station < STATION_COUNT && weapon_current_type != 0
                               ? weapon_stations[station].ripple
                               : 0;
    stores_count(ripple, mfd_stores_counts[0].x, mfd_stores_counts[0].y);
    stores_count(weapon_counts[WEAPON_CHAFF], mfd_stores_counts[1].x, mfd_stores_counts[1].y);
    stores_count(weapon_counts[WEAPON_FLARE], mfd_stores_counts[2].x, mfd_stores_counts[2].y);
    // An unknown current type is fatal in mfd_weapon_name.
    mfd_text(36, 34, mfd_weapon_name(weapon_current_type));
}

void mfd_draw_warnings(const mfd_rect &rect, int32_t)
{
    mfd_unit_frame(rect);
    mfd_clear(MFD_BACKGROUND);
    // The half width is about 0.303 against columns 2/3 apart, and the half height is 0.095
    // against rows 0.25 apart. That leaves gaps of about 0.06 between boxes both ways.
    const int32_t half_w = mfd_unit(1.0 / 3 - 0.03), half_h = mfd_unit(0.125 - 0.03);
    // The rows stand a quarter of the unit apart and fill the page, as the
    // columns stand two thirds apart with their half widths a third less
    // 0.03: at an eighth of the unit, each box's edges ran through the names
    // of the rows above and below and the lower half of the page stayed
    // empty.
    constexpr double ROW_PITCH = 0.25;
    // The name stands in the middle of its box: its top half the font's
    // height above the centre (a fixed 0.04 of the unit fits a font of 5
    // rows; the 9 rows of our font met the box's lower edge).
    const int32_t name_above = mfd_unit(font_current.height / (double)MFD_SIZE);
    for (int32_t row = 0; row < 8; row++) {
        for (int32_t col = 0; col < 3; col++) {
            const lamp &l = LAMPS[row][col];
            // Columns sit at x -2/3, 0 and 2/3, and rows run from 0.875 down to -0.875.
            const int32_t x = mfd_unit((col - 1) * 2.0 / 3), y = mfd_unit(0.875 - ROW_PITCH * row);
            // The name and its box share one colour: the warning colour when lit, MFD_TEXT
            // otherwise.
            const int32_t colour = lamp_lit(l) ? MFD_WARNING : MFD_TEXT;
            text_colour = colour;
            mfd_text_centred(x, y + name_above, l.name);
            // The four sides go bottom, right, top, left.
            mfd_line(x - half_w, y - half_h, x + half_w, y - half_h, colour);
            mfd_line(x + half_w, y - half_h, x + half_w, y + half_h, colour);
            mfd_line(x + half_w, y + half_h, x - half_w, y + half_h, colour);
            mfd_line(x - half_w, y + half_h, x - half_w, y - half_h, colour);
        }
    }
}
