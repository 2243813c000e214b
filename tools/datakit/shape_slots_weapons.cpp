// The slot table, part four: rounds, stores, pods, pylons and the variants
// the weapons show (motor flames, opened retarders, guidance heads).
//
// A round or store shape that the weapons show with a variant (a motor
// effect, a stage, a second shape on the aircraft) has one part from the
// caller's list behind or on it (two for the pods that take two entries);
// such shapes are built with a list.
#include "tools/datakit/shape_models.h"
#include "tools/datakit/shape_slots.h"

using namespace shape_models;
using namespace palette_roles;
namespace tr = objtext_roles;

void add_weapon_slots(std::vector<shape_slot> &slots)
{
    auto add = [&slots](int32_t index, const std::string &what, std::function<void(shape_text &)> make) {
        slots.push_back({index, what, false, std::move(make)});
    };
    add(7, "Tracer round", [](shape_text &s) { tracer(s, LAMP_YELLOW); });
    add(345, "AAA Tracer round", [](shape_text &s) { tracer(s, LAMP_RED); });
    add(477, "Flare round", [](shape_text &s) { flare(s, false); });
    add(478, "Chaff round", [](shape_text &s) { flare(s, true); });

    // Missiles and rockets: length, diameter (ft); all take a variant.
    const struct {
        int32_t key;
        const char *what;
        double length, diameter;
        object_group colour;
    } missiles[] = {
        {9, "AIM 9L Sidewinder", 9.5, 0.45, GROUP_GREY},     {24, "Hellfire Missile", 5.3, 0.6, GROUP_OLIVE},
        {530, "SA8 SAM Missile", 10, 0.7, GROUP_GREY},       {138, "Hydra Missile", 5.2, 0.25, GROUP_OLIVE},
        {133, "Stinger Missile", 5, 0.25, GROUP_OLIVE},      {670, "R60 Missile", 7, 0.4, GROUP_GREY},
        {723, "Spiral ATGM", 6, 0.4, GROUP_OLIVE},           {871, "PG7 Rocket Grenade", 3, 0.3, GROUP_OLIVE},
        {790, "SA7 Portable SAM", 4.5, 0.25, GROUP_OLIVE},   {977, "M47 Dragon round", 3.8, 0.4, GROUP_OLIVE},
        {1074, "AMRAAM", 12, 0.6, GROUP_GREY},               {1112, "AGM-65E Maverick", 8.2, 1, GROUP_GREY},
        {1110, "AGM-65G Maverick", 8.2, 1, GROUP_GREY},      {1115, "air-to-ground missile (type 41)", 10, 0.8, GROUP_GREY},
        {676, "S8 80MM Rocket", 5, 0.26, GROUP_GREY},        {675, "S5 57MM Rocket", 3.3, 0.19, GROUP_GREY},
        {1200, "submunition (type 42)", 2, 0.4, GROUP_OLIVE},
    };
    for (const auto &m : missiles)
        add(m.key, std::string(m.what) + ": part 0 its variant (the motor flame)",
            [m](shape_text &s) { missile(s, m.length, m.diameter, m.colour, true); });

    // Bombs: length, diameter (ft), and whether the bomb has a variant
    // place. The player's general-purpose bombs (types 30-32) have none: the
    // aircraft's part list gives their stations no entry for one, so a place
    // would take the next store of the rack as the bomb's variant.
    const struct {
        int32_t key;
        const char *what;
        double length, diameter;
        bool variant;
    } bombs[] = {
        {668, "FAB500 Bomb", 8, 1.5, true},      {669, "FAB250 Bomb", 6.5, 1.1, true},
        {674, "OFAB250 Bomb", 6.5, 1.1, true},   {673, "ZAB500 Bomb", 8, 1.5, true},
        {1101, "MK-82 bomb", 7.3, 0.9, false},   {1103, "MK-83 bomb", 9.8, 1.2, false},
        {1105, "MK-84 bomb", 12.8, 1.5, false},  {1119, "MK82 retarded bomb", 7.3, 0.9, true},
        {1121, "MK83 retarded bomb", 9.8, 1.2, true}, {1123, "MK84 retarded bomb", 12.8, 1.5, true},
        {1127, "laser-guided bomb (type 36)", 10.8, 0.9, true},
        {1133, "laser-guided bomb (type 37)", 14, 1.2, true}, {1139, "laser-guided bomb (type 38)", 14.3, 1.5, true},
        {1131, "guidance shape of type 36", 10.8, 0.9, true}, {1137, "guidance shape of type 37", 14, 1.2, true},
        {1143, "guidance shape of type 38", 14.3, 1.5, true},
        {1157, "CBU-15 (type 29): stages 1158, 1160, 1162", 12.5, 1.5, true},
        {1164, "CBU-15 under its motor (variant 495)", 12.5, 1.5, true}, {1167, "CBU-87B cluster bomb", 7.6, 1.3, true},
        {1170, "cluster mine dispenser (type 40)", 7.6, 1.3, true}, {1201, "mine bomblet (types 11, 20)", 1.2, 0.6, true},
    };
    for (const auto &b : bombs)
        add(b.key, std::string(b.what) + (b.variant ? ": part 0 its variant" : ""),
            [b](shape_text &s) { bomb(s, b.length, b.diameter, b.variant); });
    add(741, "PFM 1 AP Mine", mine);

    // The variants: motor flames, opened retarders, stage fins, seeker heads.
    const std::pair<int32_t, double> flames[] = {{495, 6}, {500, 8}, {501, 10}, {506, 5}, {672, 4}, {872, 3}};
    for (const auto &[key, length] : flames)
        add(key, "motor flame (a weapon's effect variant)", [length = length](shape_text &s) { motor_flame(s, length); });
    const std::pair<int32_t, const char *> variants[] = {
        {1125, "opened retarder (variant of types 33-35)"}, {1158, "CBU-15 stage 1 (also its second shape)"},
        {1160, "CBU-15 stage 2"}, {1162, "CBU-15 stage 3"}, {1129, "seeker head, second shape of type 36"},
        {1135, "seeker head, second shape of type 37"}, {1141, "seeker head, second shape of type 38"},
        {1168, "tail fins, second shape of type 39"}, {1169, "opened cluster (type 39 stage 1)"},
        {1171, "tail fins, second shape of type 40"}, {1172, "opened mine dispenser (type 40 stage 1)"},
    };
    for (const auto &[key, what] : variants)
        add(key, what, [](shape_text &s) {
            shape_kit::plate(s, {{-ft(1.5), -ft(0.5), 0}, {ft(1.5), -ft(0.5), 0}, {ft(1), ft(0.5), 0}, {-ft(1), ft(0.5), 0}},
                             shape_kit::lit(lit_colour(GROUP_GREY)), shape_kit::lit(lit_colour(GROUP_GREY)));
        });

    // Pods, tanks and pylons (the player's stores).
    add(619, "rocket pod (whole load of types 16, 43, 52)", [](shape_text &s) { rocket_pod(s, 7, 1.7, 0); });
    add(1117, "gun pod (type 22): part 0 the muzzle flash (1035)", [](shape_text &s) { rocket_pod(s, 12, 1.8, 1); });
    add(1175, "rocket pod (type 25): parts 0-1", [](shape_text &s) { rocket_pod(s, 7, 1.7, 2); });
    add(1178, "rocket pod (type 26): parts 0-1", [](shape_text &s) { rocket_pod(s, 7, 1.7, 2); });
    add(1173, "ECM pod", [](shape_text &s) { fuel_tank(s, 10, 1.2, false); });
    add(1181, "reconnaissance pod", [](shape_text &s) { fuel_tank(s, 12, 1.5, false); });
    add(1023, "targeting pod (odd slots)", [](shape_text &s) { fuel_tank(s, 8, 1.2, false); });
    add(1024, "targeting pod (even slots)", [](shape_text &s) { fuel_tank(s, 8, 1.2, false); });
    add(1083, "centre fuel tank", [](shape_text &s) { fuel_tank(s, 15, 2.2, false); });
    add(1179, "wing fuel tanks (the pair)", [](shape_text &s) { fuel_tank(s, 13, 2, true); });
    const std::pair<int32_t, int32_t> pylons[] = {{639, 1}, {1073, 1}, {1082, 1}, {1107, 1}, {1108, 3}, {1109, 6}, {1114, 3}};
    for (const auto &[key, capacity] : pylons)
        add(key, "pylon: parts 0-" + std::to_string(capacity - 1) + " its stores",
            [capacity = capacity](shape_text &s) { pylon(s, capacity); });
}
