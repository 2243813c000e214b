/*
 * Loads the world's star map file whole into one memory block and keeps it in starmap_stars and
 * starmap_count until the next load or starmap_free. Each frame, starmap_draw skips stars too
 * bright for the current darkness and turns each star's three direction bytes into view
 * coordinates by summing coarse steps. It hands these to sky_plot_star, which plots one remapped
 * pixel when the point is inside the view. A failed load leaves an empty map, so drawing then
 * plots nothing.
 */
#include "library/3dvisual/starmap.h"

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/sky_internal.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/polygon.h"
#include "library/os/file.h"
#include "library/system/memory.h"

// Point into the block from file_load_variable and are released together by starmap_free.
star_record *starmap_stars;
int32_t starmap_count;

namespace {
// Passed as the source name with each memory and error call.
const char STARMAP_PATH[] = "\\library\\3dvisual\\starmap";
constexpr int STARMAP_LENGTH_LINE = 103;
constexpr int32_t PATH_SIZE = 160;

// Darkness each class needs: 0, 0, 0.25, 0.5 and 0.75 of full night.
constexpr int32_t starmap_thresholds[STAR_CLASSES] = {0, 0, 0x20000000, 0x40000000, 0x60000000};


// Every star's class and direction bytes within their ranges.
bool starmap_check(const star_record *stars, int32_t count)
{
    // One bad star rejects the whole file.
    for (int32_t k = 0; k < count; k++) {
        const star_record &s = stars[k];
        if (s.brightness >= STAR_CLASSES) {
            fatal_error("STARMAP.BIN star %d has brightness class %d; classes are 0-4.", STARMAP_PATH, __LINE__, k,
                        s.brightness);
            return false;
        }
        // x, z and altitude are checked alike.
        const uint8_t bytes[3] = {s.x, s.z, s.altitude};
        for (uint8_t b : bytes)
            if (b > STAR_DIRECTION_MOST) {
                fatal_error("STARMAP.BIN star %d has direction byte %d; directions are 0-64.", STARMAP_PATH,
                            __LINE__, k, b);
                return false;
            }
    }
    return true;
}

// A direction byte as a multiple-table index -32..32.
int32_t starmap_step(uint8_t b) { return (int32_t)b - VIEW3D_COARSE_STEPS; }
} // namespace

void starmap_load()
{
    // The old map is freed first, so every failure below leaves no stars loaded.
    starmap_free();
    char name[PATH_SIZE];
    world3d_world_path(name, sizeof name, "STARMAP.BIN");
    int32_t length = 0;
    void *block = file_load_variable(name, &length, STARMAP_PATH, __LINE__);
    if (block == nullptr)
        return;
    // A partial record is fatal, and the block is freed before the error is raised.
    if (length % (int32_t)sizeof(star_record) != 0) {
        memory_free(block, STARMAP_PATH, __LINE__);
        fatal_error("STARMAP.BIN file length is not a multiple of (sizeof) star.", STARMAP_PATH, STARMAP_LENGTH_LINE);
        return;
    }
    auto *stars = static_cast<star_record *>(block);
    const int32_t count = length / (int32_t)sizeof(star_record);
    if (!starmap_check(stars, count)) {
        memory_free(block, STARMAP_PATH, __LINE__);
        return;
    }
    // The block's ownership passes to the globals only after every check has passed.
    starmap_stars = stars;
    starmap_count = count;
}

// Class 3 gives 0x40000000, half of full night.
int32_t starmap_threshold(int32_t brightness) { return starmap_thresholds[brightness]; }

void starmap_draw()
{
    const int32_t darkness = view3d_settings.darkness;
    for (int32_t k = 0; k < starmap_count; k++) {
        const star_record &s = starmap_stars[k];
        // At darkness 0x30000000, classes 0-2 show and classes 3 and 4 are skipped.
        if (darkness < starmap_thresholds[s.brightness])
            continue;
        const int32_t x = starmap_step(s.x), z = starmap_step(s.z), a = starmap_step(s.altitude);
        int32_t view[3];
        // Each view axis sums three coarse steps, one per direction byte, read at table positions
        // 3 x axis to 3 x axis + 2.
        for (int axis = 0; axis < 3; axis++)
            view[axis] = view3d_add(view3d_add(view3d_coarse_step(3 * axis, x), view3d_coarse_step(3 * axis + 1, z)),
                                    view3d_coarse_step(3 * axis + 2, a));
        sky_plot_star(view[0], view[1], view[2], s.brightness);
    }
}

void sky_plot_star(int32_t h, int32_t d, int32_t v, int32_t brightness)
{
    clip_vertex point{};
    point.x = h;
    point.depth = d;
    point.height = view3d_scale_height(v);
    // A star is plotted only with a clip code of 0, so stars partly outside the view are not
    // plotted.
    if (view3d_clip_code(point.x, point.depth, point.height) != 0)
        return;
    view3d_project(&point);
    draw_point(point.sx, point.sy, pal3d_remap[SKY_COLOUR_STAR + brightness]);
}

// Clears the count together with the pointer, so starmap_draw then loops zero times.
void starmap_free()
{
    memory_free(starmap_stars, STARMAP_PATH, __LINE__);
    starmap_stars = nullptr;
    starmap_count = 0;
}
