// The player's aircraft as a drone: it stands in its task like any drone and
// is shown as an object of shape 606 whose parts (gear, control surfaces,
// air brake, stores) follow the controls and the stores. Here the drone is
// chosen at flight start, its object is rebuilt and animated every frame,
// the gear and air brake run their state machines and keys, and touchdown
// smoke, damage smoke and exhaust haze are laid.
#pragma once
#include <cstdint>

struct drone;
struct key_handler;

enum : int32_t {
    USERDR_SHAPE = 606,
    USERDR_PART_LIST_SIZE = 192,
    GEAR_TRAVEL = 0x40000000 // doors open, legs down (also the parts' angle)
};

// Landing-gear states.
enum : int32_t {
    GEAR_UP = 0,
    GEAR_DOORS_OPENING = 1,
    GEAR_LOWERING = 2,
    GEAR_DOWN = 3,
    GEAR_RAISING = 4,
    GEAR_DOORS_CLOSING = 5
};
// Air-brake states.
enum : int32_t { AIRBRAKE_IN = 0, AIRBRAKE_EXTENDING = 1, AIRBRAKE_OUT = 2, AIRBRAKE_RETRACTING = 3 };

extern int32_t gear_state;
// Progress of the doors and the legs, 0 (closed, up) to GEAR_TRAVEL.
extern int32_t gear_door_pos;
extern int32_t gear_leg_pos;
extern int32_t airbrake_state;
// The air brake's angle, a binary angle from 0 to its speed limit.
extern int32_t airbrake_angle;
extern int32_t wheelbrake_on;
// The three control-surface angles (binary angles) kept between frames.
extern int32_t userdr_roll_angle, userdr_pitch_angle, userdr_yaw_angle;

// Flight start: picks the player's drone by the game mode and fills this
// machine's entry of the network player table. With no drone in a single
// player or pilot-and-gunner game, fatal "No user drone set".
void userdr_init();
// Every frame: the drone becomes the player's aircraft; its object is
// rebuilt with the current parts and animated. A null drone clears
// user_drone only.
void userdr_set(drone *d);
// Binds G, B and W.
void userdr_bind_keys();
int32_t userdr_gear_key(int32_t code, key_handler *node);
int32_t userdr_airbrake_key(int32_t code, key_handler *node);
int32_t userdr_wheelbrake_key(int32_t code, key_handler *node);

int32_t userdr_gear_state();
void userdr_set_gear_state(int32_t state);
int32_t userdr_airbrake_angle();

// Each simulation step: touchdown smoke and sound for each wheel that meets
// the ground.
void userdr_ground_contact();
// While the aircraft smokes: smoke from the last point to the new one.
void userdr_damage_smoke();
// Every frame: exhaust haze behind the aircraft.
void userdr_trail_haze();

// The part list of shape 606 for the current gear, stores and gun: entries
// written into parts (all cleared first, never more than
// USERDR_PART_LIST_SIZE); returns the number of entries the list reaches.
int32_t userdr_build_part_list(int32_t parts[USERDR_PART_LIST_SIZE]);
// One frame of the gear and of the air brake: the states and positions
// step, then the parts of the user drone's object turn.
void userdr_gear_frame();
void userdr_airbrake_frame();
// The air brake's angle limit for a speed (knots x 256).
int32_t userdr_airbrake_limit(int32_t speed);
