// The ILS receiver: the runway beacon it serves and its flags.
#pragma once
#include <cstdint>

// A runway beacon of an airfield.
struct ils_beacon_slot {
    int32_t x, z;             // world position of the beacon object
    int32_t cell_x, cell_y;   // corner of its sector
    int32_t row, column;      // sector indices
    int32_t heading;          // runway heading, binary angle
    int32_t runway;           // 1-36
    int32_t tag;              // 1100 in use
};

// The runway the ILS serves now, or null.
ils_beacon_slot *ils_current_beacon();
// 1: no usable localizer, no usable glideslope (the bars sit at their stops).
extern int32_t ils_localizer_flag;
extern int32_t ils_glideslope_flag;

// Selects the ILS airfield at the start of the loop.
void ils_select_airfield();
// The selected ILS beacon's name, frequency and runway texts; 0 when no
// beacon is selected.
int32_t ils_beacon_texts(const char **name, const char **frequency, const char **runway);

struct key_handler;
// The "7" key: the next usable airfield. Returns the handled flag.
int32_t ils_next_airfield(int32_t code, key_handler *node);
// The per-step computations, in this order, from the player's position and
// cockpit_data's heading, pitch and airspeed; they write cockpit_data's
// localizer and glideslope deviations, localizer side, time to go and range.
void ils_localizer_deviation();
void ils_glideslope_deviation();
void ils_cone_test();
void ils_time_to_go();
void ils_distance();
