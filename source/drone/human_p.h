// The soldier state shared by the soldier modules: the groups (human), the
// action states (brain), the body states (body) and the figures (manmanip).
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"

enum : int32_t {
    HUMAN_JOINTS = 11,       // joints 1-11 of a figure; the eleventh may be missing
    HUMAN_FIGURE_TOPS = 8,   // top sub-objects raised by the figure's vertical offset
    HUMAN_SLOTS = 16
};

// Action states.
enum : int32_t {
    ACTION_IDLE = 0,
    ACTION_STAY = 1,
    ACTION_ADVANCE = 2,
    ACTION_ENGAGE = 3,
    ACTION_HOLD = 4,
    ACTION_LEAVE_VEHICLE = 5,
    ACTION_WALK = 6,
    ACTION_REGROUP = 7,
    ACTION_DEAD = 8,
    ACTION_NO_MORE = 9,
    ACTION_WAVE = 10
};

// Body states.
enum : int32_t {
    BODY_NONE = 0,
    BODY_INTO_SHOOT = 1,
    BODY_SHOOTING = 2,
    BODY_OUT_OF_SHOOT = 3,
    BODY_INTO_KNEEL = 4,
    BODY_KNEELING = 5,
    BODY_OUT_OF_KNEEL = 6,
    BODY_DIVE_IN = 7,
    BODY_DOWN = 8,
    BODY_DIVE_OUT = 9,
    BODY_WALKING = 10,
    BODY_DYING = 11,
    BODY_DEAD = 12,
    BODY_PLAYING = 13
};

// Move modes: what happens on arrival at the move target.
enum : int32_t {
    MOVE_WAYPOINT = 0,
    MOVE_DIVE = 1,
    MOVE_TAKE_POSITION = 2,
    MOVE_TO_DOOR = 3,
    MOVE_BOARD = 4,
    MOVE_ON_TO_WAYPOINT = 5,
    MOVE_WAVE = 6
};

// Flag bits of the soldier state.
enum : uint32_t {
    HUMAN_ARRIVE_WANTED = 1u << 0,
    HUMAN_STAY = 1u << 1,
    HUMAN_STEPPED = 1u << 2,     // the animation was stepped this frame: pose it
    HUMAN_STARTED = 1u << 3,     // the first brain step ran
    HUMAN_RIDING = 1u << 4,
    HUMAN_TO_BOARD = 1u << 5,
    HUMAN_TO_LEAVE = 1u << 6,
    HUMAN_CREWING = 1u << 7,
    HUMAN_IN_POSITION = 1u << 8,
    HUMAN_HAS_WEAPON = 1u << 9,  // carries a weapon shape
    HUMAN_VEHICLE_ARRIVED = 1u << 10,
    HUMAN_DEATH_FINISHED = 1u << 11,
    HUMAN_NO_FORMATION = 1u << 12,
    HUMAN_MOUNTED = 1u << 13,
    HUMAN_DETACH_PENDING = 1u << 14,
    HUMAN_HAS_ROUNDS = 1u << 15,
    HUMAN_SLOW = 1u << 16,
    HUMAN_JUMP_TO_END = 1u << 17,
    HUMAN_HIT = 1u << 18,        // a gun: it was destroyed
    HUMAN_IN_STATIC = 1u << 19,  // started inside a static object
    HUMAN_WEAPON_DETACHED = 1u << 20,
    HUMAN_GUN_STARTED = 1u << 21,
    HUMAN_COUNTED_IN = 1u << 22  // counted into the player's aircraft's riders
};

struct human_state {
    int32_t action;
    int32_t body;
    drone *leader;             // itself for a group's leader
    drone *vehicle;            // ridden, to board, or the gun crewed
    obj_position *joints[HUMAN_JOINTS];
    // The figure's top sub-objects and their built heights: the vertical
    // offset of a pose raises them.
    obj_instance *tops[HUMAN_FIGURE_TOPS];
    int32_t top_altitude[HUMAN_FIGURE_TOPS];
    int32_t top_count;
    // The carried weapon: the sub-object that holds it, its slot there and
    // the weapon's own tree while it is detached.
    obj_instance *weapon_holder;
    int32_t weapon_index;
    obj_instance *weapon_saved;
    int32_t move_target[3];
    int32_t move_mode;
    int32_t move_speed;
    int32_t next_decision;     // the group's, kept on the leader
    int32_t idle_timer;
    int32_t general_timer;
    int32_t clock;
    int32_t anim;
    uint32_t flags;            // HUMAN_*
    int32_t slot;              // 0-15
    int32_t fidget;            // 0-5
    int32_t side;
};

// The crewed heavy machine guns: the DSHK and the M2.
inline bool human_is_gun(int32_t type)
{
    return type == 852 || type == 966;
}

// The state of a drone, null for a drone without one.
inline human_state *human_of(const drone *d)
{
    return d != nullptr ? d->soldier : nullptr;
}

// Detaches the carried weapon (it is no longer drawn) or shows it again.
void human_weapon_detach(human_state *s);
void human_weapon_attach(human_state *s);
// Group leadership and orders.
drone *human_group_next(drone *soldier);
void human_group_order(drone *soldier, int32_t action);
void human_leader_at_waypoint(drone *leader);
void human_leader_next_waypoint(drone *leader);
void human_kill(drone *soldier);
void human_hit(drone *soldier, int32_t damage);
void human_board_all(drone *soldier);
void human_rider_count_up();
void human_rider_count_down();
// The riders of the player's aircraft (mass counted).
extern int32_t human_riders;
// The death-animation counter, 0-7.
extern int32_t human_death_counter;
// The soldier's place in its group's formation: sideways and forward offset
// (the leader 0 and 12800).
void human_formation_place(const drone *soldier, int32_t *side, int32_t *forward);

// Animation pickers by soldier type: the stand, stance, aiming, wave,
// fidget and walking animations. A type without animations is fatal
// "Unknown".
enum : int32_t {
    BODY_PICK_STAND,
    BODY_PICK_INTO_SHOOT,
    BODY_PICK_SHOOTING,
    BODY_PICK_OUT_OF_SHOOT,
    BODY_PICK_INTO_KNEEL,
    BODY_PICK_KNEELING,
    BODY_PICK_OUT_OF_KNEEL,
    BODY_PICK_WAVE,
    BODY_PICK_COUNT
};
int32_t body_anim(int32_t type, int32_t pick);
// Walking animations: 0 walk, 1 walk-jog, 2 jog, 3 jog-run, 4 run.
int32_t body_walk_anim(int32_t type, int32_t gait);
// The next fidget animation; the soldier's fidget counter moves on.
int32_t body_fidget_anim(drone *soldier);
// The body state machine and its steps.
void body_update(drone *soldier);
void body_stand(drone *soldier);
void body_walk_to_waypoint(drone *soldier);
void body_walk_step(drone *soldier);
void body_aim(drone *soldier);
void body_crew_aim(drone *gun);
// A point offset from a drone's position: sideways and forward by its
// heading, altitude 0.
void human_offset_point(const drone *d, int32_t side, int32_t forward, int32_t out[3]);
// A point about a waypoint: sideways and forward in the frame turned toward
// the bearing from the soldier to the waypoint.
void human_place_about(const drone *soldier, const waypoint *wp, int32_t side, int32_t forward, int32_t out[3]);
// A soldier riding aboard a carrier (not crewing a gun).
bool human_aboard_carrier(const human_state *s);
// The soldier boards its vehicle (arrived at the point ahead of it).
void human_board(drone *soldier);
// The gun's mount joint from its heading and its aiming clock.
void human_gun_mount(drone *gun);
// The action states and the soldier's targets and fire.
void brain_update(drone *soldier);
void brain_look_and_shoot(drone *soldier);
int32_t brain_enemy_near(drone *soldier);
void brain_target_step(drone *soldier);
int32_t brain_fire(drone *soldier);
int32_t brain_fire_interval(int32_t weapon, int32_t rounds_left);
// The soldiers picked up by and set down from the player's aircraft.
// The objectives re-evaluated on a pick-up or a drop-off (a test may count
// the calls).
extern void (*human_objective_check)(int32_t number);
