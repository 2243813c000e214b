// The mission check: what the game would stop on, or silently lose, when it
// loads and flies a mission, found on the mission's files themselves when
// the datakit writes them. Each fault names its rule, the file and the line.
//
// The rules (each a name in mission_check_rules):
//   "line format"      a data line with fewer numbers than its tag reads, a
//                      number out of the range it is stored in, data under
//                      "GAMEPLAY", or a file whose last line has no line feed
//   "tags"             a tag the file's reader does not know or does not act
//                      on (its data would be refused or lost), task or drone
//                      data before the task or drone it belongs to
//   "object type"      a drone's or formation member's object type outside
//                      0-1238, without a shape or without a row of the
//                      object-type table
//   "drone class"      an object type without a drone class
//   "formation"        a formation outside 1-163
//   "waypoints"        a lead drone without a waypoint after its start
//                      waypoint, or with more than 39
//   "task type"        a task type above 22; an armed aircraft in a task the
//                      air target search does not serve; an armed
//                      artillery piece outside an artillery task; an
//                      aircraft type that cannot fly, a ship type that
//                      cannot sail; a soldier group's waypoint its leader
//                      cannot act on
//   "combat air patrol" a patrol task of neither side, two of one side, or
//                      more than 20 lead drones in one
//   "battle cell"      a battle task of neither side, without drones, with a
//                      lead drone of fewer than three waypoints or none of
//                      type "Target", two tasks of one side in a cell, or a
//                      cell with one side only
//   "player"           not exactly one player's task; its first drone not an
//                      aircraft or without a start place ("DRONE START")
//   "drone pool"       more drones (leads and members) than the pool's 400
//   "payload"          a pylon outside 0-10, a weapon id outside 0-26, a
//                      count outside 1-6 or above what the pylon carries
//   "names and texts"  a base name over 9 characters, a number the mission
//                      list never looks for, a text line the reader would
//                      take for a tag, a header value out of its range
//   "respawn"          a network game (flow 5 or 6) whose first two tasks
//                      lack a lead of 7 waypoints for each of 16 players, or
//                      a capture the flag whose third task's first drone has
//                      fewer than 16 waypoints (a respawn stops the program)
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct mission_fault {
    std::string rule;  // one of mission_check_rules
    std::string file;  // "missdata\ISRALC01.dta"
    int32_t line;      // 1 for the first; 0 for the file as a whole
    std::string what;
};

// What the check needs beyond the program's tables.
struct mission_check_world {
    std::function<bool(int32_t)> has_shape;                 // object type -> its shape exists
    std::function<int32_t(int32_t, int32_t)> pylon_capacity; // pylon 0-10, weapon id 0-25 -> most it carries
};

// The files of one mission: its base name ("ISRALC01") and the texts of its
// ".dta", ".txt" and ".mis" files. Game flow and number are the header's.
struct mission_texts {
    std::string base;
    std::string data, text, header;
};

extern const std::vector<std::string> mission_check_rules;

std::vector<mission_fault> mission_check(const mission_texts &files, const mission_check_world &world);

// "missdata\ISRALC01.dta line 57: waypoints: ..." (no line for line 0).
std::string mission_fault_text(const mission_fault &fault);
