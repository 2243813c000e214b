/*
 * Fakes the world the flight models run in, so they can be tested alone. The functions named
 * __wrap_ plus a mangled name follow the GNU linker's --wrap naming, under which calls to those
 * symbols land here. Each one answers from the global world object or records its call there:
 * terrain and collisions come from simple spheres, cylinders and segments. model_test_reset puts
 * world and every global the models read into a known state, and must come before
 * model_test_start, which initialises the models; model_test_step and the stick and lever helpers
 * drive them from there. reference_from_model copies the model's state out for the
 * extended-precision reference, and model_matches_reference compares the two afterwards.
 */
#include "model_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/drone/drone.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/engine.h"
#include "source/models/model1.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

// The one fake world shared by all wrappers and tests; tests set its fields to shape answers and
// read its counters and lists afterwards.
model_world world;

// Assigning a value-initialised object resets every field at once, emptying the recorded lists and
// zeroing the counters.
void model_world::reset()
{
    *this = model_world{};
}

namespace {

// The flag drone's object type in capture the flag.
constexpr int32_t FLAG_OBJECT_TYPE = 995;

// Storage for the player's position; model_test_reset points player_position here.
obj_position player_record;

// Works in 64 bits, so a coordinate difference of up to 2^32 can be squared without overflow.
int64_t square(int64_t x)
{
    return x * x;
}

// Differences are taken in int64 because an int32 subtraction can overflow; the result is
// truncated toward zero, so (3, 4, 0) from the origin gives 5 and (1, 1, 0) gives 1.
int32_t distance3(const int32_t a[3], const int32_t b[3])
{
    return (int32_t)std::sqrt((double)(square((int64_t)a[0] - b[0]) + square((int64_t)a[1] - b[1]) +
                                       square((int64_t)a[2] - b[2])));
}

// The distance from c to the segment a..b (its nearest point, ends included).
double segment_distance(const int32_t a[3], const int32_t b[3], const int32_t c[3])
{
    // t is where c projects onto the line, as a fraction of ab: the dot product ab.ac over |ab|^2,
    // clamped to 0..1 so the nearest point stays on the segment. For a = (0,0,0), b = (10,0,0) and
    // c = (20,5,0), t = 200 / 100 = 2, clamped to 1, giving sqrt(100 + 25), about 11.18. A
    // zero-length segment gives t = 0, the distance to a.
    double ab[3], ac[3], t = 0.0, length = 0.0;
    for (int i = 0; i < 3; i++) {
        ab[i] = (double)b[i] - a[i];
        ac[i] = (double)c[i] - a[i];
        t += ab[i] * ac[i];
        length += ab[i] * ab[i];
    }
    t = length > 0.0 ? std::fmin(std::fmax(t / length, 0.0), 1.0) : 0.0;
    double d = 0.0;
    for (int i = 0; i < 3; i++)
        d += (ac[i] - t * ab[i]) * (ac[i] - t * ab[i]);
    return std::sqrt(d);
}

// A ground object's cylinder: horizontally within the radius, below its top.
bool in_ground_object(const int32_t p[3])
{
    // The horizontal distance must be strictly under the radius, while the height test includes
    // the top itself; no lower bound is checked.
    const int32_t flat[3] = {p[0], p[1], 0}, base[3] = {world.ground_at[0], world.ground_at[1], 0};
    return distance3(flat, base) < world.ground_radius && p[2] <= world.ground_height;
}

void fill(int32_t out[3], const int32_t in[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = in[i];
}

// Reorders mobile_at into the x, z, altitude order the other points use. The array is static, so
// each call overwrites the last answer.
const int32_t *mobile_point()
{
    static int32_t p[3];
    p[0] = world.mobile_at.x;
    p[1] = world.mobile_at.z;
    p[2] = world.mobile_at.altitude;
    return p;
}

} // namespace

// The neighbours, answered from the world above.
#define WRAP(ret, mangled, params) extern "C" ret __wrap_##mangled params

// Every request is recorded, but only the first one in 1..12 sets flight_end_reason; later
// requests and reasons out of range leave it alone.
WRAP(void, _Z18flight_end_requesti, (int32_t reason))
{
    world.end_requests.push_back(reason);
    if (!flight_end_reason && reason >= 1 && reason <= 12)
        flight_end_reason = reason;
}
WRAP(void, _Z19message_panel_printPKcii, (const char *text, int32_t, int32_t))
{
    world.messages.push_back(text);
}
WRAP(void, _Z16dbrecord_landingiii, (int32_t rating, int32_t x, int32_t z))
{
    world.landings.push_back({rating, x, z});
}
WRAP(void, _Z17dbrecord_positionii, (int32_t, int32_t))
{
    world.position_records++;
}
WRAP(void, _Z22apser_set_packet_valuei, (int32_t value))
{
    world.packet_values.push_back(value);
}
// Terrain height and surface type come from callables that tests can replace in world.
WRAP(int32_t, _Z14terrain_heightii, (int32_t x, int32_t z))
{
    return world.terrain(x, z);
}
WRAP(int32_t, _Z15feature_type_atii, (int32_t x, int32_t z))
{
    return world.surface(x, z);
}
WRAP(void, _Z14mobobj_move_toP12obj_instanceiii, (obj_instance *, int32_t, int32_t, int32_t))
{
    world.moves++;
}
WRAP(void, _Z17obj3d_update_treeP12obj_instance, (obj_instance *))
{
    world.tree_updates++;
}
// Counts every test; a hit needs the mobile present and the point strictly inside its radius.
WRAP(obj_instance *, _Z16mobobj_point_hitPKiPK12obj_instanceS3_,
     (const int32_t *p, const obj_instance *, const obj_instance *))
{
    world.point_tests++;
    return world.mobile_present && distance3(p, mobile_point()) < world.mobile_radius ? &world.mobile : nullptr;
}
// Hits when the segment's nearest point to the mobile lies strictly inside its radius, either end
// included.
WRAP(obj_instance *, _Z18mobobj_segment_hitPKiS0_PK12obj_instanceS3_,
     (const int32_t *a, const int32_t *b, const obj_instance *, const obj_instance *))
{
    world.segment_tests++;
    return world.mobile_present && segment_distance(a, b, mobile_point()) < world.mobile_radius ? &world.mobile
                                                                                                 : nullptr;
}
// The object's own box is its sphere's: the end point must lie in it.
WRAP(obj_instance *, _Z20mobobj_point_in_treeP12obj_instancePKi, (obj_instance * instance, const int32_t *p))
{
    return distance3(p, mobile_point()) < world.mobile_radius ? instance : nullptr;
}
// A hit reports the object's base position in hit, not the point that struck it.
WRAP(gndobj_entry *, _Z16gndobj_point_hitPKiPiPK12gndobj_entry, (const int32_t *p, int32_t *hit, const gndobj_entry *))
{
    world.point_tests++;
    if (!world.ground_object_present || !in_ground_object(p))
        return nullptr;
    fill(hit, world.ground_at);
    return &world.ground_object;
}
WRAP(gndobj_entry *, _Z18gndobj_segment_hitPKiS0_PiPK12gndobj_entry,
     (const int32_t *a, const int32_t *b, int32_t *hit, const gndobj_entry *))
{
    world.segment_tests++;
    // Quick rejection when both ends lie above the object's top; otherwise the segment, flattened
    // to the ground plane, must pass within the radius of the base.
    if (!world.ground_object_present || (a[2] > world.ground_height && b[2] > world.ground_height))
        return nullptr;
    const int32_t fa[3] = {a[0], a[1], 0}, fb[3] = {b[0], b[1], 0}, base[3] = {world.ground_at[0], world.ground_at[1], 0};
    if (segment_distance(fa, fb, base) >= world.ground_radius)
        return nullptr;
    fill(hit, world.ground_at);
    return &world.ground_object;
}
// Craters are spheres: strictly inside crater_radius of crater_at.
WRAP(int32_t, _Z20groundmark_point_hitPKi, (const int32_t *p))
{
    world.point_tests++;
    return world.crater_present && distance3(p, world.crater_at) < world.crater_radius;
}
WRAP(int32_t, _Z22groundmark_segment_hitPKiS0_, (const int32_t *a, const int32_t *b))
{
    world.segment_tests++;
    return world.crater_present && segment_distance(a, b, world.crater_at) < world.crater_radius;
}
WRAP(void, _Z13damage_mobileP12obj_instanceP12weapon_round, (obj_instance *, weapon_round *))
{
    world.mobile_damaged++;
}
WRAP(void, _Z20damage_ground_objectP12gndobj_entryPKiP12weapon_round, (gndobj_entry *, const int32_t *, weapon_round *))
{
    world.ground_object_damaged++;
}
WRAP(void, _Z14net_send_crashv, ())
{
    world.crashes_sent++;
}
WRAP(void, _Z19net_send_flag_statei, (int32_t state))
{
    world.flag_states.push_back(state);
}
// On deck only when the mobile is a carrier, the object asked about is the world's mobile, and
// either the player's altitude or the point is at or above deck_altitude.
WRAP(int32_t, _Z12ship_on_deckP5droneP12obj_instancePKi, (drone *, obj_instance *object, const int32_t *p))
{
    return world.mobile_is_carrier && object == &world.mobile &&
           (player_position->altitude >= world.deck_altitude || p[2] >= world.deck_altitude);
}
// Counts the parking and marks the user drone on deck, always succeeding.
WRAP(int32_t, _Z14ship_park_userP12obj_instance, (obj_instance *))
{
    world.parked++;
    world.user.flags |= DRONE_FLAG_ON_DECK;
    return 1;
}
WRAP(drone *, _Z20ship_carrier_of_userP5drone, (drone *))
{
    return world.mobile_is_carrier ? &world.carrier : nullptr;
}
WRAP(void, _Z11notify_sendP5dronei, (drone *, int32_t event))
{
    world.notifications.push_back(event);
}
WRAP(int32_t, _Z25gameplay_friendly_landingiiP8waypoint, (int32_t, int32_t, waypoint *))
{
    return world.friendly_runway;
}
// Passes the world's g limit to model 1 and reports 1 only when that limit is 9, so setting
// world.payload_g_limit to 5 gives the model a limit of 5.
WRAP(int32_t, _Z21payload_check_weightsv, ())
{
    model1_set_g_limit(world.payload_g_limit);
    return world.payload_g_limit == 9;
}
WRAP(void, _Z16apweapon_recountv, ())
{
    world.recounts++;
}
WRAP(void, _Z10userdr_setP5drone, (drone *))
{
    world.userdr_sets++;
}
WRAP(void, _Z19failure_flags_clearv, ())
{
    world.failure_clears++;
}
WRAP(void, _Z19warning_flags_clearv, ())
{
    world.warning_clears++;
}
WRAP(float, _Z15stores_mass_getv, ())
{
    return world.stores_mass;
}
// Only the scan code's low byte indexes keys_down, so codes that differ only above bit 7 read the
// same key.
WRAP(int32_t, _Z11key_is_downi, (int32_t scan))
{
    return world.keys_down[scan & 0xFF];
}
// A kind outside 0..POD_TYPE_COUNT-1 reads row 0.
WRAP(const pod_type &, _Z12pod_type_geti, (int32_t kind))
{
    static const pod_type rows[POD_TYPE_COUNT] = {{0, 0}, {0, 300}, {0, 400}, {0, 500}, {0, 2104}, {0, 2590}};
    return rows[kind >= 0 && kind < POD_TYPE_COUNT ? kind : 0];
}
// The world is cleared first; then every global the models read gets a fixed value, with
// user_drone and player_position pointing into the fixture's own storage.
void model_test_reset()
{
    world.reset();
    game_time = 0;
    frame_dt = 0.05;
    flight_running = 1;
    flight_end_reason = 0;
    flight_end_object = 0;
    exit_question = 0;
    view_mode = VIEW_COCKPIT;
    game_mode = GAME_SINGLE;
    connection_type = CONNECTION_NONE;
    control_mode = CONTROL_BOTH;
    gameflow_state = GAMEFLOW_SINGLE;
    forces_type = 0;
    model_id = MODEL_ID_AERO;
    no_crash = 0;
    infinite_fuel = 0;
    player_invulnerable = 0;
    weapons_unlimited = 0;
    std::memset(failure_flags, 0, sizeof failure_flags);
    std::memset(sensor_slots, 0, sizeof sensor_slots);
    gear_state = GEAR_UP;
    airbrake_state = AIRBRAKE_IN;
    airbrake_angle = 0;
    wheelbrake_on = 0;
    model_pitch = model_roll = model_heading = model_throttle = 0;
    control_type = 2;
    control_throttle_axis = 1;
    control_throttle_second_device = 0;
    prefs_set_int("Collective control", 0);
    // A fixed seed makes the failures' random draws repeat from run to run, and lets the reference
    // draw the same numbers.
    random_seed = 12345;
    user_drone = &world.user;
    task_list = nullptr;
    cockpit_data = cockpit_data_record{};
    player_object = nullptr;
    player_record = obj_position{};
    player_position = &player_record;
    player_landed = 0;
    // The last flight's landing-failure bits do not concern the tests.
    flight_model.landing_fail_bits = 0;
}

// A single waypoint owned by the user, serving as both the first and the current waypoint.
void model_test_waypoint(int32_t x, int32_t z)
{
    world.route = waypoint{};
    world.route.owner = &world.user;
    world.route.x = x;
    world.route.z = z;
    world.user.first_waypoint = world.user.current_waypoint = &world.route;
}

// Builds a doubly linked task list of up to TASKS_MAX entries, numbered from 0; a count of 0
// leaves task_list null.
void model_test_tasks(int32_t count, bool flag, int32_t x, int32_t z)
{
    task *previous = nullptr;
    task_list = nullptr;
    for (int32_t i = 0; i < count && i < model_world::TASKS_MAX; i++) {
        task &t = world.tasks[i];
        t = task{};
        t.number = i;
        t.prev = previous;
        if (previous)
            previous->next = &t;
        else
            task_list = &t;
        previous = &t;
    }
    // The flag drone is attached to task 3, so it needs at least four tasks.
    if (flag && count >= 4) {
        world.flag = drone{};
        world.flag.task_of = &world.tasks[3];
        world.flag.object.shape = FLAG_OBJECT_TYPE;
        world.flag.position.x = x;
        world.flag.position.z = z;
        world.tasks[3].first_drone = &world.flag;
    }
}

// The position is written before models_initialise runs, so the models start from it.
void model_test_start(int32_t x, int32_t z, int32_t altitude)
{
    player_position->x = x;
    player_position->z = z;
    player_position->altitude = altitude;
    models_initialise();
}

// frame_dt follows the ticks: 10 ticks give 0.05 s, the fixture's default frame.
void model_test_step(int32_t ticks)
{
    game_time += ticks;
    frame_dt = ticks * 0.005;
    models_update();
}

// Each input is scaled to the full int32 range and rounded half away from zero, so 0.5 gives
// 1073741824. Yaw is negated because the heading axis runs the other way: a heading word of
// 0x80000000 reads as a yaw of 1.0.
void model_test_stick(double roll, double pitch, double yaw)
{
    model_roll = (int32_t)std::lround(roll * 2147483647.0);
    model_pitch = (int32_t)std::lround(pitch * 2147483647.0);
    model_heading = (int32_t)std::lround(-yaw * 2147483647.0);
}

// Clamped below 1.0 because 1.0 * 2^32 does not fit in 32 bits; 0.5 gives 0x80000000, negative as
// an int32, which the lever reads back as 0.5.
void model_test_lever(double lever)
{
    // The analogue lever reads the axis as unsigned, half scale.
    model_throttle = (int32_t)(uint32_t)std::llround(std::fmin(lever, 0.9999999) * 4294967296.0);
}

flight_reference::environment reference_environment()
{
    flight_reference::environment env;
    // The lambda captures nothing and reaches world.terrain through this static pointer, so the
    // environment calls whatever terrain the world holds at that moment.
    static std::function<int32_t(int32_t, int32_t)> *terrain;
    terrain = &world.terrain;
    env.terrain = [](int32_t x, int32_t z) { return (*terrain)(x, z); };
    env.game_time = game_time;
    env.invulnerable = player_invulnerable;
    env.weapons_unlimited = weapons_unlimited;
    env.infinite_fuel = infinite_fuel;
    env.stores_mass = world.stores_mass;
    // The tank flags read the same two sensor slots that the HeavyWithTanks case fills.
    env.centre_tank = sensor_slots[0].pod_kind == POD_CENTRE_TANK;
    env.wing_tanks = sensor_slots[5].pod_kind == POD_WING_TANKS;
    return env;
}

// Takes the processed inputs, so it gives the reference the values controls_update has already
// produced.
void reference_take_controls(flight_reference::state &r)
{
    const flight_model_state &fm = flight_model;
    r.lever = fm.controls.power;
    r.roll_input = fm.controls.roll;
    r.pitch_input = fm.controls.pitch;
    r.yaw_input = fm.controls.yaw;
    reference_take_flags(r);
}

void reference_take_flags(flight_reference::state &r)
{
    const flight_model_state &fm = flight_model;
    r.gear_up = (fm.model_flags & MODEL_FLAG_GEAR_UP) != 0;
    r.gear_down = (fm.model_flags & MODEL_FLAG_GEAR_DOWN) != 0;
    r.wheel_brakes = (fm.model_flags & MODEL_FLAG_WHEEL_BRAKES) != 0;
    r.air_brake_angle = fm.air_brake_angle;
}

// r is value-initialised, so any reference field not copied here starts at zero.
flight_reference::state reference_from_model()
{
    const flight_model_state &fm = flight_model;
    const flight_state &s = fm.state;
    flight_reference::state r{};
    for (int i = 0; i < 3; i++) {
        r.position[i] = s.position[i];
        r.velocity[i] = s.velocity[i];
        r.rate[i] = s.rate[i];
        r.ned_velocity[i] = s.ned_velocity[i];
        r.velocity_dot[i] = s.velocity_dot[i];
        r.rate_dot[i] = s.rate_dot[i];
        for (int j = 0; j < 3; j++)
            r.matrix[i][j] = fm.body_matrix[i][j];
    }
    for (int i = 0; i < 4; i++) {
        r.quaternion[i] = s.quaternion[i];
        r.quaternion_dot[i] = s.quaternion_dot[i];
    }
    r.roll = s.roll;
    r.pitch = s.pitch;
    r.heading = s.heading;
    reference_take_controls(r);
    const control_inputs &c = fm.controls;
    r.throttle = c.throttle;
    r.reheat = c.reheat;
    r.aileron = c.aileron;
    r.stabilator = c.stabilator;
    r.rudder = c.rudder;
    const engine_state &e = fm.engine;
    r.running = e.running;
    r.thrust = e.thrust;
    r.spool = e.spool;
    r.fuel_flow = e.fuel_flow;
    r.temperature = e.temperature;
    r.damage_level = e.damage_level;
    r.fire_deadline = e.fire_deadline;
    r.extinguisher_start = e.extinguisher_start;
    r.extinguishing = e.extinguishing;
    r.leak_factor = e.leak_factor;
    r.leak_target = e.leak_target;
    const air_data &a = fm.air;
    r.vt = a.vt;
    r.alpha = a.alpha;
    r.beta = a.beta;
    r.eas = a.eas;
    r.altitude = a.altitude;
    r.rho = a.rho;
    r.mach = a.mach;
    r.qbar = a.qbar;
    r.sqbar = a.sqbar;
    r.c_lift = a.c_lift;
    r.c_drag = a.c_drag;
    r.c_side = a.c_side;
    r.lift = a.lift;
    r.drag = a.drag;
    r.force_x = a.force_x;
    r.force_y = a.force_y;
    r.force_z = a.force_z;
    r.roll_target = a.roll_moment;
    r.pitch_target = a.pitch_moment;
    r.yaw_target = a.yaw_moment;
    r.g_force = a.g_force;
    r.c_roll = a.c_roll;
    r.c_pitch = a.c_pitch;
    r.c_yaw = a.c_yaw;
    r.weight = fm.mass.weight;
    r.fuel = fm.mass.fuel;
    r.stores_mass = fm.mass.stores_mass;
    r.wing_area = fm.mass.wing_area;
    r.gravity = fm.mass.gravity;
    r.ground_contact = fm.ground_contact;
    r.flap_extension = fm.flap_extension;
    r.pitch_authority = fm.pitch_authority;
    r.g_limit = fm.g_limit;
    r.touchdown_pitch = fm.touchdown_pitch;
    r.touchdown_sink = fm.touchdown_sink_rate;
    r.touchdown_beta = fm.touchdown_beta;
    r.touchdown_roll = fm.touchdown_roll;
    for (int i = 0; i < LOSS_FACTOR_COUNT; i++)
        r.loss[i] = fm.loss_factor[i];
    r.loss_armed = fm.loss_armed;
    // The failure bytes and the random seed are copied as they stand, so the reference starts from
    // the same failures and draws the same random numbers.
    std::memcpy(r.failures, failure_flags, sizeof r.failures);
    r.seed = random_seed;
    r.previous_contact = fm.previous_contact;
    r.takeoff_time = fm.takeoff_time;
    r.landed = player_landed;
    return r;
}

namespace {

struct compared {
    const char *name;
    double program;
    long double reference;
    // The tolerance is relative to the larger of scale and the reference's size.
    double scale; // the quantity's scale; its size counts when larger
    double tolerance;
};

std::string number(double x)
{
    char text[32];
    // Seventeen significant digits are enough to print any double so that it reads back unchanged.
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// fmodl keeps the sign of a; the two corrections then bring the result into (-pi, pi], so 2*pi -
// 0.001 becomes -0.001 and angles either side of the wrap compare as close.
double wrap_angle(long double a)
{
    const long double turn = 2 * 3.14159265358979323846264338327950288L;
    a = fmodl(a, turn);
    if (a > turn / 2)
        a -= turn;
    if (a <= -turn / 2)
        a += turn;
    return (double)a;
}

} // namespace

// Each quantity passes when |program - reference| <= tolerance * max(scale, |reference|). With the
// 1e-12 bound, a u of 600 ft/s (scale 100) may be off by 6e-10.
testing::AssertionResult model_matches_reference(const flight_reference::state &r, const model_tolerance &t)
{
    const flight_model_state &fm = flight_model;
    const flight_state &s = fm.state;
    const air_data &a = fm.air;
    const double k = t.relative;
    std::vector<compared> list = {
        {"north", s.position[0], r.position[0], 1000, k},
        {"east", s.position[1], r.position[1], 1000, k},
        {"down", s.position[2], r.position[2], 1000, k},
        {"u", s.velocity[0], r.velocity[0], 100, k},
        {"v", s.velocity[1], r.velocity[1], 100, k},
        {"w", s.velocity[2], r.velocity[2], 100, k},
        {"p", s.rate[0], r.rate[0], 1, k},
        {"q", s.rate[1], r.rate[1], 1, k},
        {"r", s.rate[2], r.rate[2], 1, k},
        {"north dot", s.ned_velocity[0], r.ned_velocity[0], 100, k},
        {"east dot", s.ned_velocity[1], r.ned_velocity[1], 100, k},
        {"down dot", s.ned_velocity[2], r.ned_velocity[2], 100, k},
        {"u dot", s.velocity_dot[0], r.velocity_dot[0], 100, k},
        {"v dot", s.velocity_dot[1], r.velocity_dot[1], 100, k},
        {"w dot", s.velocity_dot[2], r.velocity_dot[2], 100, k},
        {"p dot", s.rate_dot[0], r.rate_dot[0], 10, k},
        {"q dot", s.rate_dot[1], r.rate_dot[1], 10, k},
        {"r dot", s.rate_dot[2], r.rate_dot[2], 10, k},
        {"vt", a.vt, r.vt, 100, k},
        {"alpha", a.alpha, r.alpha, 1, k},
        {"beta", a.beta, r.beta, 1, k},
        {"rho", a.rho, r.rho, 0.002, k},
        {"mach", a.mach, r.mach, 1, k},
        {"qbar", a.qbar, r.qbar, 100, k},
        {"lift", a.lift, r.lift, 1e4, k},
        {"drag", a.drag, r.drag, 1e4, k},
        {"force x", a.force_x, r.force_x, 1e4, k},
        {"force y", a.force_y, r.force_y, 1e4, k},
        {"force z", a.force_z, r.force_z, 1e4, k},
        {"pitch target", a.pitch_moment, r.pitch_target, 1, k},
        {"yaw target", a.yaw_moment, r.yaw_target, 1, k},
        {"roll target", a.roll_moment, r.roll_target, 1, k},
        {"g force", a.g_force, r.g_force, 1, k},
        {"aileron", fm.controls.aileron, r.aileron, 1, k},
        {"stabilator", fm.controls.stabilator, r.stabilator, 1, k},
        {"rudder", fm.controls.rudder, r.rudder, 1, k},
        {"reheat", fm.controls.reheat, r.reheat, 1, k},
        {"thrust", fm.engine.thrust, r.thrust, 1e4, k},
        {"spool", fm.engine.spool, r.spool, 1, k},
        {"fuel flow", fm.engine.fuel_flow, r.fuel_flow, 1, k},
        {"temperature", fm.engine.temperature, r.temperature, 1000, k},
        {"fuel", fm.mass.fuel, r.fuel, 1e4, k},
        {"weight", fm.mass.weight, r.weight, 1e4, k},
        {"flaps", fm.flap_extension, r.flap_extension, 1, k},
        {"pitch authority", fm.pitch_authority, r.pitch_authority, 1, k},
    };
    // The same name labels both the quaternion component and its rate.
    for (int i = 0; i < 4; i++) {
        static const char *names[4] = {"e0", "e1", "e2", "e3"};
        list.push_back({names[i], s.quaternion[i], r.quaternion[i], 1, k});
        list.push_back({names[i], s.quaternion_dot[i], r.quaternion_dot[i], 1, k});
    }
    std::string failures;
    for (const compared &c : list) {
        const double size = std::fmax(c.scale, std::fabs((double)c.reference));
        const double error = std::fabs((double)(c.program - c.reference));
        // Written as a negation, so a NaN error also counts as a failure.
        if (!(error <= c.tolerance * size))
            failures += std::string(" ") + c.name + ": " + number(c.program) + " vs " + number((double)c.reference) +
                        " (error " + number(error / size) + " of its scale);";
    }
    const struct {
        const char *name;
        double program;
        long double reference;
    } angles[] = {{"roll", s.roll, r.roll}, {"pitch", s.pitch, r.pitch}, {"heading", s.heading, r.heading}};
    // Heading and roll divide by cos(pitch): near the vertical their
    // rounding grows as 1 / cos(pitch).
    const double gimbal = 1.0 / std::fmax(std::fabs(std::cos((double)r.pitch)), 1e-3);
    for (const auto &angle : angles) {
        const double error = std::fabs(wrap_angle(angle.program - angle.reference));
        // Only pitch, which does not divide by cos(pitch), keeps the plain bound.
        const double allowed = angle.name[0] == 'p' ? t.angle : t.angle * gimbal;
        if (!(error <= allowed))
            failures += std::string(" ") + angle.name + ": error " + number(error) + " rad;";
    }
    // Ground contact, engine running, seed and failure flags must match exactly; a different seed
    // means a different number of random draws.
    if (fm.ground_contact != r.ground_contact)
        failures += " ground contact differs;";
    if (fm.engine.running != r.running)
        failures += " engine running differs;";
    if (random_seed != r.seed)
        failures += " random draws differ;";
    if (std::memcmp(failure_flags, r.failures, sizeof r.failures) != 0)
        failures += " failure flags differ;";
    // All failures are gathered into one message, so a single run shows every quantity that
    // disagrees.
    if (failures.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << failures;
}
