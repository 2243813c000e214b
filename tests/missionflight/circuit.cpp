// The training circuit as a keyboard player flies it (missionflight
// --circuit). After the take-off (50 ft up) the player's keys go down and up
// through the keyboard's own path, after each step of the flight model, as
// the flight state asks: G raises the gear and Shift+- takes the reheat off;
// then a right-hand circuit round the runway the ILS serves, 1,500 ft above
// the field at about 250 kt: out past the beacon and across to the right,
// back along the downwind leg to 4 nm behind the beacon and round onto the
// final toward it. Wings level and inside the ILS cone, farther out than the
// autoland's limit, Alt+A; then Shift+Tab for eight times speed, as a player
// waits out the approach, and the autoland lands. Stopped on the runway,
// Ctrl+Q asks the exit question (the script answers it: the question drops
// the keys posted before it shows). Each stage is reported once
// ("circuit: ...").
#include "tests/missionflight/circuit.h"

#include <cmath>
#include <cstdio>

#include "library/3dvisual/fxterr.h"
#include "library/system/key.h"
#include "source/avionics/autoland.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"
#include "source/fxgloop.h"
#include "source/models/models.h"

namespace {

constexpr double FOOT = 256.0;
constexpr double NM_FEET = 6076.0;
constexpr double DEGREES_PER_ANGLE = 360.0 / 4294967296.0;
constexpr double PI = 3.141592653589793;

// The circuit, relative to the beacon: nautical miles along the landing
// direction and to its right. The crosswind point, then the downwind leg's
// end, from where the final turn goes toward the beacon itself.
struct circuit_point {
    double along_nm, right_nm;
};
constexpr circuit_point CROSSWIND{1.5, 1.0};
constexpr circuit_point DOWNWIND_END{-5.5, 1.0};
constexpr double POINT_REACHED_NM = 0.5;
constexpr double CIRCUIT_HEIGHT_FT = 1500.0;
// The airspeed kept by the throttle keys, with the band either side.
constexpr int32_t CIRCUIT_KNOTS = 250, KNOTS_BAND = 10;
// The lever's gate to the reheat lies at 0.76: the raise key is held only
// well below it (a fresh press at 0.73-0.75 jumps onto the gate).
constexpr double LEVER_RAISE_BELOW = 0.72;

// Alt+A is pressed with a margin inside the autoland's own limits (it
// refuses within 16,040 ft of the beacon and at 20 degrees of pitch or
// roll).
constexpr double AUTOLAND_FROM_FT = 18000.0;
constexpr double LEVEL_DEGREES = 8.0;
constexpr int32_t AUTOLAND_TOUCHED_DOWN = 5;

// The attitude the keys fly toward: a bank for the heading error (up to
// 60 degrees), a pitch for the height error (up to 8 degrees), each key held
// while the attitude is off by more than its band.
constexpr double BANK_LIMIT = 60.0, BANK_PER_DEGREE = 2.0, BANK_BAND = 3.0;
constexpr double CLIMB_LIMIT = 8.0, CLIMB_PER_FOOT = 0.02, PITCH_BAND = 1.0;

enum : uint8_t {
    SCAN_MINUS = 0x0c, SCAN_EQUALS = 0x0d, SCAN_TAB = 0x0f, SCAN_Q = 0x10, SCAN_A = 0x1e, SCAN_G = 0x22,
    SCAN_UP = 0x48, SCAN_LEFT = 0x4b, SCAN_RIGHT = 0x4d, SCAN_DOWN = 0x50
};

enum class stage { takeoff, crosswind, downwind, final_turn, autoland, landed, stopped };

struct held_key {
    uint8_t scan;
    bool extended;
    bool down;
};
held_key key_left{SCAN_LEFT, true, false}, key_right{SCAN_RIGHT, true, false};
held_key key_nose_up{SCAN_DOWN, true, false}, key_nose_down{SCAN_UP, true, false};
held_key key_faster{SCAN_EQUALS, false, false}, key_slower{SCAN_MINUS, false, false};

stage now = stage::takeoff;

void post(uint8_t scan, bool extended, bool down)
{
    if (extended)
        key_post_event(KEY_EXTENDED);
    key_post_event(down ? scan : static_cast<uint8_t>(scan | KEY_RELEASE));
}

void hold(held_key &k, bool down)
{
    if (k.down != down) {
        k.down = down;
        post(k.scan, k.extended, down);
    }
}

// A key pressed and let go, with a modifier (Shift, Alt) held round it.
void press(uint8_t scan, int32_t modifier = 0)
{
    if (modifier != 0)
        post(static_cast<uint8_t>(modifier), false, true);
    post(scan, false, true);
    post(scan, false, false);
    if (modifier != 0)
        post(static_cast<uint8_t>(modifier), false, false);
}

void let_go()
{
    for (held_key *k : {&key_left, &key_right, &key_nose_up, &key_nose_down, &key_faster, &key_slower})
        hold(*k, false);
}

double degrees(int32_t binary_angle) { return binary_angle * DEGREES_PER_ANGLE; }

double wrap_degrees(double d)
{
    while (d > 180.0)
        d -= 360.0;
    while (d < -180.0)
        d += 360.0;
    return d;
}

struct point {
    double x, z;
};

point circuit_position(const ils_beacon_slot &b, circuit_point p)
{
    const double h = degrees(b.heading) * PI / 180.0;
    const double along = p.along_nm * NM_FEET * FOOT, right = p.right_nm * NM_FEET * FOOT;
    return {b.x + along * std::sin(h) + right * std::cos(h), b.z + along * std::cos(h) - right * std::sin(h)};
}

double feet_to(point p) { return std::hypot(p.x - player_position->x, p.z - player_position->z) / FOOT; }

// Nautical miles along the landing direction from the beacon to the jet.
double along_nm(const ils_beacon_slot &b)
{
    const double h = degrees(b.heading) * PI / 180.0;
    return ((player_position->x - b.x) * std::sin(h) + (player_position->z - b.z) * std::cos(h)) / FOOT / NM_FEET;
}

double heading_error_to(point p)
{
    const double bearing = std::atan2(p.x - player_position->x, p.z - player_position->z) * 180.0 / PI;
    return wrap_degrees(bearing - degrees(player_heading));
}

// The keys toward the point at the circuit's height and speed.
void steer(point to, double field_ft)
{
    const double bank = std::fmax(-BANK_LIMIT, std::fmin(BANK_LIMIT, heading_error_to(to) * BANK_PER_DEGREE));
    const double roll = degrees(player_roll);
    hold(key_right, bank - roll > BANK_BAND);
    hold(key_left, bank - roll < -BANK_BAND);
    const double height_error = field_ft + CIRCUIT_HEIGHT_FT - player_position->altitude / FOOT;
    const double climb = std::fmax(-CLIMB_LIMIT, std::fmin(CLIMB_LIMIT, height_error * CLIMB_PER_FOOT));
    const double pitch = degrees(player_pitch);
    hold(key_nose_up, climb - pitch > PITCH_BAND);
    hold(key_nose_down, climb - pitch < -PITCH_BAND);
    hold(key_faster, player_airspeed < CIRCUIT_KNOTS - KNOTS_BAND && flight_model.controls.power < LEVER_RAISE_BELOW);
    hold(key_slower, player_airspeed > CIRCUIT_KNOTS + KNOTS_BAND);
}

void report(const char *what, double beacon_ft)
{
    std::printf("circuit: %s at game time %d, %.0f ft from the beacon, %d ft up, %d kt\n", what, game_time, beacon_ft,
                static_cast<int32_t>(player_position->altitude / FOOT), player_airspeed);
    std::fflush(stdout);
}

// The circuit ends (stopped on the runway, or given up): every key let go
// and Ctrl+Q.
void finish(const char *what, double beacon_ft)
{
    let_go();
    report(what, beacon_ft);
    press(SCAN_Q, SCAN_CTRL);
    now = stage::stopped;
}

bool level_for_autoland(point beacon)
{
    const bool cone = !(ils_localizer_flag == 1 && ils_glideslope_flag == 1 && ils_steering_cue == 0);
    return cone && std::fabs(degrees(player_roll)) < LEVEL_DEGREES && std::fabs(degrees(player_pitch)) < LEVEL_DEGREES &&
           std::fabs(heading_error_to(beacon)) < LEVEL_DEGREES;
}

} // namespace

void circuit_step(bool airborne)
{
    const ils_beacon_slot *b = ils_current_beacon();
    if (player_position == nullptr || b == nullptr || (now == stage::takeoff && !airborne))
        return;
    const point beacon{static_cast<double>(b->x), static_cast<double>(b->z)};
    const double field_ft = terrain_height(b->x, b->z) / FOOT;
    switch (now) {
    case stage::takeoff:
        press(SCAN_G);
        press(SCAN_MINUS, SCAN_LEFT_SHIFT);
        report("gear up, reheat off", feet_to(beacon));
        now = stage::crosswind;
        break;
    case stage::crosswind: {
        const point to = circuit_position(*b, CROSSWIND);
        steer(to, field_ft);
        if (feet_to(to) < POINT_REACHED_NM * NM_FEET) {
            report("downwind", feet_to(beacon));
            now = stage::downwind;
        }
        break;
    }
    case stage::downwind:
        steer(circuit_position(*b, DOWNWIND_END), field_ft);
        if (along_nm(*b) < DOWNWIND_END.along_nm + POINT_REACHED_NM) {
            report("final turn", feet_to(beacon));
            now = stage::final_turn;
        }
        break;
    case stage::final_turn:
        steer(beacon, field_ft);
        if (feet_to(beacon) < AUTOLAND_FROM_FT) {
            finish("too close for the autoland", feet_to(beacon));
        } else if (level_for_autoland(beacon)) {
            let_go();
            press(SCAN_A, SCAN_ALT);
            press(SCAN_TAB, SCAN_LEFT_SHIFT);
            report("Alt+A", feet_to(beacon));
            now = stage::autoland;
        }
        break;
    case stage::autoland:
        if (autoland_stage >= AUTOLAND_TOUCHED_DOWN) {
            report("touchdown", feet_to(beacon));
            now = stage::landed;
        } else if (!autoland_active) {
            finish("autoland off", feet_to(beacon));
        }
        break;
    case stage::landed:
        if (!autoland_active && player_on_ground && player_airspeed == 0)
            finish("stopped", feet_to(beacon));
        break;
    case stage::stopped:
        break;
    }
}
