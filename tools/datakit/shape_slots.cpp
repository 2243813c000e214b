// The slot table of the sample shape database (see shape_slots.h) and the
// writer of "3DDATA\3DOBJS.BIN".
#include "tools/datakit/shape_slots.h"

#include <cstdio>
#include <cstdlib>

#include "tools/datakit/datakit.h"
#include "tools/datakit/shape_models.h"
#include "tools/datakit/shapec/shapec.h"

namespace {

using namespace shape_models;
using namespace palette_roles;
using shape_kit::pt;
namespace tr = objtext_roles;

using maker = std::function<void(shape_text &)>;

// Collects slots in the order add is called. Nothing checks for a repeated index here.
struct table {
    std::vector<shape_slot> slots;
    void add(int32_t index, const std::string &what, maker make, bool fixed = false)
    {
        // The maker is moved into the slot, and fixed defaults to false.
        slots.push_back({index, what, fixed, std::move(make)});
    }
};

// Chosen slots of the makers' own parts.
namespace chosen {
// Far levels of detail.
constexpr int32_t FAR_F15 = 533, FAR_MIG27 = 534, FAR_MIG29 = 535, FAR_F18 = 536, FAR_F14 = 537, FAR_A10 = 538,
                  FAR_SU25 = 539, FAR_MIG21 = 540, FAR_SU24 = 541, FAR_UAV = 542, FAR_C130 = 543, FAR_AN12 = 544,
                  FAR_JET = 545, FAR_HELICOPTER = 546, FAR_TANK = 547, FAR_TRUCK = 548;
// Rotors.
constexpr int32_t ROTOR_MI24 = 1025, TAIL_ROTOR_AH64 = 1026, TAIL_ROTOR_MI24 = 1027, ROTOR_AH1W = 1028,
                  TAIL_ROTOR_AH1W = 1029;
} // namespace chosen

// Three gear places at belly height: the nose leg sits forward at 0.3 × length, and the mains sit
// at -0.05 × length, ±0.12 × span. For the F15 (64, 43) this gives a nose at y = ft(19.2) and
// mains at x = ±ft(5.16), y = -ft(3.2).
std::vector<pt> gear3(double length, double span, double belly)
{
    return {{0, ft(length * 0.3), ft(belly)}, {-ft(span * 0.12), -ft(length * 0.05), ft(belly)},
            {ft(span * 0.12), -ft(length * 0.05), ft(belly)}};
}

// Fighters take 0.9 × width as the spec's fourth value and end with 3000. Transports below use the
// full width and 6000; helicopters use 5 and 7 and end with 4000.
aircraft_spec jet(double length, double span, double width, object_group skin, object_group second, int32_t insignia,
                  int32_t fins, std::vector<pt> places, int32_t far_shape)
{
    aircraft_spec a{length, span, width, width * 0.9, skin, second, insignia, fins, std::move(places), far_shape, 3000};
    return a;
}

// Registers the player's aircraft and its parts, then the other aircraft, their rotors, gear legs
// and far levels of detail. Where an aircraft names chosen far or rotor slots, those slots are
// added further down in this same function.
void add_aircraft(table &t)
{
    t.add(606, "Z44 Gale Wisp, the player's aircraft: 24 parts (0 canopy, 1 nose gear, 2 pod fairing with the "
               "places of sensor slots 1 and 2, 3 muzzle flash, 4 centre station, 5 left main leg, 6 left gear door, "
               "7 right main leg, 8 right gear door, 9-14 wing stations 1, 3, 5, 2, 4, 6, 15-16 outer wings with "
               "ailerons, 17-18 stations 7 and 8, 19 air brake with four panels, 20-21 elevators, 22 rudder, 23 "
               "exhaust); levels of detail 599, 600",
          z44_body);
    t.add(z44::NEAR_LOD, "Z44 near level of detail (chosen)", z44_near);
    t.add(z44::FAR_LOD, "Z44 far level of detail (chosen)", [](shape_text &s) { aircraft_far(s, 50, 40, GROUP_GREY); });
    // The lambda captures part by value, so each of these fifteen slots builds its own part.
    for (int32_t part : {z44::CANOPY, z44::AIR_BRAKE, z44::WING_LEFT, z44::WING_RIGHT, z44::AILERON_LEFT,
                         z44::AILERON_RIGHT, z44::ELEVATOR_LEFT, z44::ELEVATOR_RIGHT, z44::RUDDER, z44::POD_FAIRING,
                         z44::NOSE_DOOR, z44::DOOR_LEFT, z44::DOOR_RIGHT, z44::BRAKE_PANEL_AFT, z44::BRAKE_PANEL_FORE})
        t.add(part, "Z44 fixed part (chosen): canopy, air brake and its panels, wings, ailerons, elevators, rudder, "
                    "pod fairing, gear doors",
              [part](shape_text &s) { z44_part(s, part); });
    // Slots 231 and 1232 share one maker and so get identical sources apart from the index.
    t.add(231, "Z44 Gale Wisp as a drone: parts 0-1 stores, 2 gear (1215 down, 1209 up)", z44_drone);
    t.add(1232, "Z44 Wingman: as 231", z44_drone);
    t.add(1210, "afterburner: nozzle and flame, the glow shape (91 vertices at fixed places)", glow_exhaust);
    t.add(1211, "afterburner: nozzle and flame (not animated)", glow_exhaust);
    t.add(1034, "exhaust nozzle without flame: drones' part 15, the glow shapes' shadow", plain_exhaust);
    t.add(1035, "gun muzzle flash", muzzle_flash);
    t.add(z44::NOSE_GEAR, "Z44 nose gear: the bay, its leg 1212 (part 0) and its door (part 1)", z44_nose_gear);
    t.add(z44::LEG_LEFT, "Z44 left main gear leg, stowed (the animation lowers it)", z44_main_leg);
    t.add(z44::LEG_RIGHT, "Z44 right main gear leg, stowed (the animation lowers it)", z44_main_leg);
    // Index 1209 (doors closed) and 1215 (legs down) are the gear states named in slot 231's
    // description.
    t.add(1209, "Z44 gear retracted (closed doors)", [](shape_text &s) { gear_doors(s, 8, 3); });
    t.add(1215, "Z44 gear down (three legs)", [](shape_text &s) {
        gear_leg(s, 5, 2, false);
        shape_models::gear_doors(s, 4, 2);
    });
    t.add(1212, "Z44 nose gear leg", [](shape_text &s) { gear_leg(s, 5, 1.6, false); });

    // -1 in the insignia position marks the unmarked aircraft below (the UAV, transports and
    // helicopters).
    const int32_t RED_STAR = tr::RED_STAR, ROUNDEL = tr::ROUNDEL;
    t.add(225, "F15 Eagle: parts 0-2 gear (1228, 1231, 1229)", [=](shape_text &s) {
        fighter(s, jet(64, 43, 8, GROUP_GREY, GROUP_BLUE, ROUNDEL, 2, gear3(64, 43, 0), chosen::FAR_F15));
    });
    t.add(228, "MIG 27 Flogger: parts 0-2 gear (1192, 1195, 1194)", [=](shape_text &s) {
        fighter(s, jet(56, 45, 7, GROUP_OLIVE, GROUP_TAN, RED_STAR, 1, gear3(56, 45, 0), chosen::FAR_MIG27));
    });
    t.add(234, "MIG 29 Fulcrum: parts 0-2 gear (1199, 1197, 1198)", [=](shape_text &s) {
        fighter(s, jet(57, 37, 8, GROUP_GREY, GROUP_BLUE, RED_STAR, 2, gear3(57, 37, 0), chosen::FAR_MIG29));
    });
    t.add(453, "F18 Hornet: parts 0-2 gear (1226, 1224, 1225)", [=](shape_text &s) {
        fighter(s, jet(56, 40, 7, GROUP_GREY, GROUP_GREY, ROUNDEL, 2, gear3(56, 40, 0), chosen::FAR_F18));
    });
    // The F14 gets an empty place list, so it has no gear parts; the same holds for the UAV and
    // several helicopters.
    t.add(577, "F14a Tomcat", [=](shape_text &s) { fighter(s, jet(62, 64, 9, GROUP_GREY, GROUP_BLUE, ROUNDEL, 2, {}, chosen::FAR_F14)); });
    t.add(3, "A10 Thunderbolt: parts 0-2 gear (1217, 1214, 1219)", [=](shape_text &s) {
        fighter(s, jet(53, 57, 7, GROUP_GREY, GROUP_OLIVE, ROUNDEL, 2, gear3(53, 57, 0), chosen::FAR_A10));
    });
    t.add(237, "SU 25 Frogfoot: part 0 gear (858)", [=](shape_text &s) {
        // One gear place at the origin, matching the single part 858 in the description.
        fighter(s, jet(50, 47, 7, GROUP_OLIVE, GROUP_TAN, RED_STAR, 1, {{0, 0, 0}}, chosen::FAR_SU25));
    });
    t.add(504, "Unmanned Aircraft", [=](shape_text &s) { fighter(s, jet(20, 25, 3, GROUP_GREY, GROUP_GREY, -1, 1, {}, chosen::FAR_UAV)); });
    // The MiG 21 needs five places: the three from gear3 plus two extra at x = ±ft(2), y = ft(14).
    t.add(1056, "MIG 21 Bis: parts 0-4 gear (1061, 1063, 1064, 1062, 1065)", [=](shape_text &s) {
        std::vector<pt> g = gear3(48, 24, 0);
        g.push_back({-ft(2), ft(14), 0});
        g.push_back({ft(2), ft(14), 0});
        fighter(s, jet(48, 24, 6, GROUP_GREY, GROUP_BLUE, RED_STAR, 1, g, chosen::FAR_MIG21));
    });
    t.add(1066, "SU 24 Fencer: parts 0-2 gear (1069, 1068, 1072)", [=](shape_text &s) {
        fighter(s, jet(73, 57, 9, GROUP_TAN, GROUP_BROWN, RED_STAR, 1, gear3(73, 57, 0), chosen::FAR_SU24));
    });
    // Transports use the skin for both colours, no insignia, one fin, the width in both width
    // positions and 6000 as the last value.
    auto transport_spec = [](double length, double span, double width, object_group skin, std::vector<pt> places, int32_t far) {
        aircraft_spec a{length, span, width, width, skin, skin, -1, 1, std::move(places), far, 6000};
        return a;
    };
    t.add(34, "C130 Hercules", [=](shape_text &s) { transport(s, transport_spec(98, 133, 14, GROUP_OLIVE, {}, chosen::FAR_C130), false, 4); });
    t.add(932, "Antonov AN 12BP CUB A: parts 0-1 gear (958, 964 down; 944, 947 up)", [=](shape_text &s) {
        transport(s, transport_spec(109, 125, 13, GROUP_GREY, {{-ft(8), 0, 0}, {ft(8), 0, 0}}, chosen::FAR_AN12), false, 4);
    });
    t.add(1038, "Boeing 707: parts 0-2 gear (1042, 1044, 1043)", [=](shape_text &s) {
        transport(s, transport_spec(153, 146, 14, GROUP_GREY, gear3(153, 146, 0), chosen::FAR_JET), false, 4);
    });
    t.add(1085, "E3 Sentry AWACS: parts 0-2 gear (1042, 1044, 1043), radome", [=](shape_text &s) {
        // true is passed only for the two types whose descriptions list a radome (the E3 and the
        // A50).
        transport(s, transport_spec(153, 146, 14, GROUP_GREY, gear3(153, 146, 0), chosen::FAR_JET), true, 4);
    });
    t.add(1145, "A50 Mainstay: parts 0-1 gear (1156, 1153 down; 0, 1152 up), radome", [=](shape_text &s) {
        transport(s, transport_spec(152, 165, 14, GROUP_GREY, {{-ft(10), 0, 0}, {ft(10), 0, 0}}, chosen::FAR_JET), true, 4);
    });
    // The helicopter's span is 0.3 × its length, and all helicopters share the chosen far level.
    auto helo = [](double length, object_group skin, object_group second, std::vector<pt> places) {
        aircraft_spec a{length, length * 0.3, 5, 7, skin, second, -1, 1, std::move(places), chosen::FAR_HELICOPTER, 4000};
        return a;
    };
    // The arguments after the spec are the main and tail rotor slots. The UH60 and MI 17 pass
    // false; the rest pass true.
    t.add(64, "AH64C Ketra: rotor 104", [=](shape_text &s) { helicopter(s, helo(58, GROUP_OLIVE, GROUP_DARK, {}), 104, chosen::TAIL_ROTOR_AH64, true); });
    t.add(103, "AH64D Ketra: rotor 104", [=](shape_text &s) { helicopter(s, helo(58, GROUP_OLIVE, GROUP_BROWN, {}), 104, chosen::TAIL_ROTOR_AH64, true); });
    t.add(222, "MI 24 Vorn: part 0 gear (859 down, 1009 up)", [=](shape_text &s) {
        helicopter(s, helo(57, GROUP_TAN, GROUP_BROWN, {{0, 0, 0}}), chosen::ROTOR_MI24, chosen::TAIL_ROTOR_MI24, true);
    });
    t.add(990, "MI 24 Vorn (as 222)", [=](shape_text &s) {
        helicopter(s, helo(57, GROUP_TAN, GROUP_BROWN, {{0, 0, 0}}), chosen::ROTOR_MI24, chosen::TAIL_ROTOR_MI24, true);
    });
    t.add(607, "MI 24 Vorn: parts 0 stub pylons (614), 1 empty, 2 chin gun (620)", [=](shape_text &s) {
        helicopter(s, helo(57, GROUP_OLIVE, GROUP_TAN, {{0, 0, ft(3)}, {0, 0, 0}, {0, ft(20), ft(2)}}), chosen::ROTOR_MI24,
                   chosen::TAIL_ROTOR_MI24, true);
    });
    t.add(307, "UH60 Blackhawk: rotors 313, 310", [=](shape_text &s) { helicopter(s, helo(50, GROUP_DARK, GROUP_OLIVE, {}), 313, 310, false); });
    t.add(507, "AH1W SuperCobra", [=](shape_text &s) {
        helicopter(s, helo(58, GROUP_OLIVE, GROUP_GREY, {}), chosen::ROTOR_AH1W, chosen::TAIL_ROTOR_AH1W, true);
    });
    t.add(686, "MI 17 Hip H: rotors 687, 688", [=](shape_text &s) { helicopter(s, helo(60, GROUP_OLIVE, GROUP_TAN, {}), 687, 688, false); });

    // Rotors, far levels and parts.
    t.add(104, "AH64D Ketra rotor blades", [](shape_text &s) { rotor(s, 24, 4, false); });
    t.add(313, "UH60 Blackhawk main rotor", [](shape_text &s) { rotor(s, 27, 4, false); });
    t.add(310, "UH60 Blackhawk tail rotor", [](shape_text &s) { rotor(s, 5.5, 4, true); });
    t.add(304, "UH60 Blackhawk wheel", [](shape_text &s) { gear_leg(s, 3, 2, false); });
    t.add(687, "Mi17 Hip main rotor", [](shape_text &s) { rotor(s, 35, 5, false); });
    t.add(688, "Mi17 Hip tail rotor", [](shape_text &s) { rotor(s, 6, 3, true); });
    // Slots 689 to 695 are seven slots that share the same wheel leg.
    for (int32_t k = 689; k <= 695; k++)
        t.add(k, "Mi17 Hip part (a wheel leg)", [](shape_text &s) { gear_leg(s, 3, 2, false); });
    t.add(chosen::ROTOR_MI24, "Mi24 main rotor (chosen)", [](shape_text &s) { rotor(s, 28, 5, false); });
    t.add(chosen::TAIL_ROTOR_AH64, "AH64 tail rotor (chosen)", [](shape_text &s) { rotor(s, 4.5, 4, true); });
    t.add(chosen::TAIL_ROTOR_MI24, "Mi24 tail rotor (chosen)", [](shape_text &s) { rotor(s, 5, 3, true); });
    t.add(chosen::ROTOR_AH1W, "AH1W main rotor (chosen)", [](shape_text &s) { rotor(s, 24, 2, false); });
    t.add(chosen::TAIL_ROTOR_AH1W, "AH1W tail rotor (chosen)", [](shape_text &s) { rotor(s, 4.25, 2, true); });
    t.add(859, "Mi24 gear down", [](shape_text &s) { gear_leg(s, 4, 2, false); });
    t.add(1009, "Mi24 gear up (doors)", [](shape_text &s) { gear_doors(s, 4, 1.5); });
    // Zero slots, so the pods have no child placements.
    t.add(614, "Mi24 stub pylons with rocket pods", [](shape_text &s) { rocket_pod(s, 6, 1.5, 0); });
    t.add(620, "Mi24 chin gun", [](shape_text &s) { hand_weapon(s, 5, true); });
    t.add(858, "SU 25 gear", [](shape_text &s) { gear_leg(s, 5, 2.2, true); });
    // Every index in this list gets the same gear_leg(5, 2.4, false) model; only the description
    // differs.
    const std::pair<int32_t, const char *> gear_parts[] = {
        {1217, "A10 nose gear"},       {1214, "A10 left main gear"}, {1219, "A10 right main gear"},
        {1216, "A10 part"},            {1218, "A10 part"},           {1228, "F15 nose gear"},
        {1231, "F15 left main gear"},  {1229, "F15 right main gear"}, {1230, "F15 part"},
        {1192, "MiG 27 nose gear"},    {1195, "MiG 27 left main gear"}, {1194, "MiG 27 right main gear"},
        {1193, "MiG 27 part"},         {1196, "MiG 27 part"},        {1199, "MiG 29 nose gear"},
        {1197, "MiG 29 left main gear"}, {1198, "MiG 29 right main gear"}, {1226, "F18 nose gear"},
        {1224, "F18 left main gear"},  {1225, "F18 right main gear"}, {1221, "F18 part"},
        {1222, "F18 part"},            {1223, "F18 part"},           {1069, "Su24 nose gear"},
        {1068, "Su24 left main gear"}, {1072, "Su24 right main gear"}, {1070, "Su24 part"},
        {1071, "Su24 part"},           {1061, "MiG21 nose gear"},    {1063, "MiG21 left main gear"},
        {1064, "MiG21 right main gear"}, {1062, "MiG21 gear door"},  {1065, "MiG21 gear door"},
        {1042, "707 nose gear"},       {1044, "707 left main gear"}, {1043, "707 right main gear"},
        {1041, "707 part"},            {1088, "E3 part"},            {1089, "E3 part"},
        {1090, "E3 part"},             {1156, "A50 left gear"},      {1153, "A50 right gear"},
        {1148, "A50 part"},            {1149, "A50 part"},           {1150, "A50 part"},
        {1151, "A50 part"},            {1154, "A50 part"},           {1155, "A50 part"},
        {958, "An12 left gear"},       {964, "An12 right gear"},     {935, "An12 part"},
        {938, "An12 part"},            {941, "An12 part"},           {949, "An12 part"},
        {952, "An12 part"},            {955, "An12 part"},           {961, "An12 part"},
        {998, "C130 part"},            {1002, "C130 part"},
    };
    for (const auto &[key, what] : gear_parts)
        t.add(key, what, [](shape_text &s) { gear_leg(s, 5, 2.4, false); });
    t.add(944, "An12 left gear up (doors)", [](shape_text &s) { gear_doors(s, 6, 2); });
    t.add(947, "An12 right gear up (doors)", [](shape_text &s) { gear_doors(s, 6, 2); });
    t.add(1152, "A50 gear up (doors)", [](shape_text &s) { gear_doors(s, 8, 2.5); });

    // Each far level for a fighter gets a span of 0.75 × its length. For the F15, length 64 gives
    // a span of 48.
    const std::pair<int32_t, double> far_jets[] = {{chosen::FAR_F15, 64}, {chosen::FAR_MIG27, 56}, {chosen::FAR_MIG29, 57},
                                                   {chosen::FAR_F18, 56}, {chosen::FAR_F14, 62},   {chosen::FAR_A10, 53},
                                                   {chosen::FAR_SU25, 50}, {chosen::FAR_MIG21, 48}, {chosen::FAR_SU24, 73},
                                                   {chosen::FAR_UAV, 20}};
    // The length is captured by value per entry, so each slot keeps its own size.
    for (const auto &[key, length] : far_jets)
        t.add(key, "far level of detail of a fighter (chosen)", [length](shape_text &s) { aircraft_far(s, length, length * 0.75, GROUP_GREY); });
    t.add(chosen::FAR_C130, "far level of the C130 (chosen)", [](shape_text &s) { aircraft_far(s, 98, 133, GROUP_OLIVE); });
    t.add(chosen::FAR_AN12, "far level of the An12 (chosen)", [](shape_text &s) { aircraft_far(s, 109, 125, GROUP_GREY); });
    t.add(chosen::FAR_JET, "far level of the large jets (chosen)", [](shape_text &s) { aircraft_far(s, 153, 146, GROUP_GREY); });
    t.add(chosen::FAR_HELICOPTER, "far level of the helicopters (chosen)", [](shape_text &s) { aircraft_far(s, 55, 20, GROUP_OLIVE); });
    t.add(633, "landing light beam (drawn see-through in colour 255)", [](shape_text &s) { light_beam(s, false); });
    t.add(638, "floodlight glow (drawn see-through in colour 255)", [](shape_text &s) { light_beam(s, true); });
}

} // namespace

// These three append to the vector directly, bypassing table::add.
void add_ground_slots(std::vector<shape_slot> &slots);
void add_static_slots(std::vector<shape_slot> &slots);
void add_weapon_slots(std::vector<shape_slot> &slots);

// Builds a fresh list on every call: aircraft first, then ground, static and weapon slots, in that
// order.
std::vector<shape_slot> sample_shape_slots()
{
    table t;
    add_aircraft(t);
    add_ground_slots(t.slots);
    add_static_slots(t.slots);
    add_weapon_slots(t.slots);
    return t.slots;
}

// Runs each maker on a shape_text made from the slot's index and fixed_axis. The description
// becomes a leading "# " line, which write_shapes later reads back to name a failing source.
std::vector<std::string> sample_shape_sources()
{
    std::vector<std::string> sources;
    for (const shape_slot &slot : sample_shape_slots()) {
        shape_text s(slot.index, slot.fixed_axis);
        slot.make(s);
        sources.push_back("# " + slot.what + "\n" + s.text());
    }
    return sources;
}

DATAKIT_WRITER(write_shapes)
{
    std::string error;
    std::vector<std::string> sources = sample_shape_sources();
    // An empty result means the build failed and error holds the message.
    datakit_bytes file = shapec_build(sources, SAMPLE_SHAPE_SLOTS, &error);
    if (file.empty()) {
        // The message names the source by number; its first line says what it is.
        size_t n = (size_t)std::atoi(error.c_str() + std::string("source ").size());
        // An out-of-range number leaves the description empty. Otherwise the description is the
        // source's first line, its "# " description.
        std::string what = n < sources.size() ? sources[n].substr(0, sources[n].find('\n')) : "";
        std::fprintf(stderr, "datakit: the sample shapes: %s (%s)\n", error.c_str(), what.c_str());
        // Exits with status 1 before anything is written, so no partial file is left behind.
        std::exit(1);
    }
    // The built bytes are written under the CD root at the shape database path.
    datakit_write_file(cd_root, "3DDATA\\3DOBJS.BIN", file);
}
