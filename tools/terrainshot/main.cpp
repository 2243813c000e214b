// terrainshot: pictures of the sample war zones' terrain, rendered headless.
//   terrainshot FOLDER            every zone from its three cameras at terrain
//                                 detail 3 on the board and on the 8-bit
//                                 screen, and its map flat and in relief, into
//                                 FOLDER/<zone>-<camera>.png,
//                                 <zone>-<camera>-screen.png, <zone>-map.png
//                                 and <zone>-relief.png
//   terrainshot ZONE OUT.png X Z ALTITUDE HEADING PITCH [DETAIL [RANGE [screen]]]
//                                 one picture; place in feet, angles in degrees
//   terrainshot --map ZONE OUT.png [flat|relief|contours [ANGLE]]
//                                 the zone's whole map (flat by default)
// Run it in a folder of its own: the maths tables are written there.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

bool save(const std::string &path)
{
    if (!terrainshot_save_png(path)) {
        std::fprintf(stderr, "terrainshot: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The zone's map in one of its looks: the planner's flat map, with contours
// every 250 ft, or in relief.
terrainshot_map map_look(const char *look)
{
    terrainshot_map map;
    if (std::strcmp(look, "relief") == 0) {
        map.relief = true;
    } else if (std::strcmp(look, "contours") == 0) {
        map.setup.flags |= MAPVIEW_CONTOURS;
    } else if (std::strcmp(look, "flat") != 0) {
        std::fprintf(stderr, "terrainshot: a map is flat, relief or contours, not %s\n", look);
        std::exit(2);
    }
    return map;
}

int all_zones(const std::string &folder)
{
    std::filesystem::create_directories(folder);
    for (int z = 0; z < zone_layout::ZONE_COUNT; z++) {
        const std::string zone = zone_layout::zones[z].folder;
        const std::string stem = folder + "/" + zone.substr(0, zone.find('.')) + "-";
        terrainshot_open(zone.c_str());
        for (const terrainshot_camera &c : terrainshot_cameras(z)) {
            terrainshot_view view;
            terrainshot_render(c, view);
            if (!save(stem + c.name + ".png"))
                return 1;
            view.software = true;
            terrainshot_render(c, view);
            if (!save(stem + c.name + "-screen.png"))
                return 1;
        }
        for (const char *look : {"flat", "relief"}) {
            terrainshot_render_map(map_look(look));
            if (!save(stem + (std::strcmp(look, "flat") == 0 ? "map" : look) + ".png"))
                return 1;
        }
        terrainshot_close();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2)
        return all_zones(argv[1]);
    if (argc >= 4 && std::strcmp(argv[1], "--map") == 0) {
        terrainshot_map map = map_look(argc > 4 ? argv[4] : "flat");
        if (argc > 5)
            map.angle_deg = std::atoi(argv[5]);
        terrainshot_open(argv[2]);
        terrainshot_render_map(map);
        const bool saved = save(argv[3]);
        terrainshot_close();
        return saved ? 0 : 1;
    }
    if (argc < 8) {
        std::fprintf(stderr, "usage: terrainshot FOLDER\n"
                             "       terrainshot ZONE OUT.png X Z ALTITUDE HEADING PITCH [DETAIL [RANGE [screen]]]\n"
                             "       terrainshot --map ZONE OUT.png [flat|relief|contours [ANGLE]]\n");
        return 2;
    }
    terrainshot_camera c{"picture", std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                         std::atoi(argv[7])};
    terrainshot_view view;
    if (argc > 8)
        view.detail = std::atoi(argv[8]);
    if (argc > 9)
        view.visual_range = std::atoi(argv[9]);
    if (argc > 10)
        view.software = std::strcmp(argv[10], "screen") == 0;
    terrainshot_open(argv[1]);
    terrainshot_render(c, view);
    const bool saved = save(argv[2]);
    terrainshot_close();
    return saved ? 0 : 1;
}
