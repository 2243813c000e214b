// The ILS receiver: the airfield and the runway it serves, the localizer and
// glideslope deviations, the capture flags, the range and time to go, the
// station texts of the cockpit read-outs and the approach cone on the map.
#pragma once
#include <cstdint>

#include "source/avionics/ilsbeacn.h"

struct key_handler;

// Full scale of the deviations: 3 degrees as a binary angle; the errors are
// clamped to 2.99 degrees.
constexpr int32_t ILS_FULL_SCALE = 35791394;
constexpr int32_t ILS_CLAMP = 35672090;
constexpr int32_t ILS_GLIDE_ANGLE = 35791394;      // 3 degrees
constexpr int32_t ILS_CONE_OUTER = 238609294;      // 20 degrees
constexpr int32_t ILS_CONE_INNER = 59652324;       // 5 degrees
constexpr int32_t ILS_NAUTICAL_MILE = 1555456;     // world units
constexpr uint32_t ILS_CONE_RANGE_NM = 12;
// Binary-angle units per whole degree (signed division, toward zero).
constexpr int32_t ILS_DEGREE = 11930465;
// A station text buffer holds at least this many characters.
constexpr int32_t ILS_TEXT_SIZE = 9;

// Index into airfield_table of the airfield the ILS serves.
extern int32_t ils_selected_airfield;
// Bearing to the beacon minus the runway heading; elevation seen from the
// beacon minus 3 degrees (binary angles, unclamped).
extern int32_t ils_localizer_error;
extern int32_t ils_glideslope_error;
// 1: no usable localizer, no usable glideslope (the bars sit at their stops).
extern int32_t ils_localizer_flag;
extern int32_t ils_glideslope_flag;
// 1: show the steering cue (inside the cone, more than 5 degrees off).
extern int32_t ils_steering_cue;

// Errors and selection to 0.
void ils_reset();
// True when the airfield is in use, has a beacon and is not enemy-held.
bool ils_airfield_usable(int32_t index);
// Chooses the airfield at the start of each flight (by the route's last
// waypoint, else the first usable one).
void ils_select_airfield();
// The "7" key: the next usable airfield. Returns the handled flag.
int32_t ils_next_airfield(int32_t code, key_handler *node);
// The runway the ILS serves now (the one closest to the wind), or null.
ils_beacon_slot *ils_current_beacon();

// The per-step computations, in this order, from the player's position and
// cockpit_data's heading, pitch and airspeed; they write cockpit_data's
// localizer and glideslope deviations, localizer side, time to go and range.
void ils_localizer_deviation();
void ils_glideslope_deviation();
void ils_cone_test();
void ils_time_to_go();
void ils_distance();

// The cockpit read-outs: each fills a buffer of at least ILS_TEXT_SIZE.
void ils_name_text(char *text);
void ils_frequency_text(char *text);
void ils_runway_text(char *text);

// Draws the approach cone of the current runway into the current 2D view.
void ils_draw_runway();
