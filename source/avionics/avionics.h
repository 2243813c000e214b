// The avionics step and the cockpit data.
#pragma once
#include <cstdint>

// The per-step sample of the player's flight state in integer units that
// the instruments and displays read.
struct cockpit_data_record {
    int32_t heading, pitch, roll;  // binary angles
    int32_t altitude;              // world units
    int32_t height_above_ground;   // world units, 0 when not positive
    int32_t climb_rate;            // world units per minute
    int32_t angle_of_attack;       // binary angle
    int32_t airspeed;              // knots
    int32_t true_airspeed, true_airspeed_copy, equivalent_airspeed;
    double mach;
    double g_load;
    int32_t reheat;                // 0-100
    int32_t engine;                // spool x 100
    int32_t engine_temperature;
    int32_t fuel, fuel_tenths, internal_fuel, external_fuel, fuel_flow;
    int32_t gear_lights[3];        // 1 while the gear is down and locked
    int32_t localizer_deviation, glideslope_deviation, localizer_side, ils_time_to_go, ils_range;
    int32_t waypoint_range, waypoint_bearing;
};

extern cockpit_data_record cockpit_data;

// The cockpit's lamp word.
enum : uint16_t {
    COCKPIT_LAMP_COLLISION = 0x01,   // ground-collision warning
    COCKPIT_LAMP_LOW_ALTITUDE = 0x02,
    COCKPIT_LAMP_CAUTION = 0x04,     // master caution lit
    COCKPIT_LAMP_FAILURE = 0x08,     // a failure or warning is present
    COCKPIT_LAMP_AIRBRAKE = 0x100,   // the air brake is out
    COCKPIT_LAMP_WHEELBRAKE = 0x200, // the wheel brake is on
    COCKPIT_LAMP_EJECTED = 0x400     // the pilot has ejected (player_ejected)
};
extern uint16_t cockpit_warnings;

// The cautions' warning word.
extern uint32_t warning_flags;
// The avionics: flight start, one step per simulation step, the keys, and
// the instruments and displays of the current view.
void avionics_reset();
void avionics_update();
void avionics_register_keys();
void view_mode_avionics();
