// The movement tests' world: drones with routes on flat ground, a step of
// 50 ms, and the start and update run as a flight runs them.
#pragma once
#include <initializer_list>

#include "drone_fixture.h"
#include "source/drone/waypoint.h"

struct route_point {
    int32_t x, z, altitude, speed;
    int32_t hold = 0;
    int32_t type = 2;
};

class MovementTest : public DroneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A lead drone of the class on the route.
    drone *lead_on(task *t, int32_t drone_class, std::initializer_list<route_point> route);
    // The route of a drone made with task_add_drone.
    static void give_route(drone *d, std::initializer_list<route_point> route);
    // A formation of `rows` rows whose leader is a ground vehicle.
    static int32_t ground_formation(int32_t rows);
    // n update steps, each 10 ticks later.
    static void steps(int32_t n);
    static void expect_at(const drone *d, int32_t x, int32_t z, int32_t altitude);
};

// 50 ms as a 1.31 fraction of a second.
constexpr int32_t STEP_50MS = 107374182;
