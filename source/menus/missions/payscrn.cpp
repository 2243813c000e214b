// The payload planner's window over the map planner: the player picks a
// hardpoint on a top view of the aircraft, then a weapon it can carry (for
// racks how many), sees the stores' pictures, their names, the all-up weight
// and the load-factor limit, removes stores or clears all, and for bombs on
// the middle and inner pylons sets the salvo in a second window. Every
// change applies to the pylon's mirror as well.
#include "source/menus/missions/payscrn.h"

#include <cstdio>
#include <cstring>

#include "library/3dvisual/3dpal.h"
#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/system/memory.h"
#include "library/ui/umenu.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/payload.h"
#include "source/menus/screens.h"

// Index 0-10 of the hardpoint being planned, or PAYLOAD_NO_PYLON when none is selected;
// select_pylon, remove_stores, payload_fit, payload_clear and payload_screen_refresh change it.
int32_t payload_selected_pylon = PAYLOAD_NO_PYLON;
// Set to 1 only while payload_clear runs: empty_pair then leaves the emptied highlights at the
// back, and payload_picture_event trusts the clicked picture's own pylon instead of searching
// under clear pixels.
int32_t payload_clearing;
ui_object *payload_window;
ui_object *payload_salvo_window;
ui_object *payload_info_text1;
ui_object *payload_info_text2;
// One highlight button per pylon, with its pylon index as value; fit_one hides it once stores are
// drawn and empty_pair shows it again.
ui_object *payload_highlights[PYLON_COUNT];
// Indexed by weapon id; payload_show_weapons shows only the ids the selected pylon can carry, so
// every weapon click is for a pylon with room for it.
ui_object *payload_weapon_buttons[PAYLOAD_WEAPON_COUNT];

namespace {

// Passed with __LINE__ to memory_alloc when the picture block is allocated.
const char *const SOURCE_PATH = "\\source\\menus\\missions\\payscrn";

// The pictures of the 25 stores and the highlight, one after another.
enum : int32_t { PICTURE_COUNT = 26, PICTURE_BLOCK_BYTES = 77768, HIGHLIGHT_PICTURE = 25 };
// Each picture takes width x height bytes in picture_block, one byte per pixel, stored back to
// back in table order.
struct store_picture {
    const char *file;
    int32_t width, height;
};
// Ordered by picture index: picture_of maps weapon ids 3 and 4 to index 3, so later ids sit one
// lower, and index 25 is the hardpoint highlight.
const store_picture store_pictures[PICTURE_COUNT] = {
    {"gepod.bbm", 51, 112},   {"aim-9l.bbm", 34, 71},   {"amraam.bbm", 39, 95},   {"lau-3a.bbm", 26, 42},
    {"mav_tv.bbm", 33, 68},   {"mav_ir.bbm", 33, 67},   {"durandal.bbm", 27, 63}, {"harm.bbm", 41, 107},
    {"mk_82.bbm", 22, 55},    {"mk_82ret.bbm", 22, 56}, {"mk_82pv.bbm", 34, 81},  {"mk_83.bbm", 30, 74},
    {"mk_83ret.bbm", 32, 77}, {"mk_83pv.bbm", 43, 98},  {"mk_84.bbm", 36, 92},    {"mk_84ret.bbm", 40, 96},
    {"mk_84pv.bbm", 53, 113}, {"cbu-87.bbm", 26, 56},   {"cbu-89.bbm", 26, 56},   {"alq-131.bbm", 26, 61},
    {"lant_l.bbm", 29, 67},   {"lant_r.bbm", 24, 59},   {"orpheus.bbm", 41, 90},  {"fuel_1.bbm", 50, 95},
    {"fuel_2.bbm", 64, 130},  {"select.bbm", 35, 70},
};
// Allocated and filled once by the first payload_screen_create and kept afterwards; every entry of
// picture_headers points into it.
uint8_t *picture_block;
sprite_header picture_headers[PICTURE_COUNT];

// Weapon ids 0-25 by picture: the two rocket pods share one.
int32_t picture_of(int32_t weapon) { return weapon <= 3 ? weapon : weapon - 1; }

// The hardpoints' centres and the weapon buttons' places.
const int32_t highlight_centres[PYLON_COUNT][2] = {{47, 261},  {84, 271},  {123, 265}, {173, 263},
                                                   {243, 215}, {424, 299}, {394, 298}, {360, 287},
                                                   {315, 277}, {285, 222}, {245, 285}};
// The top-left corner of each weapon id's button; ids 3 and 4 share one place because both rocket
// pods use one picture, and payload_rocket_event lets the player choose between them.
const int32_t weapon_places[PAYLOAD_WEAPON_COUNT][2] = {
    {439, 111}, {321, 400}, {368, 376}, {110, 430}, {110, 430}, {489, 8}, {435, 8},  {331, 10}, {370, 9},
    {21, 7},    {94, 115},  {251, 7},   {55, 7},    {54, 106},  {199, 5}, {98, 6},   {3, 98},   {139, 7},
    {54, 415},  {6, 413},   {508, 160}, {193, 403}, {245, 413}, {568, 135}, {588, 12}, {517, 5}};

// The rack: a position code 0-8 gives a column and a row and a nudge.
const int32_t rack_cells[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
// A store's centre is the pylon's x,y plus its cell column and row times the weapon's spacings,
// plus this nudge. For example, code 4 is cell (0,0), so any weapon lands at (x-1, y+6); code 1
// for weapon 9 is row -1 times 20 plus (6,6), giving (x+6, y-14).
const int32_t rack_nudges[9][2] = {{8, -6}, {6, 6}, {6, -3}, {0, 0}, {-1, 6}, {-1, 3}, {-8, 0}, {-6, 6}, {-6, 3}};
// Horizontal spacing of rack columns per weapon id; a 0 stacks every column of that weapon on the
// same x, leaving only the nudges.
const int32_t column_spacing[PAYLOAD_WEAPON_COUNT] = {0, 0, 7, 0, 10, 10, 10, 7, 0, 9, 10, 8, 10,
                                                      12, 10, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0};
// Vertical rack spacing: 20 for ids 9, 18 and 19, 21 for id 10, and 0 for the rest.
int32_t row_spacing(int32_t weapon) { return weapon == 9 || weapon == 18 || weapon == 19 ? 20 : weapon == 10 ? 21 : 0; }

// The special pylons and stores.
enum : int32_t { LEFT_POD_PYLON = 4, RIGHT_POD_PYLON = 9, MID_PYLON = 2, INNER_PYLON = 3, FIRST_CLEARED = 5,
                 // Pylon values here are 0-based indices. Pylons 4 and 9 carry the left and right
                 // targeting pods (ids 21 and 22). payload_clear and payload_screen_refresh walk
                 // only pylons 5-10, so pylons 0-4 are reached only as mirrors.
                 LEFT_POD = 21, RIGHT_POD = 22, ROCKETS_HE = 3, ROCKETS_AT = 4 };
// The highlight's front and back attributes.
enum : intptr_t { ATTRIBUTE_FRONT = TAG_IN_FRONT, ATTRIBUTE_BACK = TAG_AT_BACK };
// Values of 100,000 and more keep their last five digits.
enum : int32_t { NUMBER_DIGITS = 5, NUMBER_LIMIT = 100000 };

// The leading newline and spaces place the prompt within the info box; prompt_for_selection
// chooses between these two prompts.
const char *const PROMPT_HARDPOINT = "\n    SELECT A HARDPOINT";
const char *const PROMPT_WEAPON = "\n      SELECT A WEAPON";

// The salvo window's rows: pylon 2 and pylon 3 when they hold bombs.
enum : int32_t { SALVO_ROWS = 2, SALVO_Y = 235, SALVO_STEP = 58, SALVO_BOX_COLOUR = 247 };
// objects holds everything a row creates (three boxes, two labels, minus, number, plus, and a null
// in the last slot). salvo_row_of can therefore find a row from any of its buttons, and
// payload_salvo_close destroys all of them. number is the same object as objects[6].
struct salvo_row {
    int32_t pylon;
    ui_object *objects[9];
    ui_object *number;
};
// Only the first salvo_row_count entries are live; payload_salvo_close resets the count to 0.
salvo_row salvo_rows[SALVO_ROWS];
int32_t salvo_row_count;

intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }

// Turns the 1-based PylonId mirror into an index: a mirror of 6 gives index 5. The result is -1
// for an out-of-range pylon, for a mirror of 0 (none) or for an out-of-range mirror, so callers
// can pass the result on without checking it.
int32_t mirror_of(int32_t pylon)
{
    if (pylon < 0 || pylon >= PYLON_COUNT)
        return -1;
    const int32_t m = pylons[pylon].mirror;
    return m >= 1 && m <= PYLON_COUNT ? m - 1 : -1;
}

bool pylon_valid(int32_t pylon) { return pylon >= 0 && pylon < PYLON_COUNT; }

// Only the upper info box; the weight line lives in payload_info_text2.
void info(const char *text) { object_set_text(payload_info_text1, text); }

// The weapon's name as the info box shows it.
void show_name(int32_t weapon)
{
    // snprintf truncates anything beyond 160 bytes.
    char text[160];
    if (weapon == ROCKETS_HE || weapon == ROCKETS_AT) {
        // The two rocket ids show fixed names instead of their wpns texts; the run of tabs indents
        // "ROCKETS" onto a second line.
        std::snprintf(text, sizeof text, "\n\tName: %s\n\t\t\t\t\t\t\t\tROCKETS",
                      weapon == ROCKETS_HE ? "M151 HIGH EXPLOSIVE " : "M247 ANTI TANK      ");
    } else if (weapon >= 0 && weapon < PAYLOAD_WEAPON_COUNT) {
        const wpn &w = wpns[weapon];
        // line2, when present, goes on its own indented line; a null line1 prints as empty.
        std::snprintf(text, sizeof text, "\n\tName: %s%s%s", w.line1 != nullptr ? w.line1 : "",
                      w.line2 != nullptr ? "\n\t\t\t\t\t\t\t\t" : "", w.line2 != nullptr ? w.line2 : "");
    } else {
        // Ids outside 0-25, PAYLOAD_NONE among them, leave the info text as it was.
        return;
    }
    info(text);
}

void prompt_for_selection() { info(payload_selected_pylon == PAYLOAD_NO_PYLON ? PROMPT_HARDPOINT : PROMPT_WEAPON); }

// Ignores invalid pylons, so a -1 from mirror_of is harmless; attribute is the front or back tag
// and on is its value.
void highlight_attr(int32_t pylon, intptr_t attribute, int32_t on)
{
    if (pylon_valid(pylon) && payload_highlights[pylon] != nullptr)
        object_set_attrs(payload_highlights[pylon], {attribute, on, TAG_END});
}

// A pylon's highlight and its mirror's to the front or the back.
void highlight_pair(int32_t pylon, intptr_t attribute)
{
    // Both calls pass 1, so the pair moves to whichever side attribute names.
    highlight_attr(pylon, attribute, 1);
    highlight_attr(mirror_of(pylon), attribute, 1);
}

void highlight_show(int32_t pylon, int32_t visible)
{
    if (pylon_valid(pylon) && payload_highlights[pylon] != nullptr)
        object_set_visible(payload_highlights[pylon], visible);
}

void destroy_pictures(int32_t pylon)
{
    ::pylon &p = pylons[pylon];
    // Each slot is set to null after it is destroyed, so pictures_drawn reads false and a later
    // destroy cannot free the same object twice.
    for (int32_t j = 0; j < p.picture_count && p.pictures != nullptr; j++) {
        if (p.pictures[j] != nullptr)
            object_destroy(p.pictures[j]);
        p.pictures[j] = nullptr;
    }
}

bool pictures_drawn(int32_t pylon)
{
    const ::pylon &p = pylons[pylon];
    // Slot 0 alone is checked because draw_stores always fills the slots from 0 upwards.
    return p.picture_count > 0 && p.pictures != nullptr && p.pictures[0] != nullptr;
}

// Draws n of the weapon on the pylon's rack.
void draw_stores(int32_t pylon, int32_t weapon, int32_t n)
{
    ::pylon &p = pylons[pylon];
    // The old pictures go first, so a refit replaces the stores instead of stacking new ones on
    // top.
    destroy_pictures(pylon);
    // Goes through picture_of so that both rocket ids draw the shared picture.
    const sprite_header &picture = picture_headers[picture_of(weapon)];
    // Drawing stops at picture_count even when n is larger; n of 0 draws nothing.
    for (int32_t j = 0; j < n && j < p.picture_count && p.pictures != nullptr; j++) {
        // Row n of payload_multi_positions lists a rack place for each of the n stores, so the
        // j-th store takes the j-th code.
        const int32_t code = payload_multi_positions[n][j];
        const int32_t cx = p.x + rack_cells[code][0] * column_spacing[weapon] + rack_nudges[code][0];
        const int32_t cy = p.y + rack_cells[code][1] * row_spacing(weapon) + rack_nudges[code][1];
        // The bounds centre the picture on cx,cy. The value is the pylon index, which
        // payload_picture_event reads to find the pylon whose stores were clicked.
        p.pictures[j] = object_create(UI_BITMAP_BUTTON, payload_window, "Payload Weapon",
                                      {TAG_BOUNDS, cx - picture.width / 2, cy - picture.height / 2,
                                       cx - picture.width / 2 + picture.width - 1,
                                       cy - picture.height / 2 + picture.height - 1, TAG_PICTURE,
                                       ui_tag_ptr(&picture), TAG_IN_FRONT, 1, TAG_VALUE, pylon, TAG_EVENT_ONLY,
                                       EV_SELECT, TAG_EVENT_ADD, EV_MOUSE_MOVE, TAG_CALLBACK,
                                       ui_tag_ptr(payload_picture_event), TAG_END});
    }
}

// Fits n of the weapon onto one pylon. The salvo is reset to the weapon's default, the stores are
// drawn, the hardpoint highlight is hidden and the weight is set. The pylon's mirror is not
// touched here.
void fit_one(int32_t pylon, int32_t weapon, int32_t n)
{
    ::pylon &p = pylons[pylon];
    p.weapon = weapon;
    p.count = n;
    p.salvo = wpns[weapon].salvo;
    draw_stores(pylon, weapon, n);
    highlight_show(pylon, 0);
    // Count times the weapon's weight: three stores of a 500 lb weapon give 1500.
    p.actual_weight = wpns[weapon].weight * n;
    // The all-up weight line is redrawn after every single pylon, so it stays current between the
    // two halves of a mirrored fit.
    payload_show_weight();
}

// Empties a pylon and its mirror: pictures, count, weapon, weight, salvo.
void empty_pair(int32_t pylon)
{
    // Covers the pylon and its mirror; a -1 mirror is skipped.
    for (int32_t q : {pylon, mirror_of(pylon)}) {
        if (!pylon_valid(q))
            continue;
        destroy_pictures(q);
        ::pylon &p = pylons[q];
        p.count = 0;
        p.weapon = PAYLOAD_NONE;
        p.actual_weight = 0;
        p.salvo = 0;
        // The highlight is shown again so that the empty hardpoint can be clicked.
        highlight_show(q, 1);
        // While clearing, the highlights stay at the back, where payload_clear has just sent them.
        if (!payload_clearing)
            highlight_attr(q, ATTRIBUTE_FRONT, 1);
    }
}

// The pylon the highlight click after a removal selects: the one that the
// mirror of h names as its own mirror (h itself when they name each other,
// or when h has none).
int32_t reselect_target(int32_t h)
{
    // Worked through: with h=5 and its mirror at 6, a back-mirror of 5 returns 5. If pylon 6 named
    // 7 as its mirror, 7 would be returned instead.
    const int32_t m = mirror_of(h);
    if (m < 0)
        return h;
    const int32_t back = mirror_of(m);
    return back >= 0 ? back : h;
}

// Does nothing when h is already selected. Otherwise the old pair goes to the back and the weapons
// that h can carry are shown. The new highlight comes to the front only through the hover in
// payload_hardpoint_event.
void select_pylon(int32_t h)
{
    const int32_t s = payload_selected_pylon;
    if (h == s)
        return;
    if (s != PAYLOAD_NO_PYLON)
        highlight_pair(s, ATTRIBUTE_BACK);
    payload_selected_pylon = h;
    payload_show_weapons();
    info(PROMPT_WEAPON);
}

// Empties the clicked pylon and its mirror, sends the old selection's pair out of the front, then
// reselects through reselect_target. The player is left choosing a new weapon for the emptied
// hardpoint.
void remove_stores(int32_t h)
{
    empty_pair(h);
    const int32_t s = payload_selected_pylon;
    if (s != PAYLOAD_NO_PYLON) {
        highlight_attr(s, ATTRIBUTE_FRONT, 0);
        highlight_attr(mirror_of(s), ATTRIBUTE_FRONT, 0);
    }
    info(PROMPT_WEAPON);
    payload_show_weight();
    // Cleared first so that the h == s test in select_pylon cannot skip the reselection when the
    // target was already selected.
    payload_selected_pylon = PAYLOAD_NO_PYLON;
    select_pylon(reselect_target(h));
}

// A weapon chosen for the selected pylon: one at once, or how many.
void weapon_chosen(ui_object *button, input_event *event, int32_t weapon)
{
    const int32_t s = payload_selected_pylon;
    if (!pylon_valid(s))
        return;
    // Stores the chosen id on the pylon while the count menu may still be open; payload_fit later
    // reads the id from the button's value.
    pylons[s].weapon = weapon;
    // Capacity below 2 fits a single store at once; otherwise the menu offers counts from 1 up to
    // the capacity, at most 6.
    const int32_t most = payload_capacity(s, weapon);
    if (most < 2)
        payload_fit(button, 1);
    else
        payload_count_menu(button, event, most);
}

bool opaque_under(ui_object *object, input_event *event)
{
    // True when the pixel under the event point is non-zero in the object's picture.
    return !payload_pixel_clear(object, event->x, event->y);
}

// The pylon whose stores lie under a point that the topmost store picture
// there leaves clear: a store of another pylon with a pixel there, else the
// loaded pylon whose hardpoint highlight area holds the point (the nearest
// hardpoint when areas overlap); -1 none. The pictures of a rack overlap
// with clear margins, so a click on a store or its hardpoint often lands on
// a clear pixel of a neighbour.
int32_t loaded_pylon_under(int32_t x, int32_t y)
{
    // First pass: the first pylon, in index order, that has any drawn store with an opaque pixel
    // at the point.
    for (int32_t h = 0; h < PYLON_COUNT; h++)
        for (int32_t j = 0; pictures_drawn(h) && j < pylons[h].picture_count; j++)
            if (ui_object *picture = pylons[h].pictures[j]; picture != nullptr && !payload_pixel_clear(picture, x, y))
                return h;
    // Second pass: a loaded pylon's highlight is hidden but its bounds still mark the hardpoint
    // area. Among the areas holding the point, the smallest squared distance to a centre wins, and
    // the strict < keeps the lower index on ties.
    int32_t best = -1, best_distance = 0;
    for (int32_t h = 0; h < PYLON_COUNT; h++) {
        const ui_object *area = payload_highlights[h];
        if (!pictures_drawn(h) || area == nullptr || x < area->x1 || x > area->x2 || y < area->y1 || y > area->y2)
            continue;
        // For example, a point 5 px right and 5 px below one centre scores 25+25=50, beating a
        // centre 7 px across and 65 px up, which scores 49+4225=4274.
        const int32_t dx = x - highlight_centres[h][0], dy = y - highlight_centres[h][1];
        if (best < 0 || dx * dx + dy * dy < best_distance) {
            best = h;
            best_distance = dx * dx + dy * dy;
        }
    }
    return best;
}

void salvo_show(int32_t row)
{
    char text[16];
    // Shows the pylon's current salvo as a plain integer.
    std::snprintf(text, sizeof text, "%d", pylons[salvo_rows[row].pylon].salvo);
    object_set_text(salvo_rows[row].number, text);
}

int32_t salvo_row_of(ui_object *button)
{
    // Matches any of a row's objects, so both its minus and plus buttons lead to it.
    for (int32_t r = 0; r < salvo_row_count; r++)
        for (ui_object *o : salvo_rows[r].objects)
            if (o == button)
                return r;
    return -1;
}

void salvo_step(ui_object *button, int32_t step)
{
    const int32_t r = salvo_row_of(button);
    if (r < 0)
        return;
    const int32_t h = salvo_rows[r].pylon;
    ::pylon &p = pylons[h];
    // Plus stops at twice the store count, and minus at the weapon's default salvo. With 3 bombs
    // and a default of 1, the salvo runs from 1 to 6. The mirror always copies the new value.
    if (step > 0 ? p.salvo < 2 * p.count : p.salvo > wpns[p.weapon].salvo) {
        p.salvo += step;
        if (const int32_t m = mirror_of(h); m >= 0)
            pylons[m].salvo = p.salvo;
    }
    // The number is redrawn even when a step was refused.
    salvo_show(r);
}

// Decided by payload_is_bomb on the pylon's current weapon id.
bool holds_bomb(int32_t pylon) { return payload_is_bomb(pylons[pylon].weapon) != 0; }

// A single plain or retarded Mk 82 or Mk 83 needs no salvo.
bool single_small_bomb(int32_t pylon)
{
    const int32_t w = pylons[pylon].weapon;
    // Ids 9, 10, 12 and 13, with a count of 0 or 1.
    return (w == 9 || w == 10 || w == 12 || w == 13) && pylons[pylon].count <= 1;
}

ui_object *salvo_box(int32_t x, int32_t y, int32_t width)
{
    // A 20-pixel-tall box. Multiplying by 0x01010101 repeats palette index 247 in all four bytes
    // (0xF7F7F7F7).
    return object_create(UI_BOX, payload_salvo_window, "Salvo box",
                         {TAG_POSITION, x, y, TAG_SIZE, width, 20, TAG_COLOUR, (intptr_t)(SALVO_BOX_COLOUR * 0x01010101u), TAG_END});
}

ui_object *salvo_text(const char *name, int32_t x, int32_t y, int32_t width, const char *text)
{
    // A 20-pixel-tall text in the 15-point menu font, given its text straight away.
    ui_object *o = object_create(UI_TEXT, payload_salvo_window, name,
                                 {TAG_POSITION, x, y, TAG_SIZE, width, 20, TAG_FONT, font_tag(menu_font_15), TAG_END});
    object_set_text(o, text);
    return o;
}

} // namespace

void number_to_text(char *buffer, int32_t value)
{
    // Keeps the last five digits, and negatives lose their sign after the remainder: 123456 shows
    // as 23456, and -123456 as 23456 too. The caller's buffer must hold NUMBER_DIGITS + 1 bytes.
    value %= NUMBER_LIMIT;
    if (value < 0)
        value = -value;
    std::snprintf(buffer, NUMBER_DIGITS + 1, "%d", value);
}

// Returns 1 (clear) when there is no object, no picture or no pixels, when the point lies outside
// the picture, or when the pixel there is 0. With x1=100 and y1=50, the point (110,52) reads
// pixels[2*width+10].
int32_t payload_pixel_clear(ui_object *object, int32_t x, int32_t y)
{
    const sprite_header *s = object != nullptr ? static_cast<const sprite_header *>(object->picture) : nullptr;
    if (s == nullptr || s->pixels == nullptr)
        return 1;
    const int32_t px = x - object->x1, py = y - object->y1;
    if (px < 0 || py < 0 || px >= s->width || py >= s->height)
        return 1;
    return s->pixels[(size_t)py * s->width + px] == 0;
}

// Redrawn after each fit and removal: the all-up weight as five digits, then 5.5 when any pylon is
// over its limit, else 9.0.
void payload_show_weight()
{
    char number[NUMBER_DIGITS + 1], text[64];
    number_to_text(number, payload_auw());
    std::snprintf(text, sizeof text, "\tTOT AUW: %s%s", number,
                  payload_overweight() ? "\t\tMAX G: 5.5" : "\t\tMAX G: 9.0");
    object_set_text(payload_info_text2, text);
}

// With no valid selection, every button is hidden.
void payload_show_weapons()
{
    const int32_t s = payload_selected_pylon;
    for (int32_t w = 0; w < PAYLOAD_WEAPON_COUNT; w++)
        object_set_visible(payload_weapon_buttons[w], pylon_valid(s) && payload_capacity(s, w) >= 1);
}

void payload_hide_weapons()
{
    for (ui_object *b : payload_weapon_buttons)
        object_set_visible(b, 0);
}

// Destroys the pictures only; the pylons keep their weapons, counts and weights.
void payload_destroy_pictures()
{
    for (int32_t h = 0; h < PYLON_COUNT; h++)
        destroy_pictures(h);
}

// Hovering brings a pair's highlights forward and sends them back again. The selected pair and its
// mirror are skipped, so they stay at the front after the mouse leaves.
void payload_hardpoint_event(ui_object *object, input_event *event)
{
    const int32_t h = object_get_value(object), s = payload_selected_pylon;
    switch (event->type) {
    case EV_ENTER:
    case EV_LEAVE:
        if (h != s && h != mirror_of(s))
            highlight_pair(h, event->type == EV_ENTER ? ATTRIBUTE_FRONT : ATTRIBUTE_BACK);
        break;
    case EV_SELECT:
        select_pylon(h);
        break;
    default:
        break;
    }
}

void payload_weapon_event(ui_object *object, input_event *event)
{
    const int32_t w = object_get_value(object);
    // Moving over an opaque pixel names the weapon, while a clear margin shows the prompt. A click
    // counts only on an opaque pixel, so overlapping buttons do not take each other's clicks.
    if (event->type == EV_MOUSE_MOVE) {
        if (opaque_under(object, event))
            show_name(w);
        else
            info(PROMPT_WEAPON);
    } else if (event->type == EV_SELECT && opaque_under(object, event)) {
        weapon_chosen(object, event, w);
    }
}

// Unlike the other weapon buttons, no pixel test is made here. The popup's item codes 0 and 1 are
// read by payload_rocket_choice.
void payload_rocket_event(ui_object *object, input_event *event)
{
    if (event->type == EV_MOUSE_MOVE) {
        show_name(object_get_value(object));
    } else if (event->type == EV_SELECT) {
        popup_menu(object, event->x, event->y,
                   {TAG_MENU_ITEM, 0, ui_tag_ptr("M151 High Explosive"), TAG_MENU_ITEM, 1,
                    ui_tag_ptr("M247 Anti-Tank"), TAG_CALLBACK, ui_tag_ptr(payload_rocket_choice), TAG_END});
    }
}

void payload_rocket_choice(ui_object *, input_event *event)
{
    if (event->type != EV_SELECT)
        return;
    // Code 0 gives the high-explosive id 3, anything else id 4. That id's own button is passed,
    // because payload_fit reads the weapon from the button's value.
    const int32_t w = event->code == 0 ? ROCKETS_HE : ROCKETS_AT;
    weapon_chosen(payload_weapon_buttons[w], event, w);
}

// The popup opens at the button's centre. For ids 18 and 19 it opens at the button's top edge
// instead, and for pylons 3 and 8 half a button height higher still.
void payload_count_menu(ui_object *button, input_event *, int32_t most)
{
    const int32_t w = object_get_value(button);
    const int32_t cx = (button->x1 + button->x2) / 2;
    int32_t cy = (button->y1 + button->y2) / 2;
    if (w == 18 || w == 19) {
        cy = button->y1;
        if (payload_selected_pylon == 3 || payload_selected_pylon == 8)
            cy -= object_height(button) / 2;
    }
    // Room for six items of three tags each, plus the callback pair and TAG_END: 3*6+4=22.
    intptr_t tags[3 * PAYLOAD_PER_PYLON_MAX + 4];
    int32_t n = 0;
    static const char *const items[PAYLOAD_PER_PYLON_MAX] = {" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 "};
    for (int32_t i = 0; i < most && i < PAYLOAD_PER_PYLON_MAX; i++) {
        tags[n++] = TAG_MENU_ITEM;
        // Item i stands for i+1 stores; payload_count_choice adds the 1 back.
        tags[n++] = i;
        tags[n++] = ui_tag_ptr(items[i]);
    }
    tags[n++] = TAG_CALLBACK;
    tags[n++] = ui_tag_ptr(payload_count_choice);
    tags[n] = TAG_END;
    info("\n\t\t\t\tMultiple bombs can be \n\t\t\t\tfitted to this hardpoint\n"
         "\t\t\t\tSelect the number of \n\t\t\t\tbombs from the menu");
    popup_menu(button, cx, cy, tags);
}

void payload_count_choice(ui_object *menu, input_event *event)
{
    if (event->type != EV_SELECT)
        return;
    // The weapon is recovered from the button that opened the menu; without it, nothing is fitted.
    ui_object *button = popup_menu_opener(menu);
    if (button != nullptr)
        payload_fit(button, event->code + 1);
}

void payload_fit(ui_object *button, int32_t n)
{
    const int32_t s = payload_selected_pylon;
    if (!pylon_valid(s))
        return;
    const int32_t w = object_get_value(button);
    const int32_t m = mirror_of(s);
    // The mirror gets the same count. The pod pylons take their targeting pod instead of the
    // chosen weapon.
    fit_one(s, w, n);
    if (m >= 0) {
        info(PROMPT_HARDPOINT);
        if (m == LEFT_POD_PYLON)
            fit_one(m, LEFT_POD, n);
        else if (m == RIGHT_POD_PYLON)
            fit_one(m, RIGHT_POD, n);
        else
            fit_one(m, w, n);
    }
    // Weapon ids 5, 11, 14 and 17 also fit one pod on each pod pylon, but only when neither pod
    // pylon holds its own pod already.
    const bool needs_pods = w == 5 || w == 11 || w == 14 || w == 17;
    if (needs_pods && pylons[LEFT_POD_PYLON].weapon != LEFT_POD && pylons[RIGHT_POD_PYLON].weapon != RIGHT_POD) {
        fit_one(LEFT_POD_PYLON, LEFT_POD, 1);
        fit_one(RIGHT_POD_PYLON, RIGHT_POD, 1);
    }
    // The selection ends with the fit, so the next step is choosing a hardpoint again.
    payload_selected_pylon = PAYLOAD_NO_PYLON;
    payload_hide_weapons();
}

void payload_picture_event(ui_object *object, input_event *event)
{
    int32_t h = object_get_value(object);
    // A hover or click on a clear pixel goes to whatever loaded pylon lies under that point, which
    // may be a neighbour or -1. During a clear, the synthetic click always keeps its own pylon.
    if (!payload_clearing && !opaque_under(object, event))
        h = loaded_pylon_under(event->x, event->y);
    if (event->type == EV_MOUSE_MOVE) {
        if (h >= 0)
            show_name(pylons[h].weapon);
        else
            prompt_for_selection();
    } else if (event->type == EV_SELECT && h >= 0) {
        // Removes the stores of that pylon and its mirror, then reselects the hardpoint through
        // remove_stores.
        remove_stores(h);
    }
}

void payload_clear(ui_object *, input_event *event)
{
    // A null event means a direct call, and it always clears.
    if (event != nullptr && event->type != EV_SELECT)
        return;
    payload_clearing = 1;
    for (int32_t h = FIRST_CLEARED; h < PYLON_COUNT; h++) {
        highlight_pair(h, ATTRIBUTE_BACK);
        // Pylons already emptied as the mirror of an earlier one are skipped here.
        if (pylons[h].weapon == PAYLOAD_NONE)
            continue;
        // A pylon whose WEAPON line asked for more than it carries holds a
        // weapon but no picture to click: it is emptied directly.
        if (pictures_drawn(h)) {
            ui_object *first = pylons[h].pictures[0];
            // The click lands at the first picture's centre and goes through
            // payload_picture_event, so the removal path is the same as a player's click.
            input_event click = {EV_SELECT, 0, (first->x1 + first->x2) / 2, (first->y1 + first->y2) / 2, 0};
            payload_picture_event(first, &click);
        } else {
            empty_pair(h);
        }
    }
    payload_hide_weapons();
    // remove_stores has reselected each emptied hardpoint, so the selection and weapon buttons are
    // reset once all pylons are done.
    payload_selected_pylon = PAYLOAD_NO_PYLON;
    payload_clearing = 0;
    info(PROMPT_HARDPOINT);
}

// The selected pair's highlights are hidden. Then the first of the middle and inner pylons that
// holds a bomb decides alone: a single small bomb on it closes the planner, and anything else
// opens the salvo window. With no bombs there, the planner closes at once.
void payload_accept(ui_object *, input_event *event)
{
    if (event != nullptr && event->type != EV_SELECT)
        return;
    const int32_t s = payload_selected_pylon;
    if (s != PAYLOAD_NO_PYLON) {
        highlight_show(s, 0);
        highlight_show(mirror_of(s), 0);
    }
    for (int32_t h : {MID_PYLON, INNER_PYLON}) {
        if (!holds_bomb(h))
            continue;
        if (single_small_bomb(h))
            payload_salvo_accept(nullptr, nullptr);
        else
            payload_salvo_build();
        return;
    }
    payload_salvo_accept(nullptr, nullptr);
}

void payload_salvo_build()
{
    // Any earlier rows are destroyed first, so reopening the window never leaves duplicate rows.
    payload_salvo_close();
    object_set_visible(payload_salvo_window, 1);
    int32_t y = SALVO_Y;
    for (int32_t h : {MID_PYLON, INNER_PYLON}) {
        if (!holds_bomb(h))
            continue;
        salvo_row &row = salvo_rows[salvo_row_count];
        // Rows are numbered 1 and 2, picking minus1/plus1 or minus2/plus2 pictures; the second row
        // sits SALVO_STEP (58) pixels lower, at y 293.
        const int32_t kind = salvo_row_count + 1;
        row.pylon = h;
        const wpn &w = wpns[pylons[h].weapon];
        char minus[16], plus[16];
        std::snprintf(minus, sizeof minus, "minus%d.bbm", kind);
        std::snprintf(plus, sizeof plus, "plus%d.bbm", kind);
        row.objects[0] = salvo_box(30, y, 70);
        row.objects[1] = salvo_box(175, y, 40);
        row.objects[2] = salvo_box(326, y, 40);
        row.objects[3] = salvo_text("Wpn type", 35, y, 60, w.short_text != nullptr ? w.short_text : "");
        row.objects[4] = salvo_text("Pylon No", 180, y, 40, h == MID_PYLON ? "MID" : "INNER");
        row.objects[5] = menu_button(payload_salvo_window, "Minus Button", 286, y - 2, 305, y + 15, minus,
                                     payload_salvo_minus);
        row.number = row.objects[6] = salvo_text("Number Button", 341, y, 15, "");
        row.objects[7] = menu_button(payload_salvo_window, "Plus Button", 387, y - 7, 408, y + 18, plus,
                                     payload_salvo_plus);
        // The last slot stays null, and payload_salvo_close skips it.
        row.objects[8] = nullptr;
        salvo_show(salvo_row_count);
        salvo_row_count++;
        y += SALVO_STEP;
    }
}

void payload_salvo_close()
{
    // Every object is destroyed and its slot set to null, then the row count returns to 0 and the
    // window is hidden.
    for (int32_t r = 0; r < salvo_row_count; r++)
        for (ui_object *&o : salvo_rows[r].objects)
            if (o != nullptr) {
                object_destroy(o);
                o = nullptr;
            }
    salvo_row_count = 0;
    object_set_visible(payload_salvo_window, 0);
}

// Closes both the salvo window and the payload window, destroying the store pictures, before
// calling pal3d_build. The pylon data stays for payload_apply.
void payload_salvo_accept(ui_object *, input_event *)
{
    payload_salvo_close();
    payload_destroy_pictures();
    object_set_visible(payload_window, 0);
    pal3d_build();
}

void payload_salvo_back(ui_object *, input_event *)
{
    // Going back undoes the salvo changes by restoring each bomb pylon's default; the payload
    // window stays open.
    for (int32_t h : {MID_PYLON, INNER_PYLON})
        if (holds_bomb(h))
            pylons[h].salvo = wpns[pylons[h].weapon].salvo;
    payload_salvo_close();
}

void payload_salvo_plus(ui_object *object, input_event *) { salvo_step(object, 1); }
void payload_salvo_minus(ui_object *object, input_event *) { salvo_step(object, -1); }

// Brings the screen in line with the pylon data, such as after a mission file's WEAPON lines.
// Empty pylons 5-10 get their highlights shown and sent back. Loaded ones without pictures are
// refitted through payload_fit, which also fits their mirrors and may add the targeting pods. This
// refit resets their salvos to the defaults.
void payload_screen_refresh()
{
    for (int32_t h = FIRST_CLEARED; h < PYLON_COUNT; h++) {
        const int32_t w = pylons[h].weapon;
        if (w == PAYLOAD_NONE || w < 0 || w >= PAYLOAD_WEAPON_COUNT) {
            highlight_show(h, 1);
            highlight_show(mirror_of(h), 1);
            highlight_pair(h, ATTRIBUTE_BACK);
        } else if (!pictures_drawn(h)) {
            // payload_fit works on the selected pylon, so h is selected just for the call.
            payload_selected_pylon = h;
            payload_fit(payload_weapon_buttons[w], pylons[h].count);
        }
    }
    payload_selected_pylon = PAYLOAD_NO_PYLON;
}

void payload_screen_create()
{
    // Loads the 26 pictures once; later calls reuse the block.
    if (picture_block == nullptr) {
        picture_block = static_cast<uint8_t *>(memory_alloc(PICTURE_BLOCK_BYTES, SOURCE_PATH, __LINE__));
        uint8_t *at = picture_block;
        for (int32_t i = 0; i < PICTURE_COUNT; i++) {
            const store_picture &p = store_pictures[i];
            picture_load_into(menu_picture_path(p.file), at, p.width, p.height, 0, nullptr);
            picture_headers[i] = {p.width, p.height, 0, 0, at};
            // Moves on by width x height bytes, one byte per pixel.
            at += (size_t)p.width * p.height;
        }
    }
    // Both windows hang under the map screen when it exists, else under the menu root.
    ui_object *parent = map_screen != nullptr ? map_screen : menu_root;
    payload_window = object_create(UI_WINDOW, parent, "Payload Window",
                                   {TAG_POSITION, 0, 0, TAG_SIZE, 640, 480, TAG_IN_FRONT, 1, TAG_VISIBLE, 0,
                                    TAG_MOVABLE, 0, TAG_END});
    object_create(UI_PICTURE, payload_window, "Z44 Back Drop",
                  {TAG_BOUNDS, 0, 0, 639, 479, TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path("pay_off.lbm")),
                   TAG_PICKABLE, 0, TAG_VALUE, UI_NO_RAISE_VALUE, TAG_END});
    ui_object *box1 = object_create(UI_BOX, payload_window, "weapon info box",
                                    {TAG_POSITION, 462, 302, TAG_SIZE, 166, 113, TAG_NO_BACKGROUND, 1, TAG_IN_FRONT,
                                     1, TAG_END});
    ui_object *box2 = object_create(UI_BOX, payload_window, "weapon info box",
                                    {TAG_POSITION, 462, 415, TAG_SIZE, 166, 26, TAG_NO_BACKGROUND, 1, TAG_IN_FRONT, 1,
                                     TAG_END});
    payload_info_text1 = object_create(UI_TEXT, box1, "weapon info text1",
                                       {TAG_POSITION, 0, 0, TAG_SIZE, 166, 124, TAG_FONT, font_tag(menu_font_15),
                                        TAG_SHADOW, 1, TAG_WRAP, 1, TAG_PICKABLE, 0, TAG_END});
    payload_info_text2 = object_create(UI_TEXT, box2, "weapon info text2",
                                       {TAG_POSITION, 0, 0, TAG_SIZE, 166, 26, TAG_FONT, font_tag(menu_font_15),
                                        TAG_SHADOW, 1, TAG_WRAP, 1, TAG_PICKABLE, 0, TAG_END});
    menu_button(payload_window, "Accept Button", 534, 446, 636, 475, "accept.bbm", payload_accept);
    menu_button(payload_window, "Clear Button", 427, 446, 530, 475, "clear.bbm", payload_clear);
    // The salvo window is a separate window over the same area, hidden until payload_salvo_build
    // shows it.
    payload_salvo_window = object_create(UI_WINDOW, parent, "Payload Window",
                                         {TAG_POSITION, 0, 0, TAG_SIZE, 640, 480, TAG_NO_BACKGROUND, 1, TAG_IN_FRONT,
                                          1, TAG_VISIBLE, 0, TAG_END});
    object_create(UI_PICTURE, payload_salvo_window, "Salvo Back Drop",
                  {TAG_BOUNDS, 0, 0, 639, 479, TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path("psalv_of.lbm")),
                   TAG_PICKABLE, 0, TAG_END});
    menu_button(payload_salvo_window, "Salvo Accept Button", 108, 326, 212, 356, "accept1.bbm", payload_salvo_accept);
    menu_button(payload_salvo_window, "Salvo Back Button", 239, 327, 340, 355, "back1.bbm", payload_salvo_back);
    ui_object *salvo_box_object = object_create(UI_BOX, payload_salvo_window, "salvo text box",
                                                {TAG_POSITION, 35, 235, TAG_SIZE, 350, 200, TAG_VISIBLE, 0, TAG_END});
    object_create(UI_TEXT, salvo_box_object, "salvo text", {TAG_POSITION, 0, 0, TAG_SIZE, 350, 100, TAG_END});
    const sprite_header &highlight = picture_headers[HIGHLIGHT_PICTURE];
    for (int32_t h = 0; h < PYLON_COUNT; h++) {
        // Centres the highlight on the hardpoint: for a 35x70 picture, x1 is the centre minus 17
        // and y1 the centre minus 35.
        const int32_t x1 = highlight_centres[h][0] - highlight.width / 2;
        const int32_t y1 = highlight_centres[h][1] - highlight.height / 2;
        payload_highlights[h] = object_create(
            UI_BITMAP_BUTTON, payload_window, "generic highlight",
            {TAG_BOUNDS, x1, y1, x1 + highlight.width - 1, y1 + highlight.height - 1, TAG_PICTURE,
             ui_tag_ptr(&highlight), TAG_NO_BACKGROUND, 1, TAG_AT_BACK, 1, TAG_VALUE, h, TAG_EVENT_ONLY, EV_SELECT,
             TAG_EVENT_ADD, EV_ENTER, TAG_EVENT_ADD, EV_LEAVE, TAG_CALLBACK, ui_tag_ptr(payload_hardpoint_event),
             TAG_END});
    }
    for (int32_t w = 0; w < PAYLOAD_WEAPON_COUNT; w++) {
        const sprite_header &picture = picture_headers[picture_of(w)];
        char name[16];
        // Button names run from "Wpn 1" to "Wpn 26", one above the weapon id.
        std::snprintf(name, sizeof name, "Wpn %d", w + 1);
        const int32_t x = weapon_places[w][0], y = weapon_places[w][1];
        const bool rockets = w == ROCKETS_HE || w == ROCKETS_AT;
        // Buttons start hidden; the two rocket ids get the popup handler, and all others the
        // pixel-tested handler.
        payload_weapon_buttons[w] = object_create(
            UI_BITMAP_BUTTON, payload_window, name,
            {TAG_BOUNDS, x, y, x + picture.width - 1, y + picture.height - 1, TAG_PICTURE, ui_tag_ptr(&picture),
             TAG_VISIBLE, 0, TAG_IN_FRONT, 1, TAG_VALUE, w, TAG_EVENT_ONLY, EV_SELECT, TAG_EVENT_ADD, EV_MOUSE_MOVE,
             TAG_CALLBACK, ui_tag_ptr(rockets ? payload_rocket_event : payload_weapon_event), TAG_END});
    }
    // The screen opens with no hardpoint selected and the hardpoint prompt shown.
    payload_selected_pylon = PAYLOAD_NO_PYLON;
    info(PROMPT_HARDPOINT);
}
