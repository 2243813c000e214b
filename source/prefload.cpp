// The preferences read at start-up.
#include "source/prefload.h"

#include "library/config/prefs.h"
#include "library/graphics/polygon.h"
#include "library/sound/channel.h"
#include "library/system/joystick.h"
#include "source/control.h"
#include "source/drone/skill.h"
#include "source/initgame.h"
#include "source/menus/prefscrn.h"
#include "source/models/models.h"
#include "source/sound/music.h"
#include "source/sound/sound.h"
#include "source/weapons/rounds.h"

// Set only by the prefs_get_float call in prefs_load_all; with the key absent it keeps its zero
// start value, as a namespace-scope double starts at zero.
double prefs_rotor_direction;

namespace {

// The joystick calibration keys, each with its word of the calibration.
struct calibration_key {
    const char *key;
    int32_t word;
};
// The table is indexed by JOY_CAL_MIN, MID or MAX plus an axis offset, and each entry names the
// preference whose integer goes into that slot of joy_calibration. read_controls walks the whole
// table.
const calibration_key calibration_keys[JOY_CAL_WORDS] = {
    {"Joystick Ax Min", JOY_CAL_MIN + JOY_AX}, {"Joystick Ax Mid", JOY_CAL_MID + JOY_AX},
    {"Joystick Ax Max", JOY_CAL_MAX + JOY_AX}, {"Joystick Ay Min", JOY_CAL_MIN + JOY_AY},
    {"Joystick Ay Mid", JOY_CAL_MID + JOY_AY}, {"Joystick Ay Max", JOY_CAL_MAX + JOY_AY},
    {"Joystick Bx Min", JOY_CAL_MIN + JOY_BX}, {"Joystick Bx Mid", JOY_CAL_MID + JOY_BX},
    {"Joystick Bx Max", JOY_CAL_MAX + JOY_BX}, {"Joystick By Min", JOY_CAL_MIN + JOY_BY},
    {"Joystick By Mid", JOY_CAL_MID + JOY_BY}, {"Joystick By Max", JOY_CAL_MAX + JOY_BY},
};

// Chosen by the yes/no "Object Visual Range" preference: nonzero gives the far limit, zero the
// near one.
constexpr int32_t OBJECT_RANGE_NEAR = 0x200000;
constexpr int32_t OBJECT_RANGE_FAR = 0x400000;
// Chosen the same way by "Smoke Life" and stored in round_smoke_b.
constexpr int32_t SMOKE_LIFE_SHORT = 400;
constexpr int32_t SMOKE_LIFE_LONG = 600;

// Needs low <= high. For example, clamp(70, 0, 63) gives 63 and clamp(-5, -2, 9) gives -2.
int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// A flag bit of the view settings set to bit 0 of a preference's value.
void read_view_flag(const char *key, int32_t flag)
{
    int32_t value;
    // A missing key leaves the bit as it was in the copy of view3d_default_settings made in
    // prefs_load_all.
    if (!prefs_get_int(key, &value))
        return;
    // Only bit 0 counts, so a stored 2 clears the flag and a stored 3 sets it.
    if (value & 1)
        game_view_settings.flags |= flag;
    else
        game_view_settings.flags &= ~flag;
}

void read_visual_detail()
{
    // Starting at the default means an absent key also reaches visual_detail_preset as
    // PREFS_DETAIL_DEFAULT; the preset is applied on every start.
    int32_t level = PREFS_DETAIL_DEFAULT;
    prefs_get_int("Visual Detail", &level);
    if (level < 0 || level > 9)
        level = PREFS_DETAIL_DEFAULT;
    visual_detail_preset(level);
}

void read_sound()
{
    prefs_get_int("Sound Speech", &sound_speech_on);
    prefs_get_int("Sound Music", &sound_music_on);
    prefs_get_int("Sound effects", &sound_effects_on);
    prefs_get_int("Sound effects level", &sound_effects_level);
    prefs_get_int("Sound Volume", &sound_master_volume);
    // The clamp runs even when the key is absent. prefs_load_all has already set PREFS_VOLUME_MAX,
    // so a stored 80 ends as 63 and no key leaves 63.
    sound_master_volume = clamp(sound_master_volume, 0, PREFS_VOLUME_MAX);
    // Runs after prefs_load_all has set the sound card type, address, DMA and IRQ defaults.
    sound_card_prefs_load();
}

void read_controls()
{
    prefs_get_int("Collective control", &pref_throttle_device);
    prefs_get_int("Cyclic control", &pref_stick_device);
    prefs_get_int("Tailrotor control", &pref_rudder_device);
    prefs_get_int("Control Deadband Size", &pref_control_deadband);
    for (const calibration_key &k : calibration_keys)
        prefs_get_int(k.key, &joy_calibration[k.word]);
}

void read_view()
{
    int32_t range = PREFS_VISUAL_RANGE_DEFAULT;
    prefs_get_int("Visual Range", &range);
    if (range < 1 || range > 6)
        range = PREFS_VISUAL_RANGE_DEFAULT;
    game_view_settings.visual_range = range;
    // The range is written back after the check, so the store holds the range actually used, and
    // the polygon depth range follows the same value.
    prefs_set_int("Visual Range", range);
    poly_set_depth_range(range);

    // Any stored terrain detail is ignored: the value is always PREFS_TERRAIN_DETAIL, and it is
    // written back the same way.
    game_view_settings.terrain_detail = PREFS_TERRAIN_DETAIL;
    prefs_set_int("Terrain Detail", PREFS_TERRAIN_DETAIL);

    read_view_flag("Shadows", VIEW_SHADOWS);
    prefs_get_int("Object Textures", &game_view_settings.object_level);
    int32_t value;
    // The return value is tested here, so an absent key keeps far_limit from the default settings,
    // while a stored 0 gives the near range.
    if (prefs_get_int("Object Visual Range", &value))
        game_view_settings.far_limit = value ? OBJECT_RANGE_FAR : OBJECT_RANGE_NEAR;
    read_view_flag("Clouds", VIEW_CLOUDS);
    // Same pattern: an absent key leaves round_smoke_b unchanged.
    if (prefs_get_int("Smoke Life", &value))
        round_smoke_b = value ? SMOKE_LIFE_LONG : SMOKE_LIFE_SHORT;
    prefs_get_int("Smoke Density", &round_smoke_count);
}

} // namespace

void prefs_load_all()
{
    // All defaults are set before any read, so each key read later overrides only its own value.
    // game_view_settings must be reset here because read_view changes single bits and fields of
    // it.
    sound_master_volume = PREFS_VOLUME_MAX;
    sound_card_type = 1;
    sound_card_address = -1;
    sound_card_dma = -1;
    sound_card_irq = -1;
    pref_animations = 1;
    game_view_settings = view3d_default_settings;

    int32_t runs;
    // The run count is passed on only when the key exists.
    if (prefs_get_int("Quick Start Game Runs", &runs))
        run_count_set(runs);
    read_visual_detail();
    prefs_get_int("Visual Resolution", &graphics_mode);
    prefs_get_int("Model ID", &model_id);
    if (prefs_get_int("Forces Type", &forces_type))
        forces_type = clamp(forces_type, PREFS_FORCES_MIN, PREFS_FORCES_MAX);
    prefs_get_int("Mission Planner", &pref_mission_planner);
    prefs_get_int("Animations", &pref_animations);
    prefs_get_float("Rotor direction", &prefs_rotor_direction);
    prefs_get_int("Throttle reversal", &throttle_reversal);
    read_sound();
    read_controls();
    // Always overwritten with PREFS_KEY_TASK, whatever was stored.
    prefs_set_int("Key Task", PREFS_KEY_TASK);
    read_view();
    prefs_get_int("Product Language", &product_language);
}
