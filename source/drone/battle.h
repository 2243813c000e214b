// Battle cells: up to four tank battles, each pairing one allied task with
// one enemy task. Built at take-off; every simulation step the war model's
// battle loop lets the two groups pick targets among each other's vehicles,
// fire, and fall back or advance by strength.
#pragma once
#include <cstdint>

struct drone;
struct task;

enum : int32_t {
    BATTLE_CELLS = 5,          // cell 0 is never used; tasks name 1-4
    BATTLE_STRENGTH_FULL = 16, // a group at its initial count
    BATTLE_BEATEN = 4,         // this strength or less is beaten
    BATTLE_MOVING = -1         // the strength of a group still on the move
};

struct battle_group {
    int32_t point_x, point_z; // the other group's target waypoint
    int32_t retarget_time;    // game ticks
    int32_t initial_count;    // the task's live count at set-up
    task *task_of;
    battle_group *other;      // the other group of the cell
};

struct battle_cell {
    int32_t active;
    battle_group a; // the side-1 task
    battle_group b; // the side-2 task
};

extern battle_cell battle_cells[BATTLE_CELLS];

// One task's checks at set-up: its group, its drones' paths and the battle
// point. Every fault of the mission is fatal.
void battle_check_task(battle_group *group, task *t);
// BATTLE_MOVING while the task's first drone (not a static one) falls back
// or advances; else 16 x live count / initial count (0 for a group that had
// no live drone to start with).
int32_t battle_group_strength(task *t, const battle_group *group);
// Each live drone picks its target (on its turn) and fires.
void battle_group_fire(task *t);
// Each lead drone moves its current waypoint one on (advance) or one back,
// is re-aimed at it and takes its members along.
void battle_group_move(task *t, int32_t advance);
void battle_group_release_targets(task *t);
void battle_drone_target(drone *d);
