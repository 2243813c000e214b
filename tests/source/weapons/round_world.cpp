// The round tests' world (see round_world.h).
#include "round_world.h"

#include <cmath>
#include <deque>

#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "source/apnet/apnet.h"
#include "source/avionics/view.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/weapons/damage.h"
#include "source/weapons/impacts.h"
#include "source/weapons/launch.h"
#include "source/weapons/rworld.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"
#include "support/tempdir.h"

// Answers every call the weapon-round code makes to its world from scripted values in rw and
// records each call there in order. SetUp resets rw and the drone deque, saves target_world, and
// points its terrain and hit routines and the round_world routines at the helpers and lambdas
// below. It then resets the pool and the game globals and sets a 0.05 s step. TearDown empties the
// pool before putting both routine tables back. launch_at, test_drone and where build the
// positions, drones and coordinate vectors the tests compare.
round_world_log rw;

namespace {

// Holds target_world from SetUp to TearDown; round_world needs no copy because it is reset from
// round_world_default.
target_world_routines saved_targets;
// A deque so that emplace_back never moves drones already made: test_drone hands out pointers into
// it, and each drone's object points at that drone's own position.
std::deque<drone> drones;

// Uses the scripted rw.height when one is set, else the flat rw.ground_height.
int32_t height_at(int32_t x, int32_t z)
{
    return rw.height ? rw.height(x, z) : rw.ground_height;
}

// Logs the shape and its part list, empty when no list is given, and fills in only the node's
// shape and position pointer; no child parts are made.
obj_instance *build(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *list)
{
    std::vector<int32_t> parts;
    if (list != nullptr)
        parts.assign(list->shapes, list->shapes + list->count);
    rw.builds.emplace_back(shape, parts);
    node->shape = shape;
    node->position = position;
    return node;
}

void move_by(obj_instance *i, int32_t dx, int32_t dz, int32_t dalt)
{
    i->position->x += dx;
    i->position->z += dz;
    i->position->altitude += dalt;
}

void move_to(obj_instance *i, int32_t x, int32_t z, int32_t alt)
{
    i->position->x = x;
    i->position->z = z;
    i->position->altitude = alt;
}

} // namespace

// The matrix comes from heading and pitch with zero roll; the signed angles are passed as
// unsigned.
obj_position launch_at(int32_t x, int32_t z, int32_t altitude, int32_t heading, int32_t pitch)
{
    obj_position p{x, z, altitude, {}};
    matrix_from_angles((uint32_t)heading, (uint32_t)pitch, 0, &p.matrix);
    return p;
}

// The drone's object points back at the drone as its owner, and its own target record names that
// object as a mobile target.
drone *test_drone(int32_t x, int32_t z, int32_t altitude)
{
    drone *d = &drones.emplace_back();
    d->position = launch_at(x, z, altitude);
    d->object.position = &d->position;
    d->object.owner_kind = OWNER_DRONE;
    d->object.owner = d;
    d->object.shape = 34;
    d->own_target.kind = TARGET_MOBILE;
    d->own_target.object = &d->object;
    return d;
}

// Ordered x, z, altitude, as the position stores them.
std::vector<int32_t> where(const weapon_round *r)
{
    return {r->position.x, r->position.z, r->position.altitude};
}

// The fixed form is seconds scaled by 2^31 and rounded: 0.05 s gives 107374182.4, stored as
// 107374182.
void RoundTest::set_dt(double seconds)
{
    frame_dt = seconds;
    frame_dt_fixed = (int32_t)std::nearbyint(seconds * 2147483648.0);
}

void RoundTest::SetUp()
{
    // The temp directory and trig tables are set up once per process and reused by later tests.
    static bool tables = false;
    if (!tables) {
        test_enter_temp_dir();
        trig_init();
        tables = true;
    }
    debug_init();
    winfo_init();
    // rw is cleared before any lambda below can read it.
    rw = round_world_log{};
    drones.clear();
    // Saved before any entry is overwritten, so TearDown restores the tables as they were.
    saved_targets = target_world;
    target_world.terrain_height = height_at;
    // Captureless lambdas convert to plain function pointers; they reach the scripted values only
    // through the global rw.
    target_world.terrain_los = [](const int32_t *, const int32_t *, int32_t) { return rw.los; };
    target_world.mobobj_segment_hit = [](const int32_t *, const int32_t *, const obj_instance *,
                                         const obj_instance *) { return rw.mobile_hit; };
    // ground_hit_at is copied out even when ground_hit is null.
    target_world.gndobj_segment_hit = [](const int32_t *, const int32_t *, int32_t *hit, const gndobj_entry *) {
        for (int32_t i = 0; i < 3; i++)
            hit[i] = rw.ground_hit_at[i];
        return rw.ground_hit;
    };
    // Starts from the defaults, so any routine not replaced below keeps its default behaviour.
    round_world = round_world_default;
    round_world.build_instance = build;
    round_world.free_instance = [](obj_instance *) {};
    round_world.mobobj_insert = [](obj_instance *i) { return i; };
    round_world.mobobj_move_to = move_to;
    round_world.mobobj_move_by = move_by;
    round_world.mobobj_remove = [](obj_instance *instance) { return instance; };
    // A call with more equal to zero restarts at the first entry; later calls give the entries in
    // order, then nullptr.
    round_world.mobobj_search = [](const int32_t *, int32_t, int32_t more) -> obj_instance * {
        if (!more)
            rw.search_next = 0;
        return rw.search_next < rw.search.size() ? rw.search[rw.search_next++] : nullptr;
    };
    round_world.feature_type_at = [](int32_t, int32_t) { return rw.feature; };
    round_world.sound_play = [](int32_t s, int32_t c, int32_t v, int32_t p) {
        rw.sounds.push_back({s, c, v, p});
        return 0;
    };
    // Each volume change adds a pair whose pan is -1 until a pan call fills it in.
    round_world.sound_set_volume = [](int32_t, int32_t v) { rw.sound_updates.emplace_back(v, -1); };
    // Overwrites the pan of the latest volume entry, so it needs a volume call to come first.
    round_world.sound_set_pan = [](int32_t, int32_t p) { rw.sound_updates.back().second = p; };
    round_world.sound_explosions_saturated = [] { return rw.saturated; };
    round_world.message_panel_print = [](const char *t, int32_t, int32_t) { rw.messages.emplace_back(t); };
    round_world.damage_mobile_hit = [](obj_instance *o, weapon_round *r, const int32_t *c) {
        rw.damage.push_back({"mobile", o, r, {c[0], c[1], c[2]}});
    };
    round_world.damage_ground_hit = [](gndobj_entry *g, const int32_t *p, weapon_round *r, const int32_t *) {
        rw.damage.push_back({"ground", g, r, {p[0], p[1], p[2]}});
    };
    round_world.damage_blast = [](const int32_t *p, weapon_round *r) {
        rw.damage.push_back({"blast", nullptr, r, {p[0], p[1], p[2]}});
    };
    round_world.objective_check = [](int32_t n) { rw.objectives.push_back(n); };
    // The scripted spot is written out whether or not it is valid; the result is 0 when
    // laser_spot_ok is set, else 1.
    round_world.lantirn_laser_spot = [](int32_t *x, int32_t *z, int32_t *a) {
        *x = rw.laser_spot[0];
        *z = rw.laser_spot[1];
        *a = rw.laser_spot[2];
        return rw.laser_spot_ok ? 0 : 1;
    };
    round_world.drone_chaff_active = [](drone *) { return rw.chaff; };
    round_world.drone_flares_active = [](drone *) { return rw.flares; };
    round_world.drone_missile_warning = [](drone *d, weapon_round *) { rw.warned.push_back(d); };
    // Returns the scripted values in order, then 0 once they run out.
    round_world.game_random = [] {
        return rw.game_random_next < rw.game_random_values.size() ? rw.game_random_values[rw.game_random_next++] : 0;
    };
    round_world.player_world_velocity = [](int32_t *out) {
        for (int32_t i = 0; i < 3; i++)
            out[i] = rw.player_velocity[i];
    };
    // The pool is emptied only after the routines are in place.
    rounds_init();
    round_search_start = 0;
    game_time = 0;
    game_mode = GAME_SINGLE;
    forces_type = 0;
    view_mode = VIEW_COCKPIT;
    user_drone = nullptr;
    random_seed = 12345;
    view3d_settings = view3d_default_settings;
    view3d_camera = launch_at(0, 0, 0);
    for (uint8_t &f : failure_flags)
        f = 0;
    set_dt(0.05);
}

void RoundTest::TearDown()
{
    // The pool is emptied while the test's routines are still installed, before the saved tables
    // return.
    rounds_init();
    target_world = saved_targets;
    round_world = round_world_default;
    user_drone = nullptr;
}
