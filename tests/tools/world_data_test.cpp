// The sample worlds as the datakit wrote them, read back from the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/os/file.h"
#include "source/initgame.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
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

namespace {

// A palette entry as the screen shows it, and its luminance by the weights
// of the palette's own grey tint (0.3, 0.59, 0.11).
struct shown_colour {
    int r, g, b;
    int chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
    int brightness() const { return (r + g + b) / 3; }
    int distance(const shown_colour &o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
    double luminance() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

shown_colour working(int entry)
{
    return {palette_working[entry][0], palette_working[entry][1], palette_working[entry][2]};
}

double luminance_apart(int a, int b) { return std::abs(working(a).luminance() - working(b).luminance()); }

// The program's palettes with its own palette effects: a war zone's world
// as a flight builds it (pal3d_build: "3DDATA/3DPAL.RGB", the zone's
// terrain, haze and sky; the cockpit's colours above), and the looks the
// frame gives it (pal3d_frame_update from the view settings, the
// night-vision look from the game's), the working palette made by
// palette_update.
class program_palette {
public:
    program_palette()
    {
        cd_find_drive("z44.rop");
        setup_.flags = WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES;
        std::snprintf(setup_.shapes_folder, sizeof setup_.shapes_folder, "%s", "3DDATA\\");
    }
    ~program_palette()
    {
        world3d_reset();
        gfx_reset();
        for (palette_effect *&e : night_vision_effects)
            e = nullptr;
        game_view_settings = view3d_default_settings;
        cd_reset();
    }
    // The zone's world, with the shared 3D palette.
    void build(const std::string &zone_folder)
    {
        std::snprintf(setup_.world_folder, sizeof setup_.world_folder, "%s\\", zone_folder.c_str());
        world3d_current_setup = &setup_;
        view3d_settings = view3d_default_settings;
        pal3d_build();
        const std::vector<uint8_t> cockpit = cd_file("COCKPITS/COCKPITS.RGB");
        palette_set_entries(cockpit.data(), palette_roles::COCKPIT_FIRST, palette_roles::COCKPIT_COUNT, 0);
        night_vision_palettes();
    }
    // Entries 0-223 from a 3D palette file instead.
    void use_entries(const std::vector<uint8_t> &pal)
    {
        palette_set_entries(pal.data(), 0, palette_roles::COCKPIT_FIRST, 0);
    }

    // The look of the frame for these view settings, without night vision.
    void frame(const view_settings &s, int32_t sky_state = 0, int32_t altitude = 0)
    {
        night_vision_look_off();
        view3d_set_settings(&s);
        view3d_sky_state = sky_state;
        view3d_camera.altitude = altitude;
        pal3d_sun_glare = 0;
        pal3d_frame_update();
        show();
    }
    // The night-vision look at a light level (0 night .. full day).
    void night_vision(int32_t light)
    {
        game_view_settings = view3d_default_settings;
        game_view_settings.darkness = FULL - light;
        night_vision_look_on();
        view3d_sky_state = 0;
        pal3d_frame_update();
        show();
    }
    static constexpr int32_t FULL = 0x7fffffff;

private:
    static void show()
    {
        palette_dirty = 1;
        palette_update();
    }
    world3d_setup setup_{};
};

// The margins of the displays' role colours under the program's looks, for
// the palette in force ("what" names it).
void expect_margins_under_the_looks(program_palette &p, const std::string &what)
{
    using namespace palette_roles;
    const int32_t FULL = program_palette::FULL;

    // At night the darkness fade takes the world's colours (2-167) down; the
    // HUD's night colour 208 stands above them all.
    view_settings night = view3d_default_settings;
    night.darkness = FULL;
    p.frame(night);
    double world = 0;
    for (int i = 2; i <= 167; i++)
        world = std::max(world, working(i).luminance());
    EXPECT_GE(working(GREY_FIRST).luminance() - world, 40) << what << ": the night HUD 208 above the darkened world";

    // Night vision, from night to full day: 207 (the enemy contacts, the
    // map page's texts) stands apart from the friendly 217, the text 222 and
    // the background 208, which the look does not fade.
    for (int quarter = 0; quarter <= 4; quarter++) {
        p.night_vision((int32_t)((int64_t)FULL * quarter / 4));
        for (const int other : {217, 222, GREY_FIRST})
            EXPECT_GE(luminance_apart(MAP_SIDE_NEUTRAL, other), 25)
                << what << ": under night vision at light " << quarter << "/4, 207 beside " << other;
    }

    // The cloud fade moves 2-191 towards its grey below and inside a layer
    // (and in the fogs), from level 0 to full; 179 stays apart from the
    // friendly 217, which it does not move.
    int32_t lowest = FULL, highest = 0;
    for (const int32_t mode : {CLOUD_LAYER, CLOUD_FOG, CLOUD_FOG_DENSE}) {
        view_settings clouds = view3d_default_settings;
        clouds.cloud_mode = mode;
        clouds.flags |= VIEW_CLOUDS;
        view3d_set_settings(&clouds);
        clouds = view3d_settings;
        double nearest = 255;
        std::string where;
        auto look = [&](const std::string &place) {
            lowest = std::min(lowest, pal3d_cloud_fade->level);
            highest = std::max(highest, pal3d_cloud_fade->level);
            if (luminance_apart(RADAR_GREY, 217) < nearest) {
                nearest = luminance_apart(RADAR_GREY, 217);
                where = place;
            }
        };
        for (int32_t feet = 1024; feet >= 0; feet -= 16) {
            p.frame(clouds, 0, clouds.cloud_base - feet * 256);
            look(std::to_string(feet) + " ft below the base");
        }
        if (mode == CLOUD_LAYER) {
            p.frame(clouds, 1, (clouds.cloud_base + clouds.cloud_top) / 2);
            look("inside the layer");
        }
        EXPECT_GE(nearest, 25) << what << ": 179 beside 217 in cloud mode " << mode << ", " << where;
    }
    EXPECT_EQ(lowest, 0) << what << ": the cloud fade from level 0";
    EXPECT_EQ(highest, FULL) << what << ": the cloud fade to full";
}

} // namespace

// The displays draw with some palette entries by role, in every 3D palette
// the datakit writes: 179 is a grey (neutral and far radar contacts) that
// stands apart from the friendly 217, the text 222 and the pages'
// background 208; 204 (enemy contacts, warnings) and 207 (neutral map
// symbols and approach cones; enemy contacts and the map page's texts under
// night vision) are colours apart from the greys; the greys run neutral from
// dark to light, 217 and the texts well above the background; the glow's
// 178 and 180 are flame reds. And so they stay under the program's own
// palette effects: the night's darkness (the HUD's night colour 208 above
// the world), the night-vision look at every light level (207 apart from
// 208, 217 and 222) and the cloud fade at every level (179 apart from 217).
TEST(WorldData, TheDisplaysRoleColoursReadAsTheirRoles)
{
    using namespace palette_roles;
    std::vector<std::string> files = {"3DDATA/3DPAL.RGB"};
    for (const zone_layout::zone &z : zone_layout::zones)
        files.push_back(std::string(z.folder) + "/3dpal.rgb");
    for (const std::string &file : files) {
        const std::vector<uint8_t> pal = cd_file(file);
        ASSERT_EQ(pal.size(), (size_t)COCKPIT_FIRST * 3) << file;
        auto at = [&](int i) {
            return shown_colour{pal[(size_t)i * 3], pal[(size_t)i * 3 + 1], pal[(size_t)i * 3 + 2]};
        };
        const shown_colour grey = at(RADAR_GREY), friendly = at(217), background = at(GREY_FIRST), text = at(222);

        EXPECT_LE(grey.chroma(), 8) << file << ": 179 is a grey";
        EXPECT_GE(std::abs(grey.brightness() - friendly.brightness()), 30) << file << ": 179 beside the friendly 217";
        EXPECT_GE(std::abs(grey.brightness() - text.brightness()), 30) << file << ": 179 beside the text 222";
        EXPECT_GE(grey.brightness() - background.brightness(), 60) << file << ": 179 on the background 208";
        for (const int entry : {215, 217, 219, 222})
            EXPECT_GE(at(entry).brightness() - background.brightness(), 60) << file << ": " << entry << " on 208";

        for (const int entry : {ENEMY_WARNING, MAP_SIDE_NEUTRAL}) {
            const shown_colour c = at(entry);
            EXPECT_GE(c.chroma(), 150) << file << ": " << entry << " is a colour, not a grey";
            for (int g = GREY_FIRST; g < GREY_FIRST + GREY_COUNT; g++)
                EXPECT_GE(c.distance(at(g)), 200) << file << ": " << entry << " beside the grey " << g;
        }
        EXPECT_GT(at(ENEMY_WARNING).r, 2 * at(ENEMY_WARNING).g) << file << ": the enemy and warning colour is a red";
        for (const int side : {MAP_SIDE_FRIEND, MAP_SIDE_ENEMY})
            EXPECT_GE(at(MAP_SIDE_NEUTRAL).distance(at(side)), 200) << file << ": 207 beside " << side;

        for (int g = GREY_FIRST; g < GREY_FIRST + GREY_COUNT; g++) {
            EXPECT_LE(at(g).chroma(), 4) << file << ": " << g;
            if (g > GREY_FIRST) {
                EXPECT_GT(at(g).brightness(), at(g - 1).brightness()) << file << ": " << g;
            }
        }
        EXPECT_GE(text.brightness(), 200) << file << ": the text 222 is light";

        for (const int entry : {GLOW_TIP, GLOW_BASE}) {
            const shown_colour c = at(entry);
            EXPECT_TRUE(is_fire_entry(entry)) << entry;
            EXPECT_TRUE(c.r >= 150 && c.g < c.r / 2 && c.b < 40) << file << ": the glow's " << entry << " is a flame red";
        }
    }

    // Under the looks: each zone's world with the shared palette, then with
    // the zone's own "3dpal.rgb".
    program_palette p;
    for (const zone_layout::zone &z : zone_layout::zones) {
        p.build(z.folder);
        expect_margins_under_the_looks(p, std::string("3DDATA/3DPAL.RGB in ") + z.folder);
        p.use_entries(cd_file(std::string(z.folder) + "/3dpal.rgb"));
        expect_margins_under_the_looks(p, std::string(z.folder) + "/3dpal.rgb");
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
