// Drones: the pool, creation with its defaults, formation members, removal,
// the loader's setters and the accessors.
#include <cstdint>

#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "source/drone/dlist.h"
#include "source/drone/dview.h"
#include "source/drone/dweapon.h"
#include "source/drone/dwalk.h"
#include "source/drone/dworld.h"
#include "source/drone/notify.h"
#include "source/drone/ship.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"

drone drone_pool[DRONES_MAX];
int32_t drone_in_use[DRONES_MAX];

drone *user_drone;
drone *selected_drone;
drone *debug_view_drone;

namespace {
const char DRONE_PATH[] = "\\source\\drone\\drone";

// Attention ranges of the task types: statute miles of 5280 ft.
constexpr int32_t MILES_4 = 0x528000;
constexpr int32_t MILES_7 = 0x906000;
constexpr int32_t MILES_10 = 0xCE4000;
constexpr int32_t attention_base[TASK_TYPE_COUNT] = {
    0,       MILES_4, MILES_4, MILES_7, MILES_4, MILES_4, MILES_10, MILES_4, MILES_4, MILES_4, 0, 0,
    MILES_4, MILES_4, MILES_4, MILES_10, 0,      MILES_4, MILES_4,  MILES_7, 0,       MILES_4, 0,
};

// The flag bits cleared by the defaults: reacting, and column to kill
// outstanding.
constexpr uint32_t INIT_CLEARED_FLAGS = DRONE_FLAG_REACTING | DRONE_FLAG_COLUMN | DRONE_FLAG_ON_DECK |
                                        DRONE_FLAG_BOMBING_SAID | DRONE_FLAG_KILL_FAILURE |
                                        DRONE_FLAG_KILL_SUCCESS | DRONE_FLAG_KILL_OUTSTANDING;

// The drone of the task, lead or member, that has the number.
drone *drone_in_task(const task *t, int32_t number)
{
    for (drone *lead = t->first_drone; lead != nullptr; lead = lead->next) {
        if (lead->number == number)
            return lead;
        for (drone *m = lead->first_member; m != nullptr; m = m->next)
            if (m->number == number)
                return m;
    }
    return nullptr;
}

// The first number from n on that no drone of the task has: a number is
// never held by two living drones, even after removals have let the lead
// numbers grow into the members' hundreds.
int32_t number_free_from(const task *t, int32_t n)
{
    while (drone_in_task(t, n) != nullptr)
        n = (int32_t)((uint32_t)n + 1);
    return n;
}

void side_bits_write(drone *d, uint32_t side_bits)
{
    d->object.state = (d->object.state & ~DRONE_OBJECT_SIDE_MASK) | (side_bits & DRONE_OBJECT_SIDE_MASK);
}

void flag_write(drone *d, uint32_t bit, int32_t value)
{
    d->flags = (d->flags & ~bit) | ((value & 1) ? bit : 0);
}

void flag_write_with_members(drone *d, uint32_t bit, int32_t value)
{
    flag_write(d, bit, value);
    for (drone *m = d->first_member; m != nullptr; m = m->next)
        flag_write(m, bit, value);
}

// Unarmed, whatever bit is written: the unarmed setter disarms even when it
// clears the flag, kept on purpose (the loader calls it only for drones
// tagged unarmed).
void drone_disarm_on_unarmed_setter(drone *d)
{
    d->weapon_type = 0;
    d->weapon_slot = DRONE_BYTE_NONE;
    d->flags &= ~(uint32_t)(DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT);
}

// The leader whose member list begins with the member, or null.
drone *leader_heading(const drone *member)
{
    for (drone *lead = member->task_of->first_drone; lead != nullptr; lead = lead->next)
        if (lead->first_member == member)
            return lead;
    return nullptr;
}

// Everything that still names a drone that goes away lets it go: the views,
// the drone inspector and the player's aircraft.
void drone_forget(drone *d)
{
    drone_world.view_forget_object(&d->object);
    if (debug_view_drone == d)
        debug_view_drone = task_list != nullptr ? task_list->first_drone : nullptr;
    if (debug_view_drone == d)
        debug_view_drone = nullptr;
    if (user_drone == d) {
        user_drone = nullptr;
        models_forget_object(&d->object, &d->position);
    }
}

// The object leaves the mobile grid before its tree is freed: freeing does
// not unlink it, and the grid keeps the drones after a flight.
void drone_free_object(drone *d)
{
    drone_world.mobobj_remove(&d->object);
    drone_world.free_instance(&d->object);
}

// The task counts the drone out when it was still alive.
void live_count_leave(drone *d)
{
    if (!d->destroyed)
        d->task_of->live_count--;
}
} // namespace

void drone_free_soldier(drone *d)
{
    if (d->soldier != nullptr) {
        drone_world.human_state_free(d->soldier);
        d->soldier = nullptr;
    }
}

void drone_free_members(drone *d)
{
    // Each member is taken off its head before it is freed (the leader may
    // be out of its task's list already).
    while (drone *m = d->first_member) {
        list_unlink(d->first_member, m);
        drone_free_member(m);
    }
}

drone *drone_alloc()
{
    for (int32_t i = 0; i < DRONES_MAX; i++) {
        if (drone_in_use[i] == 0) {
            drone_in_use[i] = 1;
            return &drone_pool[i];
        }
    }
    fatal_error("Allocate Drone - too many drones used (MAX %d (%dk))", DRONE_PATH, __LINE__, (int)DRONES_MAX,
                (int)(DRONES_MAX * sizeof(drone) / 1024));
    return nullptr;
}

void drone_release(drone *d)
{
    drone_in_use[d - drone_pool] = 0;
}

void drone_init(drone *d)
{
    d->network_player = -1;
    d->first_member = nullptr;
    d->formation = 0;
    d->drone_class = DRONE_CLASS_FIXED_WING;
    int32_t parts[DRONE_PART_LIST_SIZE] = {};
    const obj3d_part_list list = {parts, DRONE_PART_LIST_SIZE};
    drone_world.build_instance(DRONE_DEFAULT_OBJECT_TYPE, &d->object, &d->position, &list);
    d->object.shape = DRONE_DEFAULT_OBJECT_TYPE;
    d->object.position = &d->position;
    d->object.owner_kind = OWNER_DRONE;
    d->object.owner = d;
    d->object.state &= ~DRONE_OBJECT_HIDDEN;
    d->task_of->live_count++;
    d->position = obj_position{};
    d->heading = d->pitch = d->roll = 0;
    d->speed = 0;
    d->movement = drone_movement_work{};
    d->first_waypoint = d->current_waypoint = d->previous_waypoint = nullptr;
    d->waypoint_count = 0;
    d->start_waypoint = 0;
    d->waypoint_distance = 0;
    d->wait_until = 0;
    d->soldier = nullptr;
    d->next_flare_tick = 0;
    d->destroyed = 0;
    d->carrier = DRONE_BYTE_NONE;
    d->deck_slot = DRONE_BYTE_NONE;
    d->patrol_slot = DRONE_BYTE_NONE;
    d->flags = (d->flags | DRONE_FLAG_ADVANCING) & ~INIT_CLEARED_FLAGS;
    drone_weapons_init(d);
    drone_set_attention(d);
}

drone *task_add_drone(task *t)
{
    drone *d = drone_alloc();
    if (d == nullptr)
        return nullptr;
    *d = drone{};
    d->number = number_free_from(t, t->lead_count);
    t->lead_count = (int32_t)((uint32_t)d->number + 1);
    list_append(t->first_drone, d);
    d->task_of = t;
    drone_init(d);
    side_bits_write(d, (uint32_t)t->side << DRONE_OBJECT_SIDE_SHIFT);
    if ((inspector_task_number == 0 && inspector_drone_number == 0) ||
        (t->number == inspector_task_number && d->number == inspector_drone_number)) {
        debug_view_drone = d;
        drone_world.view_set_watched_object(&d->object);
    }
    notify_clear_links(d);
    return d;
}

drone *drone_add_member(drone *leader)
{
    drone *d = drone_alloc();
    if (d == nullptr)
        return nullptr;
    *d = drone{};
    task *t = leader->task_of;
    drone *head = leader->first_member;
    uint32_t first = (uint32_t)leader->number * 100u + (uint32_t)DRONE_MEMBER_BASE;
    d->number = number_free_from(t, head != nullptr ? (int32_t)((uint32_t)head->number + 1) : (int32_t)first);
    d->task_of = t;
    list_push_front(leader->first_member, d);
    drone_init(d);
    side_bits_write(d, leader->object.state);
    d->position = leader->position;
    return d;
}

void drone_free_member(drone *member)
{
    // A member taken off its leader's list already has no head to move.
    drone *leader = member->prev == nullptr ? leader_heading(member) : nullptr;
    drone *no_head = nullptr;
    list_unlink(leader != nullptr ? leader->first_member : no_head, member);
    live_count_leave(member);
    drone_forget(member);
    if (selected_drone == member)
        selected_drone = nullptr;
    drone_free_object(member);
    drone_free_soldier(member);
    drone_release(member);
}

void drone_remove(drone *d)
{
    task *t = d->task_of;
    drone *successor = d->next;
    drone *predecessor = d->prev;
    list_unlink(t->first_drone, d);
    // The lead count is not taken back (a new lead would take a living
    // drone's number); a task without lead drones starts again at 0.
    if (t->first_drone == nullptr)
        t->lead_count = 0;
    drone_free_members(d);
    d->current_waypoint = nullptr;
    while (d->first_waypoint != nullptr)
        waypoint_remove(d->first_waypoint);
    if (selected_drone == d)
        drone_select(successor != nullptr ? successor : predecessor);
    live_count_leave(d);
    drone_forget(d);
    ship_drone_removed(d);
    drone_free_object(d);
    drone_free_soldier(d);
    drone_world.drone_clear_target(d);
    drone_release(d);
}

void drone_set_position(drone *d, int32_t x, int32_t z, int32_t altitude)
{
    d->position.x = x;
    d->position.z = z;
    d->position.altitude = altitude;
}

void drone_set_angles(drone *d, int32_t heading, int32_t pitch, int32_t roll)
{
    d->heading = heading;
    d->pitch = pitch;
    d->roll = roll;
}

void drone_set_speed(drone *d, int32_t speed)
{
    d->speed = speed;
}

void drone_set_start_waypoint(drone *d, int32_t n)
{
    d->start_waypoint = n;
}

void drone_set_cargo(drone *d, int32_t group)
{
    d->cargo = group;
}

void drone_set_notify(drone *d, int32_t kind)
{
    d->notify_kind = kind;
}

void drone_set_onboard(drone *d, int32_t group)
{
    d->onboard = group;
    if (group != 0 && d->drone_class != DRONE_CLASS_SOLDIER)
        d->flags |= DRONE_FLAG_RIDING;
}

void drone_set_kill_failure(drone *d, int32_t value)
{
    flag_write_with_members(d, DRONE_FLAG_KILL_FAILURE, value);
}

void drone_set_kill_success(drone *d, int32_t value)
{
    flag_write_with_members(d, DRONE_FLAG_KILL_SUCCESS, value);
}

void drone_set_kill_outstanding(drone *d, int32_t value)
{
    flag_write_with_members(d, DRONE_FLAG_KILL_OUTSTANDING, value);
}

void drone_set_laser_designated(drone *d, int32_t value)
{
    flag_write_with_members(d, DRONE_FLAG_LASER_DESIGNATED, value);
}

void drone_set_explode(drone *d, int32_t value)
{
    flag_write(d, DRONE_FLAG_EXPLODE, value);
}

void drone_set_unarmed(drone *d, int32_t value)
{
    flag_write(d, DRONE_FLAG_UNARMED, value);
    drone_disarm_on_unarmed_setter(d);
}

void drone_select(drone *d)
{
    selected_drone = d;
    if (d == nullptr)
        return;
    current_task = d->task_of;
    if (selected_waypoint != nullptr && selected_waypoint->owner != d)
        waypoint_select(d->first_waypoint);
}

drone *drone_selected()
{
    return selected_drone;
}

void drone_move_to_front(drone *d)
{
    task *t = d->task_of;
    if (t->first_drone == d)
        return;
    list_unlink(t->first_drone, d);
    list_push_front(t->first_drone, d);
}

drone *drone_next(const drone *d)
{
    return d->next;
}

drone *drone_prev(const drone *d)
{
    return d->prev;
}

int32_t drone_get_speed(const drone *d)
{
    if (d == user_drone)
        return (int32_t)((uint32_t)player_airspeed << 8);
    return d->speed;
}

int32_t drone_get_class(const drone *d)
{
    return d->drone_class;
}

int32_t drone_is_laser_designated(const drone *d)
{
    return (d->flags & DRONE_FLAG_LASER_DESIGNATED) ? 1 : 0;
}

int32_t drone_get_flags(const drone *d)
{
    return (int32_t)d->flags;
}

int32_t drone_get_fire_delay(const drone *d)
{
    return d->wait_until;
}

waypoint *drone_current_waypoint(const drone *d)
{
    return d->current_waypoint;
}

int32_t drone_get_object_type(const drone *d)
{
    return d->object.shape;
}

const obj_position *drone_get_position(const drone *d)
{
    return &d->position;
}

int32_t drone_random(drone *d)
{
    uint32_t start = d->random_seed;
    random_seed = start;
    uint32_t first = random_seed_step();
    uint32_t second = random_seed_step();
    d->random_seed = (first & 0x7FFF0000u) | ((second >> 16) & 0x7FFFu);
    return (int32_t)(0u - start);
}

void drone_set_attention(drone *d)
{
    const task *t = d->task_of;
    if (t->type < 0 || t->type >= TASK_TYPE_COUNT) {
        fatal_error("Can't set attention level for unknown task type", DRONE_PATH, __LINE__);
        return;
    }
    int64_t range = attention_base[t->type];
    if (t->side == SIDE_ENEMY)
        range = range * skill_attention_pct() / 100;
    d->attention_range = (int32_t)range;
}

void drones_link_cargo()
{
    // Links made at an earlier flight start go first; the kinds stay.
    drone_each([](drone *d) {
        for (drone *&link : d->notify_links)
            link = nullptr;
    });
    drone_each([](drone *carrier) {
        if (carrier->cargo == 0)
            return;
        drone_each([carrier](drone *rider) {
            if (rider != carrier && rider->onboard == carrier->cargo && notify_link(rider, carrier, rider->notify_kind) &&
                rider->drone_class == DRONE_CLASS_SOLDIER)
                drone_world.human_aboard(rider, carrier);
        });
    });
}

drone *drone_find(int32_t task_number, int32_t drone_number)
{
    for (task *t = task_list; t != nullptr; t = t->next)
        if (t->number == task_number)
            return drone_in_task(t, drone_number);
    return nullptr;
}
