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

struct key_handler;

// The steering to the player's current waypoint: its bearing and letter,
// the time to go in ticks (-1 at speed 0) and the distance in units of 840
// world units (about a metre).
struct waypoint_steering_record {
    int32_t bearing;
    int32_t letter;
    int32_t time_to_go;
    int32_t distance;
};
extern waypoint_steering_record waypoint_steering;
// Without a current waypoint the steering holds these.
enum : int32_t {
    STEERING_DEFAULT_LETTER = 3,
    STEERING_DEFAULT_DISTANCE = 8398949,
    STEERING_DEFAULT_TIME = 150400,
    STEERING_UNITS = 840
};
constexpr uint32_t STEERING_DEFAULT_BEARING = 0xa0000000u; // 225 degrees

// The step's timers and flags, all reset at each flight start.
struct avionics_state_record {
    float threat_time;        // seconds since the threat list was rebuilt
    float radar_time;         // seconds since the radar lists were rebuilt
    int32_t radar_scan_now;   // the radar scans in this step
    int32_t ground_radar_ran; // the ground picture was made in this tick
    int32_t air_radar_ran;
};
extern avionics_state_record avionics_state;

// Seconds between rebuilds of the threat list and of the radar pictures.
constexpr float AVIONICS_THREAT_PERIOD = 0.5f;
constexpr float AVIONICS_RADAR_PERIOD = 0.25f;

// The avionics: flight start, one step per simulation step, the keys, and
// the instruments and displays of the current view.
void avionics_reset();
void avionics_update();
void avionics_register_keys();
void view_mode_avionics();
// The two halves of view_mode_avionics: the cockpit view's instruments and
// displays into the cockpit picture, then what every view shows (the
// missile lists cleared, the time-acceleration badge). The panning cockpit
// lays its panels between the two.
void avionics_cockpit_draw();
void avionics_every_view();
// The per-step sample of the flight into cockpit_data (not while the
// autoland flies).
void cockpit_data_update();

// The avionics keys.
enum : int32_t {
    AVIONICS_KEY_NEXT_WAYPOINT = 0x31,
    AVIONICS_KEY_PREVIOUS_WAYPOINT = 0x4031,
    AVIONICS_KEY_RANGE_DOWN = 0x10033,
    AVIONICS_KEY_RANGE_UP = 0x10034,
    AVIONICS_KEY_HUD_COLOUR = 0x17,
    AVIONICS_KEY_HUD_AIRSPEED = 0x1f,
    AVIONICS_KEY_NIGHT_VISION = 0x2f,
    AVIONICS_KEY_ILS_AIRFIELD = 0x08,
    AVIONICS_KEY_CAUTION = 0x32,
    AVIONICS_KEY_AUTOLAND = 0x101e
};
int32_t avionics_key_waypoint(int32_t code, key_handler *node);
int32_t avionics_key_range(int32_t code, key_handler *node);
int32_t avionics_key_caution(int32_t code, key_handler *node);
int32_t avionics_key_autoland(int32_t code, key_handler *node);

// The moving map's scales, widest first.
enum : int32_t { MAP_SCALE_WIDEST = 0x1000000, MAP_SCALE_NARROWEST = 0x80000 };
enum : int32_t { POD_ZOOM_MIN = 1, POD_ZOOM_MAX = 64 };

// Horizontal distance between two points, exact, in 64 bits.
int64_t avionics_distance(int32_t x1, int32_t z1, int32_t x2, int32_t z2);
// The time to go over a distance (world units) at an airspeed in knots:
// ((distance / 256) / trunc(knots x 1.7)) x 200 ticks, saturated; -1 when
// the speed comes to 0 (or less).
int32_t avionics_time_to_go(int64_t distance, int32_t knots);
