// Tasks: a side, a task type and an ordered list of lead drones, kept in a
// list of their own.
#include <cstddef>

#include "library/system/exit.h"
#include "library/system/memory.h"
#include "source/drone/dlist.h"
#include "source/drone/drone.h"
#include "source/drone/dwalk.h"

// Head of the doubly linked task list; task_alloc appends at the tail and task_free unlinks.
task *task_list;
task *current_task;
task *user_task;
// task_alloc hands out the current value and then increments it: with 3 here, the new task is
// number 3 and the counter becomes 4.
int32_t task_counter;

// Indexed by task type; the entry after the 23 types sits at index TASK_TYPE_COUNT.
const char *const task_type_names[TASK_TYPE_COUNT + 1] = {
    "Unknown",
    "Battlefield Air Interdiction",
    "Strategic Interdiction",
    "Counter Air Operations",
    "Defence Suppression",
    "Strike Operations",
    "Offensive Sweep",
    "Escort Cover",
    "Tank Formation",
    "Ground Vehicle",
    "Artillery - Fixed Point",
    "Artillery - Recon",
    "Move/Fire",
    "Bombing - Strategic",
    "Bombing - Tactical",
    "Combat Air Patrol",
    "Artillery - Line of Sight",
    "Boat Squadron",
    "Bombing - Laser guided",
    "Artillery - Air Defence",
    "Fortifications",
    "Ground Vehicle - Looping",
    "Evacuation - Air Defence",
    "The End (Shouldn't see this)",
};

namespace {
const char DTASK_PATH[] = "\\source\\drone\\dtask";

// Set on the first task_alloc, so tasks_free_all is registered with the exit list only once.
int32_t exit_registered;
} // namespace

task *task_alloc()
{
    if (!exit_registered) {
        exit_register(tasks_free_all);
        exit_registered = 1;
    }
    task *t = static_cast<task *>(memory_alloc(sizeof(task), DTASK_PATH, __LINE__));
    // A failed allocation returns before the counter moves, so no number is used up.
    if (t == nullptr)
        return nullptr;
    *t = task{};
    t->number = task_counter++;
    list_append(task_list, t);
    return t;
}

void task_free(task *t)
{
    if (user_task == t)
        user_task = nullptr;
    // Each drone_remove unlinks the head, so the loop ends when the list is empty.
    while (t->first_drone != nullptr)
        drone_remove(t->first_drone);
    // Moved to a neighbour while prev and next are still valid; it becomes null when this was the
    // only task.
    if (current_task == t)
        current_task = t->next != nullptr ? t->next : t->prev;
    list_unlink(task_list, t);
    memory_free(t, DTASK_PATH, __LINE__);
    // Numbers are not taken back while tasks live (a new task would take a
    // living one's number); an empty list starts again at 0.
    if (task_list == nullptr)
        task_counter = 0;
}

void tasks_free_all()
{
    // task_free unlinks the head each time and resets task_counter when the list empties.
    while (task_list != nullptr)
        task_free(task_list);
}

void task_set_type(task *t, int32_t type)
{
    t->type = type;
    // The range depends on the type, so it is set again for the drones here; a type outside 0-22
    // is fatal there.
    drone_each_of_task(t, [](drone *d) { drone_set_attention(d); });
}

void task_set_side(task *t, int32_t side)
{
    // Drone attention ranges, which scale with side 2, are not recomputed here.
    t->side = side;
}

void task_set_battle_cell(task *t, int32_t cell)
{
    t->battle_cell = cell;
}

int32_t task_get_type(const task *t)
{
    return t->type;
}

int32_t task_get_side(const task *t)
{
    return t->side;
}

int32_t task_get_battle_cell(const task *t)
{
    return t->battle_cell;
}

drone *task_first_drone(const task *t)
{
    return t->first_drone;
}

void task_set_user(task *t)
{
    user_task = t;
}

task *task_user()
{
    return user_task;
}

void task_set_current(task *t)
{
    current_task = t;
}

task *task_current()
{
    return current_task;
}

task *task_first()
{
    return task_list;
}

task *task_next(const task *t)
{
    return t->next;
}

task *task_prev(const task *t)
{
    return t->prev;
}

task *task_first_other()
{
    task *t = task_list;
    // The user task appears once, so skipping a single entry is enough.
    if (t != nullptr && t == user_task)
        t = t->next;
    return t;
}

task *task_next_other(const task *t)
{
    task *n = t->next;
    if (n != nullptr && n == user_task)
        n = n->next;
    return n;
}
