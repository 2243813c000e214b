// The panning virtual cockpit: pan state and keys, the look control, the
// cockpit camera, the panel layout and the per-frame draw.
#include "source/avionics/vcockpit.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"
#include "library/os/file.h"
#include "library/system/key.h"
#include "library/system/memory.h"
#include "platform/board/glide.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/radar/hud.h"
#include "source/sound/soundev.h"
#include "source/weapons/damage.h"

// The one pan, rate, tracking and panel-layout state shared by the key handlers, the camera, the
// draw and the tracking code in vctrack.cpp.
vcockpit_state_record vcockpit;
camera3d vcockpit_camera3d;
screen_record *vcockpit_screen;
uint8_t *vcockpit_end_picture;
const cockpit_rect hud_glass_rect = {528, 23, 223, 180};
// vcockpit_init fills it with the cockpit picture and an X origin of 1280. vcockpit_shutdown
// resets it to all zero, so between flights its screen is null.
mfd_surface_record mfd_surface;

namespace {

// Passed with __LINE__ to fatal_error and memory_free to tag where a failure or a release comes
// from.
const char *const SOURCE_PATH = "\\source\\avionics\\vcockpit";

// The eye: forward and up of the aircraft's reference point, world units.
constexpr int32_t EYE_FORWARD = 3456, EYE_UP = 736;

// Pan steps of the keys.
enum : int32_t {
    // A pan key moves X by 300 only while X is still within 600 of the centre. From 0 the presses
    // go 300, 600, 900 and then stop at the 900 limit; the left key does the same.
    PAN_STEP = 300,
    PAN_STEP_LIMIT = 600,
    // The look keys step Y between these rows. Look up goes 100, 0, -167, -640 and holds there;
    // look down goes -640, -167, 0, 100.
    LOOK_UP_ROW = -167,
    LOOK_UP_FAR_ROW = -640,
    LOOK_DOWN_ROW = 100,
    CENTRE_ROW_OFFSET = 117, // the centre key puts Y at Y0 + 117
    SIDEWAYS_START = 118,    // beyond this |X| the panel limits the look down
    SIDEWAYS_DROP = 39,
};
// Rows lost per column beyond SIDEWAYS_START; vcockpit_sideways_limit applies it.
constexpr double SIDEWAYS_SLOPE = -0.1930693069306931;

// Keys (scan codes; KEY_LOW_BYTE: any modifiers).
enum : int32_t {
    KEY_PAN_LEFT = 0x02,    // 1
    KEY_LOOK_UP = 0x03,     // 2
    KEY_LOOK_DOWN = 0x04,   // 3
    KEY_PAN_RIGHT = 0x05,   // 4
    KEY_CENTRE = 0x06,      // 5
    KEY_CENTRE_PAD = 0x1004F, // keypad End
    KEY_TRACKING = 0x07,    // 6
    KEY_NEXT_OBJECT = 0x2B, // backslash
    KEY_LIGHTS = 0x26,      // L
    SCAN_F1 = 0x3B,
    SCAN_F2 = 0x3C,
    SCAN_F3 = 0x3D,
    SCAN_F4 = 0x3E,
};

// The panels of the panorama.
const vcockpit_panel panel_table[VCOCKPIT_PANELS] = {
    {485, 0, 309, 226, 1, 1, 2},     // canopy bows and head-up display
    {0, 442, 290, 154, 1, 1, 1},     // left console
    {290, 226, 195, 370, 1, 1, 1},   // left of the instrument panel
    {990, 443, 290, 154, 1, 1, 0},   // right console
    {794, 226, 196, 370, 1, 1, 0},   // right of the instrument panel
    {485, 226, 309, 370, 0, 1, 2},   // the instrument panel
    {1280, 100, 1280, 620, 1, 0, 2}, // the back half (never drawn)
};
// The back half. vcockpit_layout_panels shifts its window a whole panorama on when X is negative
// and does not clip it to the picture's rows; panel_blit skips it because its drawn field is 0.
constexpr int32_t PANEL_BACK = 6;

// The cockpit palette and its five fades.
const char *const PALETTE_FILE = "COCKPITS\\COCKPITS.RGB";
// Colours 224-255 come from the palette file; FADE_ORDER_KEY is passed to every fade made in
// vcockpit_load_palette.
enum : int32_t { COCKPIT_COLOUR_FIRST = 224, COCKPIT_COLOUR_COUNT = 32, FADE_ORDER_KEY = 100 };
enum : int32_t { FADE_PANEL, FADE_MARKS, FADE_POINTER, FADE_GREYS, FADE_MAP, FADES };
struct fade_range {
    int32_t first, count;
};
// Each fade's colours: panel 224-239, marks 240-241, pointer 253-255, greys 208-223, map 192-207.
// vcockpit_draw sets levels only for the panel, marks and pointer fades.
const fade_range fade_ranges[FADES] = {{224, 16}, {240, 2}, {253, 3}, {208, 16}, {192, 16}};
// Made once by vcockpit_load_palette; vcockpit_shutdown frees them and sets them back to null, so
// the next flight makes them again.
palette_effect *cockpit_fades[FADES];
// A fraction of 2^31 for level_of. 0x60000000 is 3 x 2^29, so level_of(L, this) gives three
// quarters of L.
constexpr int32_t LEVEL_THREE_QUARTERS = 0x60000000;
constexpr int32_t PANEL_LIGHTS_LEVEL = 0x1fffffff; // the lit marks are never darker

// Electric failure: the power window's ends (ticks after the stamps).
enum : int32_t { POWER_LOSS_START = 2000, POWER_LOSS_AGAIN = 120000 };

const char *const PANEL_PICTURE = "A_1280.LBM";
const char *const END_PICTURE_AMERICAN = "yankend.lbm";
const char *const END_PICTURE = "ENDmiss3.lbm";
enum : int32_t { END_PICTURE_WIDTH = 252, END_PICTURE_HEIGHT = 100 };

GrLfbInfo_t lfb_info;

int32_t daylight_level() { return game_view_settings.darkness; }

// Scales level by fraction / 2^31. The product is taken in 64 bits, so two 32-bit values cannot
// overflow before the shift.
int32_t level_of(int32_t level, int32_t fraction)
{
    return (int32_t)(((int64_t)level * fraction) >> 31);
}

// The tail of every pan key: marks a redraw, opens the clip to the full screen and lays the
// visible list out again at once for the new pan.
void key_done()
{
    vcockpit.redraw = 1;
    screen_clip_full();
    vcockpit_layout_panels();
}

bool in_cockpit() { return view_mode == VIEW_COCKPIT; }

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Grows a rate in one direction: a rate of the other sign is dropped first.
void rate_grow(int32_t *rate, int32_t direction, int32_t input)
{
    // A 64-bit product tells whether the held rate runs against the asked direction; if it does,
    // the rate restarts from zero. Worked: rate -8, direction +1, input 12 gives 0 + 3 x 1 = 3; a
    // rate of 8 would instead give 8 + 3 x 3 = 17, so the growth speeds up with the rate.
    if ((int64_t)*rate * direction < 0)
        *rate = 0;
    const int32_t magnitude = *rate < 0 ? -*rate : *rate;
    *rate += direction * (input / 4) * (magnitude / 4 + 1);
}

// The hat counts and the look keys: the first active of left, right, down,
// up acts on its rate; with none both rates stop.
void look_rates()
{
    // The four hat counts; a count of 0 leaves the decision to that direction's key.
    int32_t left, right, up, down;
    control_get_hat(&left, &right, &up, &down);
    struct look {
        int32_t input;
        int32_t scan;
        int32_t *rate;
        int32_t direction;
    };
    const look looks[] = {
        {left, SCAN_F1, &vcockpit.rate_x, -1},
        {right, SCAN_F4, &vcockpit.rate_x, 1},
        {down, SCAN_F3, &vcockpit.rate_y, 1},
        {up, SCAN_F2, &vcockpit.rate_y, -1},
    };
    for (const look &l : looks) {
        // Table order is the priority: left beats right, right beats down, down beats up. Only the
        // first active entry changes its one rate; the other rate keeps its value.
        if (l.input != 0 || key_is_down(l.scan)) {
            rate_grow(l.rate, l.direction, l.input);
            return;
        }
    }
    // With nothing held, both rates stop at once rather than decaying.
    vcockpit.rate_x = 0;
    vcockpit.rate_y = 0;
}

void clamp_rates()
{
    vcockpit.rate_x = clamp(vcockpit.rate_x, -VCOCKPIT_RATE_LIMIT, VCOCKPIT_RATE_LIMIT);
    vcockpit.rate_y = clamp(vcockpit.rate_y, -VCOCKPIT_RATE_LIMIT, VCOCKPIT_RATE_LIMIT);
}

// The window follows the rates (cockpit view only).
void pan_by_rates()
{
    vcockpit.pan_y += vcockpit.rate_y;
    // Wraps X around the panorama. Adding 3 x 1280 keeps the dividend positive for any X and rate
    // the clamps allow, so the modulo maps into -1280..1279. Worked: X 900 with rate 200 gives
    // 4940 % 2560 - 1280 = 1100, clamped to 900.
    const int32_t x = vcockpit.pan_x + vcockpit.rate_x + 3 * VCOCKPIT_WIDTH;
    vcockpit.pan_x = x % VCOCKPIT_PANORAMA - VCOCKPIT_WIDTH;
    vcockpit.pan_x = clamp(vcockpit.pan_x, -VCOCKPIT_PAN_X_LIMIT, VCOCKPIT_PAN_X_LIMIT);
    vcockpit.pan_y = clamp(vcockpit.pan_y, VCOCKPIT_PAN_Y_MIN, VCOCKPIT_PAN_Y_MAX);
    // X may have changed, so Y is held under the sideways limit again.
    vcockpit_sideways_limit();
}

bool power_window_open()
{
    // Only with the electric failure set: the window is open for the first 2000 ticks after the
    // first stamp, and again once more than 120000 ticks have passed since the second.
    if (!(failure_flags[FAILURE_ELECTRIC_BYTE] & FAILURE_ELECTRIC_BIT))
        return false;
    return game_time - electric_fail_time[0] < POWER_LOSS_START ||
           game_time - electric_fail_time[1] > POWER_LOSS_AGAIN;
}

// Without power the panel lights flicker: two frames in three unlit.
void panel_lights_flicker()
{
    // Runs each camera frame and, while the window is open, overrides whatever the lights key set.
    if (!power_window_open())
        return;
    const int32_t daylight = daylight_level();
    if (random_rand() % 3 != 0)
        vcockpit.light_level = daylight;
    else
        vcockpit.light_level = daylight < PANEL_LIGHTS_LEVEL ? daylight : PANEL_LIGHTS_LEVEL;
}

bool lfb_lock()
{
    // Write-only lock of the back buffer in 888 mode, origin at the top left. On success the
    // pointer and stride go to lfb_pixels and lfb_stride; each successful lock must be matched by
    // lfb_unlock.
    if (!grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                   &lfb_info))
        return false;
    lfb_pixels = static_cast<uint8_t *>(lfb_info.lfbPtr);
    lfb_stride = (int32_t)lfb_info.strideInBytes;
    return true;
}

void lfb_unlock() { grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER); }

// One visible panel from the cockpit picture onto the screen. The visible
// list holds only rows and columns of the window that lie on the picture,
// so the copy stays inside both.
void panel_blit(const vcockpit_panel &p)
{
    if (!p.drawn || vcockpit_screen == nullptr)
        return;
    // The window's left picture column is X + 320, so sx = p.x - (X + 320) and sy = p.y - Y.
    // Worked: at pan (0, 0) the instrument panel's visible part starts at (485, 226) and lands at
    // (165, 226).
    const int32_t sx = p.x - vcockpit.pan_x - VCOCKPIT_WINDOW_WIDTH / 2, sy = p.y - vcockpit.pan_y;
    // Start of the panel in the picture; after each row the blit skips 1280 - width bytes to reach
    // the next row.
    const uint8_t *source = vcockpit_screen->pixels + (size_t)p.y * VCOCKPIT_WIDTH + (size_t)p.x;
    // Each panel takes and drops its own lock; a failed lock leaves this panel undrawn.
    if (!lfb_lock())
        return;
    // On transparent panels, colour 0 lets the 3D picture and head-up display beneath show
    // through.
    if (p.transparent)
        blit_transparent_lfb(sx, sy, p.width, p.height, source, VCOCKPIT_WIDTH - p.width);
    else
        blit_copy_lfb(sx, sy, p.width, p.height, source, VCOCKPIT_WIDTH - p.width);
    lfb_unlock();
}

// A picture of "COCKPITS\" of an exact size, into a new buffer; a missing
// or unfit picture is fatal.
uint8_t *load_sized_picture(const char *name, int32_t width, int32_t height)
{
    char path[64];
    str_join(path, sizeof(path), "COCKPITS\\", name);
    if (!file_exists(path)) {
        fatal_error("%s is missing.", SOURCE_PATH, __LINE__, name);
        return nullptr;
    }
    uint8_t *pixels = nullptr;
    int32_t w = 0, h = 0;
    // The size must match exactly. A failed or wrong-sized load frees any buffer it got before the
    // fatal error.
    if (!picture_load(path, &pixels, &w, &h, 0, nullptr) || w != width || h != height) {
        if (pixels != nullptr)
            memory_free(pixels, SOURCE_PATH, __LINE__);
        fatal_error("%s is not a usable cockpit picture.", SOURCE_PATH, __LINE__, name);
        return nullptr;
    }
    return pixels;
}

void load_panel_picture()
{
    vcockpit_screen = screen_create(VCOCKPIT_WIDTH, VCOCKPIT_HEIGHT);
    std::memset(vcockpit_screen->pixels, 0, (size_t)VCOCKPIT_WIDTH * VCOCKPIT_HEIGHT);
    char path[64];
    str_join(path, sizeof(path), "COCKPITS\\", PANEL_PICTURE);
    if (!file_exists(path)) {
        fatal_error("%s is missing.", SOURCE_PATH, __LINE__, PANEL_PICTURE);
        return;
    }
    uint8_t palette[768];
    int32_t w = 0, h = 0;
    uint8_t *pixels = vcockpit_screen->pixels;
    // Loads straight into the picture's pixels and requires exactly 1280 x 580.
    if (!iff_load(path, &pixels, VCOCKPIT_WIDTH, VCOCKPIT_HEIGHT, 0, palette, &w, &h) || w != VCOCKPIT_WIDTH ||
        h != VCOCKPIT_HEIGHT)
        fatal_error("%s is not a usable cockpit picture.", SOURCE_PATH, __LINE__, PANEL_PICTURE);
}
} // namespace

void cockpit_pan_offset(int32_t *x, int32_t *y)
{
    *x = vcockpit.pan_x + VCOCKPIT_WINDOW_WIDTH / 2;
    *y = vcockpit.pan_y;
}

void vcockpit_sideways_limit()
{
    const int32_t across = vcockpit.pan_x < 0 ? -vcockpit.pan_x : vcockpit.pan_x;
    if (across <= SIDEWAYS_START)
        return;
    // Worked: at X = 300 the drop is (300 - 118) x the slope = -35.1, truncated to -35, so Y may
    // go no lower than row 65. Far out the drop stops at -39, e.g. at X = 900, giving row 61.
    double drop = (across - SIDEWAYS_START) * SIDEWAYS_SLOPE;
    if (drop < -SIDEWAYS_DROP)
        drop = -SIDEWAYS_DROP;
    const int32_t limit = VCOCKPIT_PAN_Y_MAX + (int32_t)drop;
    if (vcockpit.pan_y > limit)
        vcockpit.pan_y = limit;
}

void vcockpit_layout_panels()
{
    // Start is the window's left column in the panorama. For X below -320 the % leaves it
    // negative: X = -900 gives -580, so only the left console's columns 0..59 survive the clip.
    const int32_t start = (vcockpit.pan_x + VCOCKPIT_WINDOW_WIDTH / 2) % VCOCKPIT_PANORAMA;
    const int32_t top = vcockpit.pan_y, bottom = vcockpit.pan_y + VCOCKPIT_WINDOW_HEIGHT;
    vcockpit.visible_count = 0;
    vcockpit.layout_x = vcockpit.pan_x;
    vcockpit.layout_y = vcockpit.pan_y;
    // Laying out answers any pending redraw; layout_x and layout_y let vcockpit_draw tell when the
    // pan has moved since.
    vcockpit.redraw = 0;
    for (int32_t n = 0; n < VCOCKPIT_PANELS; n++) {
        const vcockpit_panel &p = vcockpit.panels[n];
        // The back half sits at columns 1280..2559. When X is negative its window is sought a
        // whole panorama further on: X = -900 then shows columns 1980..2559, while X from -320 to
        // -1 shows none.
        const int32_t left = n == PANEL_BACK && vcockpit.pan_x < 0 ? start + VCOCKPIT_PANORAMA : start;
        const int32_t right = left + VCOCKPIT_WINDOW_WIDTH;
        // The panel clipped to the window and to the picture's rows.
        int32_t x1 = p.x > left ? p.x : left, x2 = p.x + p.width < right ? p.x + p.width : right;
        int32_t y1 = p.y > top ? p.y : top, y2 = p.y + p.height < bottom ? p.y + p.height : bottom;
        // Only front panels are held to rows 0..579 of the picture; the back half keeps the
        // window's rows.
        if (n != PANEL_BACK) {
            y1 = y1 > 0 ? y1 : 0;
            y2 = y2 < VCOCKPIT_HEIGHT ? y2 : VCOCKPIT_HEIGHT;
        }
        // Panels wholly outside the window are left out. At pan (0, 0) four remain: the canopy;
        // the parts of the instrument panel's sides cut to columns 320..484 and 794..959; and the
        // instrument panel cut to rows 226..479.
        if (x1 >= x2 || y1 >= y2)
            continue;
        vcockpit_panel &v = vcockpit.visible[vcockpit.visible_count++];
        v = p;
        v.x = x1;
        v.y = y1;
        v.width = x2 - x1;
        v.height = y2 - y1;
    }
}

void vcockpit_load_palette()
{
    // The palette is loaded on every call, but each fade is made only where its slot is null, so
    // calling again adds no fades.
    palette_load(PALETTE_FILE, COCKPIT_COLOUR_FIRST, COCKPIT_COLOUR_COUNT, 0);
    for (int32_t k = 0; k < FADES; k++)
        if (cockpit_fades[k] == nullptr)
            cockpit_fades[k] =
                palette_effect_new(0, FADE_ORDER_KEY, fade_ranges[k].first, fade_ranges[k].count, 0, 0, 0, 0);
}

void vcockpit_init()
{
    vcockpit.light_level = daylight_level();
    vcockpit.lights_on = 0;
    // The American product gets its own end picture; either one must be exactly 252 x 100.
    vcockpit_end_picture = load_sized_picture(product_language == LANGUAGE_AMERICAN ? END_PICTURE_AMERICAN : END_PICTURE,
                                              END_PICTURE_WIDTH, END_PICTURE_HEIGHT);
    vcockpit.eye[0] = 0;
    vcockpit.eye[1] = EYE_FORWARD;
    vcockpit.eye[2] = EYE_UP;
    vcockpit.pan_x = 0;
    vcockpit.pan_y = 0;
    vcockpit.rate_x = 0;
    vcockpit.rate_y = 0;
    vcockpit.base_heading = 0;
    vcockpit.base_pitch = 0;
    vcockpit.rest_x = 0;
    vcockpit.rest_y = VCOCKPIT_REST_Y;
    std::memcpy(vcockpit.panels, panel_table, sizeof(panel_table));
    vcockpit_layout_panels();
    vcockpit.tracking = 0;
    vcockpit.returning = 0;
    vcockpit.tracked = nullptr;
    // The palette comes before the picture. The picture buffer must exist before
    // cockpit_keep_panel_area and the display surface receive its pixels.
    vcockpit_load_palette();
    load_panel_picture();
    cockpit_keep_panel_area(vcockpit_screen->pixels);
    // Display surface columns are picture columns plus 1280; rows are unchanged.
    mfd_surface = {vcockpit_screen, VCOCKPIT_WIDTH, 0};
}

void vcockpit_shutdown()
{
    for (palette_effect *&fade : cockpit_fades) {
        if (fade != nullptr)
            palette_effect_free(fade);
        fade = nullptr;
    }
    message_panel_free();
    cockpit_free();
    if (vcockpit_end_picture != nullptr)
        memory_free(vcockpit_end_picture, SOURCE_PATH, __LINE__);
    // Each pointer is nulled after release, so the null checks skip it on a later call.
    vcockpit_end_picture = nullptr;
    if (vcockpit_screen != nullptr)
        screen_free(vcockpit_screen);
    vcockpit_screen = nullptr;
    mfd_surface = {};
    // Tracking stops and the tracked pointer is cleared at flight end.
    vcockpit.tracked = nullptr;
    vcockpit.tracking = 0;
}

void vcockpit_register_keys()
{
    key_add_handler(KEY_PAN_LEFT, vcockpit_key_pan_left);
    key_add_handler(KEY_PAN_RIGHT, vcockpit_key_pan_right);
    key_add_handler(KEY_LOOK_UP, vcockpit_key_look_up);
    key_add_handler(KEY_LOOK_DOWN, vcockpit_key_look_down);
    key_add_handler(KEY_CENTRE, vcockpit_key_centre);
    key_add_handler(KEY_CENTRE_PAD, vcockpit_key_centre);
    key_add_handler(KEY_TRACKING, vcockpit_key_tracking);
    key_add_handler(KEY_NEXT_OBJECT, vcockpit_key_next_object);
    key_add_handler(KEY_LIGHTS, vcockpit_key_lights);
}

int32_t vcockpit_key_pan_left(int32_t, key_handler *)
{
    // The pan and look handlers act only in the cockpit view and return 1 either way.
    if (!in_cockpit())
        return 1;
    // The test comes before the step, so -600 still steps on to the -900 limit.
    if (vcockpit.pan_x >= -PAN_STEP_LIMIT)
        vcockpit.pan_x -= PAN_STEP;
    // A new X can lower the sideways limit, so Y is held again before the layout.
    vcockpit_sideways_limit();
    key_done();
    return 1;
}

int32_t vcockpit_key_pan_right(int32_t, key_handler *)
{
    if (!in_cockpit())
        return 1;
    if (vcockpit.pan_x <= PAN_STEP_LIMIT)
        vcockpit.pan_x += PAN_STEP;
    vcockpit_sideways_limit();
    key_done();
    return 1;
}

int32_t vcockpit_key_look_up(int32_t, key_handler *)
{
    if (!in_cockpit())
        return 1;
    // Look up only lowers Y, so no sideways check is needed afterwards.
    int32_t &y = vcockpit.pan_y;
    if (y > 0)
        y = 0;
    else if (y >= LOOK_UP_ROW + 1)
        y = LOOK_UP_ROW;
    else
        y = LOOK_UP_FAR_ROW;
    key_done();
    return 1;
}

int32_t vcockpit_key_look_down(int32_t, key_handler *)
{
    if (!in_cockpit())
        return 1;
    int32_t &y = vcockpit.pan_y;
    if (y >= 0)
        y = LOOK_DOWN_ROW;
    else if (y >= LOOK_UP_ROW)
        y = 0;
    else
        y = LOOK_UP_ROW;
    // Look down raises Y, which the sideways limit may pull back.
    vcockpit_sideways_limit();
    key_done();
    return 1;
}

int32_t vcockpit_key_centre(int32_t, key_handler *)
{
    if (!in_cockpit())
        return 1;
    // Centre goes to the rest pan with Y 117 rows below rest_y; with rest_y at its initial -117,
    // that is row 0.
    vcockpit.pan_x = vcockpit.rest_x;
    vcockpit.pan_y = vcockpit.rest_y + CENTRE_ROW_OFFSET;
    key_done();
    return 1;
}

int32_t vcockpit_key_lights(int32_t, key_handler *)
{
    // Works in every view. The click plays and the lights toggle; when lit, the marks take the
    // darker of daylight and PANEL_LIGHTS_LEVEL.
    sound_play_cockpit_click();
    const int32_t daylight = daylight_level();
    if (vcockpit.lights_on) {
        vcockpit.lights_on = 0;
        vcockpit.light_level = daylight;
    } else {
        vcockpit.lights_on = 1;
        vcockpit.light_level = daylight < PANEL_LIGHTS_LEVEL ? daylight : PANEL_LIGHTS_LEVEL;
    }
    return 1;
}

void vcockpit_camera(const obj_position *aircraft, camera3d *camera)
{
    // Order each frame: the rates from hat and keys, a tracking or return step, the rate clamp,
    // the pan by rates (cockpit view only), then the camera. The camera is therefore built from
    // this frame's pan.
    look_rates();
    if (vcockpit.tracking || vcockpit.returning)
        vcockpit_track_step(frame_dt);
    // The rates are held however the look goes on (a held look while
    // tracking would grow them past 32 bits).
    clamp_rates();
    if (in_cockpit())
        pan_by_rates();

    int32_t pitch, heading;
    // Angles come from the pan relative to the rest pan, so pan (0, 0) looks 117 rows below the
    // rest row.
    vcockpit_quadrant_angles(vcockpit.pan_x - vcockpit.rest_x, vcockpit.pan_y - vcockpit.rest_y, &pitch, &heading);
    // Angle sums go through uint32_t, so they wrap round the full circle without signed overflow.
    heading = (int32_t)((uint32_t)heading + (uint32_t)vcockpit.base_heading);
    pitch = (int32_t)((uint32_t)pitch + (uint32_t)vcockpit.base_pitch);
    matrix3 turn;
    matrix_from_angles((uint32_t)heading, (uint32_t)pitch, 0, &turn);
    matrix_multiply(&turn, &aircraft->matrix, &camera->matrix);
    int32_t eye[3];
    // The eye offset (right, forward, up) is turned into world axes by the transposed aircraft
    // matrix, then added with wrapping sums.
    matrix_apply_transposed(&aircraft->matrix, vcockpit.eye, eye);
    camera->x = (int32_t)((uint32_t)aircraft->x + (uint32_t)eye[0]);
    camera->z = (int32_t)((uint32_t)aircraft->z + (uint32_t)eye[1]);
    camera->altitude = (int32_t)((uint32_t)aircraft->altitude + (uint32_t)eye[2]);
    // Kept for vctrack.cpp, which projects the tracked object with this camera.
    vcockpit_camera3d = *camera;
    // Runs last, so a flicker overrides the level for this frame's draw.
    panel_lights_flicker();
}

void vcockpit_draw()
{
    // The panel and pointer fades follow daylight and the marks follow light_level, each at three
    // quarters. The palette is then marked dirty and pushed out.
    const int32_t daylight = daylight_level();
    for (int32_t k : {FADE_PANEL, FADE_POINTER})
        if (cockpit_fades[k] != nullptr)
            palette_effect_set_level(cockpit_fades[k], level_of(daylight, LEVEL_THREE_QUARTERS), 0);
    if (cockpit_fades[FADE_MARKS] != nullptr)
        palette_effect_set_level(cockpit_fades[FADE_MARKS], level_of(vcockpit.light_level, LEVEL_THREE_QUARTERS), 0);
    palette_dirty = 1;
    palette_update();

    switch (view_mode) {
    case VIEW_COCKPIT: {
        screen_clip_full();
        // The list is laid out again whenever the window moved since, so the
        // panels are always copied for the pan they are drawn at.
        if (vcockpit.redraw || vcockpit.layout_x != vcockpit.pan_x || vcockpit.layout_y != vcockpit.pan_y)
            vcockpit_layout_panels();
        const int32_t glide = gfx_glide_mode;
        // Glide mode is forced on for the back-buffer drawing and put back afterwards.
        gfx_glide_mode = 1;
        if (lfb_lock()) {
            // The head-up display goes onto the 3D picture first, so the panels drawn after it
            // cover it where they are opaque.
            hud_draw();
            lfb_unlock();
        }
        for (int32_t n = 0; n < vcockpit.visible_count; n++)
            panel_blit(vcockpit.visible[n]);
        if (vcockpit.tracking)
            vcockpit_track_overlay();
        gfx_glide_mode = glide;
        break;
    }
    // The free view keeps the visible list current but draws no panels.
    case VIEW_FREE:
        screen_clip_full();
        if (vcockpit.redraw || vcockpit.layout_x != vcockpit.pan_x || vcockpit.layout_y != vcockpit.pan_y)
            vcockpit_layout_panels();
        break;
    default:
        // Other known views draw nothing here; a mode outside 0..VIEW_SHOULDER_LEFT is fatal.
        if (view_mode < 0 || view_mode > VIEW_SHOULDER_LEFT)
            fatal_error("Unknown view mode.", SOURCE_PATH, __LINE__);
        break;
    }
}
