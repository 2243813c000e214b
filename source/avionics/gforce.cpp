// G effects and hypoxia: the black-out and red-out levels, computed once a
// frame from the G load and the altitude, drive two palette fades.
#include "source/avionics/gforce.h"

#include <cmath>

#include "library/graphics/palette.h"
#include "library/maths/random.h"
#include "library/system/key.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/weapons/damage.h"

gforce_state_record gforce_state;

namespace {

// The failures of the pressure loss and of the oxygen (byte 3).
enum : uint8_t { FAILURE_CABIN_BYTE = 3, FAILURE_OXYGEN_BIT = 0x04, FAILURE_PRESSURE_BIT = 0x10 };
// The red-out colour.
enum : int32_t { REDOUT_RED = 180 };
constexpr double FADE_SCALE = 2147483648.0;
// The G thresholds and rates: black-out above 6 G, red-out at -2 G.
constexpr double BLACKOUT_G = 6.0, REDOUT_G = -2.0, RATE_FLOOR = 0.001;
constexpr double BLACKOUT_BUILD = 90.0, BLACKOUT_RECOVER = 490.0, REDOUT_RECOVER = 250.0, REDOUT_BUILD = 40.0;
constexpr double HYPOXIA_RATE = 9720.0;
// The G load among the flight model's cockpit values.
enum : int32_t { ITEM_G = 10 };

void pressure_loss()
{
    gforce_state_record &s = gforce_state;
    if (!(failure_flags[FAILURE_CABIN_BYTE] & FAILURE_PRESSURE_BIT)) {
        s.onset_set = 0;
        return;
    }
    if (!s.onset_set) {
        s.onset_time = (int32_t)((uint32_t)game_time + GFORCE_ONSET_DELAY + (uint32_t)random_rand());
        s.onset_set = 1;
    }
    if (game_time > s.onset_time)
        failure_flags[FAILURE_CABIN_BYTE] |= FAILURE_OXYGEN_BIT;
}

void hypoxia(double dt, double k)
{
    gforce_state_record &s = gforce_state;
    if (!(failure_flags[FAILURE_CABIN_BYTE] & FAILURE_OXYGEN_BIT) || player_position == nullptr)
        return;
    const int64_t a = player_position->altitude;
    const double h = (double)std::llabs(a - GFORCE_OXYGEN_ALTITUDE) / (double)GFORCE_THOUSAND_FEET;
    const double step = dt * h * h / HYPOXIA_RATE * k;
    if (a > GFORCE_OXYGEN_ALTITUDE)
        s.hypoxia = s.hypoxia + step >= GFORCE_HYPOXIA_LIMIT ? GFORCE_HYPOXIA_LIMIT : (float)(s.hypoxia + step);
    else if (a < GFORCE_OXYGEN_ALTITUDE)
        s.hypoxia = s.hypoxia - step < 0.0 ? 0.0f : (float)(s.hypoxia - step);
}

// One level's build above its threshold and recovery below it: while
// building it grows until it reaches the limit; recovering, a step larger
// than the way back to rest puts it at rest.
float level_step(float level, bool building, double build, double recover)
{
    if (building)
        return level < GFORCE_BUILD_LIMIT ? (float)(level + build) : level;
    return recover > level - GFORCE_REST_LEVEL ? GFORCE_REST_LEVEL : (float)(level - recover);
}

void g_levels(double g, double dt, double k)
{
    gforce_state_record &s = gforce_state;
    if (!s.enabled) {
        s.blackout = s.redout = GFORCE_REST_LEVEL;
        return;
    }
    // A G load that is not a number leaves both levels as they were.
    if (!std::isfinite(g))
        return;
    const double x = g - BLACKOUT_G, y = g - REDOUT_G;
    const double bx = dt * (x * x + RATE_FLOOR) * k, ry = dt * (y * y + RATE_FLOOR) * k;
    s.blackout = level_step(s.blackout, g >= BLACKOUT_G, bx / BLACKOUT_BUILD, bx / BLACKOUT_RECOVER);
    s.redout = level_step(s.redout, g <= REDOUT_G, ry / REDOUT_BUILD, ry / REDOUT_RECOVER);
}

} // namespace

int32_t gforce_fade_level(double level)
{
    if (!(level > 0.0))
        return 0;
    if (level > GFORCE_LEVEL_LIMIT)
        level = GFORCE_LEVEL_LIMIT;
    return (int32_t)(level * FADE_SCALE);
}

void gforce_set_blackout(double level)
{
    if (gforce_state.blackout_fade != nullptr)
        palette_effect_set_level(gforce_state.blackout_fade, gforce_fade_level(level), 0);
}

void gforce_set_redout(double level)
{
    if (gforce_state.redout_fade != nullptr)
        palette_effect_set_level(gforce_state.redout_fade, gforce_fade_level(level), 0);
}

void gforce_init()
{
    gforce_state_record &s = gforce_state;
    key_add_handler(GFORCE_KEY, gforce_toggle_key);
    s.blackout = s.redout = GFORCE_REST_LEVEL;
    s.hypoxia = 0;
    s.onset_set = 0;
    s.onset_time = 0;
    s.enabled = 1;
    if (s.redout_fade == nullptr) {
        s.redout_fade = palette_effect_new(0, GFORCE_FADE_ORDER, 0, 256, 0, REDOUT_RED, 0, 0);
        palette_effect_set_kind(s.redout_fade, GFORCE_REDOUT_KIND);
    }
    if (s.blackout_fade == nullptr) {
        s.blackout_fade = palette_effect_new(0, GFORCE_FADE_ORDER, 0, 256, 0, 0, 0, 0);
        palette_effect_set_kind(s.blackout_fade, GFORCE_BLACKOUT_KIND);
    }
}

void gforce_clear()
{
    gforce_set_blackout(0);
    gforce_set_redout(0);
}

int32_t gforce_toggle_key(int32_t, key_handler *)
{
    gforce_state.enabled = !gforce_state.enabled;
    return 1;
}

void gforce_update()
{
    const double dt = frame_dt, k = time_accel;
    pressure_loss();
    hypoxia(dt, k);
    g_levels(cockpit_flight_data[ITEM_G], dt, k);
    const gforce_state_record &s = gforce_state;
    gforce_set_blackout(std::fmin((double)s.hypoxia + s.blackout, GFORCE_FADE_CEILING));
    gforce_set_redout(std::fmin((double)s.redout, GFORCE_FADE_CEILING));
}
