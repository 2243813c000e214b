// The slot table, part three: buildings, installations, scenery, marks and
// the ground objects the renderer names.
#include "tools/datakit/shape_models.h"
#include "tools/datakit/shape_slots.h"

using namespace shape_models;
using namespace palette_roles;
using shape_kit::pt;
namespace tr = objtext_roles;

namespace {

// Damaged shapes (chosen slots): what a building leaves when destroyed.
constexpr int32_t RUBBLE_HOUSE = 744, RUBBLE_BUILDING = 745, RUBBLE_LARGE = 746, STUMP = 747, WRECKED_HANGAR = 748,
                  BURNT_TANKS = 749, WRECKED_RADAR = 750, BROKEN_BRIDGE = 751;

using maker = std::function<void(shape_text &)>;

// Wraps a maker so that its text begins with a "damaged N" attribute. If blast is positive, a
// "blast B" attribute follows, and then the wrapped geometry. A blast of 0 writes no blast line. A
// shape of -1 is written as "damaged -1", as the fuel bladders and the oil well head do. The maker
// is copied into the returned lambda, so it outlives the caller's temporary.
maker damaged(int32_t shape, int32_t blast, maker make)
{
    return [shape, blast, make](shape_text &s) {
        s.attr("damaged " + std::to_string(shape));
        if (blast > 0)
            s.attr("blast " + std::to_string(blast));
        make(s);
    };
}

// A size from a key, for the many plain buildings: a deterministic spread.
double spread(int32_t key, int32_t salt, double low, double high)
{
    // Mixes key and salt with wrapping 32-bit unsigned arithmetic (overflow is defined), then
    // applies one linear-congruential step. The same key and salt always give the same size, so
    // rebuilding the data reproduces every shape. Different salts give each dimension its own
    // value.
    uint32_t r = (uint32_t)key * 2654435761u + (uint32_t)salt * 40503u;
    r = r * 1103515245u + 12345u;
    // Bits 16 to 30 give a value from 0 to 32767, scaled onto low to high. So 0 yields low, 32767
    // yields high, and 16384 on the 80 to 120 range yields about 100.
    return low + (high - low) * (double)((r >> 16) & 0x7fff) / 32767.0;
}

} // namespace

// Appends the static slots in listed order. Only some calls pass true for fixed_axis: 4, the
// generic buildings, City Blocks 350 to 370, and the street blocks 374 to 383.
void add_static_slots(std::vector<shape_slot> &slots)
{
    auto add = [&slots](int32_t index, const std::string &what, maker make, bool fixed = false) {
        slots.push_back({index, what, fixed, std::move(make)});
    };
    add(0, "!! Null Object !!: a small burning ball (the fireballs' shape)", null_object);
    add(1100, "ILS beacon at a runway end: its lamp shows while state bit 0 is clear", beacon);

    // Storage, towers and installations.
    add(1, "Bulk Fuel Store", damaged(BURNT_TANKS, 25600, [](shape_text &s) { storage_tank(s, 40, 35, false); }));
    // The cooling tower is the one single slot in the storage group marked fixed-axis.
    add(4, "Cooling Tower (fixed-axis)", damaged(STUMP, 0, [](shape_text &s) { tower(s, 60, 40, 150, GROUP_GREY, 10, false); }), true);
    // The water tower emits its 60 ft tower first and then the tank. Both sit inside the one
    // damaged wrapper, so the whole shape shares the stump.
    add(31, "Military Water Tower", damaged(STUMP, 0, [](shape_text &s) {
            tower(s, 3, 3, 60, GROUP_GREY, 4, true);
            storage_tank(s, 12, 72, false);
        }));
    add(57, "Spherical POL Tank", damaged(BURNT_TANKS, 25600, [](shape_text &s) { storage_tank(s, 25, 50, true); }));
    add(108, "Cylindrical Storage Tanks", damaged(BURNT_TANKS, 12800, [](shape_text &s) { storage_tank(s, 30, 40, false); }));
    add(114, "Oil Storage Tanks", damaged(BURNT_TANKS, 25600, [](shape_text &s) { storage_tank(s, 50, 40, false); }));
    // -1 means no rubble slot from this file is named. The damaged attribute is still written,
    // with the blast of 6400.
    add(243, "Fuel Bladder", damaged(-1, 6400, [](shape_text &s) { storage_tank(s, 15, 4, false); }));
    // The bladders are drawn as 24 pallets but keep the blast 12800 that plain Supply Pallets 473
    // and 312 do not have.
    add(472, "Fuel Bladders", damaged(-1, 12800, [](shape_text &s) { pallets(s, 24); }));
    add(473, "Supply Pallets", [](shape_text &s) { pallets(s, 8); });
    add(312, "Supply Pallets", [](shape_text &s) { pallets(s, 8); });
    add(119, "Industrial Stacks", damaged(STUMP, 0, [](shape_text &s) { tower(s, 8, 6, 150, GROUP_RED, 6, false); }));
    add(445, "Smokestack (Tall)", damaged(STUMP, 0, [](shape_text &s) { tower(s, 10, 7, 250, GROUP_RED, 8, false); }));
    add(782, "Stack", damaged(STUMP, 0, [](shape_text &s) { tower(s, 8, 6, 120, GROUP_GREY, 6, false); }));
    add(123, "TV Mast", damaged(STUMP, 0, [](shape_text &s) { mast(s, 400); }));
    // Sub-shape 638 is declared first, at 58 ft, just under the top of the 60 ft mast. The closing
    // "child 0" line streams it after the mast geometry, since it is the only sub this maker
    // declares.
    add(387, "Floodlight Tower: its light 638", [](shape_text &s) {
        s.sub(638, {0, 0, ft(58)}, 0, -60, 0);
        mast(s, 60);
        s.stream("child 0");
    });
    // Slots 46 and 111 are identical. 328 differs only in radar_site's size argument, 20 instead
    // of 40.
    add(46, "Early Warning Radar: antenna turned by state bits 0-1", damaged(WRECKED_RADAR, 0, [](shape_text &s) { radar_site(s, 40, true); }));
    add(111, "Early Warning Radar: antenna turned by state bits 0-1", damaged(WRECKED_RADAR, 0, [](shape_text &s) { radar_site(s, 40, true); }));
    add(328, "Airfield Radar Tower: antenna turned by state bits 0-1", damaged(WRECKED_RADAR, 0, [](shape_text &s) { radar_site(s, 20, true); }));
    add(105, "Communications Centre", damaged(RUBBLE_BUILDING, 0, [](shape_text &s) {
            building(s, {50, 40, 20, GROUP_GREY, tr::WINDOWS, -1, 0});
            // The 80 ft mast is emitted after the building, inside the same damaged wrapper.
            mast(s, 80);
        }));
    add(390, "Oil Well Head", damaged(-1, 12800, [](shape_text &s) { oil_well(s, false); }));
    add(568, "Derrick (50ft Jib)", damaged(STUMP, 0, [](shape_text &s) { oil_well(s, true); }));
    add(331, "Oil Pumping Station", damaged(RUBBLE_BUILDING, 12800, [](shape_text &s) {
            building(s, {40, 30, 15, GROUP_GREY, tr::RUST, -1, 0});
        }));
    add(395, "Munitions Store", damaged(RUBBLE_LARGE, 51200, [](shape_text &s) { hangar(s, 40, 60, 18, true); }));
    add(18, "Bunker", damaged(RUBBLE_BUILDING, 0, [](shape_text &s) { hangar(s, 30, 30, 10, true); }));
    add(276, "Bunker (Large)", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { hangar(s, 60, 60, 15, true); }));

    // Hangars and shelters.
    for (int32_t k : {43, 49, 392, 1186, 1188, 1190})
        add(k, "Hardened Aircraft Shelter", damaged(WRECKED_HANGAR, 0, [](shape_text &s) { hangar(s, 70, 110, 32, true); }));
    for (int32_t k : {264, 267, 476, 893})
        add(k, "Hangar", damaged(WRECKED_HANGAR, 0, [k](shape_text &s) { hangar(s, spread(k, 1, 80, 120), spread(k, 2, 80, 140), 40, false); }));
    add(904, "Large Hangar", damaged(WRECKED_HANGAR, 0, [](shape_text &s) { hangar(s, 200, 200, 60, false); }));
    add(192, "Warehouse", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {100, 60, 30, GROUP_GREY, tr::SHUTTERS, tr::CORRUGATED, 1}); }));

    // Airfield buildings.
    for (int32_t k : {270, 305, 373, 901})
        add(k, "Control Tower", damaged(RUBBLE_BUILDING, 0, [](shape_text &s) {
                building(s, {20, 20, 50, GROUP_GREY, tr::WINDOWS, -1, 0});
                // The cab is a box from ft(50) to ft(60), starting exactly at the 50 building
                // height. It is 24 across against the 20 wide building, so it overhangs, and it
                // uses glass for its second style.
                shape_kit::box(s, {-ft(12), -ft(12), ft(50)}, {ft(12), ft(12), ft(60)}, shape_kit::lit(lit_colour(GROUP_GREY)),
                               shape_kit::glass());
            }));
    add(899, "Small Control Tower", damaged(RUBBLE_HOUSE, 0, [](shape_text &s) {
            building(s, {14, 14, 25, GROUP_GREY, tr::WINDOWS, -1, 0});
        }));
    add(332, "Airport Terminal Building", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {200, 80, 35, GROUP_GREY, tr::WINDOWS, -1, 0}); }));
    add(252, "Portakabin", damaged(RUBBLE_HOUSE, 0, [](shape_text &s) { building(s, {30, 12, 10, GROUP_GREY, tr::WINDOWS, -1, 0}); }));
    for (int32_t k : {38, 273, 896})
        add(k, "Barracks", damaged(RUBBLE_BUILDING, 0, [](shape_text &s) { building(s, {80, 30, 15, GROUP_TAN, tr::WINDOWS, tr::ROOF_TILES, 1}); }));

    // Town and city.
    add(16, "Tower Block", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {60, 60, 200, GROUP_GREY, tr::WINDOWS, -1, 0}); }));
    for (int32_t k : {408, 412})
        add(k, "Tower Block", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {50, 50, 180, GROUP_GREY, tr::WINDOWS, -1, 0}); }));
    add(52, "Railway Station", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {120, 40, 25, GROUP_RED, tr::BRICK, tr::ROOF_TILES, 1}); }));
    add(60, "Village Street", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { town_block(s, 200, 60, false, 1); }));
    add(134, "Village", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { town_block(s, 300, 134, false, 3); }));
    add(151, "Houses", damaged(RUBBLE_BUILDING, 0, [](shape_text &s) { town_block(s, 150, 151, false, 0); }));
    add(115, "Hotel", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {60, 40, 120, GROUP_TAN, tr::WINDOWS, -1, 0}); }));
    add(116, "Petrol Station", damaged(RUBBLE_HOUSE, 12800, [](shape_text &s) { building(s, {40, 30, 15, GROUP_RED, tr::SIGNS, -1, 0}); }));
    add(121, "Office block", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {60, 50, 90, GROUP_GREY, tr::WINDOWS, -1, 0}); }));
    add(150, "Large Mosque", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {100, 100, 40, GROUP_TAN, tr::STONE, -1, 2}); }));
    for (int32_t k : {153, 154, 155})
        add(k, "Arabic Town Building", damaged(RUBBLE_BUILDING, 0, [k](shape_text &s) {
                building(s, {spread(k, 1, 30, 60), spread(k, 2, 30, 60), spread(k, 3, 15, 40), GROUP_TAN,
                             k == 154 ? tr::STONE : tr::MUD_WALL, -1, 0});
            }));
    for (int32_t k : {156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 185, 186, 187, 188})
        add(k, "Building (generic, fixed-axis)", damaged(RUBBLE_BUILDING, 0, [k](shape_text &s) {
                // Colour and wall cycle together on k % 3. For example, 156 gives grey with
                // windows, 157 red brick, and 158 tan stone.
                const int32_t walls[3] = {tr::WINDOWS, tr::BRICK, tr::STONE};
                const object_group groups[3] = {GROUP_GREY, GROUP_RED, GROUP_TAN};
                building(s, {spread(k, 1, 30, 80), spread(k, 2, 30, 80), spread(k, 3, 15, 90), groups[k % 3], walls[k % 3], -1, 0});
            }),
            true);
    // The key is passed as town_block's third argument, as 60, 134 and 151 do above, so each of
    // the twenty blocks differs. Roads are 0 here.
    for (int32_t k = 350; k <= 369; k++)
        add(k, "City Block (fixed-axis)", damaged(RUBBLE_LARGE, 0, [k](shape_text &s) { town_block(s, 250, k, true, 0); }), true);
    add(370, "City Tower (1) (fixed-axis)", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {50, 50, 300, GROUP_GREY, tr::WINDOWS, -1, 0}); }), true);
    // Each pair gives the street count: 1 for 374, 2 for 375, and 3 for 376 to 383.
    const std::pair<int32_t, int32_t> road_blocks[] = {{374, 1}, {375, 2}, {376, 3}, {377, 3}, {378, 3},
                                                       {379, 3}, {380, 3}, {381, 3}, {382, 3}, {383, 3}};
    for (const auto &[k, roads] : road_blocks)
        add(k, "City Block with streets (fixed-axis)", damaged(RUBBLE_LARGE, 0, [k, roads](shape_text &s) { town_block(s, 250, k, true, roads); }), true);
    for (int32_t k : {769, 772, 775, 778, 797, 798, 799, 800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813,
                      814, 815, 816, 819, 820, 821, 822, 823, 824, 825, 826, 827, 828})
        add(k, "Building", damaged(RUBBLE_BUILDING, 0, [k](shape_text &s) {
                // The wall texture and group follow k % 4, and roof tiles with a last argument of
                // 1 appear only when k % 3 is 0. For example, 769 gives red brick without a roof,
                // and 798 gives tan stone with roof tiles.
                const int32_t walls[4] = {tr::WINDOWS, tr::BRICK, tr::STONE, tr::SIGNS};
                const object_group groups[4] = {GROUP_GREY, GROUP_RED, GROUP_TAN, GROUP_GREY};
                building(s, {spread(k, 1, 25, 70), spread(k, 2, 25, 70), spread(k, 3, 12, 60), groups[k % 4], walls[k % 4],
                             k % 3 == 0 ? tr::ROOF_TILES : -1, k % 3 == 0 ? 1 : 0});
            }));
    for (int32_t k : {781, 829, 874, 879, 880, 881, 882, 883, 884, 885, 886, 887, 888, 889})
        add(k, "Industrial Building", damaged(RUBBLE_LARGE, 0, [k](shape_text &s) {
                // Odd keys get corrugated walls and a last argument of 1. Even keys get rust and
                // 0. For example, 781 is corrugated, and 874 is rust.
                building(s, {spread(k, 1, 60, 150), spread(k, 2, 40, 100), spread(k, 3, 25, 60), GROUP_GREY,
                             k % 2 ? tr::CORRUGATED : tr::RUST, -1, k % 2});
            }));
    add(446, "Power Station Turbine Hall", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {150, 80, 60, GROUP_GREY, tr::CORRUGATED, -1, 0}); }));
    for (int32_t k : {817, 999, 1010})
        add(k, "Government Building", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {120, 80, 50, GROUP_TAN, tr::WINDOWS, -1, 2}); }));
    add(832, "Coal Washery", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {80, 60, 60, GROUP_GREY, tr::RUST, -1, 0}); }));
    add(890, "Coal", [](shape_text &s) {
        // The coal heap is a 80 by 120 by 20 frustum with coal texture on both its styles. It has
        // no damaged wrapper, so nothing replaces it.
        shape_kit::frustum(s, {-ft(40), -ft(60), 0}, {ft(40), ft(60), ft(20)}, ft(20), ft(30),
                           shape_kit::lit_tex(lit_colour(GROUP_DARK), BLACK, tr::COAL),
                           shape_kit::lit_tex(lit_colour(GROUP_DARK), BLACK, tr::COAL));
    });
    for (int32_t k : {833, 834, 838})
        add(k, "Coal Conveyor", [](shape_text &s) { conveyor(s, 200, 40); });
    add(841, "Grain Silo", damaged(STUMP, 0, [](shape_text &s) { storage_tank(s, 15, 80, false); }));
    for (int32_t k : {844, 847, 849})
        add(k, "Grain Conveyor", [](shape_text &s) { conveyor(s, 150, 50); });
    for (int32_t k : {678, 679})
        add(k, "Afghan Mosque", damaged(RUBBLE_BUILDING, 0, [](shape_text &s) { building(s, {40, 40, 25, GROUP_TAN, tr::MUD_WALL, -1, 2}); }));
    // Only 680 and 712 name their own ruins, 710 and 720. These are added next with the same 24 by
    // 24 by 8 rubble as RUBBLE_HOUSE. The other houses use RUBBLE_HOUSE itself.
    for (int32_t k : {680, 681, 682, 696, 708, 712, 714, 716, 718})
        add(k, k == 680 ? "Afghan house: damaged 710" : (k == 712 ? "Afghan house: damaged 720" : "Afghan house"),
            damaged(k == 680 ? 710 : (k == 712 ? 720 : RUBBLE_HOUSE), 0, [k](shape_text &s) {
                building(s, {spread(k, 1, 18, 30), spread(k, 2, 18, 30), spread(k, 3, 9, 14), GROUP_BROWN, tr::MUD_WALL, -1, 0});
            }));
    for (int32_t k : {710, 720})
        add(k, "Afghan house, ruined", [](shape_text &s) { rubble(s, 24, 24, 8); });
    add(683, "Caravanserai", damaged(RUBBLE_LARGE, 0, [](shape_text &s) { building(s, {100, 100, 15, GROUP_TAN, tr::MUD_WALL, -1, 0}); }));
    add(722, "Yurt tent", [](shape_text &s) { tent(s, 20, 20, 14, true); });
    for (int32_t k : {334, 447})
        add(k, "Tent", [](shape_text &s) { tent(s, 20, 30, 12, false); });
    add(519, "Fort", damaged(RUBBLE_LARGE, 0, [](shape_text &s) {
            // side takes -1 and then 1. The two passes build walls 6 thick at x = ±60 and y = ±60,
            // each 120 long and 20 high, closing a square. The central tower follows after the
            // loop.
            for (int32_t side = -1; side <= 1; side += 2) {
                shape_kit::box(s, {side * ft(60) - ft(3), -ft(60), 0}, {side * ft(60) + ft(3), ft(60), ft(20)},
                               shape_kit::lit(lit_colour(GROUP_TAN)), shape_kit::lit_tex(lit_colour(GROUP_TAN), lit_colour(GROUP_BROWN), tr::STONE));
                shape_kit::box(s, {-ft(60), side * ft(60) - ft(3), 0}, {ft(60), side * ft(60) + ft(3), ft(20)},
                               shape_kit::lit(lit_colour(GROUP_TAN)), shape_kit::lit_tex(lit_colour(GROUP_TAN), lit_colour(GROUP_BROWN), tr::STONE));
            }
            tower(s, 10, 8, 35, GROUP_TAN, 8, false);
        }));

    // Rubble (chosen).
    add(RUBBLE_HOUSE, "rubble of a house (chosen)", [](shape_text &s) { rubble(s, 24, 24, 8); });
    add(RUBBLE_BUILDING, "rubble of a building (chosen)", [](shape_text &s) { rubble(s, 50, 50, 15); });
    add(RUBBLE_LARGE, "rubble of a large building (chosen)", [](shape_text &s) { rubble(s, 100, 100, 25); });
    add(STUMP, "stump of a tower (chosen)", [](shape_text &s) { rubble(s, 30, 30, 30); });
    add(WRECKED_HANGAR, "wrecked hangar (chosen)", [](shape_text &s) { rubble(s, 80, 110, 20); });
    add(BURNT_TANKS, "burnt-out tanks (chosen)", [](shape_text &s) { rubble(s, 60, 60, 12); });
    add(WRECKED_RADAR, "wrecked radar (chosen)", [](shape_text &s) { rubble(s, 40, 40, 12); });
    add(BROKEN_BRIDGE, "broken bridge (chosen)", [](shape_text &s) { rubble(s, 30, 120, 20); });

    // Roads, runways, bridges and walls.
    add(125, "Road (EW): flat", [](shape_text &s) { ground_patch(s, 500, 30, -1, mid_colour(GROUP_DARK)); });
    add(127, "Road (NS): flat", [](shape_text &s) { ground_patch(s, 30, 500, -1, mid_colour(GROUP_DARK)); });
    add(505, "Disused Runway: flat", [](shape_text &s) { ground_patch(s, 150, 1500, tr::CONCRETE, lit_colour(GROUP_GREY)); });
    const std::pair<int32_t, int32_t> markings[] = {{279, tr::NUMBER_36}, {283, tr::NUMBER_18}, {287, tr::NUMBER_09}, {291, tr::NUMBER_27}};
    for (const auto &[k, texture] : markings)
        add(k, "Runway Markings: flat", [texture = texture](shape_text &s) { ground_patch(s, 60, 100, texture, WHITE); });
    // The NS and EW stripes swap the 140 and 60 dimensions, just as the roads do.
    add(295, "Runway Stripes (NS): flat", [](shape_text &s) { ground_patch(s, 140, 60, tr::STRIPES, WHITE); });
    add(297, "Runway Stripes (EW): flat", [](shape_text &s) { ground_patch(s, 60, 140, tr::STRIPES, WHITE); });
    add(441, "Road Embankment", [](shape_text &s) {
        shape_kit::frustum(s, {-ft(30), -ft(250), 0}, {ft(30), ft(250), ft(15)}, ft(10), 0,
                           shape_kit::lit(mid_colour(GROUP_DARK)), shape_kit::lit(lit_colour(GROUP_OLIVE)));
    });
    for (int32_t k : {442, 482, 483})
        add(k, k == 442 ? "Road Incline" : "Railway Incline", [k](shape_text &s) {
            shape_kit::shape_text &t = s;
            // Half-width is 30 for the road (442) and 20 for the railway keys. The first face
            // rises from 0 at y = -250 to 30 at y = +250, and the second closes the high end
            // vertically.
            int32_t w = ft(k == 442 ? 30 : 20);
            t.face(shape_kit::lit(mid_colour(GROUP_DARK)), {{-w, -ft(250), 0}, {w, -ft(250), 0}, {w, ft(250), ft(30)}, {-w, ft(250), ft(30)}},
                   {0, 0, -ft(10)});
            t.face(shape_kit::lit(lit_colour(GROUP_OLIVE)), {{-w, ft(250), 0}, {w, ft(250), 0}, {w, ft(250), ft(30)}, {-w, ft(250), ft(30)}},
                   {0, 0, ft(5)});
        });
    add(215, "Road Bridge", damaged(BROKEN_BRIDGE, 0, [](shape_text &s) { bridge(s, 300, 30, 30, false); }));
    add(341, "Bridge Road Piled", damaged(BROKEN_BRIDGE, 0, [](shape_text &s) { bridge(s, 400, 30, 20, false); }));
    for (int32_t k : {440, 443})
        add(k, "Bridge", damaged(BROKEN_BRIDGE, 0, [](shape_text &s) { bridge(s, 300, 30, 40, false); }));
    // All three rail bridges share one maker, and their damaged shape is the broken bridge.
    for (int32_t k : {480, 481, 1183})
        add(k, "Railway Bridge", damaged(BROKEN_BRIDGE, 0, [](shape_text &s) { bridge(s, 300, 20, 30, true); }));
    add(214, "Breastwork", [](shape_text &s) { wall(s, 60, 6, 6, tr::SANDBAGS); });
    // The NS blast wall goes through wall(). The EW one at 908 is written out as a 100 by 2 by 12
    // box running along x.
    add(906, "Blast Wall (NS)", [](shape_text &s) { wall(s, 100, 12, 2, tr::CONCRETE); });
    add(908, "Blast Wall (EW)", [](shape_text &s) {
        shape_kit::box(s, {-ft(50), -ft(1), 0}, {ft(50), ft(1), ft(12)}, shape_kit::lit(lit_colour(GROUP_TAN)),
                       shape_kit::lit_tex(lit_colour(GROUP_TAN), lit_colour(GROUP_BROWN), tr::CONCRETE));
    });
    for (int32_t k : {1203, 1206})
        add(k, "Approach Lights: a beam 633 at the first lamp", [](shape_text &s) {
            // Beam 633 is declared first, at y = -50 ft and 4 ft up. "child 0" then streams it
            // after the lamps, as the floodlight tower does.
            s.sub(633, {0, -ft(50), ft(4)}, 180, 10, 0);
            approach_lights(s, 100);
            s.stream("child 0");
        });
    add(994, "Red Flag", [](shape_text &s) { flag(s, tr::FLAG_RED); });
    add(995, "Blue Flag", [](shape_text &s) { flag(s, tr::FLAG_BLUE); });

    // Vegetation.
    add(13, "Trees (A): a fir", [](shape_text &s) { tree(s, 40, 10, 0); });
    add(144, "Trees (B): a broad tree", [](shape_text &s) { tree(s, 30, 15, 1); });
    add(19, "Trees (C): a fir", [](shape_text &s) { tree(s, 35, 12, 0); });
    add(141, "Trees (D): a broad tree", [](shape_text &s) { tree(s, 25, 14, 1); });
    add(25, "Vegetation", [](shape_text &s) { tree(s, 8, 10, 2); });
    add(28, "Scrubb", [](shape_text &s) { tree(s, 5, 8, 2); });
    add(102, "Scrubb", [](shape_text &s) { tree(s, 6, 6, 3); });

    // Craters and marks.
    add(11, "Crater", [](shape_text &s) { crater(s, 20, 3, false); });
    add(257, "Crater (mobile size 2)", [](shape_text &s) { crater(s, 12, 2, false); });
    // Crater sizes fall from 20 down to 6 across the slots. The same maker with 12 and 2 serves
    // both 257 and 195.
    add(62, "Crater (mobile cannon): the oriented mark", [](shape_text &s) { crater(s, 6, 1, false); });
    add(41, "Crater (static size 1)", [](shape_text &s) { crater(s, 15, 2, false); });
    add(195, "Crater (mobile size 2)", [](shape_text &s) { crater(s, 12, 2, false); });
    add(197, "Crater (mobile size 3)", [](shape_text &s) { crater(s, 18, 3, false); });
    // Only the splash passes true to crater, together with the large second argument 12.
    add(384, "Splash: a scorch mark, with its flash and spray while state bit 0 is set", [](shape_text &s) { crater(s, 10, 12, true); });
    add(385, "Heave", [](shape_text &s) { crater(s, 25, 4, false); });
}
