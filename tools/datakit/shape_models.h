// The sample shapes' models: one maker per kind of object, each putting its
// faces into a shape text (tools/datakit/shape_kit.h). The slot table
// (shape_slots.cpp) says which maker and which sizes each slot takes.
// Sizes are in feet unless named otherwise; the makers turn them into
// shape units (1/16 ft).
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datakit/objtext_roles.h"
#include "tools/datakit/palette_roles.h"
#include "tools/datakit/shape_kit.h"

namespace shape_models {

using shape_kit::pt;
using shape_kit::shape_text;

// Feet to shape units.
inline int32_t ft(double feet) { return (int32_t)std::lround(feet * 16.0); }
// Feet to world units (1/256 ft), for distances in the shape head.
inline int32_t world(double feet) { return (int32_t)std::lround(feet * 256.0); }

// Colours of the object groups: the lightest of a group (for lit faces,
// which shade across the whole group) and a middle one (for unlit faces).
int32_t lit_colour(palette_roles::object_group g);
int32_t mid_colour(palette_roles::object_group g);

// ---- Aircraft (shape_models_air.cpp) ----

struct aircraft_spec {
    double length, span, fuselage_width, fuselage_height;
    palette_roles::object_group skin, second; // colour and camouflage colour
    int32_t insignia;                         // texture entry or -1
    int32_t fins;                             // 1 or 2 fins
    std::vector<pt> placeholders;             // sub-objects filled from the caller's list (shape units)
    int32_t lod_shape = -1;                   // the next level of detail, -1 none
    double lod_feet = 0;
};
void fighter(shape_text &s, const aircraft_spec &a);
void transport(shape_text &s, const aircraft_spec &a, bool radome, int32_t engines);
void helicopter(shape_text &s, const aircraft_spec &a, int32_t rotor, int32_t tail_rotor, bool stub_wings);
// A far level of any aircraft: a flat cross of body and wings.
void aircraft_far(shape_text &s, double length, double span, palette_roles::object_group skin);
void rotor(shape_text &s, double radius, int32_t blades, bool tail);
void gear_leg(shape_text &s, double length, double wheel, bool doors);
void gear_doors(shape_text &s, double length, double width);

// The player's aircraft (606), its fixed parts and the renderer's own shapes.
namespace z44 {
// Fixed parts of 606 (chosen slots) and its levels of detail.
constexpr int32_t CANOPY = 590, AIR_BRAKE = 591, WING_LEFT = 592, WING_RIGHT = 593, AILERON_LEFT = 594,
                  AILERON_RIGHT = 595, ELEVATOR_LEFT = 596, ELEVATOR_RIGHT = 597, RUDDER = 598, NEAR_LOD = 599,
                  FAR_LOD = 600, POD_FAIRING = 601, NOSE_DOOR = 602, DOOR_LEFT = 603, DOOR_RIGHT = 604,
                  BRAKE_PANEL_AFT = 605, BRAKE_PANEL_FORE = 608;
// The parts the list fills and that the animation turns.
constexpr int32_t NOSE_GEAR = 1022, NOSE_LEG = 1212, LEG_LEFT = 1096, LEG_RIGHT = 1094;
// The main legs turn down by 90 degrees about their x axis tilted by this
// many degrees about z; they are made hanging down and stored stowed.
constexpr double LEG_TILT_DEGREES = -29;
} // namespace z44
void z44_body(shape_text &s);
void z44_near(shape_text &s);
void z44_drone(shape_text &s); // 231, 1232: the Z44 as others fly it, three parts
void z44_part(shape_text &s, int32_t which);
void z44_nose_gear(shape_text &s); // 1022: the bay with its leg and door
void z44_main_leg(shape_text &s);  // 1096, 1094: stowed
void glow_exhaust(shape_text &s);   // 1210 and 1211: nozzle and flame, vertex places fixed
void plain_exhaust(shape_text &s);  // 1034
void muzzle_flash(shape_text &s);   // 1035
void light_beam(shape_text &s, bool flood); // 633, 638

// ---- Ground forces (shape_models_ground.cpp) ----

struct vehicle_spec {
    double length, width, height;
    palette_roles::object_group colour;
    bool tracked;
    bool side_variant; // bit 4 of the state picks a desert finish
};
enum class turret_kind { none, tank, aaa, sam_box, sam_rails, radar_dish, launcher_tube, rocket_rack, howitzer };
void vehicle(shape_text &s, const vehicle_spec &v, turret_kind top, int32_t turret_shape, int32_t placeholders);
void turret(shape_text &s, const vehicle_spec &v, turret_kind top);
void truck(shape_text &s, const vehicle_spec &v, bool tanker);
void gun(shape_text &s, double length, bool dug_in, int32_t placeholders);
void train_car(shape_text &s, const vehicle_spec &v, int32_t kind); // 0 locomotive, 1 tanker, 2 flat, 3 wagon
struct ship_spec {
    double length, beam, freeboard, superstructure;
    palette_roles::object_group colour;
    int32_t deck_slots;           // placeholders for parked aircraft
    std::vector<int32_t> fixtures; // fixed sub-objects (guns, cranes)
    bool submarine, flat_deck;
};
void ship(shape_text &s, const ship_spec &sp);
// Soldiers: a jointed figure (see the slot table for the joint layout).
namespace soldier {
constexpr int32_t TORSO = 641, HEAD = 642, THIGH = 646, SHIN = 647, FOOT = 648, TOE = 649, HMG_MOUNT = 650,
                  ARM_CHAIN = 651;
}
void soldier_figure(shape_text &s);
void soldier_part(shape_text &s, int32_t part);
void casualty(shape_text &s);
void heavy_gun(shape_text &s);
void hand_weapon(shape_text &s, double length, bool tube);

// ---- Weapons (shape_models_weapons.cpp) ----

void missile(shape_text &s, double length, double diameter, palette_roles::object_group colour, bool motor_slot);
void bomb(shape_text &s, double length, double diameter, bool motor_slot);
void rocket_pod(shape_text &s, double length, double diameter, int32_t slots);
void fuel_tank(shape_text &s, double length, double diameter, bool pair);
void pylon(shape_text &s, int32_t capacity);
void tracer(shape_text &s, int32_t colour);
void flare(shape_text &s, bool chaff);
void motor_flame(shape_text &s, double length);
void mine(shape_text &s);

// ---- Scenery (shape_models_static.cpp) ----

struct building_spec {
    double width, depth, height;
    palette_roles::object_group colour;
    int32_t wall_texture;  // -1: plain
    int32_t roof_texture;  // -1: plain
    int32_t roof;          // 0 flat, 1 pitched, 2 dome
};
void building(shape_text &s, const building_spec &b);
void rubble(shape_text &s, double width, double depth, double height);
void tower(shape_text &s, double radius_bottom, double radius_top, double height, palette_roles::object_group g,
           int32_t sides, bool lattice);
void storage_tank(shape_text &s, double radius, double height, bool sphere);
void hangar(shape_text &s, double width, double depth, double height, bool hardened);
void radar_site(shape_text &s, double size, bool mast);
void tree(shape_text &s, double height, double radius, int32_t kind);
void crater(shape_text &s, double radius, double depth, bool splash);
void ground_patch(shape_text &s, double width, double length, int32_t texture, int32_t colour);
void bridge(shape_text &s, double length, double width, double height, bool rail);
void wall(shape_text &s, double length, double height, double thickness, int32_t texture);
void tent(shape_text &s, double width, double depth, double height, bool round);
void pallets(shape_text &s, double size);
void flag(shape_text &s, int32_t texture);
void beacon(shape_text &s);
void null_object(shape_text &s);
void mast(shape_text &s, double height);
void approach_lights(shape_text &s, double length);
void conveyor(shape_text &s, double length, double height);
void town_block(shape_text &s, double size, int32_t seed, bool fixed_axis, int32_t road_kind);
void oil_well(shape_text &s, bool derrick);

} // namespace shape_models
