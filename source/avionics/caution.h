// Cautions and warnings: the master caution, the ground-collision and
// pull-up warning, the angle-of-attack indexer, the low-altitude lamp, the
// stall horn, bingo fuel, the missile-launch and in-range tones, the
// sequencing of the player's route and the spoken clock of a new threat.
// Most run from the avionics step; the indexer, the low-altitude lamp and
// the stall horn run while the cockpit instruments are drawn (they draw
// their lamps through cockpit_lamp_set).
#pragma once
#include <cstdint>

struct target_record;

struct caution_state_record {
    int32_t caution_memory;    // cockpit_warnings bit 3 at its last change
    int32_t pullup_timer;      // ticks since the last spoken pull-up, to 12,000
    int32_t collision_timer;   // ticks since the last spoken collision alert
    int32_t aoa_lamp;          // 0 none, else the indexer's lamp record
    int32_t low_lamp;          // the low-altitude lamp is lit
    int32_t low_time;          // game_time of its last change or speech
    int32_t stall_horn;        // the horn sounds
    int32_t bingo_time;        // game_time of the next bingo check
    int32_t closest_distance;  // least distance to the current waypoint, 0x7fffffff none
    int32_t landing_called;    // the landing call was made this flight
    int32_t inrange_tone;      // the in-range tone sounds
    int32_t missile_warning;   // the missile-launch tone sounds
};
extern caution_state_record caution_state;

enum : int32_t {
    CAUTION_TIMER_LIMIT = 12000,
    CAUTION_PULLUP_REPEAT = 1000,
    CAUTION_COLLISION_REPEAT = 2000,
    CAUTION_LOOK_AHEAD = 15,          // seconds of the collision search
    CAUTION_PULLUP_SECONDS = 6,
    CAUTION_LOW_REPEAT = 1000,
    CAUTION_HIGH_FLOOR = 51200,       // 200 ft in world units
    CAUTION_LOW_FLOOR = 25600,        // 100 ft
    CAUTION_BINGO_PERIOD = 4000,
    CAUTION_BINGO_RESERVE = 36000,    // three minutes
    CAUTION_MISSILE_NEAR = 1000,
    CAUTION_MISSILE_RATE = 44100,
    CAUTION_WAYPOINT_NEAR = 1351680,  // one statute mile
    CAUTION_NO_DISTANCE = 0x7fffffff,
    CAUTION_PRIORITY_COLLISION = 4,
    CAUTION_PRIORITY_AOA = 2
};

// Voice samples.
enum : int32_t {
    SAMPLE_LANDING_CALL = 50,
    SAMPLE_COLLISION_VOICE = 196,
    SAMPLE_ALTITUDE_VOICE = 197,
    SAMPLE_BINGO_VOICE = 198,
    SAMPLE_PULLUP_VOICE = 200
};

// The standing messages.
extern const char CAUTION_PULL_UP[];
extern const char CAUTION_COLLISION[];
extern const char CAUTION_AOA_LOW[];
extern const char CAUTION_AOA_OK[];
extern const char CAUTION_AOA_HIGH[];

// Flight start: every timer, lamp state, memory and flag.
void caution_reset();

// Each simulation step.
void caution_master();
void caution_ground_collision();
void caution_missile_warning();
void caution_inrange_tone();
void caution_bingo();
void waypoint_passage();

// The cockpit view, each frame.
void caution_aoa_indexer();
void caution_low_altitude();
void caution_stall_horn();

// The master caution's acknowledgement (the M key): the lamp goes dark.
void caution_acknowledge();

// The spoken clock position of a new threat (called by the threat warning).
void threat_call_clock(const target_record *threat);
// The clock position (1-12) of a bearing relative to the nose.
int32_t threat_clock_position(uint32_t bearing);

// Endurance in ticks for fuel (lb) at a flow (lb/h): fuel x 720,000 / flow
// in 64 bits, saturated; -1 for a flow of 0 or less.
int32_t caution_endurance(int32_t fuel, int32_t flow);
// The bingo check's time needed to fly a distance (world units) at an
// airspeed in knots, with the reserve; -1 when the speed is 0.
int32_t caution_time_needed(int64_t distance, int32_t knots);
