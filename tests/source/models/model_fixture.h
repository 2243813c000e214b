// The flight model's neighbours for its tests: the world (terrain, surface
// types, one ground object, one mobile object, one crater, a carrier deck),
// the drones it reads (the user drone, its waypoint, the task list of
// capture the flag: real drone, task and waypoint records that the model
// reads through the drone code's own accessors), and recorders of what the
// model asks of the rest of the program (flight ends, messages, debriefing
// records, damage, network messages, notifications). The model reaches the
// world and the recorders through link-time wrapping (tests/CMakeLists.txt);
// reset() puts every answer back to the neutral one the program's stand-ins
// give.
//
// Also: starting a flight and stepping it as the frame loop does, and the
// program's flight state turned into the extended-precision reference's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/flight_reference.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"

struct model_world {
    // Terrain height (world units) and surface type at a map point.
    std::function<int32_t(int32_t, int32_t)> terrain = [](int32_t, int32_t) { return 0; };
    std::function<int32_t(int32_t, int32_t)> surface = [](int32_t, int32_t) { return 0; };

    // A ground object: a cylinder of a radius and height standing at a point.
    bool ground_object_present = false;
    gndobj_entry ground_object{};
    int32_t ground_at[3] = {};
    int32_t ground_radius = 0, ground_height = 0;

    // A mobile object: a sphere of a radius around its position; as a
    // carrier its deck lies at deck_altitude.
    bool mobile_present = false;
    obj_instance mobile{};
    obj_position mobile_at{};
    int32_t mobile_radius = 0;
    bool mobile_is_carrier = false;
    int32_t deck_altitude = 0;

    // A crater: a sphere.
    bool crater_present = false;
    int32_t crater_at[3] = {};
    int32_t crater_radius = 0;

    // The drones: the user drone (user_drone points at it; its flags and
    // current waypoint are the test's), the carrier drone that owns the
    // mobile object when it is a carrier, and the flag drone of capture the
    // flag. model_test_waypoint and model_test_tasks link them up.
    drone user{}, carrier{}, flag{};
    waypoint route{};
    static constexpr int32_t TASKS_MAX = 8;
    task tasks[TASKS_MAX]{};
    int32_t friendly_runway = 0;

    // The payload.
    int32_t payload_g_limit = 9;
    float stores_mass = 0.0f;
    bool keys_down[256] = {};

    // Recorded.
    std::vector<int32_t> end_requests;
    std::vector<std::string> messages;
    std::vector<std::vector<int32_t>> landings; // rating, x, z
    std::vector<int32_t> packet_values;
    int32_t position_records = 0;
    int32_t mobile_damaged = 0, ground_object_damaged = 0;
    int32_t crashes_sent = 0;
    std::vector<int32_t> flag_states;
    int32_t recounts = 0, userdr_sets = 0, failure_clears = 0, warning_clears = 0;
    std::vector<int32_t> notifications;
    int32_t parked = 0;
    int32_t moves = 0, tree_updates = 0;
    int32_t segment_tests = 0, point_tests = 0;

    void reset();
};
extern model_world world;

// The program's globals of a flight back to their start (game time 0, no
// end pending, single player, model 1, nothing failed), the fakes reset, and
// the user drone's position at the given point with no object.
void model_test_reset();
// The user drone's current waypoint at a map point.
void model_test_waypoint(int32_t x, int32_t z);
// A task list of count tasks; with flag, the fourth holds the flag drone (of
// the flag's object type) at a map point.
void model_test_tasks(int32_t count, bool flag, int32_t x, int32_t z);
// models_initialise with the aircraft at a world position.
void model_test_start(int32_t x, int32_t z, int32_t altitude);
// One simulation step of the given ticks as the frame loop runs it.
void model_test_step(int32_t ticks = 10);

// Controls: the stick and pedals as fractions (-1..1), and an analogue
// throttle lever (0..1) on the joystick.
void model_test_stick(double roll, double pitch, double yaw);
void model_test_lever(double lever);

// The reference's state and environment from the program's.
flight_reference::state reference_from_model();
flight_reference::environment reference_environment();
// The inputs of the program's last controls into the reference, or only
// its gear, brake and air-brake states.
void reference_take_controls(flight_reference::state &s);
void reference_take_flags(flight_reference::state &s);

// The program's flight state against the reference's: each quantity within
// tolerance x its scale (or x its size when larger). Euler angles are
// compared modulo a turn; heading and roll with the angle tolerance over
// cos(pitch) (at least 1e-3), as their formula divides by it.
struct model_tolerance {
    double relative = 1e-12; // of each quantity's scale
    double angle = 1e-12;    // Euler angles (rad)
};
testing::AssertionResult model_matches_reference(const flight_reference::state &ref, const model_tolerance &t);
