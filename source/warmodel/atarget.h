// Air-drone target acquisition: computer-flown aircraft (helicopters and
// fixed-wing) take their targets by their task type - fighters sweep for
// aircraft, bombers fly to their target waypoint and take a ground object or
// point there, defence-suppression flights hunt air defences, patrols take
// what the combat air patrol hands them - and, each step, an engaged
// aircraft decides whether to press on, break off or give up.
#pragma once

#include <cstdint>

struct drone;
struct target_record;

// The wingman aircraft type, whose weapon slots the bomber checks read.
enum : int32_t { ATARGET_WINGMAN_TYPE = 1232 };

// Flight start: clears the module's state.
void atarget_reset();
// The target step of an aircraft on its turn in the drone war.
void atarget_acquire(drone *d);
// The general air search, and the task-specific searches.
void atarget_default(drone *d);
void atarget_strategic(drone *d);
void atarget_tactical(drone *d);
void atarget_laser(drone *d);
void atarget_suppression(drone *d);
// The per-step engagement control of an aircraft, by its task.
void atarget_check_task(drone *d);
// 1 when the target lies behind the drone on both axes (the signs of its x
// and z offsets both opposite to those of the drone's forward axis).
int32_t atarget_to_rear(const drone *d, const target_record *target);
// Distance from the target to the drone's path legs (0x7fffffff without a
// current or previous waypoint).
int32_t atarget_path_distance(const drone *d, const target_record *target);
