// The sample worlds as the datakit wrote them, read back from the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datakit/palette_roles.h"
#include "tools/datakit/zone_layout.h"

namespace {

std::vector<uint8_t> cd_file(const std::string &name)
{
    const std::filesystem::path path = std::filesystem::path(std::getenv("Z44_CD")) / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct post_file {
    std::vector<uint8_t> bytes;
    explicit post_file(const std::string &zone) : bytes(cd_file(zone + "/FXGRDPST.BIN")) {}
    const uint8_t *at(int i, int j) const { return &bytes[((size_t)i * 257 + j) * 18]; }
    int height(int i, int j) const { return at(i, j)[0] | at(i, j)[1] << 8; }
    // The cell holding a point in feet: all four posts at 0 and both
    // triangles drawn at once.
    bool flat_feature_cell(double x_ft, double z_ft) const
    {
        const int i = (int)(x_ft / 4096), j = (int)(z_ft / 4096);
        return height(i, j) == 0 && height(i + 1, j) == 0 && height(i, j + 1) == 0 && height(i + 1, j + 1) == 0 &&
               (at(i, j)[15] & 0x80) && (at(i, j)[16] & 0x80);
    }
};

} // namespace

TEST(WorldData, EveryFileIsThereAtItsSize)
{
    struct {
        const char *name;
        size_t size;
    } zone_files[] = {
        {"FXGRDPST.BIN", 257 * 257 * 18}, {"TEXT64.RAW", 194 * 4096}, {"TERRTEXT.BMP", 194 * 1024},
        {"TEXT64SP.RAW", 62 * 4096},      {"TERRAIN.RGB", 64 * 3},    {"TERRCOLS.BIN", 2},
        {"3dpal.rgb", 224 * 3},           {"FOG.RGB", 20 * 3},        {"FOGDULL.RGB", 20 * 3},
        {"GLASS.CMP", 256},
    };
    for (const zone_layout::zone &z : zone_layout::zones) {
        for (const auto &f : zone_files)
            EXPECT_EQ(cd_file(std::string(z.folder) + "/" + f.name).size(), f.size) << z.folder << " " << f.name;
        EXPECT_LE(cd_file(std::string(z.folder) + "/TERRCOLS.BIN")[1], 184) << z.folder;
    }
    struct {
        const char *name;
        size_t size;
    } shared[] = {{"3DDATA/3DPAL.RGB", 224 * 3}, {"3DDATA/CLEAR.RGB", 39},          {"3DDATA/OVERCAST.RGB", 39},
                  {"3DDATA/ABOVE.RGB", 39},      {"3DDATA/TERRTEXT.CMP", 4 * 97 * 64}, {"COCKPITS/COCKPITS.RGB", 32 * 3}};
    for (const auto &f : shared)
        EXPECT_EQ(cd_file(f.name).size(), f.size) << f.name;

    // Effect pictures: bare indexes, some clear and some drawn.
    struct {
        const char *name;
        int count;
        size_t size;
    } pictures[] = {{"SMOKE", 8, 32 * 32},   {"GNDEXP", 32, 64 * 32}, {"NEWGND", 32, 64 * 32},
                    {"AIREXP", 20, 64 * 64}, {"AIREXL", 20, 64 * 64}, {"FLKEXP", 20, 64 * 64}};
    for (const auto &p : pictures) {
        for (int d = 1; d <= p.count; d++) {
            const std::string name = std::string("3DDATA/") + p.name + std::to_string(d) + ".BMP";
            const std::vector<uint8_t> texels = cd_file(name);
            ASSERT_EQ(texels.size(), p.size) << name;
            size_t clear = 0;
            for (uint8_t t : texels)
                clear += t == 0;
            EXPECT_GT(clear, 0u) << name;
            EXPECT_LT(clear, texels.size()) << name;
        }
    }

    // The cockpit's roles: the attitude sky is blue, its ground brown.
    const std::vector<uint8_t> cockpit = cd_file("COCKPITS/COCKPITS.RGB");
    auto rgb = [&](int colour) { return &cockpit[(colour - 224) * 3]; };
    EXPECT_GT(rgb(palette_roles::COCKPIT_ATTITUDE_SKY)[2], rgb(palette_roles::COCKPIT_ATTITUDE_SKY)[0]);
    EXPECT_GT(rgb(palette_roles::COCKPIT_ATTITUDE_GROUND)[0], rgb(palette_roles::COCKPIT_ATTITUDE_GROUND)[2]);
    EXPECT_GT(rgb(palette_roles::COCKPIT_MARKS)[1], 200);
}

// An effect picture as the datakit wrote it: palette indexes, 0 clear.
struct effect_picture {
    int width, height;
    std::vector<uint8_t> texels;
    effect_picture(const std::string &name, int w, int h) : width(w), height(h), texels(cd_file("3DDATA/" + name)) {}
    uint8_t at(int x, int y) const { return texels[(size_t)y * width + x]; }
    // Clear texels that no clear path joins to the border: holes in the
    // shape, which the board shows as round blotches once it magnifies it.
    int holes() const
    {
        std::vector<uint8_t> outside(texels.size(), 0);
        std::vector<int> todo;
        auto reach = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= width || y >= height || at(x, y) != 0 || outside[(size_t)y * width + x])
                return;
            outside[(size_t)y * width + x] = 1;
            todo.push_back(y * width + x);
        };
        for (int x = 0; x < width; x++) {
            reach(x, 0);
            reach(x, height - 1);
        }
        for (int y = 0; y < height; y++) {
            reach(0, y);
            reach(width - 1, y);
        }
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            reach(i % width - 1, i / width);
            reach(i % width + 1, i / width);
            reach(i % width, i / width - 1);
            reach(i % width, i / width + 1);
        }
        int n = 0;
        for (size_t i = 0; i < texels.size(); i++)
            n += texels[i] == 0 && !outside[i];
        return n;
    }
    // The share of the drawn texels that `in` takes.
    template <class In> double share(In &&in_set) const
    {
        int drawn = 0, in = 0;
        for (uint8_t t : texels) {
            drawn += t != 0;
            in += t != 0 && in_set(t);
        }
        return drawn ? (double)in / drawn : 0;
    }
    // The share of the drawn texels in entries first .. first + count - 1.
    double share(int first, int count) const
    {
        return share([&](uint8_t t) { return t >= first && t < first + count; });
    }
};

// The fire ramp runs from embers through red and orange to white hot: red
// leads every entry, green rises along the ramp, and its middle is orange.
TEST(WorldData, TheFireRampRunsThroughTheColoursOfAFlame)
{
    using namespace palette_roles;
    const std::vector<uint8_t> pal = cd_file("3DDATA/3DPAL.RGB");
    ASSERT_GT(pal.size(), (size_t)FIRE_LAST * 3 + 2);
    auto channel = [&](int k, int c) { return (int)pal[(size_t)fire_entry(k) * 3 + c]; };
    for (int k = 0; k < FIRE_COUNT; k++) {
        EXPECT_GE(channel(k, 0), channel(k, 1)) << k;
        EXPECT_GE(channel(k, 1), channel(k, 2)) << k;
        if (k > 0) {
            EXPECT_GT(channel(k, 1), channel(k - 1, 1)) << k;
        }
    }
    const int middle = FIRE_COUNT / 2;
    EXPECT_GT(channel(middle, 0), 220);
    EXPECT_LT(channel(middle, 2), 60);
    EXPECT_LT(channel(middle, 1), channel(middle, 0) * 3 / 4) << "orange, not a pale salmon";
    EXPECT_GT(channel(FIRE_COUNT - 1, 2), 180) << "white hot";
}

// The displays draw with some palette entries by role, in every 3D palette
// the datakit writes: 179 is a grey (neutral and far radar contacts) that
// stands apart from the friendly 217 and the pages' background 208; 204
// (enemy contacts, warnings) and 207 (enemy contacts under night vision) are
// colours apart from the greys and the text 222; the greys run neutral from
// dark to light; the glow's 178 and 180 are flame reds.
TEST(WorldData, TheDisplaysRoleColoursReadAsTheirRoles)
{
    using namespace palette_roles;
    struct colour {
        int r, g, b;
        int chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
        int brightness() const { return (r + g + b) / 3; }
        int distance(const colour &o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
    };
    std::vector<std::string> files = {"3DDATA/3DPAL.RGB"};
    for (const zone_layout::zone &z : zone_layout::zones)
        files.push_back(std::string(z.folder) + "/3dpal.rgb");
    for (const std::string &file : files) {
        const std::vector<uint8_t> pal = cd_file(file);
        ASSERT_EQ(pal.size(), (size_t)COCKPIT_FIRST * 3) << file;
        auto at = [&](int i) { return colour{pal[(size_t)i * 3], pal[(size_t)i * 3 + 1], pal[(size_t)i * 3 + 2]}; };
        const colour grey = at(RADAR_GREY), friendly = at(217), background = at(GREY_FIRST), text = at(222);

        EXPECT_LE(grey.chroma(), 8) << file << ": 179 is a grey";
        EXPECT_GE(std::abs(grey.brightness() - friendly.brightness()), 30) << file << ": 179 beside the friendly 217";
        EXPECT_GE(grey.brightness() - background.brightness(), 60) << file << ": 179 on the background 208";

        for (const int entry : {ENEMY_WARNING, MAP_SIDE_NEUTRAL}) {
            const colour c = at(entry);
            EXPECT_GE(c.chroma(), 150) << file << ": " << entry << " is a colour, not a grey";
            for (int g = GREY_FIRST; g < GREY_FIRST + GREY_COUNT; g++)
                EXPECT_GE(c.distance(at(g)), 200) << file << ": " << entry << " beside the grey " << g;
        }
        EXPECT_GT(at(ENEMY_WARNING).r, 2 * at(ENEMY_WARNING).g) << file << ": the enemy and warning colour is a red";

        for (int g = GREY_FIRST; g < GREY_FIRST + GREY_COUNT; g++) {
            EXPECT_LE(at(g).chroma(), 4) << file << ": " << g;
            if (g > GREY_FIRST) {
                EXPECT_GT(at(g).brightness(), at(g - 1).brightness()) << file << ": " << g;
            }
        }
        EXPECT_GE(text.brightness(), 200) << file << ": the text 222 is light";

        for (const int entry : {GLOW_TIP, GLOW_BASE}) {
            const colour c = at(entry);
            EXPECT_TRUE(is_fire_entry(entry)) << entry;
            EXPECT_TRUE(c.r >= 150 && c.g < c.r / 2 && c.b < 40) << file << ": the glow's " << entry << " is a flame red";
        }
    }
}

// The blasts burn: the first two frames of every fire set are mostly fire,
// the first with a white-hot core, the last of the ground and air sets are smoke; the puffs
// are greys; and no picture holds a clear hole.
TEST(WorldData, TheEffectPicturesAreSolidFireAndSoftSmoke)
{
    using namespace palette_roles;
    struct set {
        const char *name;
        int count, width, height;
        bool burns;
    } sets[] = {{"SMOKE", 8, 32, 32, false}, {"GNDEXP", 32, 64, 32, true}, {"NEWGND", 32, 64, 32, true},
                {"AIREXP", 20, 64, 64, true}, {"AIREXL", 20, 64, 64, true}, {"FLKEXP", 20, 64, 64, true}};
    const ramp &grey = object_groups[GROUP_GREY];
    for (const set &s : sets)
        for (int d = 1; d <= s.count; d++) {
            const std::string name = std::string(s.name) + std::to_string(d) + ".BMP";
            const effect_picture p(name, s.width, s.height);
            EXPECT_EQ(p.holes(), 0) << name;
            if (!s.burns) {
                EXPECT_EQ(p.share(grey.first, grey.count), 1.0) << name << ": a grey puff";
            } else if (d <= 2) {
                EXPECT_GT(p.share(is_fire_entry), 0.8) << name << ": fire";
                if (d == 1) {
                    EXPECT_GT(p.share(fire_entry(FIRE_COUNT - 3), 3), 0.05) << name << ": a white-hot core";
                }
            } else if (d == s.count) {
                EXPECT_LT(p.share(is_fire_entry), 0.05) << name << ": smoke";
            }
            EXPECT_EQ(p.share(RADAR_GREY, 1), 0.0) << name << ": the radar's grey";
        }
}

TEST(WorldData, AirfieldsTownsAndTheSeaLieOnFlatGround)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        const post_file posts(z.folder);
        for (int32_t k = 0; k < z.airfield_count; k++) {
            const zone_layout::airfield &a = z.airfields[k];
            EXPECT_EQ(a.heading_deg % 10, 0) << a.name;
            EXPECT_LE(std::string(a.name).size(), 16u) << a.name;
            const double h = a.heading_deg * 3.14159265358979323846 / 180.0;
            const double along[2] = {std::sin(h), std::cos(h)}, across[2] = {along[1], -along[0]};
            const double half = zone_layout::RUNWAY_LENGTH_FT / 2.0 + zone_layout::RUNWAY_OVERRUN_FT;
            for (double s = -half; s <= half; s += 250)
                for (double w = -zone_layout::RUNWAY_WIDTH_FT / 2.0; w <= zone_layout::RUNWAY_WIDTH_FT / 2.0; w += 75)
                    ASSERT_TRUE(posts.flat_feature_cell(a.centre.x + s * along[0] + w * across[0],
                                                        a.centre.z + s * along[1] + w * across[1]))
                        << z.folder << " " << a.name << " " << s << ", " << w;
        }
        for (int32_t k = 0; k < z.town_count; k++)
            EXPECT_TRUE(posts.flat_feature_cell(z.towns[k].centre.x, z.towns[k].centre.z)) << z.towns[k].name;
        for (int32_t k = 0; k < z.road_count; k++)
            for (int32_t p = 0; p < z.roads[k].count; p++)
                EXPECT_TRUE(posts.flat_feature_cell(z.roads[k].points[p].x, z.roads[k].points[p].z)) << z.roads[k].name;
        // Every cell drawn at once is flat at 0 (a feature or the sea).
        for (int i = 0; i < 256; i++)
            for (int j = 0; j < 256; j++)
                if (posts.at(i, j)[15] & 0x80) {
                    ASSERT_TRUE(posts.flat_feature_cell(i * 4096 + 2048, j * 4096 + 2048))
                        << z.folder << " " << i << ", " << j;
                }
    }
}

TEST(WorldData, TheGroundIsVariedAndWithinItsBounds)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        const post_file posts(z.folder);
        int highest = 0, main_textures = 0, special = 0, untextured = 0, diagonal = 0, sea = 0;
        int classes[8] = {};
        for (int i = 0; i < 257; i++)
            for (int j = 0; j < 257; j++)
                highest = std::max(highest, posts.height(i, j));
        for (int i = 0; i < 256; i++) {
            for (int j = 0; j < 256; j++) {
                const uint8_t *p = posts.at(i, j);
                for (int t : {p[15] & 0x7F, p[16] & 0x7F}) {
                    main_textures += t <= 96;
                    special += t >= 97 && t <= 126;
                    untextured += t == 127;
                }
                classes[p[14] & 7]++;
                classes[p[14] >> 3 & 7]++;
                diagonal += (p[14] & 0x40) != 0;
                sea += (p[15] & 0x7F) == 6 && (p[15] & 0x80);
                // Colours are terrain colours with shade ramps.
                ASSERT_GE(p[12], 71);
                ASSERT_LE(p[12], 134);
            }
        }
        EXPECT_LT(highest, 33280) << z.folder;
        EXPECT_GT(highest, 3000) << z.folder;
        EXPECT_GT(main_textures, 2 * 256 * 256 * 9 / 10) << z.folder;
        EXPECT_GT(special, 0) << z.folder;
        EXPECT_GT(untextured, 0) << z.folder;
        EXPECT_EQ(classes[7], 0) << z.folder;
        EXPECT_GT(diagonal, 256 * 256 / 10) << z.folder;
        EXPECT_LT(diagonal, 256 * 256 * 9 / 10) << z.folder;
        if (z.land_count > 0) {
            EXPECT_GT(sea, 1000) << z.folder;
        }
    }
    // Terrain textures and their colour maps use the terrain colours.
    for (const char *name : {"korea.wz/TEXT64.RAW", "korea.wz/TEXT64SP.RAW", "3DDATA/TERRTEXT.CMP"}) {
        for (uint8_t c : cd_file(name))
            ASSERT_TRUE(c >= palette_roles::TERRAIN_FIRST && c < palette_roles::TERRAIN_FIRST + palette_roles::TERRAIN_COUNT)
                << name << " " << (int)c;
    }
}
