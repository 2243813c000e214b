// Battle cells at take-off: each task naming a cell joins the cell's group
// of its side, and the mission's faults in a battle stop the flight.
#include "source/drone/battle.h"

#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/warmodel/battle.h"
#include "source/weapons/objtypes.h"

// Indexed by a task's battle_cell number, which battle_cells_init accepts only from 1 to 4, so
// entry 0 stays reset and inactive.
battle_cell battle_cells[BATTLE_CELLS];

namespace {

// Passed with __LINE__ to each fatal_error call in this file.
const char BATTLE_PATH[] = "\\source\\drone\\battle";

constexpr int32_t WAYPOINTS_NEEDED = 3;

void check_drone(battle_group *group, const task *t, drone *d)
{
    // Walks the whole waypoint list; a later TARGET waypoint replaces an earlier one, so
    // last_target ends as the last TARGET in list order.
    int32_t count = 0;
    const waypoint *last_target = nullptr;
    for (const waypoint *w = d->first_waypoint; w != nullptr; w = w->next) {
        count++;
        if (w->type == WAYPOINT_TARGET)
            last_target = w;
    }
    const char *name = object_type_long_name(drone_get_object_type(d));
    if (count == 0)
        fatal_error("Battle Task:%d: Drone %s(%d) has no waypoints", BATTLE_PATH, __LINE__, (int)t->number, name,
                    (int)d->number);
    else if (count == 1)
        fatal_error("Battle Task:%d: Drone %s(%d) has only ONE waypoint, must have 3 (three, III, 0x03, 003, 011b)",
                    BATTLE_PATH, __LINE__, (int)t->number, name, (int)d->number);
    else if (count == 2)
        fatal_error("Battle Task:%d: Drone %s(%d) has only TWO waypoints, must have 3 (three, III, 0x03, 003, 011b)",
                    BATTLE_PATH, __LINE__, (int)t->number, name, (int)d->number);
    // A path too short for the battle has its fault reported and leaves the group's point as it
    // was.
    if (count < WAYPOINTS_NEEDED)
        return;
    if (last_target == nullptr) {
        fatal_error("Battle Task:%d: Drone %s(%d) does not have any TARGET waypoints for the battle to take place at",
                    BATTLE_PATH, __LINE__, (int)t->number, name, (int)d->number);
        return;
    }
    // Every qualifying drone of the task writes here, so the task's final such drone in list order
    // sets the group's point.
    group->point_x = last_target->x;
    group->point_z = last_target->z;
}

} // namespace

void battle_check_task(battle_group *group, task *t)
{
    // A second task of the same side in one cell is refused before task_of is replaced.
    if (group->task_of != nullptr) {
        fatal_error("Battle Task:%d: Battle cell already has a task for this side", BATTLE_PATH, __LINE__,
                    (int)t->number);
        return;
    }
    group->task_of = t;
    // Kept as the base of the group's strength, 16 x live count / initial count.
    group->initial_count = t->live_count;
    if (t->first_drone == nullptr) {
        fatal_error("Battle Task:%d: Task has no drones", BATTLE_PATH, __LINE__, (int)t->number);
        return;
    }
    for (drone *d = t->first_drone; d != nullptr; d = d->next)
        check_drone(group, t, d);
}

void battle_cells_init()
{
    for (battle_cell &c : battle_cells) {
        // Resets every cell and links its two groups to each other before any task is placed.
        c = battle_cell{};
        c.a.other = &c.b;
        c.b.other = &c.a;
    }
    for (task *t = task_list; t != nullptr; t = t->next) {
        // The user's task and tasks naming cell 0 take no part in battles.
        if (t == user_task || t->battle_cell == 0)
            continue;
        if (t->battle_cell < 1 || t->battle_cell >= BATTLE_CELLS) {
            fatal_error("Battle Task:%d: Battle cell %d does not exist (1-4)", BATTLE_PATH, __LINE__, (int)t->number,
                        (int)t->battle_cell);
            return;
        }
        battle_cell &c = battle_cells[t->battle_cell];
        battle_group *group;
        if (t->side == SIDE_ALLIED)
            group = &c.a;
        else if (t->side == SIDE_ENEMY)
            group = &c.b;
        else {
            fatal_error("Battle Cell has no side", BATTLE_PATH, __LINE__);
            return;
        }
        // Set before the task's checks, so a cell counts as active once any task names it, even if
        // a check then fails.
        c.active = 1;
        battle_check_task(group, t);
    }
    for (battle_cell &c : battle_cells) {
        if (c.active == 0)
            continue;
        // Each active cell needs a task of both sides.
        if (c.a.task_of != nullptr && c.b.task_of == nullptr)
            fatal_error("Battle cell has allied but no enemy task", BATTLE_PATH, __LINE__);
        else if (c.b.task_of != nullptr && c.a.task_of == nullptr)
            fatal_error("Battle cell has enemy but no allied task", BATTLE_PATH, __LINE__);
        // Until now each group holds its own task's target point; swapping gives each group the
        // other side's point, e.g. allied (100, 200) and enemy (900, 800) leave a at (900, 800)
        // and b at (100, 200).
        const int32_t x = c.a.point_x, z = c.a.point_z;
        c.a.point_x = c.b.point_x;
        c.a.point_z = c.b.point_z;
        c.b.point_x = x;
        c.b.point_z = z;
    }
}
