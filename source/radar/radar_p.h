// The radar modules' own state and helpers (private to source/radar/radar*,
// tarscan*, autotarg* and the radar page).
#pragma once
#include <cstdint>

#include "library/maths/matrix.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"

// The designation's flags: the automatic choice is on (key O); the next
// ground-map choice is automatic; the designation must be replaced; a step
// request (TARGET_STEP_*) for the next update; the designated contact's
// index in the visible air array (-1 none).
enum : int32_t { TARGET_STEP_NONE = 0, TARGET_STEP_NEXT = 1, TARGET_STEP_PREVIOUS = 2 };
extern int32_t auto_target_on, target_auto_choose, target_reselect, target_step_request, target_visible_index;
// The stick steps' timer, in ticks; a step every 50.
enum : int32_t { RADAR_STICK_PERIOD = 50 };
extern int32_t radar_stick_timer;
// Set by each picture: the designated contact's index in the visible air
// array (-1 none), and the designated ground contact (null none).
extern int32_t radar_air_designated_index;
extern target_record *radar_ground_designated;
// The antenna offsets the stick has slewed to.
extern int32_t radar_slew_az, radar_slew_el;

// Colour and lifetime of the radar's messages on the panel.
enum : int32_t { RADAR_MESSAGE_COLOUR = 2, RADAR_MESSAGE_TICKS = 400 };
// Weapon types: the anti-radiation missile.
enum : int32_t { WEAPON_ANTI_RADIATION = 41 };
// Failure bits the radar reads.
enum : uint8_t { RADAR_FAILURE_BYTE = 0, RADAR_FAILURE_BIT = 0x10 };

// A whole-degree angle as a binary angle (rounded up, as the range table
// stores them: 55 degrees is 0x271c71c8).
constexpr int32_t radar_degrees(int64_t degrees)
{
    return (int32_t)(uint32_t)((degrees * 4294967296LL + 359) / 360);
}
// A signed binary angle in whole degrees, toward zero.
int32_t radar_angle_degrees(int32_t angle);

// The air radar's axes: the own attitude turned by the antenna offsets.
void airradar_axes(matrix3 *axes);
// The ground map's axes from the own heading alone.
void gndradar_axes_from_heading(matrix3 *axes);
// A point relative to the own aircraft, turned into the ground-map axes:
// 1 when it lies within plus and minus 45 degrees and the ground-map range
// horizontally.
int32_t gndradar_point_in_cover(const int32_t relative[3]);
// The own position as three words.
void radar_own_point(int32_t out[3]);
// The two ground list walkers' laser-marked steps.
target_record *gndradar_marked_from(target_record *from, int32_t forward);
// Copies a record into the designation.
void radar_designate(const target_record *record);
// The active display's page (-1 none), either display's page.
int32_t radar_active_page();
int32_t radar_page_shown(int32_t page);
