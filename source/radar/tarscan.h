// The radar's world scan, its contact lists and their priorities: the
// candidates collected round the player's aircraft, the air contacts with
// their display places and groups, and the ground contacts of the map.
#pragma once
#include <cstdint>

#include "source/weapons/targets.h"

struct obj_instance;
struct gndobj_entry;

enum : int32_t {
    RADAR_GROUND_CANDIDATES = 512,
    RADAR_SCAN_CANDIDATES = 512,
    RADAR_NEAR_AIR_CANDIDATES = 256,
    RADAR_AIR_CONTACTS = 256,
    RADAR_GROUND_CONTACTS = 512
};
// The priority's distance scale (20 statute miles) and its cap (0.95 of
// it); the off-heading scale (50 statute miles) and its cap (0.98 of it);
// the lowest airborne altitude (30 ft).
enum : int32_t {
    RADAR_PRIORITY_SCALE = 27033600,
    RADAR_PRIORITY_CAP = 25681920,
    RADAR_HEADING_SCALE = 67584000,
    RADAR_HEADING_CAP = 66232320,
    RADAR_AIRBORNE = 7680
};

// A ground object in the scan window.
struct radar_ground_candidate {
    int32_t column, row; // sector
    int32_t x, y;        // world position
    gndobj_entry *object;
};
// A mobile object in the scan window: class 2 air, 1 surface.
struct radar_scan_candidate {
    int32_t column, row;
    int32_t x, y, z;
    int32_t target_class;
    obj_instance *instance;
};
// An air candidate in the nine sectors round the player's own; the cockpit's
// tracking look steps through them.
struct radar_near_air_candidate {
    int32_t column, row;  // sector
    int32_t x, y, z;      // position
    int32_t priority;
    int32_t target_class; // always 2
    obj_instance *instance;
};
extern radar_ground_candidate radar_ground_candidates[RADAR_GROUND_CANDIDATES];
extern radar_scan_candidate radar_scan_candidates[RADAR_SCAN_CANDIDATES];
extern radar_near_air_candidate radar_near_air_candidates[RADAR_NEAR_AIR_CANDIDATES];
extern int32_t radar_ground_candidate_count, radar_scan_candidate_count, radar_near_air_count;

// An air contact: its place in the air list, its target, where the picture
// shows it (x lateral, y range), and its group.
struct radar_air_contact {
    radar_air_contact *next, *prev;
    target_record target;
    int32_t display_x, display_y;
    int32_t hidden;  // merged into another contact's group
    int32_t group;   // 0 none
    int32_t leader;  // stands for a group
};
extern radar_air_contact radar_air_contacts[RADAR_AIR_CONTACTS];
extern int32_t radar_air_contact_count;
extern target_record radar_ground_contacts[RADAR_GROUND_CONTACTS];
extern int32_t radar_ground_contact_count; // the end marker

// The priority-sorted lists, highest first.
struct radar_air_list_record {
    radar_air_contact *head, *tail;
};
struct radar_ground_list_record {
    target_record *head, *tail;
};
extern radar_air_list_record radar_air_list;
extern radar_ground_list_record radar_ground_list;

// The visible air contacts, in list order, rebuilt by radar_air_group.
extern radar_air_contact *radar_air_visible[RADAR_AIR_CONTACTS];
extern int32_t radar_air_visible_count;

// A target's priority seen from (x, y, z): -1 when it cannot be a radar
// target. Enemy aircraft and surface targets rank by class and nearness;
// surface targets off the nose lose their class; other aircraft sit at 1
// or 2.
int32_t tgtlist_priority(const target_record *record, int32_t x, int32_t y, int32_t z);
int32_t tgtlist_priority_near_air(const radar_near_air_candidate *candidate);
// Sorted insertion; -1 (unlinked) when the priority is -1. Among equal
// priorities the newest stands first.
int32_t tgtlist_add_air(radar_air_contact *contact);
int32_t tgtlist_add_ground(target_record *record);
// Groups overlapping air contacts and rebuilds the visible array; its count.
int32_t radar_air_group(radar_air_contact *head);
// 1 when (ax, ay, az) lies strictly inside the scan half-angles.
int32_t airradar_in_scan(int32_t ax, int32_t ay, int32_t az);
// 1 when the record's sensor-axis bearing lies strictly inside the
// ground-map half-angle.
int32_t gndradar_in_sector(const target_record *record);
// 1 when the target may be shown on the ground map in the current
// sub-mode (laser-marked ones too while a guided ground weapon is
// selected). A record of kind 0 is fatal; a fixed point is refused.
int32_t gndradar_object_symbol(const target_record *record);
// The frozen map's list rebuilt from the kept contacts.
void gndradar_update_frozen();

// The scan's neighbours (a test may put its own in place): the ground
// height, the terrain line of sight, and a shape's category and class value.
struct radar_world_routines {
    int32_t (*terrain_height)(int32_t x, int32_t z);
    int32_t (*terrain_los)(const int32_t a[3], const int32_t b[3], int32_t n);
    int32_t (*shape_category)(int32_t shape);
    int32_t (*shape_class_value)(int32_t shape);
};
extern radar_world_routines radar_world;

// Helpers shared by the radar's modules.
// The exact length of a vector, in 64 bits.
int64_t radar_length(int64_t dx, int64_t dy, int64_t dz);
// The position of a target (a mobile's current one) into out.
void radar_target_position(const target_record *record, int32_t out[3]);
// The target's object is destroyed (ground-object or instance bit 0).
int32_t radar_object_destroyed(const target_record *record);
// The target carries the laser mark.
int32_t radar_laser_marked(const target_record *record);
// A guided ground weapon (types 27, 28, 36, 37, 38) is selected.
int32_t radar_guided_ground_weapon();
// The player's own mobile instance, or null.
const obj_instance *radar_own_instance();

// The ground contacts in priority order (head first), as the pod's
// acquisition walks them (the radar's own records), and the ground map's
// range in world units.
int32_t gndradar_contact_count();
target_record *gndradar_contact(int32_t index);
int32_t gndradar_range();
