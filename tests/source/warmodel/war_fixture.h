// The war model tests' world: drones made by the drone code on flat, open
// ground, the real mobile-object grid with the war model's hooks, and
// recording stand-ins for the calls into the drone weapons, the threat
// grid and the sensors (war_wraps.cpp).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "source/drone/drone.h"
#include "source/warmodel/war.h"

struct war_call {
    std::string what; // "fire", "destroyed", "seen", "threat", "threat display"
    const void *object = nullptr;
    const void *other = nullptr;
    std::vector<int32_t> values;
};

struct war_world_log {
    std::vector<war_call> calls;
    int32_t pick_weapon = 0;    // drone_pick_weapon's answer
    int32_t reaction_delay = 0; // drone_reaction_delay's answer
    int32_t target_range = 0;   // drone_target_range's answer
    int32_t attack_distance = 0;
    int32_t next_fire = 0;      // drone_next_fire_time's value (its setter writes it)
    int32_t line_of_sight = 1;  // the terrain's answer

    std::vector<war_call> of(const std::string &what) const;
};
extern war_world_log war_log;

// The centre of sector (sx, sz) at an altitude.
struct war_point {
    int32_t x, z, altitude;
};
war_point war_sector_centre(int32_t sx, int32_t sz, int32_t altitude = 0);

class WarTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A task of the type and side.
    task *task_of(int32_t type, int32_t side);
    // A lead drone of the class at a point, its own target record set up,
    // not yet in the grid.
    drone *drone_at(task *t, int32_t drone_class, war_point p);
    // The same, linked into the mobile grid (the war model's hooks run).
    drone *drone_in_grid(task *t, int32_t drone_class, war_point p);
    // A member of a leader at the leader's place.
    drone *member_of(drone *leader);
    // Moves a drone's object through the grid.
    static void move_to(drone *d, war_point p);
};
