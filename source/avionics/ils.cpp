// The ILS receiver.
#include "source/avionics/ils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/graphics/line.h"
#include "library/graphics/linerast.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "source/radar/hud.h"

// Runs the ILS receiver: it picks an airfield, then the beacon on that airfield whose runway
// heading lies nearest the wind, and from the player's position derives localizer and glideslope
// errors (kept here as raw angles) and needle deviations (written into cockpit_data). The cone
// test reads the raw errors that the two deviation functions leave, and the time to go reads the
// cone test's flags, so per frame the deviations come first, then the cone test, then the time to
// go. The text and map functions only read the selection and its beacon.
int32_t ils_selected_airfield;
int32_t ils_localizer_error;
int32_t ils_glideslope_error;
int32_t ils_localizer_flag;
int32_t ils_glideslope_flag;
int32_t ils_steering_cue;

namespace {

// A quarter of the 32-bit binary circle, so 90 degrees.
constexpr int32_t QUARTER_TURN = 0x40000000;
// The glideslope reverses beyond a pitch of -87 or 93 degrees.
constexpr int32_t PITCH_REVERSED_LOW = -(QUARTER_TURN - ILS_GLIDE_ANGLE);
constexpr int32_t PITCH_REVERSED_HIGH = QUARTER_TURN + ILS_GLIDE_ANGLE;
// An airfield within 9,000 ft of the route's last waypoint is its
// destination.
constexpr uint32_t DESTINATION_RANGE = 2304000;
// Position units per foot: 9,000 ft is 9,000 x 256 = 2,304,000, the destination range above.
constexpr int32_t FEET = 256;
constexpr int32_t TICKS_PER_SECOND = 200;
// Airspeed in knots to feet per second.
constexpr double KNOTS_TO_FEET_PER_SECOND = 1.7;
// The approach cone on the map: 12 nautical miles long, 5 and 20 degrees
// either side.
constexpr int32_t CONE_LENGTH = 18665472;
// Half-widths at the cone's far end, about the cone length times the tangent of 5 and of 20
// degrees.
constexpr int32_t CONE_INNER_HALF_WIDTH = 1633228;
constexpr int32_t CONE_OUTER_HALF_WIDTH = 6781788;
constexpr uint32_t CONE_LINE_PATTERN = 0xcccccccc;
constexpr int32_t CONE_COLOUR = 207;
const char *const NO_ILS_NAME = "NO ILS  ";
const char *const NO_ILS_FREQUENCY = "000.0";
const char *const NO_ILS_RUNWAY = "00";
constexpr int32_t NAME_SHOWN = 8;

// Subtracts modulo 2^32, so an angle difference wraps into a signed half turn: 0x10000000 -
// 0xf0000000 gives 0x20000000, 45 degrees rather than -315.
int32_t wrap_sub(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

// Widens before negating so that INT32_MIN's magnitude, 2^31, fits.
int64_t abs64(int32_t v)
{
    return v < 0 ? -(int64_t)v : (int64_t)v;
}

int32_t clamp_error(int32_t error)
{
    return error > ILS_CLAMP ? ILS_CLAMP : error < -ILS_CLAMP ? -ILS_CLAMP : error;
}

// A clamped error as a 1.31 fraction of the full scale.
int32_t scale_error(int32_t clamped)
{
    return (int32_t)((int64_t)clamped * ((int64_t)1 << 31) / ILS_FULL_SCALE);
}

uint32_t distance_to(const ils_beacon_slot *b)
{
    return ils_horizontal_distance(player_position->x, player_position->z, b->x, b->z);
}

// False only in the cone test's "outside" case: both flags set with no steering cue.
bool inside_cone()
{
    return !(ils_localizer_flag == 1 && ils_glideslope_flag == 1 && ils_steering_cue == 0);
}

bool enemy_at(int32_t x, int32_t z)
{
    return gameplay_side_at(x, z) == GAMEPLAY_SIDE_ENEMY;
}

// Stops at the first record not in use; with no usable airfield it answers 0 even though record 0
// may be unusable.
int32_t first_usable()
{
    for (int32_t i = 0; i < AIRFIELD_TABLE_SIZE && airfield_in_use(i); i++)
        if (ils_airfield_usable(i))
            return i;
    return 0;
}

// The index after i, round the records in use.
int32_t next_in_use(int32_t i)
{
    return airfield_in_use(i + 1) ? i + 1 : 0;
}

} // namespace

void ils_reset()
{
    ils_localizer_error = 0;
    ils_glideslope_error = 0;
    ils_selected_airfield = 0;
}

bool ils_airfield_usable(int32_t index)
{
    if (!airfield_in_use(index))
        return false;
    const airfield_record &a = airfield_table[index];
    // Usable means the first beacon slot holds an ILS beacon and the airfield is not on enemy
    // ground.
    return a.beacon[0].tag == ILS_BEACON_OBJECT && !enemy_at(a.x, a.z);
}

void ils_select_airfield()
{
    ils_selected_airfield = 0;
    const waypoint *last = nullptr;
    if (user_drone != nullptr && user_drone->current_waypoint != nullptr)
        last = waypoint_last(user_drone->current_waypoint);
    if (last != nullptr) {
        // Only the first airfield within range of the last waypoint counts: if it is unusable the
        // search stops and falls back to the first usable airfield.
        for (int32_t i = 0; i < AIRFIELD_TABLE_SIZE && airfield_in_use(i); i++) {
            const airfield_record &a = airfield_table[i];
            if (ils_horizontal_distance(a.x, a.z, waypoint_x(last), waypoint_y(last)) > DESTINATION_RANGE)
                continue;
            if (ils_airfield_usable(i)) {
                ils_selected_airfield = i;
                return;
            }
            break;
        }
    }
    ils_selected_airfield = first_usable();
}

int32_t ils_next_airfield(int32_t, key_handler *)
{
    int32_t i = ils_selected_airfield;
    // With no record after the current one, the selection wraps to 0 without testing whether 0 is
    // usable.
    if (!airfield_in_use(i + 1)) {
        ils_selected_airfield = 0;
        return 1;
    }
    // Once round the table at most.
    for (int32_t tried = 0; tried < AIRFIELD_TABLE_SIZE; tried++) {
        i = next_in_use(i);
        if (ils_airfield_usable(i)) {
            ils_selected_airfield = i;
            return 1;
        }
    }
    ils_selected_airfield = 0;
    return 1;
}

ils_beacon_slot *ils_current_beacon()
{
    if (ils_selected_airfield < 0 || ils_selected_airfield >= AIRFIELD_TABLE_SIZE)
        return nullptr;
    airfield_record &a = airfield_table[ils_selected_airfield];
    const int32_t wind = mission_wind_direction / ILS_DEGREE;
    ils_beacon_slot *kept = nullptr;
    int32_t kept_off = 0;
    // Slots are read until the first one without a beacon. The offset from the wind is folded to
    // 0..180 degrees: a heading of 350 against a wind of 10 gives 340, then |340 - 360| = 20. On a
    // tie the earlier slot stays.
    for (int32_t s = 0; s < AIRFIELD_BEACON_SLOTS && a.beacon[s].tag == ILS_BEACON_OBJECT; s++) {
        int32_t off = std::abs(a.beacon[s].heading / ILS_DEGREE - wind);
        if (off > 180)
            off = std::abs(off - 360);
        if (kept == nullptr || off < kept_off) {
            kept = &a.beacon[s];
            kept_off = off;
        }
    }
    // The beacon itself, not only the airfield, must be off enemy ground.
    if (kept == nullptr || enemy_at(kept->x, kept->z))
        return nullptr;
    return kept;
}

void ils_localizer_deviation()
{
    const ils_beacon_slot *b = ils_current_beacon();
    if (b == nullptr) {
        // With no beacon the needle is pinned at full deflection on side 1.
        cockpit_data.localizer_side = 1;
        cockpit_data.localizer_deviation = -scale_error(ILS_CLAMP);
        return;
    }
    // The error is the bearing from the aircraft to the beacon less the runway heading.
    const uint32_t bearing =
        atan2_angle(wrap_sub(b->x, player_position->x), wrap_sub(b->z, player_position->z));
    ils_localizer_error = wrap_sub((int32_t)bearing, b->heading);
    const int32_t clamped = clamp_error(ils_localizer_error);
    int32_t deviation = scale_error(clamped);
    // Flying away from the runway heading reverses the needle.
    if (abs64(wrap_sub(b->heading, cockpit_data.heading)) > QUARTER_TURN)
        deviation = -deviation;
    cockpit_data.localizer_deviation = deviation;
    cockpit_data.localizer_side = clamped > 0 ? 1 : -1;
}

void ils_glideslope_deviation()
{
    const ils_beacon_slot *b = ils_current_beacon();
    if (b == nullptr) {
        cockpit_data.glideslope_deviation = scale_error(ILS_CLAMP);
        return;
    }
    // The height is taken above the terrain at the beacon, and the distance is capped so that it
    // fits atan2_angle's signed argument.
    const int32_t h = wrap_sub(player_position->altitude, terrain_height(b->x, b->z));
    const uint32_t d = distance_to(b);
    const int32_t elevation = (int32_t)atan2_angle(h, d > INT32_MAX ? INT32_MAX : (int32_t)d);
    ils_glideslope_error = wrap_sub(elevation, ILS_GLIDE_ANGLE);
    // Above the glide angle the error is positive and the needle goes negative.
    int32_t deviation = -scale_error(clamp_error(ils_glideslope_error));
    if (cockpit_data.pitch < PITCH_REVERSED_LOW || cockpit_data.pitch > PITCH_REVERSED_HIGH)
        deviation = -deviation;
    cockpit_data.glideslope_deviation = deviation;
}

void ils_cone_test()
{
    const ils_beacon_slot *b = ils_current_beacon();
    const int64_t localizer = abs64(ils_localizer_error), glideslope = abs64(ils_glideslope_error);
    // The range test divides into whole nautical miles, so the fraction beyond ILS_CONE_RANGE_NM
    // is ignored.
    bool outside = b == nullptr || localizer > ILS_CONE_OUTER || glideslope > ILS_CONE_OUTER;
    if (!outside)
        outside = distance_to(b) / (uint32_t)ILS_NAUTICAL_MILE > ILS_CONE_RANGE_NM;
    if (outside) {
        ils_localizer_flag = ils_glideslope_flag = 1;
        ils_steering_cue = 0;
    } else if (localizer > ILS_CONE_INNER || glideslope > ILS_CONE_INNER) {
        ils_localizer_flag = ils_glideslope_flag = 1;
        ils_steering_cue = 1;
    } else {
        ils_localizer_flag = ils_glideslope_flag = 0;
        ils_steering_cue = 0;
    }
}

void ils_time_to_go()
{
    // -1 means no time to go.
    cockpit_data.ils_time_to_go = -1;
    const ils_beacon_slot *b = ils_current_beacon();
    if (b == nullptr || !inside_cone())
        return;
    // Rolling backwards has no time to go either.
    const int32_t speed = (int32_t)(cockpit_data.airspeed * KNOTS_TO_FEET_PER_SECOND);
    if (speed <= 0)
        return;
    // Feet over feet per second gives whole seconds, truncated before the 200 ticks per second are
    // applied: 51,200,000 units is 200,000 ft, and at 300 knots (510 ft/s) that is 392 s, so
    // 78,400 ticks.
    cockpit_data.ils_time_to_go = (int32_t)((distance_to(b) / FEET) / (uint32_t)speed) * TICKS_PER_SECOND;
}

void ils_distance()
{
    const ils_beacon_slot *b = ils_current_beacon();
    cockpit_data.ils_range = b == nullptr ? 0 : (int32_t)distance_to(b);
}

void ils_name_text(char *text)
{
    if (!ils_airfield_usable(ils_selected_airfield)) {
        std::strcpy(text, NO_ILS_NAME);
        return;
    }
    // The name is padded or cut to exactly eight characters.
    std::snprintf(text, ILS_TEXT_SIZE, "%-*.*s", NAME_SHOWN, NAME_SHOWN, airfield_table[ils_selected_airfield].name);
}

void ils_frequency_text(char *text)
{
    const char *shown = ils_airfield_usable(ils_selected_airfield) ? airfield_table[ils_selected_airfield].frequency
                                                                   : NO_ILS_FREQUENCY;
    std::snprintf(text, ILS_TEXT_SIZE, "%s", shown);
}

void ils_runway_text(char *text)
{
    const ils_beacon_slot *b = ils_current_beacon();
    if (b == nullptr)
        std::strcpy(text, NO_ILS_RUNWAY);
    else
        std::snprintf(text, ILS_TEXT_SIZE, b->runway >= 10 ? "%i" : "0%i", b->runway);
}

void ils_draw_runway()
{
    const ils_beacon_slot *b = ils_current_beacon();
    if (b == nullptr)
        return;
    // Points are taken relative to the beacon's cell, which the view is centred on.
    view2d_set_centre(b->cell_x, b->cell_y);
    const int32_t bx = b->x - b->cell_x, bz = b->z - b->cell_y;
    // Inner and outer edges on both sides start CONE_LENGTH along -z from the beacon, then turn
    // about the beacon by the negated runway heading.
    const int32_t offsets[4] = {CONE_INNER_HALF_WIDTH, -CONE_INNER_HALF_WIDTH, CONE_OUTER_HALF_WIDTH,
                                -CONE_OUTER_HALF_WIDTH};
    int32_t px[4], pz[4];
    for (int32_t i = 0; i < 4; i++) {
        px[i] = bx + offsets[i];
        pz[i] = bz - CONE_LENGTH;
        hud_rotate_point(&px[i], &pz[i], bx, bz, wrap_sub(0, b->heading));
    }
    line_pattern = CONE_LINE_PATTERN;
    for (int32_t i = 0; i < 4; i++)
        draw_line_pattern(bx, bz, px[i], pz[i], CONE_COLOUR);
    // Joins the two outer edges' far ends to close the cone.
    draw_line_pattern(px[2], pz[2], px[3], pz[3], CONE_COLOUR);
}
