// The preferences screens: enemy skill, the planner's tool box, movies,
// speech, music and effects, and the devices of stick, throttle and rudder
// with a live picture of the joystick while the screen is shown. Every
// change is written to the preferences at once; the joystick calibration
// when the screen is left.
#include "source/menus/prefscrn.h"

#include <cstdio>

#include "library/3dvisual/view.h"
#include "library/config/prefs.h"
#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/joystick.h"
#include "library/system/memory.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/control.h"
#include "source/drone/skill.h"
#include "source/initgame.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/notify.h"
#include "source/menus/screens.h"
#include "source/sound/music.h"
#include "source/sound/sampblk.h"
#include "source/sound/sound.h"
#include "source/weapons/rounds.h"

// Set by the two planner buttons; prefs_refresh_texts lights the "on" button when it is non-zero
// and the "off" button when it is 0.
int32_t pref_mission_planner;
// Starts at 1, and prefs_screens_build stores 1 under "Animations" when the preferences have no
// such key.
int32_t pref_animations = 1;
// pref_stick_device indexes stick_devices, so it must stay in 0 to STICK_DEVICES-1;
// control_devices_apply resets any other value to the keyboard before prefs_refresh_texts reads
// the table.
int32_t pref_stick_device;
int32_t pref_throttle_device;
int32_t pref_rudder_device;
// Nothing in this file changes it; it is written to "Control Deadband Size" each time the
// Preferences Screen is hidden.
int32_t pref_control_deadband;
// Enemy skill 0 to SKILL_MAX: it is shown as forces_type+1, so 0 to 9 appears as 1 to 10, and the
// text moves right by ENEMY_TEXT_STEP per level.
int32_t forces_type;
ui_object *prefs_screen;
ui_object *visual_prefs_screen;
ui_object *sound_prefs_screen;
// Atomic because the calibration thread reads it in its loop while the screen's show and hide
// handler writes it.
std::atomic<int32_t> joy_calibration_running;
// 0 when no calibration thread belongs to the screen; a thread that finds an id other than its own
// here leaves its loop.
uint32_t joy_calibration_thread_id;

namespace {

// Passed with __LINE__ to memory_alloc to tag the sprite block's allocation.
const char *const SOURCE_PATH = "\\source\\menus\\prefscrn";

// The objects the refresh brings in line.
ui_object *enemy_text;
// Each pair is lit in opposite ways by prefs_refresh_texts, and set_state skips any pointer still
// null.
ui_object *planner_off, *planner_on;
ui_object *animation_off, *animation_on;
ui_object *speech_toggle, *music_toggle;
ui_object *effects_off, *effects_reduced, *effects_full;
ui_object *stick_text, *throttle_text, *rudder_text;

// The skill's number moves this far right per level.
enum : int32_t { ENEMY_TEXT_X = 120, ENEMY_TEXT_STEP = 13, ENEMY_TEXT_Y = 8, SKILL_MAX = 9 };

// The calibration sprites: seven small pictures in one block.
enum : int32_t { SPRITE_BLOCK_BYTES = 3840, SPRITE_COUNT = 7, CALIBRATION_PERIOD = 10 };
// Indexes into both sprite_pictures and sprite_headers; marker_places names a sprite by these
// values.
enum : int32_t { SPRITE_COOLIE_B, SPRITE_COOLIE_T, SPRITE_COOLIE_L, SPRITE_COOLIE_R, SPRITE_COOLIE_C,
                 SPRITE_THROTTLE_HZ, SPRITE_THROTTLE_VT };
// One picture's file, size and byte offset inside sprite_block; the offsets step by width times
// height, e.g. 16×8 = 128 from coolie-b to coolie-t.
struct sprite_picture {
    const char *file;
    int32_t width, height, offset;
};
// Read only by calibration_sprites_load, which loads each file into sprite_block at its offset.
const sprite_picture sprite_pictures[SPRITE_COUNT] = {
    {"coolie-b.bbm", 16, 8, 0},     {"coolie-t.bbm", 16, 8, 128},   {"coolie-l.bbm", 8, 16, 256},
    {"coolie-r.bbm", 8, 16, 384},   {"coolie-c.bbm", 8, 8, 512},    {"throt-hz.bbm", 16, 8, 768},
    {"throt-vt.bbm", 8, 18, 1024},
};
// Allocated once by calibration_sprites_load and shared by all seven headers; a later build sees
// it non-null and reuses it.
uint8_t *sprite_block;
// Each header points into sprite_block, and the markers hold pointers to these headers, so the
// block and array must outlive the markers.
sprite_header sprite_headers[SPRITE_COUNT];

// The markers on the screen.
enum : int32_t { MARK_HAT_BACK, MARK_HAT_FORWARD, MARK_HAT_LEFT, MARK_HAT_RIGHT, MARK_HAT_CENTRE, MARK_STICK,
                 MARK_RUDDER, MARK_THROTTLE, MARK_COUNT };
// A marker's home bounds on the screen; marker_at keeps the width x2-x1 and height y2-y1 wherever
// it moves the marker.
struct marker_place {
    const char *name;
    int32_t sprite;
    int32_t x1, y1, x2, y2;
};
// Indexed by the MARK_ values; the stick marker reuses the hat's centre sprite at its own place.
const marker_place marker_places[MARK_COUNT] = {
    {"Coolie B sprite", SPRITE_COOLIE_B, 567, 383, 583, 391},
    {"Coolie T sprite", SPRITE_COOLIE_T, 567, 323, 583, 331},
    {"Coolie L sprite", SPRITE_COOLIE_L, 542, 349, 550, 364},
    {"Coolie R sprite", SPRITE_COOLIE_R, 600, 349, 608, 364},
    {"Coolie C sprite", SPRITE_COOLIE_C, 571, 353, 579, 360},
    {"Cyclic sprite", SPRITE_COOLIE_C, 474, 353, 482, 360},
    {"Throttle hz sprite", SPRITE_THROTTLE_HZ, 373, 393, 389, 399},
    {"Throttle vt sprite", SPRITE_THROTTLE_VT, 341, 329, 349, 340},
};
// Created in marker_places order by preferences_screen_build and read by the calibration pass
// through marker_show and marker_at.
ui_object *markers[MARK_COUNT];
// The hat's marker by hat position 0 centre, 1 forward, 2 right, 3 back, 4 left.
const int32_t hat_markers[5] = {MARK_HAT_CENTRE, MARK_HAT_FORWARD, MARK_HAT_RIGHT, MARK_HAT_BACK, MARK_HAT_LEFT};

// Where the markers travel: the stick about (474, 353), the throttle down
// from 313 and the pedals left from 373.
enum : int32_t { STICK_X = 474, STICK_Y = 353, STICK_X_TRAVEL = 29, STICK_Y_TRAVEL = 25, THROTTLE_Y = 313,
                 THROTTLE_TRAVEL = 23, RUDDER_X = 373, RUDDER_TRAVEL = 33 };

// The devices.
enum : int32_t { STICK_KEYBOARD, STICK_JOYSTICK, STICK_THRUSTMASTER, STICK_FLIGHTSTICK, STICK_VIRTUAL_PILOT,
                 STICK_DEVICES };
// The stored values for the throttle and rudder devices; control_devices_apply turns anything else
// back into DEVICE_KEYBOARD.
enum : int32_t { DEVICE_KEYBOARD = 0, DEVICE_PEDALS = 5, DEVICE_THROTTLE_STICK = 6 };
// The hat through the point of view (the Flightstick and Virtual Pilot).
enum : int32_t { HAT_MODE_POINT_OF_VIEW = 2 };
// Written to control_button_mode by control_devices_apply, chosen by the stick device.
enum : int32_t { BUTTONS_PLAIN, BUTTONS_FLIGHTSTICK, BUTTONS_VIRTUAL_PILOT };
// Control types of the two named sticks, taken into control_type from stick_devices by
// prefs_refresh_texts.
enum : int32_t { CONTROL_THRUSTMASTER = 4, CONTROL_FLIGHTSTICK = 3 };
struct stick_device {
    const char *name;
    int32_t control;
};
// Indexed by pref_stick_device in STICK_ order; the Virtual Pilot Pro shares the plain joystick's
// control type.
const stick_device stick_devices[STICK_DEVICES] = {
    {"Keyboard", CONTROL_KEYBOARD},      {"Joystick", CONTROL_JOYSTICK},
    {"Thrustmaster FCS Mk1", CONTROL_THRUSTMASTER}, {"Flightstick Pro", CONTROL_FLIGHTSTICK},
    {"Virtual Pilot Pro", CONTROL_JOYSTICK},
};

// The calibration keys in the order a preferences file from the old system
// had them written last: each rewrite leaves one out.
const char *const dos_calibration_keys[] = {
    "Joystick By Max", "Joystick By Mid", "Joystick By Min", "Joystick Bx Max", "Joystick Bx Mid",
    "Joystick Bx Min", "Joystick Ay Max", "Joystick Ay Mid", "Joystick Ay Min", "Joystick Ax Max",
    "Joystick Ax Mid", "Joystick Ax Min", "Control Deadband Size",
};

// UI tags carry fonts as pointers, so the font goes through ui_tag_ptr like every other pointer
// tag.
intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }

bool italian() { return product_language == LANGUAGE_ITALIAN; }
// Used for every keyboard device text, so a stick, throttle or rudder set to the keyboard reads
// "Tastiera" in Italian.
const char *keyboard_word() { return italian() ? "Tastiera" : "Keyboard"; }

// Null objects are skipped so the refresh can run for objects that have not been created.
void set_state(ui_object *object, int32_t state)
{
    if (object != nullptr)
        object_set_attrs(object, {TAG_STATE, state, TAG_END});
}

// A box of buttons: not pickable, no background; children relative to it.
ui_object *prefs_box(const char *name, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The box's bounds are on the screen, and every button and text given this box as parent is
    // placed relative to its top-left corner.
    return object_create(UI_BOX, prefs_screen, name,
                         {TAG_BOUNDS, x1, y1, x2, y2, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1, TAG_END});
}

ui_object *prefs_picture_button(ui_object *box, const char *name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                const char *picture, ui_callback action)
{
    // TAG_EVENT_ONLY with EV_SELECT makes the callback see only select events.
    return object_create(UI_PICTURE_BUTTON, box, name,
                         {TAG_BOUNDS, x1, y1, x2, y2, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY, EV_SELECT,
                          TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path(picture)), TAG_CALLBACK,
                          ui_tag_ptr(action), TAG_END});
}

// The device and skill texts: the menu font, shadowed, at the back.
ui_object *prefs_text(ui_object *box, const char *name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // One line of text with line selection off, so it only displays and takes no picks.
    return object_create(UI_TEXT, box, name,
                         {TAG_POSITION, x, y, TAG_SIZE, width, height, TAG_FONT, font_tag(menu_font_15),
                          TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_AT_BACK, 1, TAG_SELECT_LINES, 0, TAG_INSET, 1,
                          TAG_END});
}

// For example forces_type 3 writes "4" and puts it at x = 120 + 13 × 3 = 159 inside the enemy box.
void enemy_text_place()
{
    char text[8];
    std::snprintf(text, sizeof text, "%d", forces_type + 1);
    object_set_text(enemy_text, text);
    object_set_attrs(enemy_text, {TAG_POSITION, ENEMY_TEXT_X + ENEMY_TEXT_STEP * forces_type, ENEMY_TEXT_Y, TAG_END});
}

// The refresh also runs control_devices_apply, so a device value stored here may be corrected in
// memory straight after it is written.
void store_and_refresh(const char *key, int32_t value)
{
    prefs_set_int(key, value);
    prefs_refresh_texts();
}

// The sound device: ready, or once more tried.
bool sound_device_ready()
{
    // The device is tried only when not already ready.
    if (dsound_ready)
        return true;
    // The answer is whatever dsound_ready holds after this call.
    sound_card_present();
    return dsound_ready != 0;
}

// The effects buttons' check: without a device, the old sound card setting
// 1 gives up at once; otherwise the device is tried once more.
bool effects_device_ready()
{
    // Ready first, so a working device is accepted whatever sound_card_type says.
    if (dsound_ready)
        return true;
    if (sound_card_type == 1)
        return false;
    return sound_device_ready();
}

// The effects keys are written without a refresh; callers refresh themselves.
void store_effects()
{
    prefs_set_int("Sound effects", sound_effects_on);
    prefs_set_int("Sound effects level", sound_effects_level);
}

// ---- Handlers ----

void enemy_plus(ui_object *, input_event *)
{
    // Stops at SKILL_MAX: at 9 the test fails and the value stays 9.
    if (forces_type <= SKILL_MAX - 1)
        forces_type++;
    // The key is stored and the text refreshed even when the value did not change at either end of
    // the range.
    store_and_refresh("Forces Type", forces_type);
}

void enemy_minus(ui_object *, input_event *)
{
    if (forces_type > 0)
        forces_type--;
    store_and_refresh("Forces Type", forces_type);
}

// The map's tool box follows at once when the map screen has been built; otherwise only the value
// and key change.
void planner_set(int32_t on)
{
    pref_mission_planner = on;
    prefs_set_int("Mission Planner", on);
    if (map_tool_box != nullptr)
        object_set_visible(map_tool_box, on);
}

void planner_off_button(ui_object *, input_event *) { planner_set(0); }
void planner_on_button(ui_object *, input_event *) { planner_set(1); }

// No refresh here, so the two animation buttons' states are updated at the next
// prefs_refresh_texts.
void animation_set(int32_t on)
{
    pref_animations = on;
    prefs_set_int("Animations", on);
}

void animation_off_button(ui_object *, input_event *) { animation_set(0); }
void animation_on_button(ui_object *, input_event *) { animation_set(1); }

// Off always succeeds. On needs a ready device, and without one speech stays 0; the store and
// refresh still run so the toggle shows off again.
void speech_button(ui_object *, input_event *)
{
    if (sound_speech_on) {
        sound_speech_on = 0;
    } else if (sound_device_ready()) {
        sound_speech_on = 1;
        // Speech needs the samples, so they are loaded if the effects have not loaded them
        // already.
        if (!samples_loaded)
            sound_load_samples();
    }
    store_and_refresh("Sound Speech", sound_speech_on);
}

// Same pattern as speech: off stops the music at once; on needs a ready device and then starts the
// theme.
void music_button(ui_object *, input_event *)
{
    if (sound_music_on) {
        sound_music_on = 0;
        music_shutdown();
    } else if (sound_device_ready()) {
        sound_music_on = 1;
        music_play_theme();
    }
    store_and_refresh("Sound music", sound_music_on);
}

// Samples are freed only if effects were on and loaded; the level also goes to 0, so "off" is told
// apart from "full" only by sound_effects_on.
void effects_off_button(ui_object *, input_event *)
{
    if (sound_effects_on && samples_loaded)
        sound_free_samples();
    sound_effects_on = 0;
    sound_effects_level = 0;
    store_effects();
    prefs_refresh_texts();
}

// From full, the samples are freed and only the level key changes to 1. From off, effects turn on
// at level 1 without loading any samples.
void effects_reduced_button(ui_object *, input_event *)
{
    if (sound_effects_on) {
        sound_free_samples();
        sound_effects_level = 1;
        store_and_refresh("Sound effects level", sound_effects_level);
        return;
    }
    // On failure the refresh puts the buttons back to the unchanged state.
    if (!effects_device_ready()) {
        prefs_refresh_texts();
        return;
    }
    sound_effects_on = 1;
    sound_effects_level = 1;
    store_effects();
    prefs_refresh_texts();
}

// With the device ready and samples loaded nothing changes, not even the buttons' states;
// otherwise effects go on at level 0 and the samples are loaded.
void effects_full_button(ui_object *, input_event *)
{
    if (dsound_ready && samples_loaded)
        return;
    if (!effects_device_ready()) {
        prefs_refresh_texts();
        return;
    }
    sound_effects_on = 1;
    sound_effects_level = 0;
    // The wait pointer and the refreshed buttons go up first, and the yield gives other threads a
    // turn, before the load keeps this thread busy.
    pointer_set_shape(pointer_wait_shape);
    prefs_refresh_texts();
    thread_yield();
    sound_load_samples();
    pointer_set_shape(pointer_default_shape);
    // The keys are written only after the load.
    store_effects();
}

void stick_step(int32_t step)
{
    // Adding STICK_DEVICES keeps the left side non-negative, since % of a negative number stays
    // negative in C++: from 0, a step of -1 gives (0 - 1 + 5) % 5 = 4.
    pref_stick_device = (pref_stick_device + step + STICK_DEVICES) % STICK_DEVICES;
    store_and_refresh("Cyclic control", pref_stick_device);
}

void stick_plus(ui_object *, input_event *) { stick_step(1); }
void stick_minus(ui_object *, input_event *) { stick_step(-1); }

void throttle_toggle(ui_object *, input_event *)
{
    // With only two allowed values, both the plus and the minus throttle buttons call this toggle.
    pref_throttle_device = pref_throttle_device == DEVICE_KEYBOARD ? DEVICE_THROTTLE_STICK : DEVICE_KEYBOARD;
    store_and_refresh("Collective control", pref_throttle_device);
}

void rudder_toggle(ui_object *, input_event *)
{
    pref_rudder_device = pref_rudder_device == DEVICE_KEYBOARD ? DEVICE_PEDALS : DEVICE_KEYBOARD;
    store_and_refresh("Tailrotor control", pref_rudder_device);
}

// Does nothing if the visual screen has not been built.
void visual_prefs_button(ui_object *, input_event *)
{
    if (visual_prefs_screen != nullptr)
        screen_stack_goto(visual_prefs_screen);
}

// ---- Building ----

void calibration_sprites_load()
{
    // Only the first call loads; a rebuild reuses the block and headers.
    if (sprite_block != nullptr)
        return;
    sprite_block = static_cast<uint8_t *>(memory_alloc(SPRITE_BLOCK_BYTES, SOURCE_PATH, __LINE__));
    for (int32_t i = 0; i < SPRITE_COUNT; i++) {
        const sprite_picture &p = sprite_pictures[i];
        uint8_t *pixels = sprite_block + p.offset;
        picture_load_into(menu_picture_path(p.file), pixels, p.width, p.height, 0, nullptr);
        // The header is filled from the same table entry, with its pixel pointer into the block
        // just loaded.
        sprite_headers[i] = {p.width, p.height, 0, 0, pixels};
    }
}

// A preferences file from the old system ("DOS Flag" 1) is rewritten once
// for each calibration key, each time without that key; the values stay.
void dos_flag_rewrites()
{
    // A missing key or any value but 1 leaves the file untouched.
    int32_t flag = 0;
    if (!prefs_get_int("DOS Flag", &flag) || flag != 1)
        return;
    // Thirteen saves, one for each key in the list, each leaving that key out.
    for (const char *key : dos_calibration_keys)
        prefs_save_except(key);
    // Cleared after the loop so that a later call finds 0 and does no rewrites.
    prefs_set_int("DOS Flag", 0);
}

// The bottom row of both preferences screens: "Main" where "Prefs" would be.
const bottom_button prefs_bottom_row[BOTTOM_COUNT] = {
    {BOTTOM_HELP, "help", nullptr, nullptr},
    {BOTTOM_PREFS, "main", "Small Main Button", notify_main_button},
    {BOTTOM_LOG, "logs", nullptr, nullptr},
    {BOTTOM_RECOG, "recog", nullptr, nullptr},
    {BOTTOM_BACK, "back", nullptr, nullptr},
    {BOTTOM_QUIT, "quit", nullptr, nullptr},
};

// The screen's handler is joy_calibration_toggle, so showing and hiding it starts and stops the
// calibration thread.
void preferences_screen_build()
{
    prefs_screen = menu_screen("Preferences Screen", "pref3_of.lbm", joy_calibration_toggle);
    ui_object *box = prefs_box("Enemy buttons", 1, 168, 318, 198);
    menu_button(box, "Enemy plus button", 284, 5, 308, 25, "pr_enemp.bbm", enemy_plus);
    menu_button(box, "Enemy minus button", 259, 5, 283, 25, "pr_enemm.bbm", enemy_minus);
    enemy_text = prefs_text(box, "Enemy skill text", ENEMY_TEXT_X, ENEMY_TEXT_Y, 24, 16);

    box = prefs_box("Mission Planner Area", 1, 235, 318, 265);
    // Both planner buttons have the same name; the refresh tells them apart by pointer.
    planner_off = prefs_picture_button(box, "Mission Planner", 239, 7, 302, 24, "pr_missd.bbm", planner_off_button);
    planner_on = prefs_picture_button(box, "Mission Planner", 151, 7, 211, 24, "pr_misse.bbm", planner_on_button);
    box = prefs_box("Preferences Animation Area", 1, 202, 318, 232);
    animation_off = prefs_picture_button(box, "Animation", 239, 7, 302, 24, "pr_animd.bbm", animation_off_button);
    animation_on = prefs_picture_button(box, "Animation", 131, 7, 191, 24, "pr_anime.bbm", animation_on_button);

    box = prefs_box("Preferences sound Area", 320, 86, 636, 116);
    speech_toggle = object_create(UI_TOGGLE, box, "Sound speech",
                                  {TAG_BOUNDS, 231, 6, 286, 23, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY, EV_SELECT,
                                   TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path("pr_msnds.bbm")), TAG_CALLBACK,
                                   ui_tag_ptr(speech_button), TAG_END});
    music_toggle = object_create(UI_TOGGLE, box, "Sound effects",
                                 {TAG_BOUNDS, 153, 7, 198, 24, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY, EV_SELECT,
                                  TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path("pr_msndm.bbm")), TAG_CALLBACK,
                                  ui_tag_ptr(music_button), TAG_END});
    box = prefs_box("Preferences effects area", 320, 119, 636, 150);
    effects_off = menu_button(box, "Sound music", 150, 7, 177, 24, "pr_gsndo.bbm", effects_off_button);
    effects_reduced = menu_button(box, "Sound music", 194, 7, 250, 24, "pr_gsndm.bbm", effects_reduced_button);
    effects_full = menu_button(box, "Sound music", 266, 7, 296, 24, "pr_gsndf.bbm", effects_full_button);

    // Its three rows, 34 apart, each hold minus and plus buttons at x 258 and 283 and a 120-wide
    // text at x 120.
    box = prefs_box("Preferences controls Area", 320, 168, 636, 265);
    menu_button(box, "Joystick +", 283, 5, 307, 25, "pr_joyp.bbm", stick_plus);
    menu_button(box, "Joystick -", 258, 5, 282, 25, "pr_joym.bbm", stick_minus);
    stick_text = prefs_text(box, "Joystick text", 120, 8, 120, 15);
    // Plus and minus both toggle, as the throttle has only two devices.
    menu_button(box, "Throttle +", 283, 39, 307, 59, "pr_throp.bbm", throttle_toggle);
    menu_button(box, "Throttle -", 258, 39, 282, 59, "pr_throm.bbm", throttle_toggle);
    throttle_text = prefs_text(box, "Throttle text", 120, 41, 120, 15);
    menu_button(box, "Rudder +", 283, 72, 307, 92, "pr_ruddp.bbm", rudder_toggle);
    menu_button(box, "Rudder -", 258, 72, 282, 92, "pr_ruddm.bbm", rudder_toggle);
    rudder_text = prefs_text(box, "Rudder text", 120, 75, 120, 15);

    menu_button(prefs_screen, "Visual Prefs Button", 1, 354, 316, 383, "pr_vpref.bbm", visual_prefs_button);
    // Created hidden and without a callback.
    object_create(UI_PUSH_BUTTON, prefs_screen, "Sound Prefs Button",
                  {TAG_BOUNDS, 1, 388, 316, 417, TAG_NO_BACKGROUND, 1, TAG_VISIBLE, 0, TAG_END});
    // The sprites must be loaded before the loop, because each marker takes a pointer to its
    // header.
    calibration_sprites_load();
    for (int32_t i = 0; i < MARK_COUNT; i++) {
        const marker_place &m = marker_places[i];
        markers[i] = object_create(UI_BITMAP_BUTTON, prefs_screen, m.name,
                                   {TAG_BOUNDS, m.x1, m.y1, m.x2, m.y2, TAG_PICTURE,
                                    ui_tag_ptr(&sprite_headers[m.sprite]), TAG_END});
    }
    // The bottom row uses prefs_bottom_row with "Main" in place of "Prefs".
    menu_bottom_row(prefs_screen, "pr", prefs_bottom_row, BOTTOM_COUNT);
}

void visual_prefs_screen_build()
{
    // No show and hide handler is given, unlike the Preferences Screen.
    visual_prefs_screen = menu_screen("Visual Preferences Screen", "vis_3dfx.lbm", nullptr);
    menu_bottom_row(visual_prefs_screen, "vp", prefs_bottom_row, BOTTOM_COUNT);
}

// The old sound card's screen: built, but nothing shows it and its buttons
// do nothing.
void sound_prefs_screen_build()
{
    sound_prefs_screen = menu_screen("Sound Preferences Screen", "spred_of.lbm", nullptr);
    static const char *const rows[5][3] = {
        {"Sound card", "Card minus button", "Card plus button"},
        {"Address", "Address minus button", "Address plus button"},
        {"Interrupt", "Interrupt minus button", "Interrupt plus button"},
        {"DMA channel", "DMA minus button", "DMA plus button"},
        {"Volume", "Volume minus button", "Volume plus button"},
    };
    enum : int32_t { ROW_Y = 80, ROW_STEP = 50 };
    // Rows start at y 80 and step 50, e.g. row 3 at y 230; each has its label text and minus and
    // plus buttons with no callbacks.
    for (int32_t i = 0; i < 5; i++) {
        const int32_t y = ROW_Y + ROW_STEP * i;
        prefs_text(sound_prefs_screen, rows[i][0], 300, y, 120, 20);
        char picture[32];
        // Row index 0 gives "sp_r1mi.bbm", and the plus picture below "sp_r1pl.bbm".
        std::snprintf(picture, sizeof picture, "sp_r%dmi.bbm", i + 1);
        menu_button(sound_prefs_screen, rows[i][1], 440, y, 464, y + 20, picture, nullptr);
        std::snprintf(picture, sizeof picture, "sp_r%dpl.bbm", i + 1);
        menu_button(sound_prefs_screen, rows[i][2], 465, y, 489, y + 20, picture, nullptr);
    }
    menu_button(sound_prefs_screen, "Accept sound card", 528, 395, 639, 426, "sp_accep.bbm", nullptr);
    menu_bottom_row_with_back(sound_prefs_screen, "sp");
}

// [k r]: r (a 1.31 fraction) times k, rounded to the nearest.
int32_t scaled(int32_t r, int32_t k)
{
    // The product is taken in 64 bits because a full 31-bit fraction times a travel would overflow
    // 32 bits.
    const int64_t product = (int64_t)r * k;
    const int64_t half = (int64_t)1 << 30;
    // Rounds half away from zero: r = 0x40000000 (one half) times 29 is 29×2³⁰; adding 2³⁰ and
    // shifting by 31 gives 15, and -r gives -15.
    return (int32_t)(product >= 0 ? (product + half) >> 31 : -((-product + half) >> 31));
}

// An axis's deflection from its centre as a 1.31 fraction: full towards the
// minimum, full negative towards the maximum.
int32_t deflection(int32_t axis)
{
    const int32_t v = joy_axis(1, axis);
    // Neither branch overflows: for v ≥ 0 the subtraction stays in 0 to 0x7fffffff, and for v < 0
    // the sum v+0x7fffffff stays in range before the negation.
    return v >= 0 ? 0x7fffffff - v : -(v + 0x7fffffff);
}

void marker_show(int32_t mark, int32_t visible)
{
    // visible must be 0 or 1 for this comparison, which is why the hat loop passes a bool.
    if (object_visible_flag(markers[mark]) != visible)
        object_set_visible(markers[mark], visible);
}

// A marker moved and shown; one already there is left alone (a still stick
// repaints nothing).
void marker_at(int32_t mark, int32_t x1, int32_t y1)
{
    const marker_place &m = marker_places[mark];
    ui_object *o = markers[mark];
    // The marker's bounds are absolute, so the parent's corner is taken off before comparing with
    // the requested place, which is relative to the parent.
    const int32_t parent_x = o->parent->x1, parent_y = o->parent->y1;
    if (o->x1 - parent_x != x1 || o->y1 - parent_y != y1)
        object_set_attrs(o, {TAG_BOUNDS, x1, y1, x1 + (m.x2 - m.x1), y1 + (m.y2 - m.y1), TAG_END});
    marker_show(mark, 1);
}

// The hat's position 0-4 by the stick device; -1 for none.
int32_t hat_direction()
{
    // Returns 0 centre, 1 forward, 2 right, 3 back, 4 left, the order hat_markers is indexed by.
    switch (pref_stick_device) {
    case STICK_THRUSTMASTER: {
        // The Thrustmaster's hat is read from its fourth axis as a percentage: a reading of 100
        // gives p = 39, which falls in 38-62 and answers 3 (back).
        const int32_t p = joy_axes[JOY_BY] * 100 / 256;
        return p <= 12 ? 1 : p <= 37 ? 2 : p <= 62 ? 3 : p <= 87 ? 4 : 0;
    }
    case STICK_FLIGHTSTICK:
    case STICK_VIRTUAL_PILOT:
        // Values outside 0 to JOY_HAT_LEFT answer -1, which hides all five hat markers.
        return joy_hat >= 0 && joy_hat <= JOY_HAT_LEFT ? joy_hat : -1;
    default:
        return -1;
    }
}

} // namespace

// One calibration pass: the ranges are widened first, so the deflections below use the latest
// range.
void joy_calibration_pass()
{
    joy_calibrate_range();
    // A keyboard stick has no marker; otherwise the stick moves left from 474 by up to 29 and up
    // from 353 by up to 25, e.g. a full deflection gives x ≈ 474 - 29 = 445.
    if (control_type == CONTROL_KEYBOARD)
        marker_show(MARK_STICK, 0);
    else
        marker_at(MARK_STICK, STICK_X - scaled(deflection(JOY_AX), STICK_X_TRAVEL),
                  STICK_Y - scaled(deflection(JOY_AY), STICK_Y_TRAVEL));
    // The throttle stays at its home x and moves up from 313 by up to 23; the rudder stays at its
    // home y and moves left from 373 by up to 33.
    if (control_throttle_axis)
        marker_at(MARK_THROTTLE, marker_places[MARK_THROTTLE].x1,
                  THROTTLE_Y - scaled(deflection(JOY_BY), THROTTLE_TRAVEL));
    else
        marker_show(MARK_THROTTLE, 0);
    if (control_rudder_axis)
        marker_at(MARK_RUDDER, RUDDER_X - scaled(deflection(JOY_BX), RUDDER_TRAVEL), marker_places[MARK_RUDDER].y1);
    else
        marker_show(MARK_RUDDER, 0);
    const int32_t hat = hat_direction();
    // The five hat markers are MARK_HAT_BACK through MARK_HAT_CENTRE, and at most one of them is
    // shown.
    for (int32_t mark = MARK_HAT_BACK; mark <= MARK_HAT_CENTRE; mark++)
        marker_show(mark, hat >= 0 && hat_markers[hat] == mark);
}

void joy_calibration_thread()
{
    // Runs while the screen is shown and the thread is still the screen's
    // own; a screen hidden and shown again before the next pass keeps it.
    const uint32_t own = thread_table[thread_current.load()].id;
    while (joy_calibration_running && joy_calibration_thread_id == own) {
        joy_calibration_pass();
        thread_sleep(CALIBRATION_PERIOD);
    }
    // The id is cleared only if it is still this thread's, so a newer thread's id is never wiped.
    if (joy_calibration_thread_id == own)
        joy_calibration_thread_id = 0;
}

// A non-zero event code means the screen is shown; 0 means it is hidden.
void joy_calibration_toggle(ui_object *, input_event *event)
{
    if (event->code != 0) {
        // A copy of the game's view settings with the sun, darkness, clouds and view type
        // overridden is handed to the 3D view.
        view_settings settings = game_view_settings;
        settings.sun_azimuth = 0;
        settings.sun_elevation = (int32_t)0xc0000000u;
        settings.darkness = 0;
        settings.cloud_mode = 0;
        settings.view_type = 0;
        view3d_set_settings(&settings);
        prefs_refresh_texts();
        // The flag is raised before the check below, so a thread still running from an earlier
        // showing keeps going instead of ending.
        joy_calibration_running = 1;
        if (joy_calibration_thread_id == 0)
            joy_calibration_thread_id = thread_create("Joystick Calibration", joy_calibration_thread, 0, 0);
    } else {
        // The deadband key and the calibration are set before the flag drops and the single save,
        // so one save writes all of them.
        prefs_set_int("Control Deadband Size", pref_control_deadband);
        joy_calibration_store();
        // The thread sees the cleared flag at its next loop test, so one more pass may run.
        joy_calibration_running = 0;
        prefs_save();
    }
}

void prefs_screens_build()
{
    // The new screen has no calibration pass of its own yet.
    joy_calibration_running = 0;
    joy_calibration_thread_id = 0;
    preferences_screen_build();
    visual_prefs_screen_build();
    sound_prefs_screen_build();
    // Needs enemy_text, which preferences_screen_build has just created.
    enemy_text_place();
    int32_t animations;
    // When the key is missing, both pref_animations and the key are set to 1.
    if (!prefs_get_int("Animations", &animations)) {
        pref_animations = 1;
        prefs_set_int("Animations", 1);
    }
    dos_flag_rewrites();
    // The final refresh also runs control_devices_apply, so device values read from the
    // preferences are checked before anything uses them.
    prefs_refresh_texts();
}

void prefs_refresh_texts()
{
    // Runs before the null check so the control globals are set even when no screen has been
    // built.
    control_devices_apply();
    if (prefs_screen == nullptr)
        return;
    enemy_text_place();
    set_state(planner_on, pref_mission_planner != 0);
    set_state(planner_off, pref_mission_planner == 0);
    set_state(animation_on, pref_animations != 0);
    set_state(animation_off, pref_animations == 0);
    set_state(speech_toggle, sound_speech_on != 0);
    set_state(music_toggle, sound_music_on != 0);
    set_state(effects_off, sound_effects_on == 0);
    set_state(effects_reduced, sound_effects_on != 0 && sound_effects_level != 0);
    set_state(effects_full, sound_effects_on != 0 && sound_effects_level == 0);
    // The index is in range because control_devices_apply has just reset any other stick value.
    const stick_device &stick = stick_devices[pref_stick_device];
    object_set_text(stick_text, pref_stick_device == STICK_KEYBOARD ? keyboard_word() : stick.name);
    // This replaces the control_type set by control_devices_apply: a Thrustmaster gets
    // CONTROL_THRUSTMASTER here, while apply left CONTROL_JOYSTICK.
    control_type = stick.control;
    object_set_text(rudder_text, pref_rudder_device == DEVICE_PEDALS ? (italian() ? "Pedali" : "Pedals")
                                                                      : keyboard_word());
    object_set_text(throttle_text, pref_throttle_device == DEVICE_THROTTLE_STICK
                                       ? (italian() ? "Manetta" : "Throttle Stick")
                                       : keyboard_word());
}

// Keeps the three device values in their allowed ranges and sets the control globals from them. It
// loops until a pass makes no correction, e.g. a Thrustmaster with the throttle stick sets the
// throttle to the keyboard and passes once more.
void control_devices_apply()
{
    int32_t hat_on_axis = 0, button_mode = BUTTONS_PLAIN;
    for (bool settled = false; !settled;) {
        settled = true;
        control_throttle_second_device = 0;
        // Each pass starts from plain joystick defaults, so an outcome never depends on an earlier
        // pass.
        control_type = CONTROL_JOYSTICK;
        hat_on_axis = 0;
        button_mode = BUTTONS_PLAIN;
        switch (pref_stick_device) {
        case STICK_KEYBOARD:
            control_type = CONTROL_KEYBOARD;
            break;
        case STICK_JOYSTICK:
            break;
        case STICK_THRUSTMASTER:
            // This stick's fourth axis is its hat: no throttle there.
            hat_on_axis = 1;
            if (pref_throttle_device == DEVICE_THROTTLE_STICK) {
                pref_throttle_device = DEVICE_KEYBOARD;
                settled = false;
            }
            break;
        case STICK_FLIGHTSTICK:
            // joy_hat_mode is set only for these two sticks; other devices leave it as it was.
            joy_hat_mode = HAT_MODE_POINT_OF_VIEW;
            button_mode = BUTTONS_FLIGHTSTICK;
            break;
        case STICK_VIRTUAL_PILOT:
            joy_hat_mode = HAT_MODE_POINT_OF_VIEW;
            button_mode = BUTTONS_VIRTUAL_PILOT;
            break;
        default:
            // An unknown stick becomes the keyboard, and continue goes back to the loop test with
            // settled false, so the pass runs again.
            pref_stick_device = STICK_KEYBOARD;
            settled = false;
            continue;
        }
        if (pref_rudder_device != DEVICE_KEYBOARD && pref_rudder_device != DEVICE_PEDALS) {
            pref_rudder_device = DEVICE_KEYBOARD;
            settled = false;
        }
        if (pref_throttle_device != DEVICE_KEYBOARD && pref_throttle_device != DEVICE_THROTTLE_STICK) {
            pref_throttle_device = DEVICE_KEYBOARD;
            settled = false;
        }
    }
    // Only the settled outcome reaches the control globals.
    control_hat_on_axis = hat_on_axis;
    control_throttle_axis = pref_throttle_device == DEVICE_THROTTLE_STICK;
    control_button_mode = button_mode;
    control_rudder_axis = pref_rudder_device == DEVICE_PEDALS;
}

void visual_detail_preset(int32_t level)
{
    struct preset {
        int32_t object_range, visual_range, terrain_detail, object_textures, clouds, shadows, smoke_density,
            smoke_life;
    };
    // One row per level 0-9, with fields in the order of the preset struct.
    static const preset presets[10] = {
        {0x200000, 1, 0, 0, 0, 0, 1, 400}, {0x400000, 1, 0, 0, 1, 0, 1, 400}, {0x400000, 1, 1, 0, 1, 0, 2, 400},
        {0x400000, 1, 1, 2, 1, 0, 2, 400}, {0x400000, 1, 1, 2, 1, 1, 2, 400}, {0x400000, 1, 2, 2, 1, 1, 2, 600},
        {0x400000, 1, 2, 3, 1, 1, 3, 600}, {0x400000, 3, 2, 3, 1, 1, 3, 600}, {0x400000, 5, 2, 3, 1, 1, 3, 600},
        {0x400000, 7, 3, 3, 1, 1, 3, 600},
    };
    // A level outside 0-9 returns before anything is touched.
    if (level < 0 || level > 9)
        return;
    const preset &p = presets[level];
    game_view_settings.far_limit = p.object_range;
    game_view_settings.visual_range = p.visual_range;
    game_view_settings.terrain_detail = p.terrain_detail;
    game_view_settings.object_level = p.object_textures;
    // Each flag is set or cleared from the row while the other bits of flags are kept.
    game_view_settings.flags = p.clouds ? game_view_settings.flags | VIEW_CLOUDS : game_view_settings.flags & ~VIEW_CLOUDS;
    game_view_settings.flags =
        p.shadows ? game_view_settings.flags | VIEW_SHADOWS : game_view_settings.flags & ~VIEW_SHADOWS;
    // Besides the view, the preset also sets the smoke count and the smoke value round_smoke_b.
    round_smoke_count = p.smoke_density;
    round_smoke_b = p.smoke_life;
}
