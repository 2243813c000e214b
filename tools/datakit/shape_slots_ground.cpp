// The slot table, part two: vehicles, guns, trains, ships and soldiers.
#include "tools/datakit/shape_models.h"
#include "tools/datakit/shape_slots.h"

using namespace shape_models;
using namespace palette_roles;
using shape_kit::pt;
namespace tr = objtext_roles;

// Appends the vehicle, gun, train, ship and soldier slots in the order the code lists them, so
// keys such as 256 and 203 are not sorted. Each maker is stored and only runs later, when the
// shape text is built. That is why the table rows are captured by value ([r], [spec], [w]): the
// arrays are local and are gone once this function returns.
void add_ground_slots(std::vector<shape_slot> &slots)
{
    // None of the calls in this function pass the fourth argument, so every ground slot is
    // recorded with fixed_axis false.
    auto add = [&slots](int32_t index, const std::string &what, std::function<void(shape_text &)> make, bool fixed = false) {
        slots.push_back({index, what, fixed, std::move(make)});
    };
    using tk = turret_kind;
    // Vehicles: length, width, height (ft), colour, tracked, side-specific
    // finish (bit 4 of the state picks the desert paint); the far level 547.
    struct row {
        int32_t key;
        const char *what;
        vehicle_spec spec;
        tk top;
        // This slot's own turret shape is handed to vehicle. A non-zero number must have its own
        // slot, added from the turrets table below, for example 652 for the Challenger.
        int32_t turret; // a turret shape of its own, 0 none
        // Only the Shilka row 99 sets this, to 1. Its description names part 0 as turret 862,
        // while its twin 100 passes 862 as the turret instead.
        int32_t placeholders;
    };
    // Rows that name a turret shape use tk::none as their top, so the turret comes only from the
    // separate slot. The other rows pick a built-in top such as tk::sam_box.
    const row vehicles[] = {
        {54, "BMP2 (APC)", {22, 10, 7, GROUP_OLIVE, true, true}, tk::tank, 0, 0},
        {68, "Challenger (MBT): turret 652", {27, 11, 8, GROUP_TAN, true, false}, tk::none, 652, 0},
        {71, "MAZ543 (SCUD)", {44, 10, 10, GROUP_OLIVE, false, true}, tk::launcher_tube, 0, 0},
        {74, "MLRS", {23, 10, 9, GROUP_OLIVE, true, true}, tk::rocket_rack, 0, 0},
        {77, "Giraffe Mobile Radar", {30, 9, 10, GROUP_OLIVE, false, true}, tk::radar_dish, 0, 0},
        {80, "Patriot Launcher", {33, 9, 10, GROUP_TAN, false, false}, tk::sam_box, 0, 0},
        {84, "SA8 Romb 'Gecko'", {30, 9, 9, GROUP_OLIVE, false, true}, tk::sam_rails, 0, 0},
        {87, "SA13 Strela 10 'Gopher'", {22, 10, 8, GROUP_OLIVE, true, true}, tk::sam_box, 0, 0},
        {90, "T62 (MBT): turret 653", {22, 11, 8, GROUP_OLIVE, true, true}, tk::none, 653, 0},
        {93, "T80 (MBT): turret 654", {23, 12, 7, GROUP_OLIVE, true, true}, tk::none, 654, 0},
        {96, "Warrior (APC)", {21, 10, 9, GROUP_TAN, true, false}, tk::tank, 0, 0},
        {99, "ZSU23 Shilka (AAA): part 0 turret (862)", {21, 10, 9, GROUP_OLIVE, true, true}, tk::none, 0, 1},
        {100, "ZSU23 Shilka (AAA): turret 862 fixed (the twin of 99)", {21, 10, 9, GROUP_OLIVE, true, true}, tk::none, 862, 0},
        {201, "BRDM2 (APC)", {19, 8, 8, GROUP_OLIVE, false, true}, tk::none, 0, 0},
        {256, "BRDM2 with SAGGER (APC)", {19, 8, 8, GROUP_OLIVE, false, true}, tk::sam_rails, 0, 0},
        {203, "SA9 Strela 1 'Gaskin'", {19, 8, 8, GROUP_OLIVE, false, true}, tk::sam_box, 0, 0},
        {207, "Silkworm Launcher", {30, 10, 10, GROUP_OLIVE, false, false}, tk::launcher_tube, 0, 0},
        {208, "M113 (APC)", {16, 9, 8, GROUP_OLIVE, true, true}, tk::none, 0, 0},
        {211, "M163 Vulcan", {16, 9, 8, GROUP_OLIVE, true, true}, tk::aaa, 0, 0},
        {244, "M1A1 Abrams (MBT): turret 655", {32, 12, 8, GROUP_TAN, true, false}, tk::none, 655, 0},
        {299, "M109 Self Propelled Howitzer", {22, 10, 10, GROUP_OLIVE, true, true}, tk::howitzer, 0, 0},
        {450, "GDF SPAAG", {22, 10, 9, GROUP_OLIVE, true, true}, tk::aaa, 0, 0},
        {456, "Leopard (MBT): turret 656", {31, 12, 8, GROUP_OLIVE, true, true}, tk::none, 656, 0},
        {460, "Leopard Biber Bridgelayer", {33, 13, 11, GROUP_OLIVE, true, true}, tk::rocket_rack, 0, 0},
        {464, "Leopard AEV/ARV", {25, 12, 9, GROUP_OLIVE, true, true}, tk::none, 0, 0},
        {469, "Tracked Rapier (SAM)", {21, 9, 8, GROUP_TAN, true, true}, tk::sam_rails, 0, 0},
        {496, "MT LBUS Jamming Vehicle", {21, 9, 7, GROUP_OLIVE, true, true}, tk::radar_dish, 0, 0},
        {526, "Long Track Mobile EWR", {30, 10, 11, GROUP_OLIVE, true, true}, tk::radar_dish, 0, 0},
        {532, "MT LBU Command APC", {21, 9, 7, GROUP_OLIVE, true, true}, tk::none, 0, 0},
        {1045, "BM21 MRL", {24, 8, 9, GROUP_OLIVE, false, false}, tk::rocket_rack, 0, 0},
        {1050, "Merkava Mk3 (MBT): turret 1053", {29, 12, 9, GROUP_TAN, true, false}, tk::none, 1053, 0},
        {1076, "T72 (MBT): turret 1079", {23, 12, 7, GROUP_OLIVE, true, false}, tk::none, 1079, 0},
    };
    // The lod attribute is written before any geometry. It names the distance world(3000) and slot
    // 547, the olive box added further down, as the far level shared by every row of this table.
    for (const row &r : vehicles)
        add(r.key, r.what, [r](shape_text &s) {
            s.attr("lod " + std::to_string(world(3000)) + " 547");
            vehicle(s, r.spec, r.top, r.turret, r.placeholders);
        });
    // Each turret repeats its vehicle's length, width, height, colour and tracked flag, but with
    // the side-specific finish false. For example, 653 is false although the T62 row it serves has
    // true.
    const std::pair<int32_t, vehicle_spec> turrets[] = {
        {652, {27, 11, 8, GROUP_TAN, true, false}},   {653, {22, 11, 8, GROUP_OLIVE, true, false}},
        {654, {23, 12, 7, GROUP_OLIVE, true, false}}, {655, {32, 12, 8, GROUP_TAN, true, false}},
        {656, {31, 12, 8, GROUP_OLIVE, true, false}}, {1053, {29, 12, 9, GROUP_TAN, true, false}},
        {1079, {23, 12, 7, GROUP_OLIVE, true, false}},
    };
    for (const auto &[key, spec] : turrets)
        add(key, key >= 1000 ? "tank turret" : "tank turret (chosen)", [spec](shape_text &s) { turret(s, spec, tk::tank); });
    // Turret 862 is named by the Shilka rows 99 and 100. It uses an aaa top where the tank turrets
    // use tk::tank.
    add(862, "ZSU23 Shilka turret", [](shape_text &s) { turret(s, {21, 10, 9, GROUP_OLIVE, true, false}, tk::aaa); });
    // Slots 1080 and 1081 receive identical makers. Only their keys tell them apart.
    add(1080, "T72 part: stowage", [](shape_text &s) { hand_weapon(s, 3, true); });
    add(1081, "T72 part: stowage", [](shape_text &s) { hand_weapon(s, 3, true); });
    // The three rack slots get the same maker built from the BM21's dimensions, so k is not
    // captured.
    for (int32_t k : {1049, 1059, 1060})
        add(k, "BM21 MRL part: rocket rack", [](shape_text &s) {
            turret(s, {24, 8, 9, GROUP_OLIVE, false, false}, tk::rocket_rack);
        });
    // The dug-in T62 emits the berm first: a 32 by 36 ft frustum, 4 ft high, with textured earth
    // sides. The T62 hull with turret 653 follows. Unlike the vehicles table, this slot sets no
    // lod attribute.
    add(240, "T62 (MBT) Dug-in: turret 653 in an earth berm", [](shape_text &s) {
        shape_kit::frustum(s, {-ft(16), -ft(18), 0}, {ft(16), ft(18), ft(4)}, ft(4), ft(4),
                           shape_kit::lit_tex(lit_colour(GROUP_BROWN), lit_colour(GROUP_TAN), tr::EARTH),
                           shape_kit::lit(lit_colour(GROUP_BROWN)));
        vehicle(s, {22, 11, 8, GROUP_OLIVE, true, true}, tk::none, 653, 0);
    });
    // The far level is a 10 by 22 by 6 ft olive box. It is a single shape, so every vehicle row
    // draws the same box at range whatever its own size or colour.
    add(547, "far level of the ground vehicles (chosen)", [](shape_text &s) {
        shape_kit::box(s, {-ft(5), -ft(11), 0}, {ft(5), ft(11), ft(6)}, shape_kit::lit(lit_colour(GROUP_OLIVE)),
                       shape_kit::lit(lit_colour(GROUP_OLIVE)));
    });
    // The trucks' far level is an 8 by 24 by 8 ft box. It is named only by the trucks loop below.
    add(548, "far level of the trucks (chosen)", [](shape_text &s) {
        shape_kit::box(s, {-ft(4), -ft(12), 0}, {ft(4), ft(12), ft(8)}, shape_kit::lit(lit_colour(GROUP_OLIVE)),
                       shape_kit::lit(lit_colour(GROUP_OLIVE)));
    });
    // Trucks and cars.
    const struct {
        int32_t key;
        const char *what;
        vehicle_spec spec;
        // This flag is true only for the Fuel Bowser, 398.
        bool tanker;
    } trucks[] = {
        {216, "Truck (Civilian)", {24, 8, 9, GROUP_BLUE, false, false}, false},
        {219, "Truck (Military)", {24, 8, 9, GROUP_OLIVE, false, true}, false},
        {398, "Fuel Bowser", {28, 8, 10, GROUP_OLIVE, false, true}, true},
        {422, "Car", {14, 6, 5, GROUP_RED, false, false}, false},
        {426, "Truck (Civilian)", {24, 8, 9, GROUP_YELLOW, false, false}, false},
        {912, "UAZ Jeep", {13, 6, 6, GROUP_OLIVE, false, true}, false},
        {924, "HMMWV Vehicle", {15, 7, 6, GROUP_TAN, false, false}, false},
    };
    for (const auto &r : trucks)
        add(r.key, r.what, [r](shape_text &s) {
            // Same order as the vehicles: the lod attribute at world(3000), pointing at 548, comes
            // first, then the body.
            s.attr("lod " + std::to_string(world(3000)) + " 548");
            truck(s, r.spec, r.tanker);
        });
    // Guns.
    add(204, "D30 Howitzer", [](shape_text &s) { gun(s, 17, false, 0); });
    // This differs from 204 only in the boolean argument, the one that separates the plain and
    // dug-in howitzers.
    add(205, "D30 Howitzer (Dug-in)", [](shape_text &s) { gun(s, 17, true, 0); });
    add(206, "Coastal Gun Emplacement", [](shape_text &s) { gun(s, 30, true, 0); });
    add(792, "Mortar", [](shape_text &s) { gun(s, 5, false, 0); });
    // Only the description depends on k. Both ship's guns get the same grey howitzer turret.
    for (int32_t k : {429, 503})
        add(k, k == 429 ? "Mk 45 5\" Gun (a ship's turret)" : "OTO Melara 76mm (a ship's turret)",
            [](shape_text &s) { turret(s, {30, 14, 10, GROUP_GREY, false, false}, tk::howitzer); });
    for (int32_t k : {433, 515})
        add(k, k == 433 ? "Vulcan Phalanx" : "Oerlikon Twin Gun Mount",
            [](shape_text &s) { turret(s, {14, 10, 10, GROUP_GREY, false, false}, tk::aaa); });
    // The deck crane reuses the oil-well maker with true, the same call the static table makes for
    // the derrick, 568.
    add(434, "Tarawa Deck Crane", [](shape_text &s) { oil_well(s, true); });
    // Trains.
    add(523, "Diesel Locomotive", [](shape_text &s) { train_car(s, {60, 10, 14, GROUP_BLUE, false, false}, 0); });
    // Each rail car passes a different last argument, 0 to 3, to train_car.
    add(556, "Rail Tanker", [](shape_text &s) { train_car(s, {40, 10, 13, GROUP_DARK, false, false}, 1); });
    add(559, "Rail Tank Transporter", [](shape_text &s) { train_car(s, {45, 10, 12, GROUP_BROWN, false, true}, 2); });
    add(562, "Rail Wagon", [](shape_text &s) { train_car(s, {40, 10, 13, GROUP_BROWN, false, false}, 3); });
    // Ships: length, beam, freeboard, superstructure (ft), colour, deck
    // slots, fixtures, submarine, flat deck.
    const struct {
        int32_t key;
        const char *what;
        ship_spec spec;
    } ships[] = {
        {130, "LHA Tarawa: parts 0-8 deck slots, fixed crane 434, Phalanx 433, island parts 415, 194",
         {820, 106, 50, 60, GROUP_GREY, 9, {434, 433, 415, 194}, false, true}},
        {253, "Romeo class Submarine", {250, 22, 0, 18, GROUP_DARK, 0, {}, true, false}},
        {484, "Submarine (Type 209)", {180, 20, 0, 14, GROUP_DARK, 0, {}, true, false}},
        {316, "OSA Missile Boat", {127, 25, 10, 15, GROUP_GREY, 0, {515}, false, false}},
        {320, "Frigate (OHP Class)", {445, 45, 20, 35, GROUP_GREY, 0, {503, 433}, false, false}},
        {347, "Mine Layer", {250, 35, 15, 25, GROUP_GREY, 0, {}, false, false}},
        {401, "Mine Sweeper: fixed part 405", {170, 30, 12, 20, GROUP_GREY, 0, {405}, false, false}},
        {405, "Mine Sweeper part: a launch", {25, 8, 4, 4, GROUP_GREY, 0, {}, false, false}},
        {416, "Military Supply Barge", {150, 40, 8, 10, GROUP_OLIVE, 0, {}, false, false}},
        {419, "Civilian Supply Barge", {150, 40, 8, 10, GROUP_BROWN, 0, {}, false, false}},
        {489, "Meko 200 Class Frigate: fixed parts 494, 499", {360, 49, 20, 35, GROUP_GREY, 0, {494, 499}, false, false}},
        {514, "Patrol Boat", {100, 20, 8, 12, GROUP_GREY, 0, {515}, false, false}},
        {516, "Tug", {90, 26, 10, 18, GROUP_RED, 0, {}, false, false}},
        {565, "Lifeboat", {30, 10, 4, 4, GROUP_YELLOW, 0, {}, false, false}},
        {439, "Lifeboat (a ship's part)", {30, 10, 4, 4, GROUP_YELLOW, 0, {}, false, false}},
        {571, "Cargo Ship", {500, 70, 30, 40, GROUP_RED, 0, {}, false, false}},
        {574, "Oil Tanker", {800, 120, 35, 45, GROUP_RED, 0, {}, false, false}},
        {1014, "Pontoon Raft", {60, 30, 3, 2, GROUP_OLIVE, 0, {}, false, false}},
        {1016, "Landing Craft", {75, 21, 8, 8, GROUP_OLIVE, 0, {}, false, false}},
        {432, "Landing Craft (a ship's part)", {75, 21, 8, 8, GROUP_OLIVE, 0, {}, false, false}},
    };
    // Ships get no lod attribute. Each shape is built by ship from its spec alone.
    for (const auto &r : ships)
        add(r.key, r.what, [r](shape_text &s) { ship(s, r.spec); });
    add(415, "LHA Tarawa island", [](shape_text &s) {
        // The Tarawa island is a 30 by 120 by 50 building with windows, placed through the
        // carrier's fixture list above.
        building(s, {30, 120, 50, GROUP_GREY, tr::WINDOWS, -1, 0});
    });
    // The lift is a flat 40 by 50 deck-textured patch, not a solid.
    add(194, "LHA Tarawa aircraft lift", [](shape_text &s) { ground_patch(s, 40, 50, tr::DECK, lit_colour(GROUP_GREY)); });
    for (int32_t k : {494, 499})
        add(k, "Meko 200 Class Frigate part: gun turret", [](shape_text &s) {
            turret(s, {30, 14, 10, GROUP_GREY, false, false}, tk::howitzer);
        });
    // Slots 430 and 431 are identical 40 by 40 helipad patches.
    for (int32_t k : {430, 431})
        add(k, "Helicopter Deck Spot", [](shape_text &s) { ground_patch(s, 40, 40, tr::HELIPAD, lit_colour(GROUP_GREY)); });
    // Soldiers: see soldier_figure for the joints; parts from the list are
    // the weapon in the hands, then an item on the back.
    const int32_t soldiers[] = {640, 743, 916, 917, 918, 919, 920, 921, 984, 987, 988, 989};
    for (int32_t k : soldiers) {
        // Here armed is false only for 640, 743 and 984. It changes only the description: the
        // maker is the same, so the figure itself is identical either way.
        bool armed = k != 640 && k != 743 && k != 984;
        add(k, armed ? "Infantry: a jointed figure; parts 0 weapon in the hands, 1 item on the back"
                     : "Infantry: a jointed figure, unarmed (parts 0 and 1 empty)",
            [](shape_text &s) { soldier_figure(s); });
    }
    // Limb keys come from the soldier constants, not literals, so these slots land wherever those
    // constants point. The descriptions record which joints each part serves.
    const std::pair<int32_t, const char *> limbs[] = {
        {soldier::TORSO, "soldier torso (joint 5) (chosen)"},        {soldier::HEAD, "soldier head (joint 10) (chosen)"},
        {soldier::THIGH, "soldier thigh (joints 1 and 6) (chosen)"},  {soldier::SHIN, "soldier shin (joints 2 and 7) (chosen)"},
        {soldier::FOOT, "soldier foot (joints 3 and 8) (chosen)"},    {soldier::TOE, "soldier toe (joints 4 and 9) (chosen)"},
        {soldier::ARM_CHAIN, "soldier arms (joint 11): part 0 the weapon (chosen)"},
        {soldier::HMG_MOUNT, "heavy machine gun mount: part 0 the gun (chosen)"},
    };
    for (const auto &[key, what] : limbs)
        add(key, what, [key](shape_text &s) { soldier_part(s, key); });
    // Plain functions are passed here and converted to the std::function the table stores.
    add(1013, "Casualty", casualty);
    add(852, "DSHK Heavy Machine Gun: mount 650, its part 0 the gun (981)", heavy_gun);
    // 966 shares heavy_gun with 852, so both slots produce the same shape.
    add(966, "M2 Heavy Machine Gun: as 852", heavy_gun);
    // Weapon rows give a length and whether the weapon is drawn as a tube. For example, the
    // launchers and the spare rocket are tubes, while the rifles and the heavy gun are not.
    const struct {
        int32_t key;
        const char *what;
        double length;
        bool tube;
    } weapons[] = {
        {707, "soldier's AK47", 3, false},      {929, "soldier's rifle", 3.5, false}, {979, "soldier's ammunition pack", 1, false},
        {869, "soldier's PG7 launcher", 3.5, true}, {870, "soldier's spare PG7 rocket", 1.5, true},
        {787, "soldier's SA7 launcher", 4.5, true}, {974, "soldier's M47 Dragon", 4, true},
        {971, "soldier's Stinger launcher", 5, true}, {981, "heavy machine gun", 5, false},
    };
    // Each row is copied into its maker, which hands the length and tube flag to hand_weapon.
    for (const auto &w : weapons)
        add(w.key, w.what, [w](shape_text &s) { hand_weapon(s, w.length, w.tube); });
}
