// The displays' frame: page numbering and lists, the page keys, the active
// display, the default pages of a flight, the stores page's pictures, the
// noise of failed and flickering displays, and the painting of both
// displays once a frame.
#include "source/radar/mfd.h"
#include "source/radar/mfdradar.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/os/file.h"
#include "library/system/key.h"
#include "library/system/memory.h"
#include "source/apnet/apnet.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/vcockpit.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/targets.h"

// The page each display shows: an index into mfd_page_table, 0 being MFD_OFF. Anything outside
// 0-14 is skipped by paint.
int32_t mfd_left_page, mfd_right_page;
int32_t mfd_active;
int32_t mfd_step_forward;
int32_t mfd_left_noise_until, mfd_right_noise_until;
int32_t mfd_left_flicker_page, mfd_right_flicker_page;
int32_t mfd_left_saved_page, mfd_right_saved_page;
int32_t mfd_left_hidden_page, mfd_right_hidden_page;
uint32_t mfd_flicker_seed;
uint8_t *mfd_pictures[MFD_PICTURES];
mfd_icon_place mfd_station_layout[MFD_ICON_PLACES];
mfd_text_place mfd_stores_counts[3];
mfd_icon_strip mfd_icon_strips[MFD_ICON_CLASSES];

// The page keys step only through these ten pages. Off, noise, tactical, flight plan and engines
// are never reached by stepping, and a display showing one of them steps as if from the map.
const int32_t mfd_cycle_list[11] = {MFD_MAP,     MFD_RADAR,    MFD_WEAPONS,   MFD_LANTIRN,
                                    MFD_MAVERICK, MFD_WARNINGS, MFD_CREDITS1,  MFD_CREDITS2,
                                    MFD_FRAG_PLAN, MFD_FLIGHT_DATA, MFD_LIST_END};
// Earlier means more important. mfd_radar_to_front puts the radar on the display whose page comes
// earlier here; pages not listed rank last (8).
const int32_t mfd_priority_list[9] = {MFD_RADAR,   MFD_FLIGHT_DATA, MFD_WEAPONS,   MFD_WARNINGS, MFD_MAP,
                                      MFD_LANTIRN, MFD_MAVERICK,    MFD_FRAG_PLAN, MFD_LIST_END};
// Surface coordinates. paint subtracts mfd_surface's origin, so with an origin_x of 1280 the left
// display's x of 1675 becomes 395.
const mfd_rect mfd_left_rect = {1675, 330, MFD_SIZE, MFD_SIZE};
const mfd_rect mfd_right_rect = {2025, 330, MFD_SIZE, MFD_SIZE};

namespace {

const char MFD_PATH[] = "\\source\\avionics\\mfd";

// The radar painter takes a four-int array (x, y, width, height) rather than an mfd_rect; the page
// number is unused.
void draw_radar_page(const mfd_rect &rect, int32_t)
{
    const int32_t r[4] = {rect.x, rect.y, rect.width, rect.height};
    mfd_draw_radar(r);
}
void draw_pod_page(const mfd_rect &rect, int32_t) { lantirn_draw_page(rect.x, rect.y, rect.width, rect.height); }
void draw_maverick_page(const mfd_rect &rect, int32_t)
{
    maverick_draw_page(rect.x, rect.y, rect.width, rect.height);
}

// The stores page's pictures: file, width, height, icons.
struct picture_file {
    const char *name;
    int32_t width, height, cells;
};
// Each icon strip is one cell wide, with its cells stacked downward. For example, 8 x 264 holds 11
// cells of 8 x 24. load_pictures rejects any file whose size differs.
constexpr picture_file PICTURE_FILES[MFD_PICTURES] = {
    {"MFDWEAP.BBM", MFD_SIZE, MFD_SIZE, 1},
    {"SMLWEAPS.BBM", 8, 24 * 11, 11},
    {"MEDWEAPS.BBM", 9, 32 * 6, 6},
    {"LGEWEAPS.BBM", 11, 45 * 7, 7},
};
// The offsets added to an icon place, by size class.
constexpr int32_t ICON_OFFSETS[MFD_ICON_CLASSES][2] = {{2, 12}, {1, 4}, {0, 0}};

// Copied into mfd_station_layout by mfd_init. The fields are icon x, icon y, count alignment
// class, count x and count y.
constexpr mfd_icon_place STATION_LAYOUT[MFD_ICON_PLACES] = {
    {1, 44, 1, 5, 56},    {15, 44, 2, 18, 56},  {31, 38, 2, 33, 56},   {45, 30, 2, 49, 56},
    {64, 22, 3, 65, 56},  {83, 30, 2, 87, 56},  {98, 38, 2, 102, 56},  {112, 44, 2, 116, 56},
    {127, 44, 1, 133, 56}, {67, 36, 3, 81, 130},
};
constexpr mfd_text_place STORES_COUNTS[3] = {{31, 14}, {122, 34}, {122, 14}};

// The electrical flicker's window: open for the first 10 seconds after the
// failure and again from 10 minutes after it.
constexpr int32_t FLICKER_FIRST = 2000, FLICKER_AGAIN = 120000;
// A burst lasts BURST_BASE + BURST_STEP * (r % 4) game-time units, so 200, 400, 600 or 800.
constexpr int32_t BURST_BASE = 200, BURST_STEP = 200;

constexpr int32_t WEAPON_MAVERICK_G = 28;
constexpr uint32_t LCG_MULTIPLIER = 1103515245u, LCG_INCREMENT = 12345u;

// One linear congruential step on the shared seed. Bits 16-30 are returned, giving 0..32767.
int32_t flicker_draw()
{
    mfd_flicker_seed = mfd_flicker_seed * LCG_MULTIPLIER + LCG_INCREMENT;
    return (int32_t)((mfd_flicker_seed >> 16) & 0x7FFF);
}

// Returns -1 when the page is absent. The list must end with MFD_LIST_END, or the scan runs past
// it.
int32_t list_index(const int32_t *list, int32_t page)
{
    for (int32_t i = 0; list[i] != MFD_LIST_END; i++)
        if (list[i] == page)
            return i;
    return -1;
}

// Counts entries before the end marker: 10 for the cycle list, 8 for the priority list.
int32_t list_length(const int32_t *list)
{
    int32_t n = 0;
    while (list[n] != MFD_LIST_END)
        n++;
    return n;
}

// True as soon as any station carries the weapon type in WEAPON_MAVERICK_G.
bool maverick_loaded()
{
    for (int32_t s = 0; s < STATION_COUNT; s++)
        if (weapon_stations[s].weapon_type == WEAPON_MAVERICK_G)
            return true;
    return false;
}

// Only these pages can hold the active display. The radar page qualifies only while the radar is
// on.
bool interactive(int32_t page)
{
    return page == MFD_MAP || page == MFD_LANTIRN || (page == MFD_RADAR && radar_on);
}

void free_pictures()
{
    // Each slot is nulled after freeing, so a second call, or a reload, never frees the same block
    // twice.
    for (uint8_t *&picture : mfd_pictures) {
        if (picture != nullptr)
            memory_free(picture, MFD_PATH, __LINE__);
        picture = nullptr;
    }
}

void load_pictures()
{
    // Frees any pictures from an earlier flight first, so a second mfd_init does not leak them.
    free_pictures();
    for (int32_t n = 0; n < MFD_PICTURES; n++) {
        const picture_file &f = PICTURE_FILES[n];
        char path[64];
        str_join(path, sizeof(path), "cockpits\\", f.name);
        if (!file_exists(path)) {
            fatal_error("Couldn't find %s", MFD_PATH, __LINE__, f.name);
            return;
        }
        uint8_t *pixels = nullptr;
        int32_t width = 0, height = 0;
        // A picture that loads but has the wrong size is freed before the fatal error.
        if (!picture_load(path, &pixels, &width, &height, 0, nullptr) || width != f.width || height != f.height) {
            if (pixels != nullptr)
                memory_free(pixels, MFD_PATH, __LINE__);
            fatal_error("%s is not a %d x %d picture", MFD_PATH, __LINE__, f.name, f.width, f.height);
            return;
        }
        mfd_pictures[n] = pixels;
    }
    // Builds each strip from its picture. Cell height is the picture height divided by the cell
    // count, e.g. the medium strip is 9 wide with 192 / 6 = 32 rows per cell. The class offsets
    // come from ICON_OFFSETS.
    for (int32_t c = 0; c < MFD_ICON_CLASSES; c++) {
        const picture_file &f = PICTURE_FILES[MFD_PICTURE_SMALL + c];
        mfd_icon_strips[c] = {mfd_pictures[MFD_PICTURE_SMALL + c], f.width, f.height / f.cells, f.cells,
                              ICON_OFFSETS[c][0], ICON_OFFSETS[c][1]};
    }
}

// The displays' state zeroed, as a flight start finds it. The direction of
// the last page key is kept: the power key of a new flight steps on in it
// (backward in the program's first flight, before any page key).
void clear_state()
{
    // Zero is both MFD_OFF for the pages and "none" for the saved and hidden pages. mfd_active of
    // 0 is not a display until mfd_init sets it.
    mfd_left_page = mfd_right_page = 0;
    mfd_active = 0;
    mfd_left_noise_until = mfd_right_noise_until = 0;
    mfd_left_flicker_page = mfd_right_flicker_page = 0;
    mfd_left_saved_page = mfd_right_saved_page = 0;
    mfd_left_hidden_page = mfd_right_hidden_page = 0;
}

// Air and ground quick starts get radar and weapons. Head to head, death match and capture the
// flag get radar and map. Every other flight gets weapons and map.
void default_pages()
{
    if (gameflow_get() == GAMEFLOW_QUICK_START &&
        (quickstart_type == QUICKSTART_AIR || quickstart_type == QUICKSTART_GROUND)) {
        mfd_left_page = MFD_RADAR;
        mfd_right_page = MFD_WEAPONS;
    } else if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG) {
        mfd_left_page = MFD_RADAR;
        mfd_right_page = MFD_MAP;
    } else {
        mfd_left_page = MFD_WEAPONS;
        mfd_right_page = MFD_MAP;
    }
}

// One display's flicker in an open window: a burst of noise, the page now
// and then between, a new burst when one ends.
void flicker(int32_t &page, int32_t &noise_until, int32_t &flicker_page, int32_t &hidden, int32_t r)
{
    // A display that is off never flickers.
    if (page == MFD_OFF)
        return;
    if (game_time < noise_until) {
        // Values 5..9 of 0..9 put back the page saved at the burst's start, about half the calls.
        // Once back, the page stays there for the rest of the burst.
        if (flicker_draw() % 10 > 4)
            page = flicker_page;
        return;
    }
    // Unsigned arithmetic lets the end time wrap like game_time.
    noise_until = (int32_t)((uint32_t)game_time + BURST_BASE + BURST_STEP * (uint32_t)(r % 4));
    // If no call in the ended burst brought the page back, the page is still noise. The new
    // burst's flicker page is then noise too, and hidden keeps the page from before.
    flicker_page = page;
    if (page != MFD_NOISE)
        hidden = page;
    page = MFD_NOISE;
}

void electrical_flicker()
{
    if (!(failure_flags[FAILURE_ELECTRIC_BYTE] & FAILURE_ELECTRIC_BIT))
        return;
    // Elapsed times use unsigned subtraction, so a wrapped game_time still gives the right
    // difference.
    const int32_t since_first = (int32_t)((uint32_t)game_time - (uint32_t)electric_fail_time[0]);
    const int32_t since_second = (int32_t)((uint32_t)game_time - (uint32_t)electric_fail_time[1]);
    if (since_first < FLICKER_FIRST || since_second > FLICKER_AGAIN) {
        // Each display's page is saved only once, at the first flicker of the failure. Only
        // clear_state forgets it.
        if (mfd_left_saved_page == 0)
            mfd_left_saved_page = mfd_left_page;
        if (mfd_right_saved_page == 0)
            mfd_right_saved_page = mfd_right_page;
        const int32_t r = flicker_draw();
        // Both displays share r. The left one flickers only when r % 3 is 2, about one call in
        // three; the right one flickers on every call.
        if (r % 3 >= 2)
            flicker(mfd_left_page, mfd_left_noise_until, mfd_left_flicker_page, mfd_left_hidden_page, r);
        flicker(mfd_right_page, mfd_right_noise_until, mfd_right_flicker_page, mfd_right_hidden_page, r);
        return;
    }
    // Outside the window, a display left on noise goes back to its saved page. The saved pages
    // stay set, so a later window does not save again.
    if (mfd_left_page == MFD_NOISE && mfd_left_saved_page != 0)
        mfd_left_page = mfd_left_saved_page;
    if (mfd_right_page == MFD_NOISE && mfd_right_saved_page != 0)
        mfd_right_page = mfd_right_saved_page;
}

// A failed display shows noise; once neither its failure nor an electrical
// failure is left (repaired, or a new flight's reset), it gets back the
// page the noise covered.
void display_failure(int32_t &page, int32_t &hidden, uint8_t bit)
{
    // Display failures are bits of failure_flags[0]: 0x04 left, 0x08 right.
    const bool failed = (failure_flags[0] & bit) != 0;
    if (failed) {
        // An off display stays off, and a display already on noise keeps the hidden page it has.
        if (page != MFD_OFF && page != MFD_NOISE) {
            hidden = page;
            page = MFD_NOISE;
        }
        return;
    }
    // While the electrical failure lasts, recovery is left to electrical_flicker. Without a hidden
    // page, the display comes back on the map.
    if (page == MFD_NOISE && !(failure_flags[FAILURE_ELECTRIC_BYTE] & FAILURE_ELECTRIC_BIT)) {
        page = hidden != 0 ? hidden : MFD_MAP;
        hidden = 0;
    }
}

constexpr uint8_t FAILURE_LEFT_MFD = 0x04, FAILURE_RIGHT_MFD = 0x08;

void paint(const mfd_rect &spot, int32_t page)
{
    // An out-of-range page paints nothing rather than indexing past the table.
    if (page < 0 || page >= MFD_PAGES)
        return;
    const mfd_rect rect = {spot.x - mfd_surface.origin_x, spot.y - mfd_surface.origin_y, spot.width, spot.height};
    mfd_page_table[page](rect, page);
}

// The next page after p that the other display does not show.
int32_t next_page_skipping(int32_t p, int32_t other)
{
    const int32_t b = mfd_next_page(p);
    // One extra step is enough: with the other display's page skipped once, the following page
    // differs from it.
    return b == other ? mfd_next_page(b) : b;
}

// The page key of one display.
int32_t key_page(int32_t code, int32_t &page, int32_t other)
{
    // A code with KEY_SHIFT steps backward. The direction is stored and also steers later power-on
    // and mfd_next_page calls.
    mfd_step_forward = (code & KEY_SHIFT) ? 0 : 1;
    // A page outside the cycle list (noise, off, engines…) starts from the map. Stepping forward
    // from noise then gives radar, or the page after it if the other display shows radar.
    page = next_page_skipping(list_index(mfd_cycle_list, page) >= 0 ? page : MFD_MAP, other);
    mfd_fix_active();
    sound_play_cockpit_click();
    return 1;
}

int32_t key_power(int32_t &page, int32_t other)
{
    // Switching off leaves mfd_active as it is. Switching on gives the page after the map in the
    // last key's direction.
    if (page != MFD_OFF) {
        page = MFD_OFF;
    } else {
        page = next_page_skipping(MFD_MAP, other);
        mfd_fix_active();
    }
    sound_play_cockpit_click();
    return 1;
}

} // namespace

// Indexed by page number, so the order must follow the MFD_ page values 0-14.
const mfd_painter mfd_page_table[MFD_PAGES] = {
    mfd_draw_off,      mfd_draw_noise,    mfd_draw_map,       draw_radar_page,  mfd_draw_tactical,
    draw_pod_page,     draw_maverick_page, mfd_draw_flight_plan, mfd_draw_weapons, mfd_draw_engines,
    mfd_draw_warnings, mfd_draw_credits,  mfd_draw_credits2,  mfd_draw_frag_plan, mfd_draw_flight_data,
};

int32_t mfd_page_available(int32_t page)
{
    switch (page) {
    case MFD_LANTIRN:
        return pod_targeting_fitted() ? 1 : 0;
    case MFD_MAVERICK:
        // With a pod fitted, the pod page is offered instead of the Maverick page.
        return maverick_loaded() && !pod_targeting_fitted() ? 1 : 0;
    case MFD_CREDITS1:
        return mfd_credits.state[0] != 0 ? 1 : 0;
    case MFD_CREDITS2:
        return mfd_credits.state[1] != 0 ? 1 : 0;
    case MFD_FRAG_PLAN:
        return game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG ? 1 : 0;
    default:
        return 1;
    }
}

int32_t mfd_next_page(int32_t p)
{
    mfd_credits_record &c = mfd_credits;
    // Credits pages already painted and no longer shown on their display are withdrawn. Clearing
    // state stops mfd_page_available offering them again.
    if (mfd_left_page != MFD_CREDITS1 && c.state[0] != 0 && c.shown[0] != 0)
        c.state[0] = c.shown[0] = 0;
    if (mfd_right_page != MFD_CREDITS2 && c.state[1] != 0 && c.shown[1] != 0)
        c.state[1] = c.shown[1] = 0;
    const int32_t n = list_length(mfd_cycle_list);
    int32_t i = list_index(mfd_cycle_list, p);
    // A page not in the list counts as the map's place (index 0). Stepping backward from there
    // wraps to index 9, flight data.
    if (i < 0)
        i = 0;
    // Pages 2, 3, 8, 10 and 14 are always offered: the search ends within
    // one round.
    for (int32_t tries = 0; tries < n; tries++) {
        // For example, stepping forward from warnings (index 5), with no credits and no frag plan
        // offered, skips 6, 7 and 8 and returns flight data (14).
        i = mfd_step_forward ? (i + 1) % n : (i + n - 1) % n;
        if (mfd_page_available(mfd_cycle_list[i]))
            return mfd_cycle_list[i];
    }
    return MFD_MAP;
}

void mfd_fix_active()
{
    // With radar on the left while the right is active, the right keeps focus only for the map or
    // pod page. Otherwise focus goes left.
    if (mfd_left_page == MFD_RADAR && mfd_active == MFD_RIGHT) {
        if (mfd_right_page != MFD_MAP && mfd_right_page != MFD_LANTIRN)
            mfd_active = MFD_LEFT;
        return;
    }
    // An active value of 0 counts as the left display here.
    const int32_t mine = mfd_active == MFD_RIGHT ? mfd_right_page : mfd_left_page;
    const int32_t other = mfd_active == MFD_RIGHT ? mfd_left_page : mfd_right_page;
    // For example, with left weapons, right map and active left, the weapons page is not
    // interactive but the map is, so the right display becomes active.
    if (interactive(mine))
        return;
    if (interactive(other))
        mfd_active = mfd_active == MFD_RIGHT ? MFD_LEFT : MFD_RIGHT;
    else
        mfd_active = MFD_LEFT;
}

void mfd_radar_to_front()
{
    // Ties, including two unlisted pages, go to the left display. A display already on radar (rank
    // 0) keeps it, since no page ranks lower.
    auto rank = [](int32_t page) {
        const int32_t i = list_index(mfd_priority_list, page);
        return i >= 0 ? i : list_length(mfd_priority_list);
    };
    // For example, left weapons (rank 2) and right map (rank 4): 4 < 2 is false, so the left
    // display gets the radar.
    if (rank(mfd_right_page) < rank(mfd_left_page)) {
        mfd_right_page = MFD_RADAR;
        mfd_active = MFD_RIGHT;
    } else {
        mfd_left_page = MFD_RADAR;
        mfd_active = MFD_LEFT;
    }
}

void mfd_show_credits()
{
    // The active display is not re-chosen here.
    mfd_left_page = MFD_CREDITS1;
    mfd_right_page = MFD_CREDITS2;
}

int32_t mfd_get_active() { return mfd_active; }
int32_t mfd_get_left_page() { return mfd_left_page; }
int32_t mfd_get_right_page() { return mfd_right_page; }

int32_t mfd_key_left_page(int32_t code, key_handler *)
{
    return key_page(code, mfd_left_page, mfd_right_page);
}

int32_t mfd_key_right_page(int32_t code, key_handler *)
{
    return key_page(code, mfd_right_page, mfd_left_page);
}

int32_t mfd_key_left_power(int32_t, key_handler *) { return key_power(mfd_left_page, mfd_right_page); }
int32_t mfd_key_right_power(int32_t, key_handler *) { return key_power(mfd_right_page, mfd_left_page); }

int32_t mfd_key_switch_active(int32_t, key_handler *)
{
    sound_play_cockpit_click();
    int32_t other_page;
    int32_t other;
    // Any other value, such as the 0 that clear_state leaves before mfd_init sets the left
    // display, is a fatal error.
    if (mfd_active == MFD_LEFT) {
        other_page = mfd_right_page;
        other = MFD_RIGHT;
    } else if (mfd_active == MFD_RIGHT) {
        other_page = mfd_left_page;
        other = MFD_LEFT;
    } else {
        fatal_error("Which mfd are we talking about here, like????", MFD_PATH, __LINE__);
        return 1;
    }
    // Focus moves only to a radar page with the radar on, the map or the pod page. Otherwise
    // nothing changes, though the click still plays.
    if ((other_page == MFD_RADAR && radar_on) || other_page == MFD_MAP) {
        mfd_active = other;
    } else if (other_page == MFD_LANTIRN) {
        mfd_active = other;
        // Taking focus onto the pod page while it is designating clears the designated target.
        if (lantirn_get_designating())
            designated_target.kind = TARGET_NONE;
    }
    return 1;
}

void mfd_register_keys()
{
    // Forward and backward codes share a handler, which reads the direction from the code.
    key_add_handler(MFD_KEY_LEFT_PAGE, mfd_key_left_page);
    key_add_handler(MFD_KEY_LEFT_PAGE_BACK, mfd_key_left_page);
    key_add_handler(MFD_KEY_RIGHT_PAGE, mfd_key_right_page);
    key_add_handler(MFD_KEY_RIGHT_PAGE_BACK, mfd_key_right_page);
    key_add_handler(MFD_KEY_LEFT_POWER, mfd_key_left_power);
    key_add_handler(MFD_KEY_RIGHT_POWER, mfd_key_right_power);
    key_add_handler(MFD_KEY_SWITCH, mfd_key_switch_active);
}

void mfd_init()
{
    lantirn_reset();
    lantirn_zoom = 1;
    std::memset(lantirn_aim_point, 0, sizeof(lantirn_aim_point));
    // Nothing of an earlier flight's bursts or saved pages survives.
    clear_state();
    // Pages must be set before mfd_fix_active, which chooses the active display from them.
    default_pages();
    mfd_active = MFD_LEFT;
    mfd_fix_active();
    mfd_credits_reset();
    load_pictures();
    std::memcpy(mfd_station_layout, STATION_LAYOUT, sizeof(STATION_LAYOUT));
    std::memcpy(mfd_stores_counts, STORES_COUNTS, sizeof(STORES_COUNTS));
}

void mfd_flicker_step()
{
    // Electrical flicker runs first. display_failure then covers failed displays, and its recovery
    // waits until the electrical failure is gone.
    electrical_flicker();
    display_failure(mfd_left_page, mfd_left_hidden_page, FAILURE_LEFT_MFD);
    display_failure(mfd_right_page, mfd_right_hidden_page, FAILURE_RIGHT_MFD);
}

void mfd_update()
{
    // Without a display surface, nothing is stepped or painted, so flicker and failures also wait.
    if (mfd_surface.screen == nullptr)
        return;
    screen_record *remembered = screen_current();
    screen_select(mfd_surface.screen);
    // The displays are 8-bit pictures on the cockpit art.
    const int32_t glide = gfx_glide_mode;
    // Glide mode is switched off for the 8-bit painting and restored afterwards, along with the
    // screen that was current.
    gfx_glide_mode = 0;
    font_select(&font_large);
    mfd_flicker_step();
    paint(mfd_left_rect, mfd_left_page);
    // Selected again so the right page starts with the large font, whatever the left painter
    // selected.
    font_select(&font_large);
    paint(mfd_right_rect, mfd_right_page);
    screen_clip_full();
    gfx_glide_mode = glide;
    screen_select(remembered);
}
