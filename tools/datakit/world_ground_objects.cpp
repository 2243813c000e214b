// "GNDOBJS.BIN" of each war zone: the static ground objects, placed by the
// shared layout on the flat ground made for them (every object stands at
// altitude 0). Each airfield has its runway, threshold marks, ILS beacons,
// tower, terminal or barracks, hangars, shelters with blast walls, a
// floodlight, a radar tower, a fuel store, a taxiway and a SAM site across
// the runway; each town its buildings on two rings, an early-warning radar
// and a SAM launcher; a road bridge stands wherever a road crosses a river.
//
// File: 4096 int32 offsets (index x tile x 64 + z tile; 0 = no list), then
// the lists: int16 count and 12-byte entries {shape, x and z in feet inside
// the tile, heading word, state, flags}. Flags: bits 1-2 the side's symbol
// colour (1 friendly, 2 enemy), bit 13 for an enemy object whose type has a
// side-specific look, outside Korea. Every place and shape choice here is
// chosen for the sample data.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datakit/datakit.h"
#include "tools/datakit/zone_layout.h"

namespace {

using namespace zone_layout;

constexpr double PI = 3.14159265358979323846;
constexpr int32_t OFFSETS = 64 * 64;

// Flags of an entry.
constexpr uint16_t SYMBOL_FRIEND = 1 << 1, SYMBOL_ENEMY = 2 << 1;
constexpr uint16_t SIDE_SPECIFIC = 0x2000;

// The object types with a side-specific look (the object-type table's bit
// 1): an enemy's is shown in its other finish outside Korea.
constexpr int32_t side_specific_types[] = {34,  54,  71,  74,  77,  84,  87,  90,  93,  99,  100, 201, 203,
                                           204, 205, 208, 211, 219, 222, 228, 237, 240, 256, 299, 398, 416,
                                           450, 456, 460, 464, 469, 496, 507, 526, 532, 559, 792, 912, 990};

// Shapes (chosen from the sample shape slots).
constexpr int32_t RUNWAY_PIECE_FT = 1500;

enum : int32_t {
    RUNWAY_PIECE = 505,   // 150 x 1,500 ft of concrete (a special shape)
    THRESHOLD = 295,      // threshold stripes
    CONTROL_TOWER = 270,
    TERMINAL = 332,
    BARRACKS = 38,
    HANGAR_A = 264,
    HANGAR_B = 267,
    SHELTER_A = 43,
    SHELTER_B = 49,
    BLAST_WALL = 906,     // special
    FLOODLIGHT = 387,     // special
    RADAR_TOWER = 328,
    FUEL_STORE = 1,
    TAXIWAY = 127,        // a flat road piece (special)
    PATRIOT = 80,
    SA8 = 84,             // side-specific
    SA13 = 87,            // side-specific
    RAPIER = 469,         // side-specific
    GIRAFFE_RADAR = 77,   // side-specific
    EARLY_WARNING = 46,
    ROAD_BRIDGE = 215,
};

// Runway numbers with a marking shape: 36, 18, 9, 27.
int32_t marking_for(int32_t runway_number)
{
    switch (runway_number) {
    case 36:
        return 279;
    case 18:
        return 283;
    case 9:
        return 287;
    case 27:
        return 291;
    default:
        return 0;
    }
}

// Town buildings by zone: Korea's cities, the Middle East's and Cyprus's
// towns, Nevada's.
const std::vector<int32_t> &town_buildings(const zone &z)
{
    static const std::vector<int32_t> korea = {16, 121, 115, 151, 134, 350, 351, 352, 156, 157, 408, 160};
    static const std::vector<int32_t> eastern = {153, 154, 155, 150, 151, 158, 159, 161, 115, 121, 162, 163};
    static const std::vector<int32_t> desert = {116, 192, 164, 165, 166, 167, 168, 185, 186, 187, 188, 151};
    const std::string folder = z.folder;
    if (folder == "korea.wz")
        return korea;
    if (folder == "nevada.wz")
        return desert;
    return eastern;
}

struct placed {
    int32_t shape;
    int32_t x_ft, z_ft;
    int32_t heading_deg;
    uint16_t flags;
};

struct zone_objects {
    const zone &z;
    cell_map cells;
    std::vector<placed> objects;

    explicit zone_objects(const zone &zone_) : z(zone_) { zone_cell_kinds(z, cells); }

    bool korea() const { return std::string(z.folder) == "korea.wz"; }

    uint16_t side_flags(int32_t side, int32_t shape) const
    {
        uint16_t f = side == SIDE_ENEMY ? SYMBOL_ENEMY : SYMBOL_FRIEND;
        const bool special_look = std::find(std::begin(side_specific_types), std::end(side_specific_types), shape) !=
                                  std::end(side_specific_types);
        if (side == SIDE_ENEMY && special_look && !korea())
            f |= SIDE_SPECIFIC;
        return f;
    }

    // An object whose ground around it (100 ft each way) must be flat at 0.
    void add(int32_t shape, double x_ft, double z_ft, int32_t heading_deg, uint16_t flags)
    {
        const int32_t x = (int32_t)std::lround(x_ft), zz = (int32_t)std::lround(z_ft);
        for (int32_t dx : {-100, 100})
            for (int32_t dz : {-100, 100}) {
                const int32_t i = (x + dx) / POST_FEET, j = (zz + dz) / POST_FEET;
                if (x + dx < 0 || zz + dz < 0 || i >= CELLS || j >= CELLS || cells.kind[i * CELLS + j] == CELL_LAND)
                    datakit_fail(std::string(z.folder) + ": ground object " + std::to_string(shape) + " at " +
                                 std::to_string(x) + ", " + std::to_string(zz) + " is not on flat ground");
            }
        objects.push_back({shape, x, zz, ((heading_deg % 360) + 360) % 360, flags});
    }

    void airfield_objects(const airfield &a)
    {
        const double h = a.heading_deg * PI / 180.0;
        const double ux = std::sin(h), uz = std::cos(h); // along the runway
        const double wx = uz, wz = -ux;                   // across, to the right
        auto at = [&](int32_t shape, double u, double w, int32_t heading, uint16_t flags) {
            add(shape, a.centre.x + u * ux + w * wx, a.centre.z + u * uz + w * wz, heading, flags);
        };
        const int32_t along = a.heading_deg, back = a.heading_deg + 180;
        const uint16_t side = side_flags(a.side, 0);
        // The runway: overlapping pieces from end to end, stripes and numbers
        // at both thresholds.
        const int32_t pieces = (RUNWAY_LENGTH_FT + RUNWAY_PIECE_FT - 1) / RUNWAY_PIECE_FT;
        const double first = -RUNWAY_LENGTH_FT / 2.0 + RUNWAY_PIECE_FT / 2.0;
        const double step = (RUNWAY_LENGTH_FT - RUNWAY_PIECE_FT) / (double)(pieces - 1);
        for (int32_t k = 0; k < pieces; k++)
            at(RUNWAY_PIECE, first + k * step, 0, along, side);
        const double half = RUNWAY_LENGTH_FT / 2.0;
        at(THRESHOLD, -half + 60, 0, along, side);
        at(THRESHOLD, half - 60, 0, back, side);
        for (int32_t heading : {along, back}) {
            const int32_t number = ((heading % 360) + 5) / 10 == 0 ? 36 : ((heading % 360) + 5) / 10;
            const int32_t marking = marking_for(number);
            if (marking != 0)
                at(marking, heading == along ? -half + 250 : half - 250, 0, heading, side);
        }
        ils_beacon beacons[ILS_BEACONS_PER_AIRFIELD];
        zone_ils_beacons(a, beacons);
        for (const ils_beacon &b : beacons)
            add(ILS_BEACON_SHAPE, b.at.x, b.at.z, b.heading_deg, side);
        // The apron side.
        at(CONTROL_TOWER, 0, 900, along, side);
        at(a.side == SIDE_ENEMY ? BARRACKS : TERMINAL, -700, 1000, along, side);
        at(HANGAR_A, 800, 1000, along, side);
        at(HANGAR_B, 1150, 1000, along, side);
        at(SHELTER_A, 2000, 1000, back, side);
        at(BLAST_WALL, 2200, 1000, along, side);
        at(SHELTER_B, 2400, 1000, back, side);
        at(FLOODLIGHT, -200, 650, along, side);
        at(RADAR_TOWER, -1600, 1100, along, side);
        at(FUEL_STORE, -2600, 1100, along, side);
        at(TAXIWAY, -3400, 700, along, side);
        // The SAM site across the runway.
        const int32_t launcher = a.side == SIDE_ENEMY ? SA8 : PATRIOT;
        at(launcher, -2500, -1000, back, side_flags(a.side, launcher));
        at(launcher, 2500, -1000, along, side_flags(a.side, launcher));
        const int32_t radar = a.side == SIDE_ENEMY ? GIRAFFE_RADAR : RAPIER;
        at(radar, 0, -1100, along, side_flags(a.side, radar));
    }

    void town_objects(const town &t)
    {
        const std::vector<int32_t> &kinds = town_buildings(z);
        const uint16_t side = side_flags(t.side, 0);
        int32_t n = 0;
        add(kinds[n++ % kinds.size()], t.centre.x, t.centre.z, 0, side);
        for (int32_t ring = 1; ring <= 2; ring++) {
            const int32_t count = 6 * ring;
            const double r = t.radius_ft * (ring == 1 ? 0.3 : 0.55);
            for (int32_t k = 0; k < count; k++) {
                const double a = 2 * PI * (k + 0.5 * ring) / count;
                add(kinds[n++ % kinds.size()], t.centre.x + r * std::sin(a), t.centre.z + r * std::cos(a),
                    (int32_t)std::lround(a * 180 / PI), side);
            }
        }
        const double r = t.radius_ft * 0.8;
        add(EARLY_WARNING, t.centre.x + r, t.centre.z, 0, side);
        const int32_t launcher = t.side == SIDE_ENEMY ? SA13 : RAPIER;
        add(launcher, t.centre.x - r, t.centre.z, 270, side_flags(t.side, launcher));
    }

    // A road bridge where a road's segment crosses a river's, along the road.
    void bridges()
    {
        for (int32_t ri = 0; ri < z.road_count; ri++) {
            const polyline &road = z.roads[ri];
            for (int32_t vi = 0; vi < z.river_count; vi++) {
                const polyline &river = z.rivers[vi];
                for (int32_t a = 0; a + 1 < road.count; a++)
                    for (int32_t b = 0; b + 1 < river.count; b++)
                        crossing(road.points[a], road.points[a + 1], river.points[b], river.points[b + 1]);
            }
        }
    }

    void crossing(point p0, point p1, point q0, point q1)
    {
        const double rx = p1.x - p0.x, rz = p1.z - p0.z, sx = q1.x - q0.x, sz = q1.z - q0.z;
        const double denominator = rx * sz - rz * sx;
        if (denominator == 0)
            return;
        const double t = ((q0.x - p0.x) * sz - (q0.z - p0.z) * sx) / denominator;
        const double u = ((q0.x - p0.x) * rz - (q0.z - p0.z) * rx) / denominator;
        if (t < 0 || t > 1 || u < 0 || u > 1)
            return;
        const int32_t heading = (int32_t)std::lround(std::atan2(rx, rz) * 180 / PI);
        add(ROAD_BRIDGE, p0.x + t * rx, p0.z + t * rz, heading, 0);
    }

    datakit_bytes file() const
    {
        std::vector<std::vector<const placed *>> lists(OFFSETS);
        for (const placed &o : objects)
            lists[(size_t)(o.x_ft / TILE_FEET) * 64 + (size_t)(o.z_ft / TILE_FEET)].push_back(&o);
        datakit_bytes out(4 * (size_t)OFFSETS, 0);
        for (int32_t cell = 0; cell < OFFSETS; cell++) {
            if (lists[cell].empty())
                continue;
            const uint32_t offset = (uint32_t)out.size();
            for (int b = 0; b < 4; b++)
                out[4 * (size_t)cell + b] = (uint8_t)(offset >> (8 * b));
            datakit_put_u16(out, (uint32_t)lists[cell].size());
            for (const placed *o : lists[cell]) {
                datakit_put_u16(out, (uint32_t)o->shape);
                datakit_put_u16(out, (uint32_t)(o->x_ft % TILE_FEET));
                datakit_put_u16(out, (uint32_t)(o->z_ft % TILE_FEET));
                datakit_put_u16(out, zone_heading_word(o->heading_deg));
                datakit_put_u16(out, 0);
                datakit_put_u16(out, o->flags);
            }
        }
        return out;
    }
};

} // namespace

DATAKIT_WRITER(write_world_ground_objects)
{
    for (const zone &z : zones) {
        zone_objects objects(z);
        for (int32_t k = 0; k < z.airfield_count; k++)
            objects.airfield_objects(z.airfields[k]);
        for (int32_t k = 0; k < z.town_count; k++)
            objects.town_objects(z.towns[k]);
        objects.bridges();
        datakit_write_file(cd_root, std::string(z.folder) + "\\GNDOBJS.BIN", objects.file());
    }
}
