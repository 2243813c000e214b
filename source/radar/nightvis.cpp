// Night vision: nine palette effects that tint and brighten the picture,
// the sensor look of the game's view settings, and the V key that asks for
// them (only with a targeting pod fitted).
#include "source/radar/nightvis.h"

#include "library/3dvisual/view.h"
#include "library/graphics/palette.h"
#include "source/avionics/view.h"
#include "source/initgame.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"

int32_t night_vision_word;
palette_effect *night_vision_effects[NIGHT_VISION_EFFECTS];

namespace {

constexpr int32_t ORDER_KEY = 10000;
constexpr int32_t FULL = 0x7fffffff;
constexpr int32_t OBJECT_LEVEL_NIGHT = 2;
constexpr int32_t TINT_ON = 1; // a grey tint is on at any level above 0

struct effect_row {
    int32_t mode, first, count, r, g, b;
};
// Tints 1-2, fades 1-7.
constexpr effect_row EFFECTS[NIGHT_VISION_EFFECTS] = {
    {1, 2, 166, 0, 1, 1},       {1, 192, 64, 0, 1, 1},     {0, 2, 190, 0, 127, 127},
    {0, 224, 32, 0, 127, 127},  {0, 192, 16, 0, 127, 127}, {0, 71, 84, 0, 0, 0},
    {0, 155, 13, 0, 0, 0},      {0, 168, 24, 255, 255, 255}, {0, 2, 81, 200, 200, 200},
};

void set_level(int32_t effect, int32_t level)
{
    if (night_vision_effects[effect] != nullptr)
        palette_effect_set_level(night_vision_effects[effect], level, 1);
}

} // namespace

void night_vision_palettes()
{
    for (int32_t n = 0; n < NIGHT_VISION_EFFECTS; n++) {
        const effect_row &e = EFFECTS[n];
        if (night_vision_effects[n] == nullptr)
            night_vision_effects[n] = palette_effect_new(e.mode, ORDER_KEY, e.first, e.count, 0, e.r, e.g, e.b);
        else
            set_level(n, 0);
    }
    night_vision_word = 0;
}

int32_t night_vision_key(int32_t, key_handler *)
{
    if (!pod_targeting_fitted())
        return 1;
    sound_play_cockpit_click();
    if (view_mode == VIEW_FREE || view_mode == VIEW_PARKED || view_mode == VIEW_CRASH)
        return 1;
    game_view_settings.object_level = OBJECT_LEVEL_NIGHT;
    night_vision_word ^= NIGHT_VISION_REQUESTED;
    return 1;
}

int32_t night_vision_light_level()
{
    return FULL - game_view_settings.darkness;
}

void night_vision_look_on()
{
    const int32_t s = night_vision_light_level();
    set_level(NIGHT_TINT_1, TINT_ON);
    set_level(NIGHT_TINT_2, TINT_ON);
    // The darker the scene, the stronger the brightening.
    const int32_t brighten = (int32_t)((double)(FULL - s) * 0.8333333);
    set_level(NIGHT_FADE_1, brighten);
    set_level(NIGHT_FADE_2, brighten);
    set_level(NIGHT_FADE_3, brighten);
    const int32_t weather = game_view_settings.cloud_mode;
    if (weather != CLOUD_FOG && weather != CLOUD_FOG_DENSE) {
        set_level(NIGHT_FADE_4, s / 4);
        set_level(NIGHT_FADE_5, s / 4);
        set_level(NIGHT_FADE_6, FULL);
        set_level(NIGHT_FADE_7, (int32_t)((double)s * 0.25));
    }
    game_view_settings.view_type = VIEW_TYPE_SENSOR;
    const view_settings in_force = game_view_in_force();
    view3d_set_settings(&in_force);
}

void night_vision_look_off()
{
    for (int32_t n = 0; n < NIGHT_VISION_EFFECTS; n++)
        set_level(n, 0);
    game_view_settings.view_type = VIEW_TYPE_NORMAL;
    const view_settings in_force = game_view_in_force();
    view3d_set_settings(&in_force);
}

void night_vision_off() { night_vision_look_off(); }

// The low-light television's start and end have nothing to do.
void lltv_init() {}
void lltv_end() {}
