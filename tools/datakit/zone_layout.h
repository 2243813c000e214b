// The shared layout of the four sample war zones: coasts and lakes, hills,
// airfields with their runways, roads, rivers and towns. The terrain writer
// builds the post grid from it; the writers of features, ground objects,
// airfields, missions and ILS beacons place their things by the same
// numbers, so a runway feature lies on the flat ground made for it and a
// town's buildings stand on its flat cells.
//
// Units: feet, x east and z north, over the map 0 .. 1,048,576 ft (2^20 ft;
// world units are feet x 256). Headings: degrees clockwise from +z (north),
// so heading h runs along (sin h, cos h) in (x, z).
//
// The ground model every writer can rely on:
// - Sea is everything outside the zone's land polygons (Nevada has none: all
//   land) plus its lakes; the sea is flat at height 0.
// - "Feature cells" (zone_feature_cells) are flat at height 0 with all four
//   posts at 0, and their triangles carry the drawn-at-once bit: every cell
//   that a runway area, road, river corridor, town or dry lake touches, and
//   every sea cell. Features drawn over them never fight with the ground.
// - Hills rise from 0 at the coast and beside feature cells, so roads and
//   rivers run in valleys.
//
// All places are chosen for the sample data; the zone writers' tests check
// that airfields, towns and roads stay on land and on the map.
#pragma once
#include <cmath>
#include <cstdint>

#include "tools/datakit/palette_roles.h"

namespace zone_layout {

constexpr int32_t MAP_FEET = 1 << 20;  // 1,048,576 ft
constexpr int32_t POST_FEET = 4096;    // posts 4,096 ft apart, 257 x 257
constexpr int32_t POSTS = 257;
constexpr int32_t CELLS = 256;
constexpr int32_t TILE_FEET = 16384;   // 4 x 4 cells

struct point {
    int32_t x, z; // feet
};

// Runways: 10,000 ft of runway with 1,000 ft of overrun at each end, all of
// it flat at 0 over the whole airfield area (runway, taxiways, aprons).
constexpr int32_t RUNWAY_LENGTH_FT = 10000;
constexpr int32_t RUNWAY_OVERRUN_FT = 1000;
constexpr int32_t RUNWAY_WIDTH_FT = 150;
constexpr int32_t AIRFIELD_HALF_WIDTH_FT = 1500; // the flat area each side of the centre line

// The paved surfaces of an airfield (the features), measured along the
// runway from its middle and across it from the centre line, positive to
// the right of a pilot landing on the runway heading: a parallel taxiway
// with a connector at each end, and an apron beside the taxiway's middle.
constexpr int32_t TAXIWAY_OFFSET_FT = 500;       // its centre line
constexpr int32_t TAXIWAY_WIDTH_FT = 75;
constexpr int32_t TAXIWAY_HALF_LENGTH_FT = 4500;
constexpr int32_t APRON_NEAR_FT = 700, APRON_FAR_FT = 1400;
constexpr int32_t APRON_HALF_LENGTH_FT = 1000;

enum side : int32_t { SIDE_FRIEND = 0, SIDE_ENEMY = 1 };

// Chosen: the airfields of the sample world, their names, ILS frequencies,
// places and runway headings (the zones' lists below; "AIRFIELD.BIN" carries
// the names and frequencies).
struct airfield {
    const char *name;      // at most 16 characters ("AIRFIELD.BIN" holds 17 with the zero)
    const char *frequency; // ILS frequency text, "nnn.n"
    point centre;          // the airfield reference point: the middle of the runway
    int32_t heading_deg;   // runway heading, a multiple of 10 (0..350); the other end is + 180
    int32_t side;
};

struct polyline {
    const char *name;
    const point *points;
    int32_t count;
    int32_t half_width_ft; // the corridor each side of the line
};

struct town {
    const char *name;
    point centre;
    int32_t radius_ft;
    int32_t side;
};

// A range of hills: the height falls from peak_ft on the line to 0 at
// half_width_ft from it (a smooth bump); one point makes a single mountain.
struct ridge {
    const point *points;
    int32_t count;
    int32_t peak_ft;
    int32_t half_width_ft;
};

// A polygon, its points in order (either winding); the last joins the first.
struct polygon {
    const point *points;
    int32_t count;
};

// A round water or flat area.
struct disc {
    const char *name;
    point centre;
    int32_t radius_ft;
};

struct zone {
    const char *folder;      // the world folder, "korea.wz"
    const char *title;       // "Korea"
    const polygon *land;     // land polygons; none: the whole map is land
    int32_t land_count;
    const disc *lakes;       // water inland (flat at 0, water texture)
    int32_t lake_count;
    const disc *dry_lakes;   // flat sand at 0 (feature cells)
    int32_t dry_lake_count;
    const ridge *ridges;
    int32_t ridge_count;
    const airfield *airfields;
    int32_t airfield_count;
    const polyline *roads;
    int32_t road_count;
    const polyline *rivers;
    int32_t river_count;
    const town *towns;
    int32_t town_count;
    int32_t desert_below_z_ft; // land south of this is desert (sand, scrub); 0: none
    int32_t hill_seed;         // seed of the small-scale roughness
    palette_roles::terrain_palette colours;
};

// ---- Israel ----

inline constexpr point israel_coast[] = {
    {420000, MAP_FEET}, {395000, 930000}, {372000, 840000}, {340000, 740000}, {312000, 640000},
    {280000, 540000},   {246000, 440000}, {205000, 320000}, {160000, 190000}, {112000, 0},
    {MAP_FEET, 0},      {MAP_FEET, MAP_FEET},
};
inline constexpr polygon israel_land[] = {{israel_coast, 12}};
inline constexpr disc israel_lakes[] = {
    {"Sea of Galilee", {776000, 884000}, 26000},
    {"Dead Sea", {770000, 430000}, 44000},
};
inline constexpr point israel_galilee[] = {{640000, 930000}, {720000, 960000}};
inline constexpr point israel_central[] = {{610000, 800000}, {625000, 660000}, {610000, 540000}, {570000, 400000}};
inline constexpr point israel_negev[] = {{470000, 230000}, {540000, 110000}};
inline constexpr point israel_golan[] = {{880000, 840000}, {900000, 990000}};
inline constexpr point israel_hermon[] = {{930000, 1000000}};
inline constexpr point israel_jordan_hills[] = {{960000, 260000}, {960000, 720000}};
inline constexpr ridge israel_ridges[] = {
    {israel_galilee, 2, 3900, 70000},       {israel_central, 4, 3300, 90000},
    {israel_negev, 2, 3400, 80000},         {israel_golan, 2, 3000, 50000},
    {israel_hermon, 1, 9200, 45000},        {israel_jordan_hills, 2, 4000, 70000},
};
inline constexpr airfield israel_airfields[] = {
    {"HATZOR", "110.3", {330000, 580000}, 40, SIDE_FRIEND},
    {"RAMAT DAVID", "109.7", {520000, 880000}, 90, SIDE_FRIEND},
    {"NEVATIM", "111.5", {560000, 300000}, 110, SIDE_FRIEND},
    {"MAFRAQ", "108.9", {1000000, 800000}, 130, SIDE_ENEMY},
};
inline constexpr point israel_road_coast[] = {
    {440000, 930000}, {390000, 800000}, {370000, 700000}, {320000, 560000}, {260000, 400000}};
inline constexpr point israel_road_jerusalem[] = {{370000, 700000}, {480000, 650000}, {600000, 610000}};
inline constexpr point israel_road_south[] = {{600000, 610000}, {520000, 460000}, {440000, 340000}};
inline constexpr point israel_road_east[] = {{600000, 610000}, {760000, 600000}, {980000, 600000}};
inline constexpr point israel_road_north[] = {{440000, 930000}, {600000, 905000}, {740000, 900000}};
inline constexpr polyline israel_roads[] = {
    {"coast road", israel_road_coast, 5, 60},     {"Jerusalem road", israel_road_jerusalem, 3, 60},
    {"Beersheba road", israel_road_south, 3, 60}, {"Amman road", israel_road_east, 3, 60},
    {"Galilee road", israel_road_north, 3, 60},
};
inline constexpr point israel_jordan[] = {{800000, 1000000}, {780000, 910000}, {776000, 860000}, {772000, 700000},
                                          {770000, 474000}};
inline constexpr point israel_yarkon[] = {{480000, 690000}, {400000, 684000}, {336000, 690000}};
inline constexpr polyline israel_rivers[] = {
    {"Jordan", israel_jordan, 5, 250},
    {"Yarkon", israel_yarkon, 3, 150},
};
inline constexpr town israel_towns[] = {
    {"Tel Aviv", {372000, 700000}, 10000, SIDE_FRIEND},  {"Haifa", {440000, 930000}, 7000, SIDE_FRIEND},
    {"Jerusalem", {600000, 610000}, 9000, SIDE_FRIEND},  {"Beersheba", {440000, 340000}, 7000, SIDE_FRIEND},
    {"Amman", {980000, 600000}, 9000, SIDE_ENEMY},       {"Tiberias", {740000, 900000}, 4000, SIDE_FRIEND},
};

// ---- Korea ----

inline constexpr point korea_coast[] = {
    {230000, MAP_FEET}, {210000, 860000}, {262000, 720000}, {200000, 600000}, {236000, 480000},
    {206000, 330000},   {230000, 200000}, {320000, 110000}, {440000, 60000},  {600000, 44000},
    {760000, 90000},    {850000, 200000}, {880000, 400000}, {830000, 600000}, {770000, 800000},
    {710000, 950000},   {730000, MAP_FEET},
};
inline constexpr polygon korea_land[] = {{korea_coast, 17}};
inline constexpr point korea_taebaek[] = {{700000, 1010000}, {760000, 760000}, {790000, 520000}, {750000, 270000}};
inline constexpr point korea_sobaek[] = {{690000, 400000}, {500000, 240000}};
inline constexpr point korea_north[] = {{420000, 990000}, {600000, 960000}};
inline constexpr point korea_central[] = {{470000, 700000}, {520000, 560000}};
inline constexpr ridge korea_ridges[] = {
    {korea_taebaek, 4, 5000, 100000}, {korea_sobaek, 2, 4500, 70000},
    {korea_north, 2, 6000, 80000},    {korea_central, 2, 2600, 70000},
};
inline constexpr airfield korea_airfields[] = {
    {"OSAN", "110.5", {390000, 540000}, 90, SIDE_FRIEND},
    {"KUNSAN", "109.3", {310000, 360000}, 180, SIDE_FRIEND},
    {"TAEGU", "111.1", {620000, 300000}, 130, SIDE_FRIEND},
    {"SUNAN", "108.5", {380000, 930000}, 10, SIDE_ENEMY},
    {"WONSAN", "110.9", {620000, 860000}, 150, SIDE_ENEMY},
};
inline constexpr point korea_road_south[] = {{380000, 640000}, {450000, 450000}, {580000, 300000}, {680000, 130000}};
inline constexpr point korea_road_north[] = {{380000, 640000}, {350000, 780000}, {330000, 890000}};
inline constexpr point korea_road_east[] = {{380000, 640000}, {600000, 650000}, {790000, 640000}};
inline constexpr point korea_road_wonsan[] = {{330000, 890000}, {480000, 890000}, {620000, 890000}};
inline constexpr polyline korea_roads[] = {
    {"Seoul - Busan", korea_road_south, 4, 60},     {"Seoul - Pyongyang", korea_road_north, 3, 60},
    {"Seoul - Gangneung", korea_road_east, 3, 60},  {"Pyongyang - Wonsan", korea_road_wonsan, 3, 60},
};
inline constexpr point korea_han[] = {{650000, 700000}, {500000, 650000}, {380000, 660000}, {240000, 650000}};
inline constexpr point korea_nakdong[] = {{700000, 600000}, {650000, 400000}, {600000, 200000}, {560000, 60000}};
inline constexpr point korea_imjin[] = {{550000, 820000}, {400000, 770000}, {240000, 740000}};
inline constexpr polyline korea_rivers[] = {
    {"Han", korea_han, 4, 300},
    {"Nakdong", korea_nakdong, 4, 250},
    {"Imjin", korea_imjin, 3, 200},
};
inline constexpr town korea_towns[] = {
    {"Seoul", {380000, 640000}, 12000, SIDE_FRIEND},     {"Pyongyang", {330000, 890000}, 10000, SIDE_ENEMY},
    {"Daejeon", {450000, 450000}, 7000, SIDE_FRIEND},    {"Busan", {680000, 130000}, 9000, SIDE_FRIEND},
    {"Gangneung", {790000, 640000}, 5000, SIDE_FRIEND},  {"Wonsan", {650000, 900000}, 6000, SIDE_ENEMY},
};

// ---- Cyprus ----

inline constexpr point cyprus_coast[] = {
    {150000, 430000}, {200000, 370000}, {300000, 320000}, {420000, 290000}, {560000, 320000},
    {650000, 330000}, {710000, 380000}, {730000, 470000}, {800000, 560000}, {900000, 650000},
    {960000, 700000}, {940000, 730000}, {820000, 670000}, {700000, 640000}, {560000, 660000},
    {400000, 650000}, {280000, 610000}, {200000, 560000}, {160000, 500000},
};
inline constexpr polygon cyprus_land[] = {{cyprus_coast, 19}};
inline constexpr point cyprus_troodos[] = {{330000, 470000}};
inline constexpr point cyprus_kyrenia[] = {{380000, 620000}, {560000, 632000}, {700000, 615000}};
inline constexpr ridge cyprus_ridges[] = {
    {cyprus_troodos, 1, 6400, 100000},
    {cyprus_kyrenia, 3, 3300, 26000},
};
inline constexpr airfield cyprus_airfields[] = {
    {"PAPHOS", "110.7", {260000, 400000}, 110, SIDE_FRIEND},
    {"LARNACA", "109.9", {610000, 410000}, 40, SIDE_FRIEND},
    {"NICOSIA", "108.7", {440000, 550000}, 90, SIDE_FRIEND},
    {"ERCAN", "111.3", {580000, 570000}, 100, SIDE_ENEMY},
};
inline constexpr point cyprus_road_limassol[] = {{480000, 540000}, {450000, 420000}, {400000, 345000}};
inline constexpr point cyprus_road_larnaca[] = {{480000, 540000}, {600000, 372000}};
inline constexpr point cyprus_road_famagusta[] = {{480000, 540000}, {600000, 520000}, {690000, 500000}};
inline constexpr point cyprus_road_paphos[] = {{400000, 345000}, {300000, 365000}, {226000, 420000}};
inline constexpr point cyprus_road_coast[] = {{400000, 345000}, {500000, 345000}, {600000, 372000}};
inline constexpr polyline cyprus_roads[] = {
    {"Nicosia - Limassol", cyprus_road_limassol, 3, 60},  {"Nicosia - Larnaca", cyprus_road_larnaca, 2, 60},
    {"Nicosia - Famagusta", cyprus_road_famagusta, 3, 60}, {"Limassol - Paphos", cyprus_road_paphos, 3, 60},
    {"Limassol - Larnaca", cyprus_road_coast, 3, 60},
};
inline constexpr point cyprus_pedieos[] = {{380000, 470000}, {480000, 530000}, {620000, 500000}, {720000, 470000}};
inline constexpr polyline cyprus_rivers[] = {{"Pedieos", cyprus_pedieos, 4, 150}};
inline constexpr town cyprus_towns[] = {
    {"Nicosia", {480000, 540000}, 8000, SIDE_FRIEND},   {"Limassol", {400000, 345000}, 6000, SIDE_FRIEND},
    {"Larnaca", {600000, 372000}, 6000, SIDE_FRIEND},   {"Paphos", {226000, 420000}, 5000, SIDE_FRIEND},
    {"Famagusta", {690000, 500000}, 6000, SIDE_ENEMY},
};

// ---- Nevada (training: no sea) ----

inline constexpr disc nevada_dry_lakes[] = {
    {"Groom Lake", {520000, 700000}, 22000},
    {"Frenchman Flat", {640000, 420000}, 16000},
};
inline constexpr point nevada_range1[] = {{150000, 100000}, {170000, 950000}};
inline constexpr point nevada_range2[] = {{380000, 80000}, {400000, 1000000}};
inline constexpr point nevada_range3[] = {{760000, 560000}, {800000, 980000}};
inline constexpr point nevada_range4[] = {{900000, 80000}, {930000, 1000000}};
inline constexpr point nevada_spring[] = {{520000, 160000}};
inline constexpr ridge nevada_ridges[] = {
    {nevada_range1, 2, 8000, 75000},  {nevada_range2, 2, 9500, 75000}, {nevada_range3, 2, 7000, 65000},
    {nevada_range4, 2, 10500, 75000}, {nevada_spring, 1, 11800, 90000},
};
inline constexpr airfield nevada_airfields[] = {
    {"NELLIS", "110.1", {700000, 200000}, 30, SIDE_FRIEND},
    {"INDIAN SPRINGS", "109.5", {640000, 300000}, 70, SIDE_FRIEND},
    {"GROOM", "108.3", {520000, 700000}, 140, SIDE_ENEMY},
    {"TONOPAH", "111.7", {280000, 850000}, 150, SIDE_ENEMY},
};
inline constexpr point nevada_road_north[] = {
    {700000, 130000}, {620000, 280000}, {560000, 450000}, {520000, 600000}, {300000, 890000}};
inline constexpr point nevada_road_east[] = {{700000, 130000}, {690000, 500000}, {700000, 900000}};
inline constexpr polyline nevada_roads[] = {
    {"Highway 95", nevada_road_north, 5, 60},
    {"Highway 93", nevada_road_east, 3, 60},
};
inline constexpr town nevada_towns[] = {
    {"Las Vegas", {700000, 130000}, 12000, SIDE_FRIEND},
    {"Tonopah", {300000, 890000}, 5000, SIDE_ENEMY},
    {"Beatty", {560000, 450000}, 4000, SIDE_FRIEND},
};

// ---- The four zones ----

inline constexpr zone zones[] = {
    {"israel.wz", "Israel", israel_land, 1, israel_lakes, 2, nullptr, 0, israel_ridges, 6, israel_airfields, 4,
     israel_roads, 5, israel_rivers, 2, israel_towns, 6, 420000, 11,
     {{{"water", 71, 12, {14, 40, 78}, {70, 132, 176}},
       {"grass", 83, 16, {66, 78, 34}, {196, 188, 120}},
       {"forest", 99, 16, {34, 52, 24}, {128, 140, 82}},
       {"earth", 115, 12, {104, 78, 46}, {236, 212, 160}},
       {"concrete", 127, 8, {92, 90, 86}, {226, 224, 216}}},
      {216, 224, 228}, {186, 188, 190}}},
    {"korea.wz", "Korea", korea_land, 1, nullptr, 0, nullptr, 0, korea_ridges, 4, korea_airfields, 5, korea_roads, 4,
     korea_rivers, 3, korea_towns, 6, 0, 23,
     {{{"water", 71, 12, {12, 34, 66}, {64, 118, 160}},
       {"grass", 83, 16, {40, 70, 30}, {160, 190, 104}},
       {"forest", 99, 16, {22, 44, 22}, {96, 130, 70}},
       {"earth", 115, 12, {90, 70, 46}, {214, 194, 150}},
       {"concrete", 127, 8, {86, 88, 90}, {222, 224, 226}}},
      {210, 220, 230}, {176, 180, 186}}},
    {"cyprus.wz", "Cyprus", cyprus_land, 1, nullptr, 0, nullptr, 0, cyprus_ridges, 2, cyprus_airfields, 4,
     cyprus_roads, 5, cyprus_rivers, 1, cyprus_towns, 5, 0, 37,
     {{{"water", 71, 12, {10, 44, 90}, {60, 150, 196}},
       {"grass", 83, 16, {62, 80, 36}, {190, 196, 118}},
       {"forest", 99, 16, {28, 50, 26}, {112, 138, 78}},
       {"earth", 115, 12, {110, 80, 48}, {232, 206, 150}},
       {"concrete", 127, 8, {96, 94, 90}, {232, 230, 222}}},
      {214, 226, 234}, {184, 188, 192}}},
    {"nevada.wz", "Nevada", nullptr, 0, nullptr, 0, nevada_dry_lakes, 2, nevada_ridges, 5, nevada_airfields, 4,
     nevada_roads, 2, nullptr, 0, nevada_towns, 3, MAP_FEET, 51,
     {{{"water", 71, 12, {20, 46, 80}, {80, 136, 170}},
       {"grass", 83, 16, {84, 82, 46}, {204, 190, 130}},
       {"forest", 99, 16, {52, 58, 34}, {140, 138, 92}},
       {"earth", 115, 12, {120, 84, 50}, {240, 214, 168}},
       {"concrete", 127, 8, {100, 96, 90}, {234, 228, 218}}},
      {222, 226, 226}, {190, 190, 188}}},
};
constexpr int ZONE_COUNT = 4;

// The zone whose ground colours the palette override of the game replaces
// (its war-zone flag is 1).
constexpr int KOREA = 1;

// ---- Derived geometry (zone_layout.cpp) ----

// The ground kind of each post cell, from the layout alone.
enum cell_kind : uint8_t {
    CELL_LAND = 0,
    CELL_SEA = 1,      // outside the land or in a lake
    CELL_AIRFIELD = 2, // under an airfield's flat area
    CELL_TOWN = 3,
    CELL_ROAD = 4,
    CELL_RIVER = 5,
    CELL_DRY_LAKE = 6,
};

// The 256 x 256 cells of a zone, index x cell * 256 + z cell. Everything
// but CELL_LAND is a feature cell: flat at 0, drawn at once. Where several
// kinds meet the first of airfield, town, road, river, dry lake, sea wins.
struct cell_map {
    uint8_t kind[CELLS * CELLS];
};
void zone_cell_kinds(const zone &z, cell_map &out);

// The part of the segment from a to b inside the box x0..x1, z0..z1 (feet)
// as the fractions t0..t1 of its length (Liang-Barsky); false when it
// misses the box.
bool zone_clip_segment(double x0, double z0, double x1, double z1, double ax, double az, double bx, double bz,
                       double &t0, double &t1);

// True when the point (feet) lies on land (inside a land polygon, outside
// the lakes).
bool zone_on_land(const zone &z, double x_ft, double z_ft);

// The two ends of an airfield's runway (feet), the first at the threshold a
// pilot landing on the runway heading crosses first.
void zone_runway_ends(const airfield &a, double &x0, double &z0, double &x1, double &z1);

// The four corners of an airfield's flat area (runway, overruns and the
// strips beside it), in order around it.
void zone_airfield_corners(const airfield &a, point corners[4]);

// ---- ILS beacons ----

// The one rule every writer places the ILS beacons by (the ground objects,
// and the airfields' list, whose reference points must lie within 14,000 ft
// of them): a beacon (shape 1100) at each end of an airfield's runway, for
// the pilot landing towards it: 1,000 ft in from the runway's end that he
// crosses first, facing his landing direction. Two per airfield (the game
// takes at most four).
constexpr int32_t ILS_BEACON_SHAPE = 1100;
constexpr int32_t ILS_BEACON_INSET_FT = 1000;
constexpr int32_t ILS_BEACONS_PER_AIRFIELD = 2;

struct ils_beacon {
    point at;            // feet, rounded to the nearest foot
    int32_t heading_deg; // the landing direction, 0..359
};

inline void zone_ils_beacons(const airfield &a, ils_beacon out[ILS_BEACONS_PER_AIRFIELD])
{
    const double h = a.heading_deg * 3.14159265358979323846 / 180.0;
    const double from_centre = RUNWAY_LENGTH_FT / 2.0 - ILS_BEACON_INSET_FT;
    const int32_t dx = (int32_t)std::lround(std::sin(h) * from_centre);
    const int32_t dz = (int32_t)std::lround(std::cos(h) * from_centre);
    // Landing on the runway heading: the threshold behind the centre.
    out[0] = {{a.centre.x - dx, a.centre.z - dz}, a.heading_deg % 360};
    out[1] = {{a.centre.x + dx, a.centre.z + dz}, (a.heading_deg + 180) % 360};
}

// A heading in degrees as a ground object's heading word (the binary
// angle's upper 16 bits), rounded.
inline uint16_t zone_heading_word(int32_t degrees)
{
    return (uint16_t)(std::lround(degrees * 65536.0 / 360.0) & 0xFFFF);
}

} // namespace zone_layout
