// Views: the mode tables, the rules of changing mode, the entry and exit
// work of each mode, the objects the views follow, and the view keys.
#include "source/avionics/view.h"

#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/debug/fatal.h"
#include "library/graphics/palette.h"
#include "library/maths/random.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/vcockpit.h"
#include "source/drone/drone.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

// Starts at VIEW_NONE so the first view_set_mode leaves a mode that has no exit work; view_init
// puts it back there for each flight.
int32_t view_mode = VIEW_NONE;
int32_t previous_view_mode;
int32_t start_view_mode;
int32_t view_cockpit_art = 1;
int32_t view_look_allowed;
int32_t view_external_allowed = 1;
int32_t view_change_pending;
int32_t outside_view_close_zoom;
view_state_record view_state;
palette_effect *view_crash_fade;

// Rows 0-14; row 15 (no view yet) counts as the cockpit's.
const int32_t view_mode_cockpit_table[VIEW_MODES] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// Indexed by mode like the cockpit table: the eject, fixed, target, crash and unused rows (8-12)
// turn the stick and F1-F4 look off, and every other row allows it.
const int32_t view_mode_look_table[VIEW_MODES] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1};

// Each row is copied whole into view_state.free_offset (right, forward, up of the aircraft) by
// view_free_camera_preset.
const int32_t view_camera_presets[VIEW_CAMERA_PRESETS][3] = {
    {0, 3000, 1000},      {0, 3325, 750},       {0, 3900, 700},       {0, -8375, 1750},   {-1150, -5700, 1575},
    {-2750, -2700, 375},  {-4150, -2800, 25},   {-3500, -2800, -250}, {-2700, -2800, -350},
    {-1675, -2800, -325}, {0, -2650, -800},     {1675, -2800, -325},  {2700, -2800, -350},
    {3500, -2800, -250},  {4150, -2800, 25},    {-825, 1975, 425},    {0, -11000, 2500},
};

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\view";

// The view keys (scan code plus modifier flags; KEY_LOW_BYTE any modifiers).
enum : int32_t {
    KEY_HOME = 0x10047,
    KEY_F5 = 63,
    KEY_F6 = 64,
    KEY_SHIFT_T = 0x4014,
    KEY_SHIFT_O = 0x4018,
    KEY_F7 = 65,
    KEY_F8 = 66,
    KEY_F11 = 87,
    KEY_F10 = 68,
    KEY_F9 = 67,
    KEY_CTRL_E = 0x2012,
    KEY_SHIFT_CTRL_V = 0x602f,
    KEY_0 = 0x1000b,
    KEY_9 = 0x1000a,
};

// The keys that only change the view.
struct view_key_entry {
    int32_t code, mode;
};
// view_register_keys installs view_key_mode for each code here, and view_key_mode searches this
// same table, so a new plain view key needs only a row here.
const view_key_entry view_mode_keys[] = {{KEY_SHIFT_T, VIEW_FREE},  {KEY_SHIFT_O, VIEW_PARKED},
                                         {KEY_F7, VIEW_WEAPON},      {KEY_F8, VIEW_TARGET_LOOK},
                                         {KEY_F11, VIEW_FLYBY},      {KEY_F10, VIEW_FIXED},
                                         {KEY_F9, VIEW_TARGET}};

// The chase colour: palette colour 255 outside the cockpit.
constexpr uint8_t CHASE_COLOUR[3] = {236, 194, 28};
constexpr int32_t COLOUR_255 = 255;

constexpr int32_t CHASE_START_PITCH = (int32_t)0xf5555555; // -15 degrees
// Set by each entry into the weapon view, so a followed round always starts from this pitch.
constexpr int32_t WEAPON_START_PITCH = -119304647;         // -10 degrees
constexpr int32_t WORLD_MIDDLE = 0x8000000;
constexpr int32_t FLYBY_BACK = 15360;     // 60 ft behind the aircraft
constexpr int32_t FIXED_MIN_HEIGHT = 1024; // 4 ft above the terrain
constexpr int32_t PRESET_MIN_HEIGHT = 5120; // 20 ft
constexpr int32_t CRASH_FADE_KEY = 90;     // its place among the palette effects

// The eject sample and its loudness.
enum : int32_t { SAMPLE_EJECT = 48, EJECT_VOLUME = 30 };

const char *const EJECT_REFUSED = "You can't eject in multi player games";

bool sequence_running() { return view_mode == VIEW_CRASH || view_mode == VIEW_EJECT; }

bool linked_game() { return net_active || link_game; }

void unknown_mode() { fatal_error("Unknown view mode.", SOURCE_PATH, __LINE__); }

// A copy of the designated target for a target view.
void copy_target(target_record *copy) { *copy = designated_target; }

// Colour 255 back to what the chase key found (only when it saved one).
void restore_colour255()
{
    // Nothing to restore unless chase_colour255 ran first; without this guard a cockpit key
    // pressed before any chase key would write an empty saved colour.
    if (!view_state.colour255_saved)
        return;
    // The fade is set to level 0 before the entry is written back.
    if (pal3d_colour255_fade != nullptr)
        palette_effect_set_level(pal3d_colour255_fade, 0, 0);
    palette_set_entries(view_state.colour255, COLOUR_255, 1, 1);
    view_state.colour255_saved = 0;
}

void chase_colour255()
{
    // Only the first chase key saves the entry; a second one while it is already saved would
    // otherwise store the chase colour as the original.
    if (!view_state.colour255_saved) {
        std::memcpy(view_state.colour255, palette_shadow[COLOUR_255], 3);
        view_state.colour255_saved = 1;
    }
    palette_set_entries(CHASE_COLOUR, COLOUR_255, 1, 1);
}

// The parked camera 60 ft behind the aircraft, with its heading and pitch.
void park_behind_aircraft()
{
    const obj_position *a = view_aircraft();
    uint32_t heading, pitch, roll;
    // Roll is read but dropped: the parked camera is rebuilt from heading and pitch only, so it
    // stays level.
    matrix_to_angles(&a->matrix, &heading, &pitch, &roll);
    view_state.parked_heading = (int32_t)heading;
    view_state.parked_pitch = (int32_t)pitch;
    matrix_from_angles(heading, pitch, 0, &view_state.parked.matrix);
    const int32_t *forward = a->matrix.m[1];
    // The matrix's second row is the aircraft's forward direction in 1.31, so FLYBY_BACK times it,
    // shifted right by 31, is the offset along it; adding 1<<30 (half of 2^31) rounds to nearest.
    // For forward[1] = 0x7fffffff the z term is exactly 15360, the full 60 ft.
    view_state.parked.x = view3d_sub(a->x, (int32_t)(((int64_t)FLYBY_BACK * forward[0] + (1LL << 30)) >> 31));
    view_state.parked.z = view3d_sub(a->z, (int32_t)(((int64_t)FLYBY_BACK * forward[1] + (1LL << 30)) >> 31));
    view_state.parked.altitude =
        view3d_sub(a->altitude, (int32_t)(((int64_t)FLYBY_BACK * forward[2] + (1LL << 30)) >> 31));
}

// The loop sound of a watched drone, by its class.
void loop_for_drone(const drone *d)
{
    // Any class not listed stops the loop sound, so the object view of a building or other still
    // object is silent.
    switch (d->drone_class) {
    case DRONE_CLASS_HELICOPTER:
        sound_loop_helicopter();
        break;
    case DRONE_CLASS_FIXED_WING:
        sound_loop_own_engine();
        break;
    case DRONE_CLASS_TANK:
        sound_loop_tank();
        break;
    case DRONE_CLASS_VEHICLE:
        sound_loop_truck();
        break;
    case DRONE_CLASS_TRAIN:
        sound_loop_train();
        break;
    default:
        sound_loop_stop();
        break;
    }
}

// The loop sound of a followed round: powered weapons roar, free-fall
// bombs whistle, the rest sound like the own engine.
void loop_for_round(const weapon_round *round)
{
    // Guards the weapon_info index: a missing round or a type outside 1..WEAPON_TYPE_LAST falls
    // back to the own engine loop instead of reading the table.
    if (round == nullptr || round->type <= 0 || round->type > WEAPON_TYPE_LAST) {
        sound_loop_own_engine();
        return;
    }
    switch (weapon_info[round->type].round_class) {
    case ROUND_CLASS_GUIDED:
    case ROUND_CLASS_BALLISTIC:
    case ROUND_CLASS_INDIRECT:
        sound_loop_powered_weapon();
        break;
    case ROUND_CLASS_BOMB:
    case ROUND_CLASS_RETARDED:
        sound_loop_free_fall();
        break;
    default:
        sound_loop_own_engine();
        break;
    }
}

void own_engine_loops()
{
    sound_loop_own_engine();
    sound_afterburner_start();
}

void view_enter(int32_t mode)
{
    // Set on every entry, whatever the mode; view_enter never clears it.
    view_state.entering = 1;
    // Runs before view_set_mode stores the new mode, so view_mode here is still the mode being
    // left; the weapon and target-look cases depend on that.
    switch (mode) {
    case VIEW_OBJECT: {
        // Overrides the player_object that view_leave has just set, so the listener follows the
        // watched object.
        view_state.camera_object = view_state.watched_object;
        const obj_instance *o = view_state.watched_object;
        if (o != nullptr && o->owner_kind == OWNER_DRONE && o->owner != nullptr) {
            const drone *d = static_cast<const drone *>(o->owner);
            // Only moving drones other than user_drone get a loop; in every other case the sound
            // is left as view_leave set it.
            if (d != user_drone && (d->flags & DRONE_FLAG_MOVING))
                loop_for_drone(d);
        }
        break;
    }
    case VIEW_FREE:
        if (night_vision_word & NIGHT_VISION_REQUESTED)
            night_vision_look_on();
        break;
    case VIEW_WEAPON:
        // Coming from the target-look view the round already held is kept; from anywhere else the
        // last released round is taken.
        if (view_mode != VIEW_TARGET_LOOK)
            view_state.weapon_round_followed = view_state.followed_weapon;
        loop_for_round(view_state.weapon_round_followed);
        view_state.chase.pitch = WEAPON_START_PITCH;
        break;
    case VIEW_TARGET_LOOK:
        sound_loop_own_engine();
        if (view_mode != VIEW_WEAPON)
            view_state.weapon_round_followed = view_state.followed_weapon;
        break;
    case VIEW_FLYBY:
        break;
    case VIEW_EJECT:
        view_eject_start();
        break;
    case VIEW_FIXED: {
        const obj_position *a = view_aircraft();
        const int32_t ground = terrain_height(a->x, a->z);
        view_state.fixed_point[0] = a->x;
        view_state.fixed_point[1] = a->z;
        // The camera point is the aircraft, raised to at least 4 ft above the terrain: with the
        // ground at 2000 and the aircraft at 2500, 2000 + 1024 = 3024 is used.
        view_state.fixed_point[2] = a->altitude > ground + FIXED_MIN_HEIGHT ? a->altitude : ground + FIXED_MIN_HEIGHT;
        break;
    }
    case VIEW_CRASH:
        view_crash_start();
        break;
    case VIEW_COCKPIT:
    case VIEW_CHASE:
    case VIEW_SHOULDER_RIGHT:
    case VIEW_SHOULDER_LEFT:
        own_engine_loops();
        break;
    case VIEW_PARKED:
    case VIEW_TARGET:
        break;
    default:
        // VIEW_UNUSED (12) reaches here inside the range and so passes with no entry work.
        if (mode < 0 || mode > VIEW_SHOULDER_LEFT)
            unknown_mode();
        break;
    }
}

void view_leave(int32_t mode)
{
    // Every exit hands the listener back to the player's aircraft; a VIEW_OBJECT entry that
    // follows sets it again.
    view_state.camera_object = player_object;
    switch (mode) {
    case VIEW_COCKPIT:
    case VIEW_FLYBY:
        // Leaving the cockpit or fly-by view parks the camera 60 ft behind the aircraft, so a
        // later parked or fly-by view starts there.
        park_behind_aircraft();
        break;
    case VIEW_FREE:
        night_vision_look_off();
        break;
    case VIEW_CRASH:
        sound_loop_sample_set(-1);
        break;
    default:
        // The range reaches VIEW_NONE because the first change of a flight leaves that mode.
        if (mode < 0 || mode > VIEW_NONE)
            unknown_mode();
        break;
    }
}

bool target_kind_shows(const target_record &t) { return t.kind != TARGET_NONE; }
} // namespace

const obj_position *view_aircraft() { return player_position; }

int32_t view_can_enter(int32_t mode)
{
    if (mode < 0 || mode > VIEW_SHOULDER_LEFT) {
        unknown_mode();
        return 0;
    }
    // While a crash or ejection runs no view may be entered, except in a linked game once the
    // sequence reports it has finished.
    if (sequence_running() && !(linked_game() && view_sequence_finished()))
        return 0;
    switch (mode) {
    case VIEW_COCKPIT:
        // Refused to a gunner, while autoland flies, and when the cockpit is already shown.
        return control_mode != CONTROL_GUNNER && view_mode != VIEW_COCKPIT && !autoland_active;
    case VIEW_CHASE:
    case VIEW_EJECT:
    case VIEW_CRASH:
    case VIEW_SHOULDER_RIGHT:
    case VIEW_SHOULDER_LEFT:
        return view_mode != mode;
    case VIEW_FLYBY:
    case VIEW_FIXED:
        // Always accepted, even from the same mode, so pressing the key again re-runs the entry
        // (the fixed view takes a new point).
        return 1;
    case VIEW_UNUSED:
        return 0;
    case VIEW_OBJECT:
        return view_state.watched_object != nullptr;
    case VIEW_FREE:
    case VIEW_PARKED:
        return view_mode != mode && view_external_allowed;
    case VIEW_WEAPON:
        // From the target-look view the weapon view may be entered without a new release, since
        // view_enter keeps the round already followed.
        return view_mode == VIEW_TARGET_LOOK || view_state.followed_weapon != nullptr;
    case VIEW_TARGET_LOOK:
        // The copy is made even when the answer is no, so a refused request still refreshes
        // target_look.
        copy_target(&view_state.target_look);
        return target_kind_shows(view_state.target_look);
    case VIEW_TARGET:
        copy_target(&view_state.target_view);
        // Only ground and mobile targets can be shown; any other kind refuses the target view.
        return view_state.target_view.kind == TARGET_GROUND || view_state.target_view.kind == TARGET_MOBILE;
    }
    return 0;
}

int32_t view_set_mode(int32_t mode)
{
    // Recorded before the refusal checks, so it changes on refused requests as well.
    view_state.daylight = night_vision_word;
    if (net_spectator || !view_can_enter(mode))
        return 0;
    // The shoulder views are never stored as the previous mode: from cockpit to right shoulder to
    // left shoulder, previous_view_mode stays the cockpit.
    if (view_mode != VIEW_SHOULDER_RIGHT && view_mode != VIEW_SHOULDER_LEFT)
        previous_view_mode = view_mode;
    // Exit work first, then entry work, then the new mode is stored; view_enter relies on
    // view_mode still holding the old mode.
    view_leave(view_mode);
    view_enter(mode);
    view_mode = mode;
    view_cockpit_art = view_mode_cockpit_table[mode];
    view_look_allowed = view_mode_look_table[mode];
    // Hidden objects are shown in every view that does not draw the cockpit panel.
    if (view_cockpit_art)
        game_view_settings.flags &= ~VIEW_SHOW_HIDDEN;
    else
        game_view_settings.flags |= VIEW_SHOW_HIDDEN;
    view_state.target_timer = 0;
    view_state.target_lost = 0;
    return 1;
}

int32_t view_get_mode() { return view_mode; }

void view_init()
{
    view_mode = VIEW_NONE;
    previous_view_mode = VIEW_NONE;
    if (control_mode == CONTROL_PILOT)
        start_view_mode = VIEW_COCKPIT;
    view_cockpit_art = 1;
    view_look_allowed = 0;
    view_change_pending = 0;
    // An autoland of the last flight may have left the outside cameras off.
    view_external_allowed = 1;
    // The saved colour 255 outlives the reset, so a cockpit key after a new flight can still put
    // back the colour that the chase key replaced.
    const int32_t saved = view_state.colour255_saved;
    uint8_t colour[3];
    std::memcpy(colour, view_state.colour255, 3);
    view_state = {};
    view_state.colour255_saved = saved;
    std::memcpy(view_state.colour255, colour, 3);
    // Every other field is zero after the reset; the chase camera needs its starting pitch set
    // here.
    view_state.chase.pitch = CHASE_START_PITCH;
    const int32_t ground = terrain_height(WORLD_MIDDLE, WORLD_MIDDLE);
    // Parked and fixed cameras start on the ground at the world's middle, and the last-frame
    // camera copies the parked one.
    view_state.parked = {WORLD_MIDDLE, WORLD_MIDDLE, ground, {}};
    matrix_identity(&view_state.parked.matrix);
    view_state.camera = view_state.parked;
    view_state.fixed_point[0] = WORLD_MIDDLE;
    view_state.fixed_point[1] = WORLD_MIDDLE;
    view_state.fixed_point[2] = ground;
    view_state.camera_object = player_object;
    // The crash fade is made once and then only set back to level 0 on later flights.
    if (view_crash_fade == nullptr)
        view_crash_fade = palette_effect_new(0, CRASH_FADE_KEY, 0, 256, 0, 0, 0, 0);
    else
        palette_effect_set_level(view_crash_fade, 0, 0);
}

void view_shutdown()
{
    view_reset_watched();
    if (view_crash_fade != nullptr)
        palette_effect_free(view_crash_fade);
    // Nulled so that the next view_init makes a new fade instead of reusing the freed one.
    view_crash_fade = nullptr;
}

void view_reset_watched() { view_state.watched_object = nullptr; }

void view_set_watched_object(obj_instance *object) { view_state.watched_object = object; }

void view_watch_object() { view_set_mode(VIEW_OBJECT); }

obj_instance *view_get_watched_object() { return view_state.watched_object; }

const int32_t *view_watched_object_position()
{
    const obj_instance *o = view_state.watched_object;
    // Points at the x field; callers read x, z and altitude as three consecutive values.
    return o != nullptr && o->position != nullptr ? &o->position->x : nullptr;
}

void view_set_followed_weapon(weapon_round *round) { view_state.followed_weapon = round; }

void view_forget_object(obj_instance *object)
{
    if (object == nullptr)
        return;
    // A round is matched either by its owner pointer or by the address of its mobile object, since
    // either may be the one handed in.
    weapon_round *round = object->owner_kind == OWNER_ROUND ? static_cast<weapon_round *>(object->owner) : nullptr;
    if (view_state.followed_weapon != nullptr &&
        (view_state.followed_weapon == round || &view_state.followed_weapon->mobile == object))
        view_state.followed_weapon = nullptr;
    if (view_state.weapon_round_followed != nullptr &&
        (view_state.weapon_round_followed == round || &view_state.weapon_round_followed->mobile == object))
        view_state.weapon_round_followed = nullptr;
    if (view_state.camera_object == object)
        view_state.camera_object = player_object;
    if (view_state.watched_object == object) {
        view_state.watched_object = nullptr;
        // The object view has nothing left to follow: the fly-by camera
        // stays where it stood.
        if (view_mode == VIEW_OBJECT && !view_set_mode(VIEW_FLYBY))
            view_state.camera_object = player_object;
    }
    // The virtual cockpit is told last, whatever the views did.
    vcockpit_forget_object(object);
}

void view_enter_crash() { view_set_mode(VIEW_CRASH); }

void view_free_camera_preset(int32_t index)
{
    view_set_mode(VIEW_FREE);
    const obj_position *a = view_aircraft();
    // At or below 20 ft the offset and preset are left as they were.
    if (a == nullptr || a->altitude <= PRESET_MIN_HEIGHT)
        return;
    // The index is taken as unsigned before the modulo: 17 gives 0, 18 gives 1, and -1
    // (0xffffffff) also gives 0.
    const uint32_t n = (uint32_t)index % VIEW_CAMERA_PRESETS;
    view_state.preset = (int32_t)n;
    std::memcpy(view_state.free_offset, view_camera_presets[n], sizeof(view_state.free_offset));
}

void view_run_pending_change()
{
    if (!view_change_pending)
        return;
    // Cleared before the change, so one request runs at most once.
    view_change_pending = 0;
    view_set_mode(previous_view_mode);
}

// ---- Keys ------------------------------------------------------------------

void view_register_keys()
{
    key_add_handler(KEY_HOME, view_key_cockpit);
    key_add_handler(KEY_F5, view_key_cockpit);
    key_add_handler(KEY_F6, view_key_chase);
    for (const view_key_entry &k : view_mode_keys)
        key_add_handler(k.code, view_key_mode);
    key_add_handler(KEY_CTRL_E, view_key_eject);
    key_add_handler(KEY_SHIFT_CTRL_V, view_key_next_preset);
    key_add_handler(KEY_0, view_key_shoulder_right);
    key_add_handler(KEY_9, view_key_shoulder_left);
}

int32_t view_key_cockpit(int32_t, key_handler *)
{
    // The colour is restored and the panel refreshed only when the cockpit view was actually
    // entered.
    if (view_set_mode(VIEW_COCKPIT)) {
        restore_colour255();
        cockpit_refresh();
    }
    return 1;
}

int32_t view_key_chase(int32_t, key_handler *)
{
    if (view_set_mode(VIEW_CHASE))
        chase_colour255();
    return 1;
}

int32_t view_key_mode(int32_t code, key_handler *)
{
    for (const view_key_entry &k : view_mode_keys)
        if (k.code == code) {
            view_set_mode(k.mode);
            break;
        }
    return 1;
}

int32_t view_key_eject(int32_t, key_handler *)
{
    // Any of these multi player game modes refuses ejection with a message and no further effect.
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_DEATH_MATCH ||
        game_mode == GAME_CAPTURE_FLAG) {
        msgline_add(EJECT_REFUSED);
        return 1;
    }
    // The pilot leaves only when the eject view may start: a refused view
    // (crash running, spectator) must not leave the keys and controls dead.
    if (net_spectator || !view_can_enter(VIEW_EJECT))
        return 1;
    // The lamp and the sound come only after the checks, and view_set_mode then repeats the same
    // checks, so nothing here runs for a refused ejection.
    cockpit_warnings |= COCKPIT_LAMP_EJECTED;
    sound_play(SAMPLE_EJECT, -1, EJECT_VOLUME, 0x8000);
    view_set_mode(VIEW_EJECT);
    return 1;
}

int32_t view_key_next_preset(int32_t, key_handler *)
{
    // view_free_camera_preset wraps the index, so from preset 16 the next is 0.
    view_free_camera_preset(view_state.preset + 1);
    return 1;
}

namespace {
int32_t shoulder_key(int32_t mode, int32_t code)
{
    if (view_set_mode(mode))
        view_state.shoulder_shift = (code & KEY_SHIFT) != 0;
    return 1;
}
} // namespace

int32_t view_key_shoulder_right(int32_t code, key_handler *) { return shoulder_key(VIEW_SHOULDER_RIGHT, code); }

int32_t view_key_shoulder_left(int32_t code, key_handler *) { return shoulder_key(VIEW_SHOULDER_LEFT, code); }
