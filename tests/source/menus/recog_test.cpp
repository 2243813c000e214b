// The vehicle recognition screen: its lists and buttons, the models' names
// and sub-objects, and its thread across many openings.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "frontend_fixture.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/menus/menus.h"
#include "source/menus/recog.h"
#include "source/weapons/objtypes.h"

namespace {

// Empties the stack and pushes the main screen and then the recognition screen, so each opening
// starts from the same stack.
void open_recog()
{
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    screen_stack_goto_locked(recog_screen);
    frontend_settle();
}

void click(const char *name)
{
    ui_object *b = frontend_find(recog_screen, name);
    // A failed ASSERT returns only from this helper; the calling test carries on.
    ASSERT_NE(b, nullptr) << name;
    frontend_click(b);
}


TEST(Recognition, TheButtonsStepThroughTheListsAndWrap)
{
    frontend_start();
    open_recog();
    // The screen opens on the aircraft list.
    EXPECT_EQ(recog_list, recog_aircraft);
    struct row {
        const char *button;
        const int32_t *list;
        int32_t key;
    };
    // The rows run in order, each from the previous row's position. Previous on the first aircraft
    // wraps to the last one, and next on the last ship wraps to the first. A list button moves to
    // that list's first entry.
    const row rows[] = {
        {"Previous object button", recog_aircraft, 686}, // the first aircraft's previous: the last
        {"Next object button", recog_aircraft, 34},
        {"Next object button", recog_aircraft, 3},
        {"Vehicles Button", recog_vehicles, 54},
        {"Next object button", recog_vehicles, 71},
        {"Ships Button", recog_ships, 130},
        {"Previous object button", recog_ships, 514},
        {"Next object button", recog_ships, 130}, // the last ship's next: the first
        {"Aircraft Button", recog_aircraft, 34},
    };
    for (const row &r : rows) {
        click(r.button);
        EXPECT_EQ(recog_list, r.list) << r.button;
        EXPECT_EQ(recog_list[recog_index], r.key) << r.button;
    }
}

TEST(Recognition, NamesLoseTheirBracketedClassOnlyHere)
{
    struct row {
        int32_t key;
        const char *shown;
    };
    // A bracketed class is removed along with its brackets but not the space before it, so "BMP2
    // (APC)" shows as "BMP2 ". A name without brackets, like the SA8's, is unchanged.
    const row rows[] = {{54, "BMP2 "}, {99, "ZSU23 Shilka "}, {84, "SA8 Romb 'Gecko'"}, {71, "MAZ543 "}};
    for (const row &r : rows) {
        char name[64];
        recog_display_name(r.key, name, sizeof name);
        EXPECT_STREQ(name, r.shown) << r.key;
    }
    EXPECT_STREQ(object_type_long_name(54), "BMP2 (APC)");
    char tiny[4];
    // A 4-byte buffer holds three characters and the terminator, so the name is cut to "SA8".
    recog_display_name(84, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "SA8");
}

TEST(Recognition, SubObjectsAndViewingDistancesFollowTheTable)
{
    frontend_start();
    open_recog();
    struct row {
        int32_t key, distance;
        std::vector<std::pair<int32_t, int32_t>> parts;
    };
    // Each row gives the distance recog_select_object returns and the shape set in each sub-object
    // slot. A model with no parts leaves every slot zero.
    const row rows[] = {
        {606, 7000, {{15, 1034}}},
        {3, 8000, {{0, 1217}, {1, 1214}, {2, 1219}}},
        {1145, 20000, {{0, 1156}, {1, 1153}}},
        {916, 1500, {{0, 707}}},
        {456, 6000, {}},
        // No distance of their own (0): the camera still stands off the model.
        {852, 1, {{0, 981}}},
        {966, 1, {{0, 981}}},
    };
    for (const row &r : rows) {
        EXPECT_EQ(recog_select_object(r.key), r.distance) << r.key;
        // Slots not listed must be zero, and the memcmp checks the whole array at once.
        int32_t expected[RECOG_PARTS] = {};
        for (const auto &[slot, shape] : r.parts)
            expected[slot] = shape;
        EXPECT_EQ(std::memcmp(expected, recog_parts, sizeof expected), 0) << r.key;
        // The camera stands 1.5 distances back and half a distance up. For 7000, that is z -10500
        // and altitude 3500; for the distance of 1, it is z -1 and altitude 0.
        EXPECT_EQ(recog_camera.z, (int32_t)(-1.5 * r.distance)) << r.key;
        EXPECT_EQ(recog_camera.altitude, r.distance / 2) << r.key;
    }
    // Another model: the size from the shape table, at least 1.
    EXPECT_GE(recog_select_object(130), 1);
}

TEST(Recognition, ThirtyOpeningsLeaveOneThreadAndNoMemoryBehind)
{
    frontend_start();
    // One opening and closing first, then a wait of up to 60 seconds for its thread to end, so the
    // heap baseline does not include that first thread.
    open_recog();
    screen_stack_pop();
    frontend_settle();
    const auto first_gone = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frontend_threads_named("Vehicle Visual") != 0 && std::chrono::steady_clock::now() < first_gone)
        thread_sleep(20);
    frontend_settle();
    // Heap in use after that first thread is gone; thirty more openings must return to exactly
    // this figure.
    const uint64_t used = memory_heap_used;
    for (int i = 0; i < 30; i++) {
        open_recog();
        EXPECT_LE(frontend_threads_named("Vehicle Visual"), 1);
        // Hidden and shown again before the thread's next pass.
        input_event hidden = {EV_DISPLAY, 0, 0, 0, 0}, shown = {EV_DISPLAY, 1, 0, 0, 0};
        // Hides and shows the screen directly, before its thread's next pass, and at most one
        // thread may survive.
        recog_screen_display(recog_screen, &hidden);
        recog_screen_display(recog_screen, &shown);
        frontend_settle();
        screen_stack_pop();
        frontend_settle();
    }
    // The last thread ends at its next pass, however late a loaded machine
    // gives it that pass.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frontend_threads_named("Vehicle Visual") != 0 && std::chrono::steady_clock::now() < give_up)
        thread_sleep(20);
    frontend_settle();
    EXPECT_EQ(frontend_threads_named("Vehicle Visual"), 0);
    // The heap matches the baseline once the last thread is gone.
    EXPECT_EQ(memory_heap_used, used);
}

// Every model of the three lists and every sub-object shape the table
// chooses is in the sample shape set with a size, and each model builds.
TEST(Recognition, EveryModelIsInTheSampleShapesAndBuilds)
{
    frontend_start();
    // Replaces the loaded shapes with the sample set from the 3DDATA folder under Z44_CD.
    obj3d_free_shapes();
    obj3d_load_shapes_from((std::string(std::getenv("Z44_CD")) + "/3DDATA/").c_str());
    ASSERT_NE(obj3d_shape_table, nullptr);
    std::vector<int32_t> keys;
    // Each list ends at -1; the three lists hold 58 keys together.
    for (const int32_t *list : {recog_aircraft, recog_vehicles, recog_ships})
        for (const int32_t *k = list; *k != -1; k++)
            keys.push_back(*k);
    EXPECT_EQ(keys.size(), 58u);
    const int32_t parts[] = {1217, 1214, 1219, 1228, 1231, 1229, 1226, 1224, 1225, 614, 620,
                             1034, 707,  787,  958,  964,  1042, 1044, 1043, 1156, 1153, 981};
    for (int32_t key : keys) {
        ASSERT_NE(obj3d_shape_table[key], nullptr) << key;
        // A shape has a size when its radius or its height is above zero.
        EXPECT_GT(std::max(obj3d_shape_table[key]->radius, obj3d_shape_table[key]->height), 0) << key;
        EXPECT_GE(recog_select_object(key), 1) << key;
    }
    // Each sub-object shape the table can choose must be loaded with a size as well.
    for (int32_t shape : parts) {
        ASSERT_NE(obj3d_shape_table[shape], nullptr) << shape;
        EXPECT_GT(std::max(obj3d_shape_table[shape]->radius, obj3d_shape_table[shape]->height), 0) << shape;
    }
}

} // namespace
