// The drone tests' recording world and the empty-mission fixture.
#include "drone_fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/control.h"
#include "source/drone/dview.h"
#include "source/drone/dworld.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

// A single log shared by every fake and every test. DroneTest::SetUp replaces it with an empty
// one.
drone_world_log world_log;

std::vector<drone_call> drone_world_log::of(const std::string &what) const
{
    std::vector<drone_call> out;
    for (const drone_call &c : calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

std::vector<std::string> drone_world_log::messages() const
{
    std::vector<std::string> out;
    for (const drone_call &c : of("message"))
        out.push_back(c.text);
    return out;
}

int32_t drone_world_log::index_of(const std::string &what, const void *object) const
{
    for (size_t i = 0; i < calls.size(); i++)
        if (calls[i].what == what && calls[i].object == object)
            return (int32_t)i;
    return -1;
}

namespace {
void log_call(const std::string &what, const void *object, std::vector<int32_t> values = {},
              const std::string &text = {})
{
    world_log.calls.push_back({what, object, std::move(values), text});
}

obj_instance *fake_build(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *list)
{
    std::vector<int32_t> values{shape};
    if (list != nullptr)
        values.insert(values.end(), list->shapes, list->shapes + list->count);
    log_call("build", node, values);
    node->shape = shape;
    node->position = position;
    return node;
}

void fake_free(obj_instance *root)
{
    log_call("free", root);
}

void fake_update_tree(obj_instance *root)
{
    log_call("update tree", root);
}

obj_instance *fake_unlink(obj_instance *instance)
{
    log_call("unlink", instance);
    return instance;
}

int32_t fake_height(int32_t, int32_t)
{
    return world_log.ground_height;
}

void fake_smoke(const int32_t *from, const int32_t *to, int32_t size, int32_t life, int32_t n)
{
    log_call("smoke", nullptr, {from[0], from[1], from[2], to[0], to[1], to[2], size, life, n});
}

void fake_haze(const int32_t *p, int32_t size, int32_t n, const obj_position *block)
{
    log_call("haze", block, {p[0], p[1], p[2], size, n});
}

void fake_glow_level(int32_t level)
{
    log_call("glow level", nullptr, {level});
}

void fake_glow_on(int32_t on)
{
    log_call("glow on", nullptr, {on});
}

obj_instance *fake_get_watched()
{
    return world_log.watched;
}

void fake_set_watched(obj_instance *object)
{
    world_log.watched = object;
    log_call("watch", object);
}

void fake_watch_view()
{
    log_call("object view", nullptr);
}

void fake_forget(obj_instance *object)
{
    // Forgetting clears the watched object only if it is the one being forgotten. Forgetting any
    // other object leaves it in place.
    if (world_log.watched == object)
        world_log.watched = nullptr;
    log_call("forget", object);
}

void fake_message(const char *text, int32_t priority, int32_t lifetime)
{
    log_call("message", nullptr, {priority, lifetime}, text);
}

int32_t fake_sound(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan)
{
    log_call("sound", nullptr, {sample, channel_class, volume, pan});
    return 0;
}

void fake_clear_target(drone *d)
{
    log_call("clear target", d);
}

void fake_vehicle_event(drone *soldier, drone *vehicle)
{
    log_call("vehicle event", soldier, {vehicle->number});
}

drone *fake_group_next(drone *soldier)
{
    // The first pair whose source is this soldier gives the next member of the group. No match
    // returns null, which ends the group.
    for (auto &[from, to] : world_log.group_next)
        if (from == soldier)
            return to;
    return nullptr;
}

void fake_state_free(human_state *state)
{
    log_call("soldier free", state);
}

int32_t fake_map(int32_t x, int32_t z, int32_t screen[2])
{
    // A scale of 0 means the point is not on the map: the function returns 0 and leaves screen
    // untouched. With a scale of 256, x = 1024 maps to screen[0] = 4.
    if (world_log.map_scale == 0)
        return 0;
    screen[0] = x / world_log.map_scale;
    screen[1] = z / world_log.map_scale;
    return 1;
}

// A made soldier state: a token of the drone's own (never used as a state).
char soldier_tokens[DRONES_MAX];

void soldier_state_made(const char *what, drone *d)
{
    log_call(what, d);
    // Points the soldier state at the drone's own byte, found by its index in drone_pool. Each
    // drone gets a distinct non-null pointer, and the same pointer every time. The drone must lie
    // in drone_pool.
    d->soldier = reinterpret_cast<human_state *>(&soldier_tokens[d - drone_pool]);
}

void fake_create_soldier(drone *d)
{
    soldier_state_made("soldier state", d);
}

void fake_create_crew(drone *d)
{
    soldier_state_made("crew state", d);
}

void fake_create_plain(drone *d)
{
    soldier_state_made("plain state", d);
}

void fake_no_formation(drone *soldier)
{
    log_call("no formation", soldier);
}

void fake_join_formation(drone *soldier, drone *leader)
{
    log_call("join formation", soldier, {leader->number});
}

void fake_ship_register(drone *ship)
{
    log_call("ship register", ship);
}

obj_instance *fake_insert(obj_instance *instance)
{
    log_call("insert", instance);
    return instance;
}

void fake_move_by(obj_instance *instance, int32_t dx, int32_t dz, int32_t daltitude)
{
    // Writes through the position block that fake_build attached, so the instance must have been
    // built first.
    instance->position->x += dx;
    instance->position->z += dz;
    instance->position->altitude += daltitude;
}

void fake_move_to(obj_instance *instance, int32_t x, int32_t z, int32_t altitude)
{
    instance->position->x = x;
    instance->position->z = z;
    instance->position->altitude = altitude;
}

int32_t fake_surface(int32_t x, int32_t z)
{
    // Each surface is an inclusive rectangle x0, z0, x1, z1 followed by a value. The first
    // rectangle containing the point wins, and a point outside every rectangle gets 0.
    for (const auto &s : world_log.surfaces)
        if (x >= s[0] && z >= s[1] && x <= s[2] && z <= s[3])
            return s[4];
    return 0;
}

gndobj_entry *fake_segment_hit(const int32_t *, const int32_t *, int32_t *, const gndobj_entry *)
{
    return nullptr;
}

void fake_fragments(const obj_instance *instance)
{
    log_call("fragments", instance);
}

void fake_aboard(drone *soldier, drone *carrier)
{
    log_call("aboard", soldier, {carrier->number});
}
} // namespace

void install_recording_world()
{
    // The braced list fills drone_world's members in declaration order, so each fake must sit in
    // the slot of the function pointer it replaces.
    drone_world = {fake_build,       fake_free,        fake_update_tree, fake_unlink,    fake_height,
                   fake_smoke,       fake_haze,        fake_glow_level,  fake_glow_on,   fake_get_watched,
                   fake_set_watched, fake_watch_view,  fake_forget,      fake_message,   fake_sound,
                   fake_clear_target, fake_vehicle_event, fake_group_next, fake_state_free, fake_map,
                   fake_create_soldier, fake_create_crew, fake_create_plain, fake_no_formation,
                   fake_join_formation, fake_ship_register, fake_insert, fake_move_by, fake_move_to,
                   fake_surface, fake_segment_hit, fake_fragments, fake_aboard};
}

namespace {
// Copies of the weapon tables, saved before each test and written back after it, so a test may
// change them without affecting the next test.
struct weapon_tables {
    winfo_row weapons[WEAPON_TYPE_COUNT];
    pylon_type pylons[PYLON_TYPE_COUNT];
    pod_type pods[POD_TYPE_COUNT];
    weapon_station stations[STATION_COUNT];
    sensor_slot sensors[SENSOR_SLOT_COUNT];
};
weapon_tables kept_tables;

// Both arrays must have the same type and length, because the size is taken from the array type
// itself.
template <typename T, size_t N> void copy_table(const T (&from)[N], T (&to)[N]) { std::copy(from, from + N, to); }
} // namespace

void DroneTest::SetUp()
{
    copy_table(weapon_info, kept_tables.weapons);
    copy_table(pylon_type_table, kept_tables.pylons);
    copy_table(pod_type_table, kept_tables.pods);
    copy_table(weapon_stations, kept_tables.stations);
    copy_table(sensor_slots, kept_tables.sensors);
    // The recording world is installed before tasks_free_all, so whatever that call frees goes to
    // the fakes. The log is replaced right after, so those calls do not show in the test.
    install_recording_world();
    tasks_free_all();
    world_log = drone_world_log{};
    // Marks every drone and waypoint slot as unused, so pool allocation starts over in each test.
    std::memset(drone_in_use, 0, sizeof drone_in_use);
    std::memset(waypoint_in_use, 0, sizeof waypoint_in_use);
    task_counter = 0;
    current_task = user_task = nullptr;
    user_drone = selected_drone = debug_view_drone = nullptr;
    selected_waypoint = nullptr;
    waypoint_recalc_flag = 0;
    inspector_task_number = inspector_drone_number = 0;
    forces_type = 0;
    game_mode = GAME_SINGLE;
    net_self_index = -1;
    net_active = 0;
    for (net_player &p : net_player_table)
        p = net_player{};
    player_object = nullptr;
    player_position = nullptr;
    player_airspeed = 0;
    player_on_ground = 0;
    game_time = 0;
    frame_dt_fixed = 0;
    frame_ticks = 0;
    time_accel = 1;
    autoland_active = 0;
    model_pitch = model_roll = model_heading = 0;
    std::memset(failure_flags, 0, sizeof failure_flags);
    cockpit_warnings = 0;
    gear_state = GEAR_UP;
    gear_door_pos = gear_leg_pos = 0;
    airbrake_state = AIRBRAKE_IN;
    airbrake_angle = 0;
    wheelbrake_on = 0;
    userdr_roll_angle = userdr_pitch_angle = userdr_yaw_angle = 0;
    gun_fired_last = burst_fired_last = 0;
    weapon_selected = 0;
    weapon_current_station = -1;
    weapon_current_type = 0;
    random_seed = 0;
}

void DroneTest::TearDown()
{
    // Tasks are freed while the fakes are still installed. Only then is the default world
    // restored, followed by the saved tables.
    tasks_free_all();
    user_drone = nullptr;
    drone_world = drone_world_default;
    copy_table(kept_tables.weapons, weapon_info);
    copy_table(kept_tables.pylons, pylon_type_table);
    copy_table(kept_tables.pods, pod_type_table);
    copy_table(kept_tables.stations, weapon_stations);
    copy_table(kept_tables.sensors, sensor_slots);
}

task *DroneTest::task_with(int32_t type, int32_t side, int32_t leads)
{
    // The new task gets its type and side before any drones are added, and then receives the given
    // number of leads.
    task *t = task_alloc();
    task_set_type(t, type);
    task_set_side(t, side);
    for (int32_t i = 0; i < leads; i++)
        task_add_drone(t);
    return t;
}

std::vector<int32_t> DroneTest::numbers_of(const task *t) const
{
    std::vector<int32_t> out;
    for (const drone *lead = t->first_drone; lead != nullptr; lead = lead->next) {
        out.push_back(lead->number);
        for (const drone *m = lead->first_member; m != nullptr; m = m->next)
            out.push_back(m->number);
    }
    return out;
}
