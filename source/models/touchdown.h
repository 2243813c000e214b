// What happens when the player's aircraft meets the ground or another
// object: the landing assessment at touchdown with its penalty rules and
// rating, the ground-roll checks (gear collapse, raised ground, ditching,
// gear overspeed), the collision test against mobile objects, ground objects
// and craters, the carrier deck landing, the take-off notice, what a
// completed landing does in each game mode, and the placing of the aircraft
// at a new position (restarts, autoland, carrier start).
#pragma once
#include <cstdint>

// landing_fail_bits: the criteria a landing failed.
enum : uint8_t {
    LANDING_FAIL_SINK = 0x01,  // "Descent rate too high"
    LANDING_FAIL_SPEED = 0x02, // "Velocity too high"
    LANDING_FAIL_ROLL = 0x04,  // "Roll angle too high"
    LANDING_FAIL_PITCH = 0x08, // "Pitch angle too high/low"
    LANDING_FAIL_BETA = 0x10   // "Beta angle too high"
};

// Landing ratings in the debriefing: 1 best .. 4, 5 crash landing, 6 ditched.
enum : int32_t { LANDING_RATING_CRASH = 5, LANDING_RATING_DITCHED = 6 };

// The penalty sum of a landing (speed and sink rate in ft/s, angles in
// radians), by the gentle rules (runway with the gear out) or the strict
// ones; the failed criteria are added to fail_bits.
double landing_penalty(double v, double beta, double sink, double pitch, double roll, int32_t strict,
                       uint8_t *fail_bits);
// The assessment at the first ground contact (all zeros for a deck landing).
void touchdown_assess(double v, double beta, double sink, double pitch, double roll);
// A landing rated 1-4: rearming and repair in the player-versus-player modes,
// the flag in capture the flag.
void landing_complete();
// Leaving the ground: "Notify Takeoff" for the user drone.
void takeoff_notify();
// 1 when the aircraft stands on a friendly runway.
int32_t friendly_landing_test();
// Offers the exit question after a landing on a friendly runway.
void friendly_landing_notice();

// Each step: the ground checks (unless the player is invulnerable) and the
// collision test.
void ground_roll_check();
void collision_check();

// Puts the aircraft at a new state: world position, binary angles, speed and
// climb speed in world units per second, reheat percent.
void models_set_state(const int32_t position[3], int32_t heading, int32_t pitch, int32_t roll, int32_t speed,
                      int32_t climb_speed, int32_t reheat_percent);
// Restart at a position: level, 200 knots.
void models_reposition(int32_t x, int32_t z, int32_t altitude);
// Moves the player's object; on a carrier relative to the carrier.
void models_place_player(int32_t x, int32_t z, int32_t altitude);

// The front end's names of the weather kinds and the wind directions.
extern const char *const weather_names[4];
extern const char *const wind_direction_names[8];
