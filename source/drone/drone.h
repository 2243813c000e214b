// Drones: every computer-controlled vehicle, and the player's aircraft.
#pragma once
#include <cstdint>

struct drone;
struct task;
struct waypoint;
struct weapon_round;
struct obj_position;

// The drone that stands for the player's aircraft; null before a flight.
extern drone *user_drone;

// Flag bits of a drone.
enum : int32_t {
    DRONE_FLAG_ON_DECK = 1 << 11 // parked on a carrier deck
};

// Speed in world units per second (the player's drone: the flight model's).
int32_t drone_get_speed(const drone *d);
// The drone class, 0-9 (1 helicopter, 2 fixed-wing aircraft).
int32_t drone_get_class(const drone *d);
// 1 when the drone is marked as laser designated.
int32_t drone_is_laser_designated(const drone *d);
// The name of the network player who flies the drone, or null when none
// does.
const char *drone_player_name(const drone *d);
// The drone's flag word.
int32_t drone_get_flags(const drone *d);
// The drone's current waypoint, or null.
waypoint *drone_current_waypoint(const drone *d);
// The drone's object type (the 3D shape key of its object).
int32_t drone_get_object_type(const drone *d);
// The drone's position and orientation.
const obj_position *drone_get_position(const drone *d);
// The next lead drone of the same task, or null.
drone *drone_next(const drone *d);

// The first task of the task list, the task after t, and a task's first
// lead drone; null at the end.
task *task_first();
task *task_next(const task *t);
drone *task_first_drone(const task *t);
