// Cautions and warnings: the lamps, standing messages, tones and voices
// that watch the aircraft.
#include "source/avionics/caution.h"

#include <algorithm>
#include <cstdlib>

#include "library/3dvisual/fxterr.h"
#include "library/maths/trig.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/drone.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/models/models.h"
#include "source/radar/threat.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/fire.h"
#include "source/weapons/targets.h"

// Shared by every routine here and cleared only by caution_reset; each flag or timer remembers
// what was last started, lit or spoken, so sounds and lamps change only on an edge.
caution_state_record caution_state;

const char CAUTION_PULL_UP[] = "PULL UP PULL UP";
const char CAUTION_COLLISION[] = "COLLISION ALERT";
const char CAUTION_AOA_LOW[] = "AOA TOO LOW";
const char CAUTION_AOA_OK[] = "AOA OK";
const char CAUTION_AOA_HIGH[] = "AOA TOO HIGH";

namespace {

// The failure bits that light the master caution, byte by byte (byte 2's
// bit 4 does not count).
constexpr uint8_t CAUTION_FAILURE_MASKS[FAILURE_FLAG_BYTES] = {0xff, 0xff, 0xef, 0xff, 0x3f};
// Besides the failure bits, a lit collision or low-altitude lamp in cockpit_warnings also lights
// the master caution.
constexpr uint16_t CAUTION_WARNING_MASK = COCKPIT_LAMP_COLLISION | COCKPIT_LAMP_LOW_ALTITUDE;
// The indexer is active with this cockpit_warnings bit as well as with the
// gear down (nothing sets it).
constexpr uint16_t CAUTION_AOA_ENABLE = 0x10;

// The indexer's bands in binary angle units: 9.0, 12.25, 14.25, 17.0 degrees.
constexpr int32_t AOA_LOW_FROM = 107374182, AOA_OK_FROM = 146148192, AOA_HIGH_FROM = 170009123,
                  AOA_HIGH_TO = 202817900;
// The stall horn: 15 degrees of alpha; speeds in knots; 5 ft.
constexpr int32_t STALL_ALPHA = 0xaaaaaab;
constexpr int32_t STALL_GEAR_KNOTS = 120, STALL_SLOW_KNOTS = 100, STALL_HEIGHT = 1280, STALL_PITCH_DEGREES = 44;
constexpr double STALL_PITCH_FACTOR = 2.2222222;
// Binary angle units per degree: 2^32 / 360 is about 11,930,464.7, truncated here.
constexpr int32_t DEGREE_UNITS = 11930465;
// World units per foot: CAUTION_HIGH_FLOOR of 51,200 / 256 gives 200 ft.
constexpr int32_t FEET_UNITS = 256;
// Threat clock: 30 degrees a sector.
constexpr uint32_t CLOCK_SECTOR = 0x15555555u;
constexpr int32_t CLOCK_NOON = 12;
// Weapon type of the short-range missile (the in-range tone).
constexpr int32_t WEAPON_SHORT_RANGE_MISSILE = 23;

// Only the first gear light is read.
bool gear_down() { return cockpit_data.gear_lights[0] != 0; }

// The simulation step's ticks: frame_dt_fixed x 200, rounded.
int32_t step_ticks() { return (int32_t)(((int64_t)frame_dt_fixed * 200 + (1ll << 30)) >> 31); }

int32_t saturate(int64_t v)
{
    // Clamps 64-bit sums to the int32 range, so positions, bearings and timers never wrap.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

// The rival messages are unpinned before the new one is pinned, so at most one of a competing set
// stands.
void pin_only(const char *show, const char *remove_a, const char *remove_b, int32_t priority)
{
    message_panel_unpin(remove_a);
    if (remove_b != nullptr)
        message_panel_unpin(remove_b);
    message_panel_pin(show, priority);
}

// A timer stops growing once it reaches CAUTION_TIMER_LIMIT; it can overshoot by one step, e.g.
// 11,990 + 50 stays at 12,040.
void timer_advance(int32_t &timer, int32_t ticks)
{
    if (timer < CAUTION_TIMER_LIMIT)
        timer = saturate((int64_t)timer + ticks);
}

// With no user drone there is no route, and the callers that need one return early.
waypoint *route_waypoint() { return user_drone != nullptr ? user_drone->current_waypoint : nullptr; }

// Whether the high (200 ft) rule applies: the route's waypoint is above
// 200 ft, or there is no route waypoint (chosen: the 200 ft rule).
bool low_altitude_high_rule()
{
    const waypoint *w = route_waypoint();
    return w == nullptr || w->altitude > CAUTION_HIGH_FLOOR;
}

void aoa_set(int32_t state, const char *show, const char *remove_a, const char *remove_b)
{
    // A different previous lamp is darkened first. cockpit_lamp_set redraws only when the drawn
    // state differs or a refresh is pending, so an unchanged band costs no blit.
    if (caution_state.aoa_lamp != 0 && caution_state.aoa_lamp != state)
        cockpit_lamp_set(caution_state.aoa_lamp, 0);
    cockpit_lamp_set(state, 1);
    caution_state.aoa_lamp = state;
    pin_only(show, remove_a, remove_b, CAUTION_PRIORITY_AOA);
}

// Outside its band the indexer draws its remembered lamp unlit every
// frame; a state never set has no lamp.
void aoa_outside_band()
{
    message_panel_unpin(CAUTION_AOA_LOW);
    message_panel_unpin(CAUTION_AOA_OK);
    message_panel_unpin(CAUTION_AOA_HIGH);
    if (caution_state.aoa_lamp != 0)
        cockpit_lamp_draw(caution_state.aoa_lamp, 0);
}

} // namespace

void caution_reset()
{
    caution_state = {};
    // The sentinel lets waypoint_passage record any first distance under a mile as the closest.
    caution_state.closest_distance = CAUTION_NO_DISTANCE;
}

void caution_master()
{
    bool present = (cockpit_warnings & CAUTION_WARNING_MASK) != 0;
    // present collects the warning lamps and every masked failure byte.
    for (int32_t b = 0; b < FAILURE_FLAG_BYTES; b++)
        present = present || (failure_flags[b] & CAUTION_FAILURE_MASKS[b]) != 0;
    if (present)
        cockpit_warnings |= COCKPIT_LAMP_FAILURE;
    else
        cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_FAILURE;
    // The failure lamp follows present on every call, but the caution lamp changes only on an
    // edge. After caution_acknowledge darkens it, it stays dark while the same conditions persist.
    // A second failure arriving meanwhile does not relight it; only a clear followed by a new
    // condition does.
    const int32_t now = present ? 1 : 0;
    if (now == caution_state.caution_memory)
        return;
    caution_state.caution_memory = now;
    if (now)
        cockpit_warnings |= COCKPIT_LAMP_CAUTION;
    else
        cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_CAUTION;
}

void caution_acknowledge() { cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_CAUTION; }

void caution_ground_collision()
{
    int32_t v[3];
    models_get_world_velocity(v);
    const obj_position &p = *player_position;
    bool warned = false;
    // Walks k = 0..15 seconds of straight-line flight at the current velocity and stops at the
    // first predicted point at or below the terrain. v[1] moves z and v[2] moves altitude.
    for (int32_t k = 0; k <= CAUTION_LOOK_AHEAD && !warned; k++) {
        const int32_t qx = saturate((int64_t)p.x + (int64_t)k * v[0]);
        const int32_t qz = saturate((int64_t)p.z + (int64_t)k * v[1]);
        const int64_t qa = (int64_t)p.altitude + (int64_t)k * v[2];
        // With the gear down every point is skipped, so a landing never warns.
        if (qa > terrain_height(qx, qz) || gear_down())
            continue;
        warned = true;
        cockpit_warnings |= COCKPIT_LAMP_COLLISION;
        // Pull-up if the ground is 6 seconds or less away while descending; otherwise the milder
        // collision alert. Each replaces the other on the panel.
        if (k <= CAUTION_PULLUP_SECONDS && cockpit_data.climb_rate < 0) {
            pin_only(CAUTION_PULL_UP, CAUTION_COLLISION, nullptr, CAUTION_PRIORITY_COLLISION);
            // After caution_reset the timers start at 0, so the first voice waits until more than
            // 1,000 (or 2,000) ticks have passed.
            if (caution_state.pullup_timer > CAUTION_PULLUP_REPEAT) {
                sound_play_speech(SAMPLE_PULLUP_VOICE);
                caution_state.pullup_timer = 0;
            }
        } else {
            pin_only(CAUTION_COLLISION, CAUTION_PULL_UP, nullptr, CAUTION_PRIORITY_COLLISION);
            if (caution_state.collision_timer > CAUTION_COLLISION_REPEAT) {
                sound_play_speech(SAMPLE_COLLISION_VOICE);
                caution_state.collision_timer = 0;
            }
        }
    }
    if (!warned) {
        message_panel_unpin(CAUTION_PULL_UP);
        message_panel_unpin(CAUTION_COLLISION);
        cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_COLLISION;
    }
    // Both timers advance on every call, warned or not.
    const int32_t ticks = step_ticks();
    timer_advance(caution_state.pullup_timer, ticks);
    timer_advance(caution_state.collision_timer, ticks);
}

void caution_aoa_indexer()
{
    const int32_t alpha = cockpit_data.angle_of_attack;
    const bool active = gear_down() || (cockpit_warnings & CAUTION_AOA_ENABLE) != 0;
    // The bands are half-open: [LOW_FROM, OK_FROM) low, [OK_FROM, HIGH_FROM) on speed, and
    // HIGH_FROM up to and including HIGH_TO high.
    if (active && alpha >= AOA_LOW_FROM && alpha < AOA_OK_FROM)
        aoa_set(LAMP_AOA_LOW, CAUTION_AOA_LOW, CAUTION_AOA_OK, CAUTION_AOA_HIGH);
    else if (active && alpha >= AOA_OK_FROM && alpha < AOA_HIGH_FROM)
        aoa_set(LAMP_AOA_ON_SPEED, CAUTION_AOA_OK, CAUTION_AOA_HIGH, CAUTION_AOA_LOW);
    else if (active && alpha >= AOA_HIGH_FROM && alpha <= AOA_HIGH_TO)
        aoa_set(LAMP_AOA_HIGH, CAUTION_AOA_HIGH, CAUTION_AOA_OK, CAUTION_AOA_LOW);
    else
        aoa_outside_band();
}

void caution_low_altitude()
{
    // Truncated to whole feet.
    const int32_t feet = cockpit_data.height_above_ground / FEET_UNITS;
    const bool high_rule = low_altitude_high_rule();
    const int32_t floor_feet = (high_rule ? CAUTION_HIGH_FLOOR : CAUTION_LOW_FLOOR) / FEET_UNITS;
    const bool descending = cockpit_data.climb_rate < 0;
    // The lamp has hysteresis: it lights only while descending at or below the floor, and goes out
    // only above the floor, not merely on climbing.
    if (!caution_state.low_lamp && descending && feet <= floor_feet) {
        caution_state.low_lamp = 1;
        cockpit_lamp_draw(LAMP_LOW_ALTITUDE, 1);
        cockpit_warnings |= COCKPIT_LAMP_LOW_ALTITUDE;
        caution_state.low_time = game_time;
    } else if (caution_state.low_lamp && feet > floor_feet) {
        caution_state.low_lamp = 0;
        cockpit_lamp_draw(LAMP_LOW_ALTITUDE, 0);
        cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_LOW_ALTITUDE;
        caution_state.low_time = game_time;
    }
    // The voice needs more than CAUTION_LOW_REPEAT of game_time since the lamp last changed or
    // spoke. It also needs gear up, descent and height strictly below the floor, so at exactly 200
    // ft the lamp lights but there is no voice.
    if ((int64_t)game_time - caution_state.low_time > CAUTION_LOW_REPEAT && !gear_down() && descending &&
        feet < floor_feet) {
        sound_play_speech(SAMPLE_ALTITUDE_VOICE);
        caution_state.low_time = game_time;
    }
}

void caution_stall_horn()
{
    const cockpit_data_record &d = cockpit_data;
    const int32_t tas = d.true_airspeed;
    // Whole degrees of pitch either side of level.
    const int32_t pitch = std::abs(d.pitch / DEGREE_UNITS);
    // Third case, example: pitch 45 gives 45 x 2.2222222 + 1 = 100.999999, so the horn wants a
    // true airspeed of 100 kt or less.
    const bool wanted = (d.angle_of_attack > STALL_ALPHA && gear_down() && tas < STALL_GEAR_KNOTS && d.climb_rate < 0) ||
                        (tas < STALL_SLOW_KNOTS && d.height_above_ground > STALL_HEIGHT) ||
                        (pitch > STALL_PITCH_DEGREES && tas < pitch * STALL_PITCH_FACTOR + 1);
    // The horn is started and stopped only on a change of wanted.
    if (wanted && !caution_state.stall_horn) {
        sound_stall_start();
        caution_state.stall_horn = 1;
    } else if (!wanted && caution_state.stall_horn) {
        sound_stall_stop();
        caution_state.stall_horn = 0;
    }
}

int32_t caution_endurance(int32_t fuel, int32_t flow)
{
    if (flow <= 0)
        return -1;
    // Example: fuel 1,000 at flow 3,600 gives 720,000,000 / 3,600 = 200,000 ticks.
    return saturate((int64_t)fuel * 720000 / flow);
}

int32_t caution_time_needed(int64_t distance, int32_t knots)
{
    const int32_t time = avionics_time_to_go(distance, knots);
    if (time < 0)
        return -1;
    // A negative time from avionics_time_to_go passes through as -1 without the reserve.
    return saturate((int64_t)time + CAUTION_BINGO_RESERVE);
}

void caution_bingo()
{
    waypoint *w = route_waypoint();
    if (w == nullptr)
        return;
    // Measured to the route's last waypoint.
    const waypoint *last = waypoint_last(w);
    const int32_t endurance = caution_endurance(cockpit_data.fuel, cockpit_data.fuel_flow);
    const int64_t distance = avionics_distance(player_position->x, player_position->z, last->x, last->z);
    const int32_t needed = caution_time_needed(distance, cockpit_data.airspeed);
    // The positive checks skip either -1 result. The call is spoken on every call while time
    // needed exceeds endurance.
    if (needed > 0 && endurance > 0 && needed > endurance)
        sound_play_speech(SAMPLE_BINGO_VOICE);
}

void caution_missile_warning()
{
    // The tone starts once, on the first near step, but its frequency is set again on every near
    // step.
    if (threat_missile_soonest() < CAUTION_MISSILE_NEAR) {
        if (!caution_state.missile_warning) {
            sound_missile_tone_start();
            caution_state.missile_warning = 1;
        }
        sound_missile_tone_frequency(CAUTION_MISSILE_RATE);
    } else if (caution_state.missile_warning) {
        sound_missile_tone_stop();
        caution_state.missile_warning = 0;
    }
}

void caution_inrange_tone()
{
    // The tone needs the short-range missile selected and in range; it is started and stopped only
    // on a change.
    const bool wanted = weapon_current_type == WEAPON_SHORT_RANGE_MISSILE && weapon_in_range_get() != 0;
    if (wanted && !caution_state.inrange_tone) {
        sound_inrange_tone_start();
        caution_state.inrange_tone = 1;
    } else if (!wanted && caution_state.inrange_tone) {
        sound_inrange_tone_stop();
        caution_state.inrange_tone = 0;
    }
}

void waypoint_passage()
{
    waypoint *w = route_waypoint();
    if (w == nullptr)
        return;
    const int64_t d = avionics_distance(player_position->x, player_position->z, w->x, w->z);
    // Tracking happens only within one mile. The cast below is within range because d is under
    // 1,351,680 there.
    if (d >= CAUTION_WAYPOINT_NEAR)
        return;
    // The closest distance follows the approach down. Example: 900,000 then 700,000 are kept, and
    // 720,000 is the first growth, which counts as passing.
    if (d <= caution_state.closest_distance) {
        caution_state.closest_distance = (int32_t)d;
        return;
    }
    // Cleared even at the route's end, so tracking starts over for the next approach.
    caution_state.closest_distance = CAUTION_NO_DISTANCE;
    waypoint *next = w->next;
    if (next == nullptr)
        return;
    dbrecord_waypoint_reached(w);
    // Spoken once per flight, when going from a waypoint above 0 to one at or below 0.
    if (!caution_state.landing_called && w->altitude > 0 && next->altitude <= 0) {
        sound_play_speech(SAMPLE_LANDING_CALL);
        caution_state.landing_called = 1;
    }
    // While the drone holds its waypoint, passage is recorded but the route does not advance.
    if (!movement_hold_waypoint(user_drone)) {
        user_drone->previous_waypoint = w;
        user_drone->current_waypoint = next;
    }
}

int32_t threat_clock_position(uint32_t bearing)
{
    // The first sector (just right of the nose) and the last few units of
    // the turn are both twelve o'clock.
    const uint32_t sector = bearing / CLOCK_SECTOR;
    // Example: bearing 0x30000000 / 0x15555555 gives sector 2, two o'clock.
    return sector == 0 || sector >= (uint32_t)CLOCK_NOON ? CLOCK_NOON : (int32_t)sector;
}

void threat_call_clock(const target_record *threat)
{
    int32_t position[3];
    if (threat == nullptr || !target_get_position(threat, position))
        return;
    const obj_position &p = *player_position;
    const uint32_t bearing =
        atan2_angle(saturate((int64_t)position[0] - p.x), saturate((int64_t)position[1] - p.z)) - (uint32_t)player_heading;
    // The second argument is 1 when the threat is higher than the player.
    speech_threat_clock_call(threat_clock_position(bearing), position[2] > p.altitude ? 1 : 0, 1);
}
