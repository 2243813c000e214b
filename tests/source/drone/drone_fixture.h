// The drone tests' world: recording stand-ins for the drone code's
// neighbours, and a fixture that starts every test from an empty mission.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "library/3dvisual/3dbuild.h"
#include "source/drone/drone.h"

struct drone_call {
    std::string what;                // "build", "free", "unlink", "forget", "watch", "clear target", ...
    const void *object = nullptr;    // the instance or drone concerned
    std::vector<int32_t> values;     // shape and part list, sample and volume, points ...
    std::string text;                // messages
};

struct drone_world_log {
    std::vector<drone_call> calls;
    int32_t ground_height = 0;
    obj_instance *watched = nullptr; // what the object view follows
    // The map view: screen = world / map_scale (0: no map view).
    int32_t map_scale = 0;
    // Each soldier's next in its group.
    std::vector<std::pair<drone *, drone *>> group_next;
    // Feature surfaces: x0, z0, x1, z1 (inclusive) and the surface type; the
    // first containing a point wins, 0 outside all.
    std::vector<std::array<int32_t, 5>> surfaces;

    // The calls of one kind, in order.
    std::vector<drone_call> of(const std::string &what) const;
    std::vector<std::string> messages() const;
    // Index in calls of the first call of that kind naming the object, -1 none.
    int32_t index_of(const std::string &what, const void *object) const;
};

extern drone_world_log world_log;


// The recording routines.
void install_recording_world();

class DroneTest : public testing::Test {
protected:
    // The weapon, pylon and pod tables and the player's stations and sensor
    // slots, which tests rewrite, are kept at the start and put back at the
    // end: no test leaves them to the next.
    void SetUp() override;
    void TearDown() override;

    // A task of the type and side, with n lead drones.
    task *task_with(int32_t type, int32_t side, int32_t leads);
    // The numbers of a task's drones in mission order.
    std::vector<int32_t> numbers_of(const task *t) const;
};
