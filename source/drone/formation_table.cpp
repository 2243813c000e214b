// The formation table: 163 formations with their names. Formations 1 and 58
// have rows set in full; the rows of every other formation are chosen
// here: object types that fit the formation's name, side and war zones,
// laid out by a few patterns with members well apart (at least 2,560 units,
// ten feet) and on the ground (altitude offset 0).
#include "source/drone/formation.h"

#include <initializer_list>

#include "library/debug/fatal.h"

namespace {
// The source name that fatal_error reports, along with __LINE__, when formation_check rejects a
// number.
const char FORMATION_PATH[] = "\\source\\drone\\formation";

// One foot in world units.
constexpr int32_t FT = 256;

// The object types of the formations.
enum : int32_t {
    // The enemy's armour, vehicles and guns.
    T62 = 90, T62_DUG_IN = 240, T72 = 1076, T80 = 93, BMP2 = 54, BRDM2 = 201, BRDM2_SAGGER = 256, MTLBU = 532,
    // Every value here becomes a formation_row's object_type, which drone_set_formation passes to
    // drone_set_object_type; this file does not check the values against any list of shapes.
    MTLBUS = 496, ZSU23 = 99, ZSU23_B = 100, SA8 = 84, SA9 = 203, SA13 = 87, SCUD = 71, LONG_TRACK = 526, D30 = 204,
    D30_DUG_IN = 205, BM21 = 1045, UAZ = 912,
    // The allies' (and in Cyprus the enemy's Leopard, M113, GDF and Biber).
    M1A1 = 244, CHALLENGER = 68, LEOPARD = 456, MERKAVA = 1050, WARRIOR = 96, M113 = 208, M163 = 211, GDF = 450,
    // One number serves whichever side a formation is labelled for: LEOPARD, M113 and GDF stand in
    // the Cyprus enemy formations and, for M113 and GDF, in allied ones too.
    RAPIER = 469, PATRIOT = 80, GIRAFFE = 77, MLRS = 74, M109 = 299, HMMWV = 924, BIBER = 460, AEV = 464,
    // Either side's.
    TRUCK = 219, BOWSER = 398, MORTAR = 792,
    // Civilian traffic.
    CAR = 422, CIVIL_TRUCK = 216, CIVIL_TRUCK_B = 426,
    // Fixed objects of dumps, bases and fortifications.
    BREASTWORK = 214, TENT = 447, FUEL_BLADDERS = 472, PALLETS = 473,
    // Trains.
    LOCOMOTIVE = 523, RAIL_TANKER = 556, TANK_TRANSPORTER = 559, WAGON = 562,
    // Soldiers: Russians, Mujaheddin and Americans with their three weapons,
    // the two heavy machine guns, unarmed people and a casualty.
    RU_AK47 = 916, RU_PG7 = 917, RU_W44 = 918, MJ_AK47 = 919, MJ_PG7 = 920, MJ_W44 = 921, US_RIFLE = 987,
    // In formations 133 to 135 the heavy machine gun is row 0 and its soldier row 1, one column
    // spacing of 2560 (ten feet) behind it.
    US_DRAGON = 988, US_W49 = 989, DSHK = 852, M2_HMG = 966, HUMAN_A = 640, HUMAN_B = 743, HUMAN_C = 984,
    // CASUALTY appears only in formation 141, one line spacing of 2560 to the right of the soldier
    // in row 0.
    CASUALTY = 1013
};

// How the rows of a formation lie, row 0 first:
// - column: single file behind row 0, spacing apart;
// - line: abreast of row 0, alternately right and left;
// - wedge: behind row 0, alternately right and left, one spacing back and
//   aside per pair;
// - diamond: four rows ahead, right, left and behind the lead drone's place;
// - block: four abreast (row 0's file, right, left, two right), lines a
//   spacing apart;
// - ring: row 0 in the middle, the rest on the eight places around it, then
//   on the square two spacings out;
// - perimeter: round a rectangle of width x depth from row 0 at its front
//   left corner, evenly along its edges.
enum class layout_kind { column, line, wedge, diamond, block, ring, perimeter };
// A formation's layout, turned into row offsets by place(); it exists only while the table is
// built and is not kept in formation.
struct layout {
    layout_kind kind;
    // The distance between neighbouring places in world units (256 to the foot), read by every
    // kind except perimeter; 2560 keeps soldiers ten feet apart and 25600 keeps tanks a hundred
    // feet apart.
    int32_t spacing;
    // Only the perimeter kind reads these: width runs along the lead drone's right and depth
    // toward its rear, so depth offsets come out negative.
    int32_t width, depth; // the perimeter's rectangle
};
// Builders so that each table entry names its layout, as in column(12800); each leaves the fields
// its kind never reads at zero.
constexpr layout column(int32_t s) { return {layout_kind::column, s, 0, 0}; }
constexpr layout line(int32_t s) { return {layout_kind::line, s, 0, 0}; }
constexpr layout wedge(int32_t s) { return {layout_kind::wedge, s, 0, 0}; }
constexpr layout diamond(int32_t s) { return {layout_kind::diamond, s, 0, 0}; }
constexpr layout block(int32_t s) { return {layout_kind::block, s, 0, 0}; }
constexpr layout ring(int32_t s) { return {layout_kind::ring, s, 0, 0}; }
// Spacing stays 0 because perimeter rows are spread by the rectangle's size and the number of rows
// instead.
constexpr layout perimeter(int32_t width, int32_t depth) { return {layout_kind::perimeter, 0, width, depth}; }

// A place as a right (dx) and ahead (dz) pair: whole spacings in the tables below, world units
// once place() has scaled them.
struct offset {
    int32_t dx, dz;
};
// Indexed by the row itself, so row 0 also gets the first place, one spacing ahead; at spacing
// 25600 the four rows lie at (0, 25600), (25600, 0), (-25600, 0) and (0, -25600).
constexpr offset diamond_places[4] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
// Files across a block line, in spacings: row k takes file k % 4 in line k / 4, so rows 0..3 stand
// at 0, +1, -1 and +2 spacings across, and rows 4..7 repeat that one spacing back. A 16-row block
// such as formation 16 at 25600 ends with row 15 at (51200, -76800).
constexpr int32_t block_files[4] = {0, 1, -1, 2};
// Places for rows 1..15 around row 0, in spacings: the four neighbours ahead, right, behind and
// left; the four diagonal corners; then seven points on the square two spacings out (its four axis
// points and three of its corners). A 16-row ring uses all 15 entries, as formation 11 does, and
// its row 15 at spacing 12800 sits at (-25600, -25600).
constexpr offset ring_places[FORMATION_ROWS_MAX - 1] = {{0, 1},  {1, 0},   {0, -1},  {-1, 0}, {1, 1},
                                                        {1, -1}, {-1, -1}, {-1, 1},  {0, 2},  {2, 0},
                                                        {0, -2}, {-2, 0},  {2, 2},   {2, -2}, {-2, -2}};

// Row k of n on the rectangle's edges: from the front left corner to the
// right, back, left and forward again.
constexpr offset perimeter_place(const layout &l, int32_t k, int32_t n)
{
    // Width and depth are widened to 64 bits so that 2 * (w + d) * k is formed exactly. Formation
    // 12 has w = 256000 and d = 2048000, a perimeter of 4608000, and with 16 rows one row every
    // 288000 units.
    int64_t w = l.width, d = l.depth;
    // t is row k's distance along the perimeter, clockwise from the front left corner (right,
    // back, left, forward again); k = 0 gives t = 0, so row 0 sits on that corner, and the integer
    // division rounds each t down.
    int64_t t = 2 * (w + d) * k / n;
    // Front edge: dx = t, dz = 0. In formation 76 (w = 203776, d = 90880, 12 rows), row 4 has t =
    // 589312 * 4 / 12 = 196437 and stays on this edge.
    if (t < w)
        return {(int32_t)t, 0};
    // Right edge, going back: formation 12's row 1 has t = 288000, so dx = 256000 and dz = 256000
    // - 288000 = -32000; formation 76's row 5 has t = 245546, giving dz = -41770.
    if (t < w + d)
        return {(int32_t)w, (int32_t)(w - t)};
    // Back edge, going left from the rear right corner: formation 12's row 8 has t = 2304000,
    // which fails the test above by equality and lands here at dx = 256000, dz = -2048000.
    if (t < 2 * w + d)
        return {(int32_t)(2 * w + d - t), (int32_t)-d};
    // Left edge, coming forward to the start: formation 12's row 9 has t = 2592000, so dx = 0 and
    // dz = 2592000 - 4608000 = -2016000.
    return {0, (int32_t)(t - 2 * (w + d))};
}

// Row k's offset among n rows, in world units; n is read only by the perimeter kind.
constexpr offset place(const layout &l, int32_t k, int32_t n)
{
    // pair counts the pairs out from row 0, and side is +1 (right) on odd rows and -1 on even
    // ones; k = 1, 2, 3, 4 give pair 1, 1, 2, 2 and side +1, -1, +1, -1, while k = 0 gives pair 0
    // and keeps row 0 on the centre line.
    int32_t s = l.spacing, pair = (k + 1) / 2, side = k % 2 ? 1 : -1;
    switch (l.kind) {
    case layout_kind::column:
        // Single file behind row 0: formation 3 at 12800 puts row 9 at dz = -115200, and the
        // 16-row formation 22 puts row 15 at -192000, 750 ft back.
        return {0, -k * s};
    case layout_kind::line:
        // Formation 27 at 12800 puts rows 1 to 4 at dx = 12800, -12800, 25600 and -25600.
        return {side * pair * s, 0};
    case layout_kind::wedge:
        // Each pair sits one spacing farther back and out: at 19200 rows 1 and 2 lie at (19200,
        // -19200) and (-19200, -19200), and rows 3 and 4 at (38400, -38400) and (-38400, -38400).
        return {side * pair * s, -pair * s};
    case layout_kind::diamond:
        // k is at most 3 here because make() only accepts a diamond of exactly 4 rows.
        return {diamond_places[k].dx * s, diamond_places[k].dz * s};
    case layout_kind::block:
        return {block_files[k % 4] * s, -(k / 4) * s};
    case layout_kind::ring:
        // Row 0 sits in the middle and row k takes ring_places[k - 1]; formation 4 at 25600 puts
        // row 1 at (0, 25600) and row 5 at (25600, 25600).
        return k == 0 ? offset{0, 0} : offset{ring_places[k - 1].dx * s, ring_places[k - 1].dz * s};
    case layout_kind::perimeter:
        return perimeter_place(l, k, n);
    }
    // Reached only for a kind outside the enum; every enumerator returns above.
    return {0, 0};
}

// Builds one formation at compile time: one row per type in the list, row k placed by place(l, k,
// n) at ground level. Because formations is constexpr, the throw below turns a bad entry into a
// compile error rather than a run-time failure.
constexpr formation make(const layout &l, std::initializer_list<int32_t> types)
{
    int32_t n = (int32_t)types.size();
    // Fewer than 2 or more than 16 types are rejected, and a diamond of other than 4, since
    // diamond_places has only four places.
    if (n < 2 || n > FORMATION_ROWS_MAX || (l.kind == layout_kind::diamond && n != 4))
        throw "a formation has 2 to 16 rows, a diamond 4";
    // Value-initialised, so the rows from n to 15 keep zero offsets and object type 0.
    formation f{};
    f.count = n;
    int32_t k = 0;
    for (int32_t type : types) {
        offset o = place(l, k, n);
        // The altitude offset is always 0: every formation in the table sits on the ground, trains
        // included.
        f.rows[k++] = {o.dx, o.dz, 0, type};
    }
    return f;
}

// Keeps a name and its formation in one entry, so the two public tables, drawn from the same
// array, cannot disagree on numbering.
struct named_formation {
    const char *name;
    formation rows;
};

// Entry i is formation i + 1, and the numbers in the comments mark each entry; since formation
// numbers index the tables directly, inserting or removing an entry renumbers every later
// formation. The array's size stops more than 163 entries from compiling.
constexpr named_formation formations[FORMATION_COUNT] = {
    /*   1 (game's) */ {"Diamond of T80's {Enemy}[Korea|Syria]",
              make(diamond(25600), {T80, T80, T80, T80})},
    /*   2 */ {"Large set for testing {enemy}[Korea|Syria]",
              make(block(25600), {T80, T72, T62, BMP2, BRDM2, ZSU23, SA8, SA9, SA13, MTLBU, TRUCK, UAZ, BOWSER, BM21,
                    SCUD})},
    /*   3 */ {"Armoured column {Enemy}[Korea|Syria]",
              make(column(12800), {T72, BMP2, T72, BMP2, T72, ZSU23, T72, BMP2, T72, TRUCK})},
    /*   4 */ {"Air Defence {Enemy}[Korea|Syria]",
              make(ring(25600), {LONG_TRACK, SA8, SA13, ZSU23, SA9, ZSU23_B, SA8})},
    /*   5 */ {"Medium Patrol {Enemy}[Korea|Syria] #1",
              make(wedge(19200), {T62, BMP2, BMP2, BRDM2, BRDM2})},
    /*   6 */ {"Small Military Truck Convoy {Any}[Any]",
              make(column(12800), {TRUCK, TRUCK, TRUCK, TRUCK})},
    /*   7 */ {"Civilian Traffic {Neutral}[Any] #1",
              make(column(10240), {CAR, CIVIL_TRUCK, CAR})},
    /*   8 */ {"Civilian Traffic {Neutral}[Any] #2",
              make(column(10240), {CIVIL_TRUCK, CAR, CAR, CIVIL_TRUCK_B})},
    /*   9 */ {"Civilian Traffic {Neutral}[Any] #3",
              make(column(10240), {CAR, CAR, CIVIL_TRUCK_B, CAR, CIVIL_TRUCK, CAR})},
    /*  10 */ {"Civilian Traffic {Neutral}[Any] #4",
              make(column(10240), {CIVIL_TRUCK, CIVIL_TRUCK_B, CAR, CAR, CIVIL_TRUCK, CAR, CIVIL_TRUCK_B})},
    /*  11 */ {"Fortifications {Enemy}[Korea|Syria]",
              make(ring(12800), {BREASTWORK, BREASTWORK, T62_DUG_IN, BREASTWORK, D30_DUG_IN, BREASTWORK, ZSU23,
                    BREASTWORK, T62_DUG_IN, TENT, D30_DUG_IN, BREASTWORK, SA9, BREASTWORK, T62_DUG_IN, TENT})},
    /*  12 */ {"Airfield Armoured Defences (8000') {Enemy} [Korea|Syria]",
              make(perimeter(1000 * FT, 8000 * FT), {T72, ZSU23, BMP2, SA8, T72, ZSU23, BMP2, SA13, T72, ZSU23, BMP2,
                    SA9, T72, ZSU23, BMP2, SA8})},
    /*  13 */ {"Light armour {None}[None] #1",
              make(wedge(19200), {BRDM2, BRDM2_SAGGER, BRDM2})},
    /*  14 */ {"Light armour {None}[None] #2",
              make(diamond(19200), {BRDM2_SAGGER, BRDM2, BRDM2, BRDM2_SAGGER})},
    /*  15 */ {"Air Defence {Allied}[Korea|Cyprus] #2",
              make(ring(25600), {GIRAFFE, RAPIER, GDF, PATRIOT, M163, RAPIER, GDF})},
    /*  16 */ {"Armoured Battle Group {Enemy}[Korea|Syria]",
              make(block(25600), {T80, T80, T80, T80, BMP2, T72, T72, BMP2, BMP2, ZSU23, SA13, BMP2, MTLBU, TRUCK,
                    BOWSER, TRUCK})},
    /*  17 */ {"Medium Patrol {Enemy}[Korea|Syria] #1",
              make(wedge(19200), {T72, BMP2, BMP2, BRDM2, BRDM2})},
    /*  18 */ {"Medium Patrol {Enemy}[Korea|Syria] #2",
              make(wedge(19200), {T80, T72, T72, BMP2, BMP2, ZSU23})},
    /*  19 */ {"Armoured Battle Group {Allied}[Israel|Korea] #1",
              make(block(25600), {M1A1, M1A1, M1A1, M1A1, M113, MERKAVA, MERKAVA, M113, M113, M163, M113, WARRIOR,
                    HMMWV, TRUCK, BOWSER, TRUCK})},
    /*  20 */ {"Medium Patrol {Allied}[Israel|Korea] #1",
              make(wedge(19200), {M1A1, M113, M113, HMMWV, HMMWV})},
    /*  21 */ {"Medium Patrol {Allied}[Israel|Korea] #2",
              make(wedge(19200), {MERKAVA, M1A1, M113, M113, M163, HMMWV})},
    /*  22 */ {"Supply Column {Enemy}[Korea|Syria]",
              make(column(12800), {BMP2, TRUCK, TRUCK, TRUCK, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, TRUCK, BOWSER,
                    TRUCK, TRUCK, TRUCK, ZSU23, BRDM2})},
    /*  23 */ {"Medium Patrol {Allied}[Any] #8",
              make(wedge(19200), {WARRIOR, M113, M113, HMMWV, HMMWV})},
    /*  24 */ {"Light Patrol {Allied}[Any] #8",
              make(wedge(19200), {HMMWV, HMMWV, M113})},
    /*  25 */ {"Armoured Battle Group {None}[None] #C1",
              make(block(25600), {T62, T62, T62, T62, BMP2, BMP2, BMP2, BMP2, T72, T72, ZSU23, SA9, BRDM2, BRDM2,
                    TRUCK, TRUCK})},
    /*  26 */ {"Battlefield Supply Group {Enemy}[Korea|Syria] #C1",
              make(block(15360), {MTLBU, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, TRUCK,
                    TRUCK, ZSU23, BRDM2, UAZ, TRUCK})},
    /*  27 */ {"Artillery Battery {Enemy}[Korea|Syria] #C2",
              make(line(12800), {D30, D30, D30, D30, D30, D30, MTLBU, TRUCK})},
    /*  28 */ {"Fuel Dump {Any}[Any]",
              make(block(7680), {FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS,
                    FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, BOWSER, BOWSER, TENT, BREASTWORK})},
    /*  29 */ {"Supply Dump {Any}[Any]",
              make(block(7680), {PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, TENT, TENT,
                    TRUCK, BREASTWORK})},
    /*  30 */ {"Patrol {Enemy}[Cyprus]",
              make(wedge(19200), {LEOPARD, M113, M113, LEOPARD})},
    /*  31 */ {"Armoured Formation {Enemy}[Cyprus]",
              make(block(25600), {LEOPARD, LEOPARD, LEOPARD, LEOPARD, M113, M113, GDF, AEV})},
    /*  32 */ {"Battlefield Supply {Allied}[Cyprus]",
              make(column(12800), {WARRIOR, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, RAPIER})},
    /*  33 */ {"Armoured Column {Enemy}[Cyprus]",
              make(column(19200), {LEOPARD, M113, LEOPARD, M113, LEOPARD, GDF, LEOPARD, M113, AEV, TRUCK})},
    /*  34 */ {"Supply Column {Enemy}[Cyprus]",
              make(column(12800), {M113, TRUCK, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, GDF})},
    /*  35 */ {"Supply Column {Allied}[Any]",
              make(column(12800), {M113, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, M163})},
    /*  36 */ {"Armoured Column {Allied}[Cyprus]",
              make(column(19200), {CHALLENGER, WARRIOR, CHALLENGER, WARRIOR, CHALLENGER, RAPIER, CHALLENGER, WARRIOR,
                    CHALLENGER, TRUCK})},
    /*  37 */ {"Air Defence {Allied}[Any]",
              make(ring(25600), {GIRAFFE, PATRIOT, M163, RAPIER, PATRIOT, M163, RAPIER})},
    /*  38 */ {"Air Defence {Enemy}[Cyprus]",
              make(ring(25600), {GIRAFFE, RAPIER, GDF, RAPIER, GDF, RAPIER, GDF})},
    /*  39 */ {"Armoured Formation {Allied}[Cyprus]",
              make(block(25600), {CHALLENGER, CHALLENGER, CHALLENGER, CHALLENGER, WARRIOR, WARRIOR, WARRIOR,
                    RAPIER})},
    /*  40 */ {"Military Truck Convoy {Any}[Any]",
              make(column(12800), {TRUCK, TRUCK, TRUCK, TRUCK, TRUCK, TRUCK, TRUCK, TRUCK})},
    /*  41 */ {"Bridge Laying {Enemy}[Cyprus]",
              make(column(19200), {LEOPARD, BIBER, AEV, M113, BIBER, LEOPARD})},
    /*  42 */ {"APC Formation {Enemy}[Korea|Syria] #KC4",
              make(wedge(19200), {BMP2, BMP2, BMP2, BMP2, BMP2, BRDM2, BRDM2_SAGGER})},
    /*  43 */ {"Large Armoured ECM group {Enemy}[Korea|Syria] #KC10",
              make(block(25600), {MTLBUS, T72, T72, MTLBUS, BMP2, BMP2, MTLBUS, SA8, ZSU23, T72, T72, BMP2, MTLBU,
                    LONG_TRACK, SA13, TRUCK})},
    /*  44 */ {"Medium Armoured ECM group {Enemy}[Korea|Syria] #KC10",
              make(block(25600), {MTLBUS, T72, T72, MTLBUS, BMP2, BMP2, SA8, ZSU23, MTLBU, BMP2, TRUCK})},
    /*  45 */ {"Mobile Comms Centre {Enemy}[Korea|Syria] #KC11",
              make(ring(19200), {MTLBU, MTLBU, MTLBUS, LONG_TRACK, ZSU23, SA9, BMP2, BMP2, TRUCK, TRUCK, UAZ})},
    /*  46 */ {"Main HQ {Enemy}[Korea|Syria] #KC12",
              make(ring(15360), {TENT, MTLBU, MTLBU, TENT, LONG_TRACK, ZSU23, SA8, SA9, BMP2, BMP2, TRUCK, TRUCK,
                    BOWSER, UAZ, UAZ, TENT})},
    /*  47 */ {"Artillery Battalion {Allied}[Any] #KC14",
              make(block(19200), {M109, M109, M109, M109, MLRS, MLRS, M109, M109, MLRS, M113, M113, TRUCK, TRUCK,
                    BOWSER, M163, HMMWV})},
    /*  48 */ {"Small Armoured Formation {Enemy}[Korea|Syria] #KC18",
              make(diamond(25600), {T72, T72, BMP2, BMP2})},
    /*  49 */ {"Small APC Formation {Enemy}[Korea|Syria] #KC18",
              make(diamond(19200), {BMP2, BMP2, BMP2, BMP2})},
    /*  50 */ {"Small Air Defence {Enemy}[Korea|Syria] #KC18",
              make(ring(25600), {SA8, ZSU23, SA13, ZSU23, SA9, TRUCK})},
    /*  51 */ {"Small Supply Column {Enemy}[Korea|Syria] #KC18",
              make(column(12800), {BRDM2, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK})},
    /*  52 */ {"Battlefield Supply Group {Allied}[Any]",
              make(block(15360), {M113, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, TRUCK,
                    TRUCK, M163, HMMWV, HMMWV, TRUCK})},
    /*  53 */ {"Airfield armoured defences (5000') {Allied}[Israel|Korea] #1",
              make(perimeter(1000 * FT, 5000 * FT), {M1A1, M163, M113, PATRIOT, M1A1, M163, M113, RAPIER, M1A1, M163,
                    M113, PATRIOT, M1A1, M163})},
    /*  54 */ {"Airfield fortifications (5000') {Any}[Any] #1",
              make(perimeter(1000 * FT, 5000 * FT), {BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK,
                    FUEL_BLADDERS, BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK, PALLETS, BREASTWORK,
                    BREASTWORK})},
    /*  55 */ {"Armoured column {Allied}[Israel|Korea]",
              make(column(19200), {M1A1, M113, M1A1, M113, MERKAVA, M163, MERKAVA, M113, M1A1, TRUCK})},
    /*  56 */ {"Supply column {Allied}[Israel|Korea]",
              make(column(12800), {M113, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, M163})},
    /*  57 */ {"Battlefield Supply {Enemy}[Cyprus]",
              make(column(12800), {M113, TRUCK, TRUCK, BOWSER, TRUCK, TRUCK, BOWSER, GDF})},
    /*  58 (game's) */ {"Train - Tank Transport {Any}[Any]",
              make(column(16384), {LOCOMOTIVE, TANK_TRANSPORTER, TANK_TRANSPORTER, TANK_TRANSPORTER, TANK_TRANSPORTER,
                    TANK_TRANSPORTER, TANK_TRANSPORTER, TANK_TRANSPORTER, LOCOMOTIVE})},
    /*  59 */ {"Train - Tanks & Wagons {Any}[Any]",
              make(column(16384), {LOCOMOTIVE, RAIL_TANKER, RAIL_TANKER, RAIL_TANKER, RAIL_TANKER, WAGON, WAGON,
                    WAGON, WAGON})},
    /*  60 */ {"Train - Supplies {Any}[Any]",
              make(column(16384), {LOCOMOTIVE, WAGON, WAGON, WAGON, WAGON, WAGON, WAGON, WAGON, WAGON})},
    /*  61 */ {"Tank Squadron {Any}[Cyprus]",
              make(diamond(25600), {LEOPARD, LEOPARD, LEOPARD, LEOPARD})},
    /*  62 */ {"APC Squadron {Any}[Cyprus]",
              make(diamond(19200), {M113, M113, M113, M113})},
    /*  63 */ {"Airfield armoured defences (8000') {Allied}[Israel|Korea]",
              make(perimeter(1000 * FT, 8000 * FT), {M1A1, M163, M113, PATRIOT, M1A1, M163, M113, RAPIER, M1A1, M163,
                    M113, PATRIOT, M1A1, M163, M113, RAPIER})},
    /*  64 */ {"Airfield fortifications (8000') {Any}[Any]",
              make(perimeter(1000 * FT, 8000 * FT), {BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK,
                    FUEL_BLADDERS, BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK, PALLETS, BREASTWORK,
                    BREASTWORK, TENT, BREASTWORK})},
    /*  65 */ {"Small armoured formation {Allied}[Israel|Korea] #YC18",
              make(diamond(25600), {M1A1, M1A1, M113, M113})},
    /*  66 */ {"Small APC formation {Allied}[Israel|Korea] #YC18",
              make(diamond(19200), {M113, M113, M113, M113})},
    /*  67 */ {"North Aden armoured formation (163648, 140168) {Allied}[Israel|Korea]",
              make(block(25600), {M1A1, M1A1, M1A1, M1A1, M113, MERKAVA, MERKAVA, M113, M113, M163, RAPIER, M113,
                    PATRIOT, GIRAFFE, TRUCK, BOWSER})},
    /*  68 */ {"North Aden fortifications (163648, 140168) {Any}[Any]",
              make(ring(12800), {BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK, PALLETS, BREASTWORK, TENT,
                    BREASTWORK, BREASTWORK, FUEL_BLADDERS, BREASTWORK, TENT, BREASTWORK, BREASTWORK, PALLETS})},
    /*  69 */ {"North Aden armoured formation (163933, 139386) {Enemy}[Korea|Syria]",
              make(block(25600), {T72, T72, T80, T80, BMP2, T72, T72, BMP2, BMP2, ZSU23, SA8, BMP2, SA13, MTLBU,
                    TRUCK, BOWSER})},
    /*  70 */ {"North Aden fortifications (163933, 139386) {Any}[Any]",
              make(ring(12800), {BREASTWORK, BREASTWORK, TENT, BREASTWORK, T62_DUG_IN, BREASTWORK, D30_DUG_IN,
                    BREASTWORK, TENT, BREASTWORK, ZSU23, BREASTWORK, T62_DUG_IN, BREASTWORK, BREASTWORK, PALLETS})},
    /*  71 */ {"Aden harbour armoured formation (149427, 133532) {Enemy}[Korea|Syria]",
              make(block(25600), {T62, T62, T72, T72, BMP2, T62, T62, BMP2, BMP2, ZSU23, SA9, BMP2, ZSU23_B, BRDM2,
                    TRUCK, TRUCK})},
    /*  72 */ {"Aden harbour fortifications (149427, 133532) {Any}[Any]",
              make(ring(12800), {BREASTWORK, BREASTWORK, D30_DUG_IN, BREASTWORK, ZSU23, BREASTWORK, T62_DUG_IN,
                    BREASTWORK, TENT, BREASTWORK, D30_DUG_IN, BREASTWORK, ZSU23_B, BREASTWORK, TENT, BREASTWORK})},
    /*  73 */ {"Aden harbour supply dump (150170, 133315) {Any}[Any]",
              make(block(7680), {PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS, PALLETS,
                    PALLETS, FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, TENT, TRUCK, TRUCK})},
    /*  74 */ {"Perimeter defence armoured formation (1592x710) {None}[None]",
              make(perimeter(1592 * FT, 710 * FT), {T62, BMP2, ZSU23, T62, BMP2, BRDM2, T62, BMP2, ZSU23, T62, BMP2,
                    BRDM2, T62, BMP2, ZSU23, BRDM2})},
    /*  75 */ {"Perimeter defence fortifications (1592x710) {Any}[Any]",
              make(perimeter(1592 * FT, 710 * FT), {BREASTWORK, BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK,
                    BREASTWORK, TENT, BREASTWORK, BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK, BREASTWORK,
                    TENT})},
    /*  76 */ {"Small perimeter defence armoured formation (796x355) {None}[None]",
              make(perimeter(796 * FT, 355 * FT), {T62, BMP2, ZSU23, T62, BMP2, BRDM2, T62, BMP2, ZSU23, T62, BMP2,
                    BRDM2})},
    /*  77 */ {"Small perimeter defence fortifications (796x355) {Any}[Any]",
              make(perimeter(796 * FT, 355 * FT), {BREASTWORK, BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK,
                    BREASTWORK, TENT, BREASTWORK, BREASTWORK, BREASTWORK, TENT, BREASTWORK, BREASTWORK})},
    /*  78 */ {"Heavy patrol {Enemy}[Korea|Syria]",
              make(wedge(25600), {T80, T80, T72, T72, BMP2, BMP2, ZSU23, SA13})},
    /*  79 */ {"Fuel Dump 2 {Any}[Any]",
              make(block(7680), {FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, FUEL_BLADDERS, BOWSER,
                    BOWSER, BREASTWORK})},
    /*  80 */ {"Light patrol 2 {Enemy}[Korea|Syria]",
              make(wedge(19200), {BRDM2, UAZ, UAZ})},
    /*  81 */ {"Medium patrol 2 {Enemy}[Korea|Syria]",
              make(wedge(19200), {T62, BMP2, BMP2, BRDM2_SAGGER, BRDM2})},
    /*  82 */ {"Heavy patrol 2 {Enemy}[Korea|Syria]",
              make(wedge(25600), {T72, T80, T80, BMP2, BMP2, T72, ZSU23, SA9})},
    /*  83 */ {"Large air defence column {Enemy}[Korea|Syria]",
              make(column(19200), {LONG_TRACK, SA8, ZSU23, SA13, SA9, ZSU23, SA8, MTLBU, ZSU23_B, SA13, SA9, ZSU23,
                    SA8, TRUCK, BOWSER, TRUCK})},
    /*  84 */ {"Tank Squadron {Allied}[Israel|Korea]",
              make(diamond(25600), {M1A1, M1A1, M1A1, M1A1})},
    /*  85 */ {"Two Trucks {Any}[Any]",
              make(column(12800), {TRUCK, TRUCK})},
    /*  86 */ {"Four Trucks {Any}[Any]",
              make(column(12800), {TRUCK, TRUCK, TRUCK, TRUCK})},
    /*  87 */ {"Truck and APC {Allied}[Any],{Enemy}[Cyprus]",
              make(column(12800), {TRUCK, M113})},
    /*  88 */ {"Forward Base {Any}[Any]",
              make(ring(12800), {TENT, TENT, BREASTWORK, TRUCK, TENT, BREASTWORK, FUEL_BLADDERS, PALLETS, TENT,
                    BREASTWORK, TRUCK, BOWSER, TENT, BREASTWORK, PALLETS, FUEL_BLADDERS})},
    /*  89 */ {"Random Humans {Any}[Any]",
              make(block(3840), {HUMAN_A, HUMAN_B, HUMAN_C, HUMAN_A, HUMAN_B, HUMAN_C, HUMAN_A, HUMAN_B, HUMAN_C,
                    HUMAN_A, HUMAN_B})},
    /*  90 */ {"Four Russian Troops {Enemy}[Korea|Syria]",
              make(block(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47})},
    /*  91 */ {"Eight Russian Troops {Enemy}[Korea|Syria]",
              make(block(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47})},
    /*  92 */ {"Twelve Russian Troops {Enemy}[Korea|Syria]",
              make(block(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_AK47,
                    RU_AK47, RU_PG7, RU_AK47})},
    /*  93 */ {"Sixteen Russian Troops {Enemy}[Korea|Syria]",
              make(block(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_AK47,
                    RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47})},
    /*  94 */ {"Four Mujaheddin Troops {None}[None]",
              make(block(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47})},
    /*  95 */ {"Eight Mujaheddin Troops {None}[None]",
              make(block(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47})},
    /*  96 */ {"Twelve Mujaheddin Troops {None}[None]",
              make(block(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47, MJ_AK47,
                    MJ_AK47, MJ_PG7, MJ_AK47})},
    /*  97 */ {"Sixteen Mujaheddin Troops {None}[None]",
              make(block(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47, MJ_AK47,
                    MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47})},
    /*  98 */ {"Column of Four Russian Troops {Enemy}[Korea|Syria]",
              make(column(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47})},
    /*  99 */ {"Column of Eight Russian Troops {Enemy}[Korea|Syria]",
              make(column(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47})},
    /* 100 */ {"Column of Twelve Russian Troops {Enemy}[Korea|Syria]",
              make(column(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_AK47,
                    RU_AK47, RU_PG7, RU_AK47})},
    /* 101 */ {"Column of Sixteen Russian Troops {Enemy}[Korea|Syria]",
              make(column(2560), {RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_AK47,
                    RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47})},
    /* 102 */ {"Column of Four Mujaheddin Troops {None}[None]",
              make(column(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47})},
    /* 103 */ {"Column of Eight Mujaheddin Troops {None}[None]",
              make(column(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47})},
    /* 104 */ {"Column of Twelve Mujaheddin Troops {None}[None]",
              make(column(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47, MJ_AK47,
                    MJ_AK47, MJ_PG7, MJ_AK47})},
    /* 105 */ {"Column of Sixteen Mujaheddin Troops{None}[None]",
              make(column(2560), {MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47, MJ_AK47,
                    MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47, MJ_PG7, MJ_AK47})},
    /* 106 */ {"Four Russian Ground Troops {Enemy}[Korea|Syria]",
              make(block(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7})},
    /* 107 */ {"Eight Russian Ground Troops {Enemy}[Korea|Syria]",
              make(block(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47})},
    /* 108 */ {"Twelve Russian Ground Troops {Enemy}[Korea|Syria]",
              make(block(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47, RU_AK47, RU_W44,
                    RU_AK47, RU_PG7})},
    /* 109 */ {"Sixteen Russian Ground Troops {Enemy}[Korea|Syria]",
              make(block(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47, RU_AK47, RU_W44,
                    RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47})},
    /* 110 */ {"Column of Four Russian Ground Troops {Enemy}[Korea|Syria]",
              make(column(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7})},
    /* 111 */ {"Column of Eight Russian Ground Troops {Enemy}[Korea|Syria]",
              make(column(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47})},
    /* 112 */ {"Column of Twelve Russian Ground Troops {Enemy}[Korea|Syria]",
              make(column(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47, RU_AK47,
                    RU_W44, RU_AK47, RU_PG7})},
    /* 113 */ {"Column of Sixteen Russian Ground Troops {Enemy}[Korea|Syria]",
              make(column(3840), {RU_AK47, RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47, RU_AK47,
                    RU_W44, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47, RU_AK47})},
    /* 114 */ {"Four American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(block(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 115 */ {"Eight American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(block(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 116 */ {"Twelve American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(block(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE,
                    US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 117 */ {"Sixteen American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(block(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE,
                    US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 118 */ {"Column of Four American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(column(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 119 */ {"Column of Eight American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(column(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 120 */ {"Column of Twelve American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(column(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE,
                    US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 121 */ {"Column of Sixteen American Troops {Allied}[Any],{Enemy}[Cyprus]",
              make(column(2560), {US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE,
                    US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE, US_DRAGON, US_RIFLE})},
    /* 122 */ {"APC Supply Column {Enemy}[Korea|Syria]",
              make(column(12800), {BMP2, MTLBU, TRUCK, TRUCK, BOWSER, BMP2})},
    /* 123 */ {"APC Medium Supply Column {Enemy}[Korea|Syria]",
              make(column(12800), {BMP2, TRUCK, TRUCK, BOWSER, BMP2, TRUCK, TRUCK, BMP2})},
    /* 124 */ {"Russian Armoured Battle Group {Enemy}[Korea|Syria]",
              make(block(25600), {T80, T80, T80, T80, T72, T72, BMP2, BMP2, BMP2, BMP2, ZSU23, SA13, MTLBU, BRDM2,
                    TRUCK, BOWSER})},
    /* 125 */ {"Russian Light Armour {Enemy}[Korea|Syria]",
              make(diamond(19200), {BRDM2, BRDM2_SAGGER, BRDM2_SAGGER, BRDM2})},
    /* 126 */ {"Russian Armoured Column {Enemy}[Korea|Syria]",
              make(column(19200), {T80, BMP2, T80, BMP2, T72, ZSU23, T72, BMP2, T80, TRUCK})},
    /* 127 */ {"Russian Truck and APC {Enemy}[Korea|Syria]",
              make(column(12800), {TRUCK, BMP2})},
    /* 128 */ {"Russian Truck and Jeep {Enemy}[Korea|Syria]",
              make(column(12800), {UAZ, TRUCK})},
    /* 129 */ {"Russian Tank Squad {Enemy}[Korea|Syria]",
              make(diamond(25600), {T72, T72, T72, T72})},
    /* 130 */ {"Russian Forward Base {Enemy}[Korea|Syria]",
              make(ring(12800), {TENT, TENT, BREASTWORK, ZSU23, TENT, BREASTWORK, BMP2, TRUCK, TENT, BREASTWORK, SA9,
                    BOWSER, TENT, BREASTWORK, UAZ, FUEL_BLADDERS})},
    /* 131 */ {"Russian Small Defended Artillery Battery {Enemy}[Korea|Syria]",
              make(ring(12800), {D30, D30, D30, D30, ZSU23, SA9, BREASTWORK, BREASTWORK, TRUCK, TRUCK, BMP2})},
    /* 132 */ {"Russian Small Artillery Battery {Enemy}[Korea|Syria]",
              make(line(12800), {D30, D30, D30, D30, TRUCK, TRUCK, UAZ})},
    /* 133 */ {"Russian with DSHK Machine Gun {Enemy}[Korea|Syria]",
              make(column(2560), {DSHK, RU_AK47})},
    /* 134 */ {"Mujaheddin with DSHK Machine Gun {None}[None]",
              make(column(2560), {DSHK, MJ_AK47})},
    /* 135 */ {"American with M2 Heavy Machine Gun {Allied}[Any],{Enemy}[Cyprus]",
              make(column(2560), {M2_HMG, US_RIFLE})},
    /* 136 */ {"Mortar and Russians {Enemy}[Korea|Syria]",
              make(ring(3840), {MORTAR, RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47})},
    /* 137 */ {"Mortar and Mujaheddin {None}[None]",
              make(ring(3840), {MORTAR, MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47})},
    /* 138 */ {"Mortar and Americans {Allied}[Any],{Enemy}[Cyprus]",
              make(ring(3840), {MORTAR, US_RIFLE, US_RIFLE, US_DRAGON, US_RIFLE, US_W49, US_RIFLE})},
    /* 139 */ {"D30 Artillery_and_russians {Enemy}[Korea|Syria]",
              make(ring(5120), {D30, RU_AK47, RU_AK47, RU_PG7, RU_AK47, RU_W44, RU_AK47})},
    /* 140 */ {"D30 Artillery_and_mujaheddin {None}[None]",
              make(ring(5120), {D30, MJ_AK47, MJ_AK47, MJ_PG7, MJ_AK47, MJ_W44, MJ_AK47})},
    /* 141 */ {"Russian and casualty {Any}[Any]",
              make(line(2560), {RU_AK47, CASUALTY})},
    /* 142 */ {"HMMWV Patrol {Allied}[Any],{Enemy}[Cyprus]",
              make(wedge(19200), {HMMWV, HMMWV, HMMWV})},
    /* 143 */ {"HMMWV Column {Allied}[Any],{Enemy}[Cyprus]",
              make(column(12800), {HMMWV, HMMWV, HMMWV, HMMWV, HMMWV, HMMWV})},
    /* 144 */ {"HMMWV Supply Column {Allied}[Any],{Enemy}[Cyprus]",
              make(column(12800), {HMMWV, TRUCK, TRUCK, HMMWV, TRUCK, BOWSER, TRUCK, HMMWV})},
    /* 145 */ {"UAZ Jeep Patrol {Enemy}{Korea|Syria]",
              make(wedge(19200), {UAZ, UAZ, UAZ})},
    /* 146 */ {"UAZ Jeep Column {Enemy}{Korea|Syria]",
              make(column(12800), {UAZ, UAZ, UAZ, UAZ, UAZ, UAZ})},
    /* 147 */ {"UAZ Jeep Supply Column {Enemy}{Korea|Syria]",
              make(column(12800), {UAZ, TRUCK, TRUCK, UAZ, TRUCK, BOWSER, TRUCK, UAZ})},
    /* 148 */ {"Israeli Armoured Battle Group {Allied}[Israel]",
              make(block(25600), {MERKAVA, MERKAVA, MERKAVA, MERKAVA, M113, MERKAVA, MERKAVA, M113, M113, M163, M113,
                    MERKAVA, M113, TRUCK, BOWSER, TRUCK})},
    /* 149 */ {"Israeli Armoured Column {Allied}[Israel]",
              make(column(19200), {MERKAVA, M113, MERKAVA, M113, MERKAVA, M163, MERKAVA, M113})},
    /* 150 */ {"Israeli Tank Squad {Allied}[Israel]",
              make(diamond(25600), {MERKAVA, MERKAVA, MERKAVA, MERKAVA})},
    /* 151 */ {"Israeli Heavy Patrol {Allied}[Israel]",
              make(wedge(25600), {MERKAVA, MERKAVA, MERKAVA, M113, M113, M163, M113})},
    /* 152 */ {"Israeli Small Armoured Battle Group {Allied}[Israel]",
              make(block(25600), {MERKAVA, MERKAVA, MERKAVA, MERKAVA, M113, M113, M113, MERKAVA, M163, TRUCK,
                    BOWSER})},
    /* 153 */ {"Israeli Small Armoured Column {Allied}[Israel]",
              make(column(19200), {MERKAVA, M113, MERKAVA, M113, MERKAVA, M163})},
    /* 154 */ {"Small Compact Armoured Formation {Allied}[Israel|Korea]",
              make(block(12800), {M1A1, M1A1, M1A1, M113, M113, M113, M163})},
    /* 155 */ {"Small Compact Armoured Formation {Enemy}[Korea|Syria]",
              make(block(12800), {T72, T72, T72, BMP2, BMP2, BMP2, ZSU23})},
    /* 156 */ {"Small Supply Column {Allied}[Any]",
              make(column(12800), {M113, TRUCK, TRUCK, BOWSER, TRUCK})},
    /* 157 */ {"Small Supply Column 2 {Allied}[Any]",
              make(column(12800), {HMMWV, TRUCK, TRUCK, TRUCK, TRUCK})},
    /* 158 */ {"Truck and HMMWV {Allied}[Any],{Enemy}[Cyprus]",
              make(column(12800), {HMMWV, TRUCK, TRUCK})},
    /* 159 */ {"APC Supply column {Allied}[Any],{Enemy}[Cyprus]",
              make(column(12800), {M113, TRUCK, TRUCK, M113, TRUCK, BOWSER})},
    /* 160 */ {"APC Medium Supply Column {Allied}[Any],{Enemy}[Cyprus]",
              make(column(12800), {M113, TRUCK, TRUCK, BOWSER, M113, TRUCK, TRUCK, M113})},
    /* 161 */ {"Small Supply Column {Enemy}[Cyprus]",
              make(column(12800), {M113, TRUCK, TRUCK, BOWSER, TRUCK, GDF})},
    /* 162 */ {"Small Compact Allied Tank Formation {Allied}[Israel|Korea]",
              make(block(12800), {M1A1, M1A1, M1A1, M1A1, M1A1, M1A1, M1A1})},
    /* 163 */ {"Small Compact Enemy Tank Formation {Enemy}[Korea|Syria]",
              make(block(12800), {T72, T72, T72, T72, T72, T72, T72})},
};

// Entry n points at formations[n - 1].rows; entry 0 stays nullptr from t{}. formation_check
// accepts 0, and drone_set_formation returns for 0 before it reads the table.
constexpr std::array<const formation *, FORMATION_COUNT + 1> pointer_table()
{
    std::array<const formation *, FORMATION_COUNT + 1> t{};
    // n runs from 1 to 163 inclusive, so the last index, 163, is filled.
    for (int32_t n = 1; n <= FORMATION_COUNT; n++)
        t[n] = &formations[n - 1].rows;
    return t;
}

// Same numbering as pointer_table, with the placeholder "NULL!!!" at entry 0, so every index from
// 0 to 163 yields a string.
constexpr std::array<const char *, FORMATION_COUNT + 1> name_table()
{
    std::array<const char *, FORMATION_COUNT + 1> t{};
    t[0] = "NULL!!!";
    for (int32_t n = 1; n <= FORMATION_COUNT; n++)
        t[n] = formations[n - 1].name;
    return t;
}
} // namespace

// Both tables are constant-initialised from the builders, so they are complete before any code
// runs. constexpr makes them const, and the extern declarations in formation.h, seen first, keep
// their linkage external so other files can use them.
constexpr std::array<const formation *, FORMATION_COUNT + 1> formation_table = pointer_table();
constexpr std::array<const char *, FORMATION_COUNT + 1> formation_names = name_table();

// Accepts 0 to 163, with 0 meaning no formation. A number such as 164 or -1 reaches fatal_error;
// if that returns, the caller gets 0, and drone_set_formation then leaves the drone as it was.
int32_t formation_check(int32_t n)
{
    if (n >= 0 && n <= FORMATION_COUNT)
        return 1;
    // n is passed as int to match the %d in the format.
    fatal_error("Formation %d out of range", FORMATION_PATH, __LINE__, (int)n);
    return 0;
}
