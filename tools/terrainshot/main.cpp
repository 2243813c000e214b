// terrainshot: pictures of the sample war zones' terrain, rendered headless.
//   terrainshot FOLDER            every zone from its three cameras at terrain
//                                 detail 3 into FOLDER/<zone>-<camera>.png
//   terrainshot ZONE OUT.png X Z ALTITUDE HEADING PITCH [DETAIL [RANGE]]
//                                 one picture; place in feet, angles in degrees
// Run it in a folder of its own: the maths tables are written there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

int main(int argc, char **argv)
{
    if (argc == 2) {
        std::filesystem::create_directories(argv[1]);
        for (int z = 0; z < zone_layout::ZONE_COUNT; z++) {
            const std::string zone = zone_layout::zones[z].folder;
            terrainshot_open(zone.c_str());
            for (const terrainshot_camera &c : terrainshot_cameras(z)) {
                terrainshot_render(c, terrainshot_view{});
                const std::string out = std::string(argv[1]) + "/" + zone.substr(0, zone.find('.')) + "-" + c.name + ".png";
                if (!terrainshot_save_png(out)) {
                    std::fprintf(stderr, "terrainshot: cannot write %s\n", out.c_str());
                    return 1;
                }
                std::printf("%s\n", out.c_str());
            }
            terrainshot_close();
        }
        return 0;
    }
    if (argc < 8) {
        std::fprintf(stderr, "usage: terrainshot FOLDER\n"
                             "       terrainshot ZONE OUT.png X Z ALTITUDE HEADING PITCH [DETAIL [RANGE]]\n");
        return 2;
    }
    terrainshot_camera c{"picture", std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                         std::atoi(argv[7])};
    terrainshot_view view;
    if (argc > 8)
        view.detail = std::atoi(argv[8]);
    if (argc > 9)
        view.visual_range = std::atoi(argv[9]);
    terrainshot_open(argv[1]);
    terrainshot_render(c, view);
    if (!terrainshot_save_png(argv[2])) {
        std::fprintf(stderr, "terrainshot: cannot write %s\n", argv[2]);
        return 1;
    }
    terrainshot_close();
    return 0;
}
