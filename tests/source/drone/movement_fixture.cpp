// The movement tests' world.
#include "movement_fixture.h"

#include "library/maths/trig.h"
#include "source/avionics/autoland.h"
#include "source/drone/formation.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"

// Runs the base setup first, then builds the trig and object-type tables the movement code reads,
// fixes every frame at 50 ms and unfreezes the model.
void MovementTest::SetUp()
{
    DroneTest::SetUp();
    trig_init();
    objtype_init();
    frame_dt_fixed = STEP_50MS;
    model_frozen = 0;
}

void MovementTest::TearDown()
{
    // Cleared before the base teardown because ThePlayersDroneMovesOnlyWhileTheAutolandFliesIt
    // leaves it at 1.
    model_frozen = 0;
    DroneTest::TearDown();
}

// Appends one waypoint per point in list order, so the first point becomes the first waypoint;
// hold and type take the route_point defaults when a point leaves them out.
void MovementTest::give_route(drone *d, std::initializer_list<route_point> route)
{
    for (const route_point &p : route) {
        waypoint *wp = waypoint_append(d);
        wp->x = p.x;
        wp->z = p.z;
        wp->altitude = p.altitude;
        wp->speed = p.speed;
        wp->hold_time = p.hold;
        wp->type = p.type;
    }
}

drone *MovementTest::lead_on(task *t, int32_t drone_class, std::initializer_list<route_point> route)
{
    drone *d = task_add_drone(t);
    d->drone_class = drone_class;
    give_route(d, route);
    return d;
}

// Returns the first formation number, counting 1 to FORMATION_COUNT inclusive, with exactly `rows`
// rows, a tank or vehicle in row 0 and a nonzero dx in some later row; the dx values are OR-ed, so
// any nonzero one makes spread nonzero.
int32_t MovementTest::ground_formation(int32_t rows)
{
    for (int32_t n = 1; n <= FORMATION_COUNT; n++) {
        const formation *f = formation_table[(size_t)n];
        if (f == nullptr || f->count != rows)
            continue;
        int32_t c = objtype_class(f->rows[0].object_type);
        if (c == DRONE_CLASS_TANK || c == DRONE_CLASS_VEHICLE) {
            int32_t spread = 0;
            for (int32_t r = 1; r < rows; r++)
                spread |= f->rows[r].dx;
            if (spread != 0) // side by side: the slots differ in both axes
                return n;
        }
    }
    // No match records a nonfatal failure and yields 0, so the calling test goes on with formation
    // 0.
    ADD_FAILURE() << "no ground formation of " << rows << " rows";
    return 0;
}

// Each update runs before game_time advances, so from a start at tick 0 step i runs at tick 10·i.
void MovementTest::steps(int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        movement_update();
        game_time += 10;
    }
}

void MovementTest::expect_at(const drone *d, int32_t x, int32_t z, int32_t altitude)
{
    EXPECT_EQ(d->position.x, x);
    EXPECT_EQ(d->position.z, z);
    EXPECT_EQ(d->position.altitude, altitude);
}
