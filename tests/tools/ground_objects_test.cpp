// The sample war zones' ground objects as the datakit wrote them: read back
// from the files, checked against the shared layout and the terrain, and
// loaded by the game.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "tools/datakit/zone_layout.h"

namespace {

// Reads a file of the data set under the folder named by Z44_CD as raw bytes. A file that cannot
// be opened fails the current test and gives an empty vector, which the callers' size checks then
// also report.
std::vector<uint8_t> cd_bytes(const std::string &name)
{
    const std::filesystem::path path = std::filesystem::path(std::getenv("Z44_CD")) / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An entry as stored in its cell, plus its position on the whole map in feet; the entry's own x
// and z are offsets within its 16,384 ft cell.
struct placed_object {
    gndobj_entry e;
    int32_t x_ft, z_ft;
};

// Every entry of a zone's file, checked for its table and list bounds.
std::vector<placed_object> zone_objects(const std::string &folder)
{
    // GNDOBJS.BIN starts with a table of 4096 32-bit offsets, one per cell of a 64 by 64 grid, so
    // the table alone takes 16,384 bytes; an offset of 0 marks an empty cell.
    const std::vector<uint8_t> f = cd_bytes(folder + "/GNDOBJS.BIN");
    std::vector<placed_object> out;
    EXPECT_GE(f.size(), 16384u);
    // The size check in the loop condition keeps a short file from being read past its end after
    // the failed expectation above.
    for (int32_t cell = 0; cell < 4096 && f.size() >= 16384; cell++) {
        int32_t offset;
        std::memcpy(&offset, f.data() + 4 * cell, 4);
        if (offset == 0)
            continue;
        // A list must start past the table, on an even byte, with room for its 16-bit count.
        EXPECT_TRUE(offset >= 16384 && offset % 2 == 0 && (size_t)offset + 2 <= f.size()) << folder << " " << cell;
        int16_t count;
        std::memcpy(&count, f.data() + offset, 2);
        EXPECT_GT(count, 0);
        // A list is a 16-bit count followed by that many 12-byte entries, and all of them must lie
        // inside the file.
        EXPECT_LE((size_t)offset + 2 + 12 * (size_t)count, f.size());
        for (int32_t k = 0; k < count; k++) {
            placed_object p{};
            std::memcpy(&p.e, f.data() + offset + 2 + 12 * k, 12);
            // An entry's offsets must stay below 16,384 ft so that it lies inside its own cell.
            EXPECT_LT(p.e.x, 0x4000);
            EXPECT_LT(p.e.z, 0x4000);
            // Cells run in x by rows of 64: cell 65 with e.x 100 lies at x 16,484 ft and z 16,384
            // + e.z ft.
            p.x_ft = cell / 64 * 16384 + p.e.x;
            p.z_ft = cell % 64 * 16384 + p.e.z;
            out.push_back(p);
        }
    }
    return out;
}

// Height of ground post (i, j): posts come in rows of 257 with 18 bytes each, and the height is
// the record's first two bytes, low byte first. 257 posts span 256 steps of 4,096 ft, the same
// width as the map's 64 cells of 16,384 ft.
int post_height(const std::vector<uint8_t> &posts, int i, int j)
{
    const size_t at = ((size_t)i * 257 + j) * 18;
    return posts[at] | posts[at + 1] << 8;
}

} // namespace

TEST(GroundObjectData, EveryObjectStandsOnFlatGroundAtZero)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        // FXGRDPST.BIN holds the zone's ground posts, which post_height reads.
        const std::vector<uint8_t> posts = cd_bytes(std::string(z.folder) + "/FXGRDPST.BIN");
        const std::vector<placed_object> objects = zone_objects(z.folder);
        EXPECT_GT(objects.size(), 100u) << z.folder;
        for (const placed_object &p : objects) {
            // The post square that holds the object: x 20,000 ft gives i = 4, so posts 4 and 5
            // bound it. Each height is read as a non-negative number, so a zero sum means that all
            // four corners are at zero.
            const int i = p.x_ft / 4096, j = p.z_ft / 4096;
            EXPECT_EQ(post_height(posts, i, j) + post_height(posts, i + 1, j) + post_height(posts, i, j + 1) +
                          post_height(posts, i + 1, j + 1),
                      0)
                << z.folder << " shape " << p.e.shape << " at " << p.x_ft << ", " << p.z_ft;
        }
    }
}

TEST(GroundObjectData, TwoIlsBeaconsPerAirfieldAtItsThresholdsFacingTheLandingDirections)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        // Beacons counted per airfield, so that each airfield can be checked for the expected
        // number below.
        std::vector<int32_t> attached(z.airfield_count, 0);
        for (const placed_object &p : zone_objects(z.folder)) {
            if (p.e.shape != zone_layout::ILS_BEACON_SHAPE)
                continue;
            // The airfield the game attaches it to: the first within 14,000 ft.
            int32_t owner = -1;
            // Only the first airfield in range takes the beacon. The airfield list test separately
            // requires each beacon to be near just one airfield.
            for (int32_t k = 0; k < z.airfield_count && owner < 0; k++)
                if (std::hypot(p.x_ft - z.airfields[k].centre.x, p.z_ft - z.airfields[k].centre.z) <= 14000)
                    owner = k;
            ASSERT_GE(owner, 0) << z.folder;
            attached[owner]++;
            const zone_layout::airfield &a = z.airfields[owner];
            // 4,000 ft from the middle (1,000 ft in from a 10,000 ft runway's
            // end), on the runway's line, facing the middle.
            const double dx = p.x_ft - a.centre.x, dz = p.z_ft - a.centre.z;
            EXPECT_NEAR(std::hypot(dx, dz), 4000, 1.5) << a.name;
            // Bearing from the beacon to the runway's middle in degrees, with x as the sine term
            // and z as the cosine term, the same convention the runway test uses for headings.
            const double towards_deg = std::atan2(-dx, -dz) * 180 / 3.14159265358979323846;
            // Headings are stored in 65,536 units per turn, so 16,384 is 90 degrees.
            const double heading_deg = p.e.heading * 360.0 / 65536.0;
            // remainder folds the difference into -180..180, so 359.9 and 0.1 degrees come out 0.2
            // apart.
            const double off = std::remainder(towards_deg - heading_deg, 360.0);
            EXPECT_NEAR(off, 0, 0.05) << a.name;
            // Taken modulo 180, either landing direction of the runway passes, which lets beacons
            // at opposite thresholds both match the one runway heading.
            EXPECT_TRUE(std::abs(std::remainder(heading_deg - a.heading_deg, 180.0)) < 0.01) << a.name;
        }
        for (int32_t k = 0; k < z.airfield_count; k++)
            EXPECT_EQ(attached[k], zone_layout::ILS_BEACONS_PER_AIRFIELD) << z.airfields[k].name;
    }
}

TEST(GroundObjectData, SymbolsBySideAndTheSideSpecificBitOnlyForTheEnemyOutsideKorea)
{
    int32_t bridges = 0;
    for (const zone_layout::zone &z : zone_layout::zones) {
        // Korea is the one zone expected to have no side-specific objects.
        const bool korea = std::string(z.folder) == "korea.wz";
        int32_t side_specific = 0, special = 0, friendly = 0, enemy = 0;
        for (const placed_object &p : zone_objects(z.folder)) {
            // Bits 1 and 2 hold the map symbol, 1 for friendly and 2 for enemy; the value 3 is
            // refused.
            const int32_t symbol = (p.e.flags >> 1) & 3;
            EXPECT_NE(symbol, 3);
            friendly += symbol == 1;
            enemy += symbol == 2;
            if (p.e.flags & 0x2000) {
                side_specific++;
                EXPECT_EQ(symbol, 2) << z.folder << " " << p.e.shape;
            }
            // Only the symbol bits and 0x2000 may be set in the file.
            EXPECT_EQ(p.e.flags & ~0x2006, 0) << z.folder; // bit 0 is the loader's
            // An entry with any of these shapes counts as special, and every zone needs at least
            // one.
            for (int32_t s : {125, 127, 387, 441, 442, 482, 483, 505, 890, 906, 908})
                special += p.e.shape == s;
            // Bridges are counted over all zones together, so a single zone with a bridge is
            // enough.
            bridges += p.e.shape == 215;
        }
        EXPECT_GT(friendly, 0) << z.folder;
        EXPECT_GT(enemy, 0) << z.folder;
        EXPECT_GT(special, 0) << z.folder;
        if (korea)
            EXPECT_EQ(side_specific, 0);
        else
            EXPECT_GT(side_specific, 0) << z.folder;
    }
    EXPECT_GT(bridges, 0);
}

TEST(GroundObjectData, TheGameLoadsEveryZonesFile)
{
    debug_init();
    // The data set is found through its marker file before the shapes are loaded from its 3DDATA
    // folder. Every zone below is checked against this one set of shapes.
    cd_find_drive("z44.rop");
    obj3d_free_shapes();
    obj3d_load_shapes_from("3DDATA\\");
    for (const zone_layout::zone &z : zone_layout::zones) {
        world3d_setup setup{};
        // The folder is given with a trailing backslash, as in "korea.wz\".
        std::snprintf(setup.world_folder, sizeof setup.world_folder, "%s\\", z.folder);
        // The setup points at a local, so it is set before gndobj_load and cleared again at the
        // end of each pass.
        world3d_current_setup = &setup;
        gndobj_load();
        int32_t entries = 0, special = 0;
        for (const gndobj_list &l : gndobj_cells)
            for (int32_t k = 0; k < l.count; k++) {
                entries++;
                // Some loaded entries must carry GNDOBJ_SPECIAL, and every entry's shape number
                // must resolve to a loaded shape.
                special += (l.entries[k].flags & GNDOBJ_SPECIAL) != 0;
                EXPECT_NE(obj3d_shape(l.entries[k].shape), nullptr) << l.entries[k].shape;
            }
        // The game must load exactly as many entries as the file holds.
        EXPECT_EQ(entries, (int32_t)zone_objects(z.folder).size()) << z.folder;
        EXPECT_GT(special, 0) << z.folder;
        world3d_current_setup = nullptr;
    }
    // The shapes are freed again at the end, as they were before loading.
    obj3d_free_shapes();
}

// "AIRFIELD.BIN": the layout's airfields in order, each name and frequency
// terminated in its field, the reference point at the runway's middle; every
// beacon of the map within 14,000 ft of its own airfield only, and the
// runways as the autoland needs them (headings a multiple of 10 degrees).
TEST(GroundObjectData, AirfieldListMatchesTheLayoutAndItsBeacons)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        const std::vector<uint8_t> f = cd_bytes(std::string(z.folder) + "/AIRFIELD.BIN");
        // The file is a 32-bit count followed by one 32-byte record per airfield, so two airfields
        // make 68 bytes.
        ASSERT_EQ(f.size(), 4 + 32 * (size_t)z.airfield_count) << z.folder;
        int32_t count;
        std::memcpy(&count, f.data(), 4);
        ASSERT_EQ(count, z.airfield_count);
        for (int32_t k = 0; k < count; k++) {
            // Record layout: the name starts at byte 0 (at most 16 characters plus its
            // terminator), the frequency at byte 17, and x and z are at bytes 24 and 28.
            const uint8_t *e = f.data() + 4 + 32 * k;
            const zone_layout::airfield &a = z.airfields[k];
            EXPECT_EQ(std::string((const char *)e), a.name);
            EXPECT_LE(std::strlen(a.name), 16u);
            EXPECT_EQ(std::string((const char *)e + 17), a.frequency);
            const std::string freq((const char *)e + 17);
            // A frequency has five characters with the point fourth, as in "110.3".
            EXPECT_TRUE(freq.size() == 5 && freq[3] == '.' && std::isdigit(freq[0]) && std::isdigit(freq[4])) << freq;
            int32_t x, zz;
            std::memcpy(&x, e + 24, 4);
            std::memcpy(&zz, e + 28, 4);
            // Positions are stored in 1/256 ft, so a centre at x 50,000 ft is stored as
            // 12,800,000.
            EXPECT_EQ(x, a.centre.x * 256);
            EXPECT_EQ(zz, a.centre.z * 256);
            EXPECT_EQ(a.heading_deg % 10, 0) << a.name;
        }
        // Beacons within 14,000 ft of each airfield; no airfield may have more than 4.
        std::vector<int32_t> near(z.airfield_count, 0);
        for (const placed_object &p : zone_objects(z.folder)) {
            if (p.e.shape != zone_layout::ILS_BEACON_SHAPE)
                continue;
            int32_t airfields_near = 0;
            for (int32_t k = 0; k < z.airfield_count; k++)
                if (std::hypot(p.x_ft - z.airfields[k].centre.x, p.z_ft - z.airfields[k].centre.z) <= 14000) {
                    airfields_near++;
                    near[k]++;
                }
            // A beacon near two airfields would be attached only to the first of them, so each
            // beacon must be near exactly one.
            EXPECT_EQ(airfields_near, 1) << z.folder << " " << p.x_ft << ", " << p.z_ft;
        }
        for (int32_t k = 0; k < z.airfield_count; k++)
            EXPECT_LE(near[k], 4) << z.airfields[k].name;
    }
}

// An aircraft rolls the whole length of every runway without meeting a solid
// ground object: the ILS beacons stand on the centreline where the glide
// path meets it and where the autoland's landing roll ends, so they lie
// flush. Checked with the game's own point test, every 10 ft along the
// centreline and both edges, at the height of a rolling aircraft's reference
// point (5 ft) and at the ground.
TEST(GroundObjectData, NothingSolidStandsOnARunway)
{
    debug_init();
    cd_find_drive("z44.rop");
    obj3d_free_shapes();
    obj3d_load_shapes_from("3DDATA\\");
    constexpr double PI = 3.14159265358979323846;
    for (const zone_layout::zone &z : zone_layout::zones) {
        world3d_setup setup{};
        std::snprintf(setup.world_folder, sizeof setup.world_folder, "%s\\", z.folder);
        world3d_current_setup = &setup;
        gndobj_load();
        for (int32_t k = 0; k < z.airfield_count; k++) {
            const zone_layout::airfield &a = z.airfields[k];
            // Unit vector along the runway, with x from the sine and z from the cosine of the
            // heading.
            const double h = a.heading_deg * PI / 180, ux = std::sin(h), uz = std::cos(h);
            const double half = zone_layout::RUNWAY_LENGTH_FT / 2.0, edge = zone_layout::RUNWAY_WIDTH_FT / 2.0;
            int32_t hits = 0;
            // Steps of 10 ft from end to end, so a 10,000 ft runway gives 1,001 stations. Each
            // station is tested at three lateral positions and two heights.
            for (double along = -half; along <= half; along += 10)
                for (double side : {-edge, 0.0, edge})
                    for (int32_t altitude : {1280, 0}) {
                        // The point test takes coordinates in 1/256 ft. side moves across the
                        // runway along (uz, -ux), and the altitude 1280 is 5 ft.
                        const int32_t point[3] = {(int32_t)std::lround((a.centre.x + along * ux + side * uz) * 256),
                                                  (int32_t)std::lround((a.centre.z + along * uz - side * ux) * 256),
                                                  altitude};
                        int32_t hit[3];
                        const gndobj_entry *e = gndobj_point_hit(point, hit, nullptr);
                        // Only a runway's first hit is reported in detail, so a blocked runway
                        // does not flood the output; the total is still checked below.
                        if (e != nullptr && hits++ == 0)
                            ADD_FAILURE() << a.name << " " << along << " ft along, " << side << " ft aside, altitude "
                                          << altitude << ": shape " << e->shape;
                    }
            EXPECT_EQ(hits, 0) << a.name;
        }
        // Cleared because setup is a local of this pass.
        world3d_current_setup = nullptr;
    }
    obj3d_free_shapes();
}
