// Drone movement: every computer-controlled drone follows its waypoints.
// movement_start puts each drone on its start waypoint at flight start;
// movement_update steps every lead drone by its class once per simulation
// step. Formation members are never stepped on their own: their leader's
// class routine moves them. Ground vehicles and trains drive straight legs
// (ground.cpp); helicopters and ships steer toward an aim point within the
// limits of the drone performance table (steer.cpp).
#pragma once
#include <cstdint>

struct drone;
struct waypoint;
struct target_record;

// Task types whose drones never move: "Artillery - Fixed Point", "Artillery
// - Recon", "Artillery - Line of Sight", "Fortifications".
enum : int32_t {
    TASK_ARTILLERY_FIXED = 10,
    TASK_ARTILLERY_RECON = 11,
    TASK_ARTILLERY_SIGHT = 16,
    TASK_FORTIFICATIONS = 20,
    TASK_VEHICLE_LOOPING = 21 // "Ground Vehicle - Looping"
};

// Waypoint type 15, "Deploy": the drone's soldiers ride until set down.
enum : int32_t { WAYPOINT_DEPLOY = 15 };

// The world edge: x and z lie in 0..MOVEMENT_WORLD_MAX.
enum : int32_t { MOVEMENT_WORLD_MAX = 0x0FFFFFFF };

// 1 for the static task types.
int32_t movement_task_is_static(int32_t type);

// Flight start: every drone on its start waypoint, facing its first leg,
// halted; user_drone cleared. A drone left over from an earlier flight of
// the same mission starts afresh (phase, holds and movement state cleared).
void movement_start();
// One simulation step of every drone.
void movement_update();
// Starts a halted drone: bit 19 set, the speed from its waypoints (for
// aircraft that of the leg flown when airborne, else 0); ground drones give
// their members the same speed and start.
void movement_set_going(drone *d);
// Speed 0 for the drone and its members; bit 19 := bit 0 of keep (1 halts
// for good, 0 lets the next update start it again).
void movement_halt(drone *d, int32_t keep);
// 1 for a soldier (class 9).
int32_t drone_is_soldier(const drone *d);

// The formation row of a leader's k-th member (k = 1 for the head of the
// member list): rows count - k. A member without a row in the formation is
// fatal "Formation member has no row in its formation".
int32_t movement_member_row(const drone *leader, int32_t k);
// The point of row `row` of the leader's formation around point p for the
// heading, in the leader's axes: out = p + the row's offset.
void movement_slot_around(const drone *leader, int32_t row, const int32_t p[3], int32_t heading, int32_t out[3]);
// The bearing from a to b (x, z), 0 when they coincide.
int32_t movement_bearing(const int32_t a[3], const int32_t b[3]);
// The exact horizontal distance from a to b (64-bit square root).
int32_t movement_distance2(const int32_t a[3], const int32_t b[3]);
// The drone's position and a waypoint's point as (x, z, altitude).
void movement_position_of(const drone *d, int32_t out[3]);
void movement_waypoint_point(const waypoint *wp, int32_t out[3]);
// A waypoint's speed, 0 for none or for a speed of 0 or below.
int32_t movement_waypoint_speed(const waypoint *wp);
// Rebuilds the drone's orientation matrix from its heading, pitch and roll.
void movement_orient(drone *d);
// The chosen point a drone following the task's formation (bit 20) flies to:
// follower k (its place in the task's list, the first drone 0) holds
// k x 400 ft to the right of and behind the task's first drone, in that
// drone's axes, at its altitude.
void movement_follow_point(const drone *d, int32_t out[3]);

// Ground vehicles and trains.
void ground_update(drone *leader);
void train_update(drone *engine);
void ground_step(drone *d, drone *leader, int32_t with_members);
void ground_reach_waypoint(drone *d, int32_t step);
void ground_formation_mode(drone *leader);
void movement_keep_formation(drone *leader, int32_t step, int32_t old_distance);
void formation_slot_point(const drone *leader, int32_t row, int32_t out[3]);

// Helicopters and ships: the drone performance table (12 rows of 8: turn
// rate, bank limit, pitch rate per second, acceleration, maximum speed,
// minimum speed, attack speeds against a surface and an air target).
enum : int32_t {
    PERF_TURN_RATE = 0,
    PERF_BANK_LIMIT = 1,
    PERF_PITCH_RATE = 2,
    PERF_ACCELERATION = 3,
    PERF_MAX_SPEED = 4,
    PERF_MIN_SPEED = 5,
    PERF_ATTACK_SURFACE = 6,
    PERF_ATTACK_AIR = 7,
    PERF_ROWS = 12,
    PERF_COLUMNS = 8
};
extern const int32_t drone_performance_table[PERF_ROWS][PERF_COLUMNS];
// The drone's row: its movement kind for aircraft, 6 + the ship kind for
// ships, 5 (all zero) otherwise.
int32_t drone_performance_row(const drone *d);

// One steering step toward aim (x, z, altitude); 1 once arrived.
int32_t steer_to_point(drone *d, const int32_t aim[3], int32_t pitch_rate, int32_t turn_rate, int32_t bank_limit,
                       int32_t acceleration, int32_t minimum_speed, int32_t maximum_speed, int32_t arrival_distance);
// steer_to_point with the drone's own row of the performance table.
int32_t steer_by_table(drone *d, const int32_t aim[3], int32_t arrival_distance);
// The speed, units per second, the drone wants toward aim; climb is the
// altitude the steering wants to gain over the horizontal distance.
int32_t drone_desired_speed(drone *d, const int32_t aim[3], int32_t climb, int32_t distance);
// Levelled on the ground: pitch and roll 0, orientation rebuilt, "Notify
// Landed" sent to its riders.
void drone_level_landed(drone *d);
// The height the drone stands on: the terrain, or for a carrier's drone
// coming down to a ground waypoint the deck when that is higher.
int32_t steer_ground_level(const drone *d);

// The steps of aircraft (classes 1 and 2) and ships (class 7).
void update_air_drone(drone *d);
void update_water_drone(drone *d);
// Where the drone flies: its target's lead point, its deck slot, the
// formation point or its current waypoint. An aim outside the world
// destroys the drone.
void drone_aim_point(drone *d, int32_t out[3]);
// A reacting drone turns away: the aim goes to a random point on the far
// side of the drone, and jinks in height.
void evasion_point(drone *d, int32_t aim[3]);
// 1 when the arrival at the current waypoint was part of a holding pattern
// between a "Cap Start" waypoint and the next (and was handled).
int32_t movement_hold_waypoint(drone *d);
// The route again from its first "Cap Start" waypoint, or its first.
void route_restart(drone *d);
// Stopped and levelled where it stands; on its carrier's deck for a
// carrier's drone.
void drone_park(drone *d);
// The obstacle 4 seconds ahead along the nose of a drone low over flat
// ground: -1 when that point lies outside the world (the drone is
// destroyed), 1 when a ground object whose top is at or above the drone
// stands in the way (its top and the horizontal distance to the hit), else 0.
int32_t steer_obstacle_ahead(drone *d, int32_t *top, int32_t *distance);
// The drone's target, none while the autoland flies the player's drone.
target_record *movement_target(drone *d);
// The arrival distance of an aircraft: a third of the picked weapon's reach
// while engaging, else one second of flight.
int32_t movement_arrival_distance(drone *d);
// On to the next waypoint, to wait there until the hold time has passed.
void movement_advance(drone *d, int32_t hold_time);
// The route's end for an aircraft: round again from an airborne end point,
// else down on the ground (or its deck) and parked.
void movement_route_end(drone *d);

// The fixed-wing flight phases (air phase field): the whole step of a
// fixed-wing drone; the phase handlers are asked in a fixed order and the
// first that takes the step flies it. Returns 1.
enum : int32_t {
    AIR_PHASE_NONE = 0,
    AIR_PHASE_CRUISE = 1,
    AIR_PHASE_TAKEOFF = 2,
    AIR_PHASE_APPROACH = 3,
    AIR_PHASE_COMBAT = 4,
    AIR_PHASE_PULL_UP = 5,
    AIR_PHASE_ROLLOUT = 7 // after touchdown, and taxiing before take-off
};
int32_t fixed_wing_update(drone *d);
// The handlers: 1 when they flew the step.
int32_t phase_pull_up(drone *d);
int32_t phase_landing_roll(drone *d);
int32_t phase_takeoff(drone *d);
int32_t phase_landing_approach(drone *d);
int32_t phase_cruise(drone *d);
// The waypoint advance after an arrival: holding patterns, the next
// waypoint (an "Approach" one sends the drone home), the route's end.
void fixed_wing_next_waypoint(drone *d);
// Ground steering toward aim with the acceleration (units per second per
// second) and speed cap; 1 on arrival.
int32_t fixed_wing_taxi(drone *d, const int32_t aim[3], int32_t acceleration, int32_t speed_cap);
// 1 when the drone may go on with its approach: near or far from its
// touchdown waypoint, or its track within 10 degrees of the runway.
int32_t approach_aligned(const drone *d);
// The approach's floor speed at horizontal distance d from touchdown.
int32_t approach_speed(int32_t distance);

// Air combat pursuit of fighters (phase 4): 1 when it flew the step, 0 when
// combat does not apply.
int32_t phase_air_combat(drone *d);
// The angles of the point v (world units from the drone) in the drone's
// axes, radians: off the nose to the right (negative left) and up (negative
// below), and the roll that brings it overhead. A zero vector or a point
// dead ahead gives 0.
void target_angles(const drone *d, const double v[3], double *angle_lr, double *angle_ud, double *roll_to);
// The pursuit's throttle by the angle to pull, and the pull by the roll
// still to make.
void pursuit_shaping(double *angle, double roll_to, double *throttle);
// (speed - the drone's speed) / its acceleration as a 1.31 fraction, -1..+1.
int32_t speed_match_throttle(const drone *d, int32_t speed);
// The fixed-wing airframe: a step's throttle (1.31), turn coordination and
// pitch and roll requests (binary angles), and the move along heading and
// pitch.
void airframe_manoeuvre(drone *d, int32_t throttle, int32_t coordinate, int32_t pitch_request, int32_t roll_request,
                        int32_t minimum_speed);
void airframe_move(drone *d);
// Steering toward aim with the pitch and turn rates (binary angles per
// second): banks into the turn, looks 20 seconds ahead for terrain, sets the
// throttle for the speed it wants; 1 when arrived.
int32_t fixed_wing_steer(drone *d, const int32_t aim[3], int32_t pitch_rate, int32_t turn_rate, int32_t minimum_speed,
                         int32_t arrival_distance);
// Before a manoeuvre step: the nose drops in banked cruise and combat, and
// the approach flies its flare attitude (the pitch request is replaced).
void airframe_pre_move(drone *d, int32_t *pitch_request);
// On the ground: levelled, turned toward e (limited per step) and sped up
// or slowed by the throttle.
void airframe_ground_roll(drone *d, int32_t throttle, int32_t heading_error);
// The last step's displacement per second on each axis (0 on an axis whose
// displacement is not below the step's 1.31 value).
void velocity_per_second(const drone *d, int32_t out[3]);
// value + delta within low..high, without overflow.
int32_t add_saturated(int32_t value, int32_t delta, int32_t low, int32_t high);
// The turn rate (degrees per second, before truncation) the airframe allows
// at its speed: the load factor over the speed, scaled by the enemy skill
// in air combat.
double airframe_turn_rate(const drone *d);
// The flare's wanted pitch at horizontal distance d from touchdown.
int32_t airframe_flare_pitch(int32_t distance);
