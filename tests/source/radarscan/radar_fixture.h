// What the radar tests share: a small world (a flat ground with one ridge
// running north-south, shape categories and class values of a few types,
// mobile objects and ground objects placed in the grid cells), the player's
// aircraft, and recording stand-ins of the neighbours the radar calls (the
// message panel, the click, the displays, the pods, the weapon selection,
// the held keys, the stick and the velocity reach the __wrap_ routines of
// radar_fixture.cpp, and so do the lines and texts drawn).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/view.h"
#include "source/drone/drone.h"

// Shapes of the fixture: an enemy fighter (category 2, class 30000), a tank
// (category 1, class 50000), a building (category 4, class 10000) and
// scenery (category 0).
enum : int32_t { SHAPE_FIGHTER = 10, SHAPE_TANK = 11, SHAPE_BUILDING = 12, SHAPE_SCENERY = 13 };
enum : int32_t { FEET = 256 };

struct radar_fake {
    std::vector<std::string> messages;
    int32_t clicks = 0, to_front = 0, fix_active = 0;
    int32_t active = 1, left_page = 3, right_page = 8;
    int32_t ecm_pod = 0, targeting_pod = 0;
    std::vector<int32_t> select_calls;     // weapon_select_next's filters
    std::vector<int32_t> loaded;           // types weapon_select_next can select
    int32_t mode_toggles = 0;
    bool keys_down[128] = {};
    int32_t stick_pitch = 0, stick_roll = 0;
    int32_t velocity[3] = {};
    // The ridge: x of its line and its height (0: none).
    int32_t ridge_x = 0, ridge_height = 0;
    // Further shapes a test gives a category and class value: shape ->
    // {category, class value}.
    std::map<int32_t, std::array<int32_t, 2>> shapes;
    // The threat warning's neighbours: lock tones and clock calls heard,
    // and the lines drawn while recording_lines is set (else drawn).
    std::vector<int32_t> threat_tones;
    std::vector<std::pair<int32_t, const void *>> clock_calls; // game time, threat
    bool recording_lines = false;
    std::vector<std::array<int32_t, 5>> lines;
    // The texts drawn while recording_lines is set: the anchor in the
    // frame's units, the text and its colour.
    struct text {
        int32_t x, y;
        std::string text;
        int32_t colour;
    };
    std::vector<text> texts;
    int32_t anchor_x = 0, anchor_y = 0;
};
extern radar_fake fake;

// A fresh flight: the fakes reset, the grid emptied, the player's jet at
// (x, z, altitude) heading north level, the radar initialised.
void radar_start(int32_t x, int32_t z, int32_t altitude);
extern obj_position own_position;

// A mobile object: a drone of the class (2 fixed wing) with the shape and
// side at (x, z, altitude), flying on the heading, linked into its cell.
drone *radar_place_drone(int32_t shape, int32_t side, int32_t drone_class, int32_t x, int32_t z, int32_t altitude,
                         uint32_t heading = 0);
// A ground object of the static layer: the shape and side at (x, z).
gndobj_entry *radar_place_ground(int32_t shape, int32_t side, int32_t x, int32_t z);
// Positions relative to the player's jet, in feet: east and north.
int32_t east_of_own(int32_t feet);
int32_t north_of_own(int32_t feet);
// Runs one radar tick: lists emptied, scan, then the current mode's picture.
void radar_tick();
