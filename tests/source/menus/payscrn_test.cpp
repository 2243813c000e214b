// The payload planner's window, clicked on: hardpoints and their mirrors,
// fitting racks and the targeting pods, the salvo window, removing and
// clearing stores, and the weight line.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"
#include "library/3dvisual/scene.h"
#include "library/gfxinit/fxinit.h"
#include "library/system/input.h"
#include "library/graphics/colour.h"
#include "source/initgame.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/payscrn.h"

namespace {

void open_payload()
{
    frontend_start();
    // Accepting rebuilds the 3D palettes of the world.
    world3d_load(&game_world_setup);
    pylon_load();
    wpn_load();
    for (pylon &p : pylons) {
        p.weapon = PAYLOAD_NONE;
        p.count = 0;
        p.actual_weight = 0;
        p.salvo = 0;
    }
    // The window the map screen built, shown over the map as its Pay tool shows it.
    screen_stack_goto(map_screen);
    object_set_visible(payload_window, 1);
    payload_screen_refresh();
    frontend_settle();
}

// Sent to the highlight: a store's picture may lie over it on the window.
void select_hardpoint(int32_t h)
{
    input_event select = {EV_SELECT, 0, 0, 0, 0};
    payload_hardpoint_event(payload_highlights[h], &select);
}

int32_t pictures_on(int32_t h)
{
    int32_t n = 0;
    for (int32_t j = 0; j < pylons[h].picture_count; j++)
        n += pylons[h].pictures[j] != nullptr;
    return n;
}

std::string text_of(ui_object *o)
{
    const char *t = object_get_text(o);
    return t != nullptr ? t : "";
}

TEST(PayloadPlanner, HoveringTheSelectedPylonsMirrorLeavesItsHighlight)
{
    open_payload();
    frontend_click(payload_highlights[2]);
    EXPECT_EQ(payload_selected_pylon, 2);
    EXPECT_EQ(text_of(payload_info_text1), "\n      SELECT A WEAPON");
    // The weapons pylon 2 can carry show.
    EXPECT_EQ(object_visible_flag(payload_weapon_buttons[9]), 1);
    EXPECT_EQ(object_visible_flag(payload_weapon_buttons[0]), 0);
    object_set_attrs(payload_highlights[7], {TAG_AT_BACK, 1, TAG_END});
    input_event enter = {EV_ENTER, 0, 0, 0, 0};
    payload_hardpoint_event(payload_highlights[7], &enter);
    EXPECT_EQ(object_is_in_front(payload_highlights[7]), 0);
    payload_hardpoint_event(payload_highlights[1], &enter);
    EXPECT_EQ(object_is_in_front(payload_highlights[1]), 1);
    EXPECT_EQ(object_is_in_front(payload_highlights[6]), 1);
}

// A press and release of the left button at a point of the screen.
void click_at(int32_t x, int32_t y)
{
    for (const input_event e : {input_event{EV_MOUSE_MOVE, 0, x, y, 0}, input_event{EV_MOUSE_CLICK, 1, x, y, 0},
                                input_event{EV_MOUSE_MOVE, 1, x, y, 0}, input_event{EV_MOUSE_CLICK, 0, x, y, 0}}) {
        event_post(&e);
        frontend_settle();
    }
}

// The loads the refresh fits, on pylons 6, 7, 8 and 10 and the mirrors of
// the first three: racks whose pictures overlap with clear margins.
void fit_sample_loads()
{
    const int32_t loads[][3] = {{6, 5, 3}, {7, 9, 3}, {8, 25, 1}, {10, 24, 1}}; // pylon, weapon id, count
    for (const auto &l : loads) {
        pylons[l[0]].weapon = l[1];
        pylons[l[0]].count = l[2];
    }
    payload_screen_refresh();
    frontend_settle();
}

// A click on a loaded hardpoint (its square on the screen, where its stores
// hang) takes the stores off and selects it, whatever picture of the rack
// lies topmost there.
TEST(PayloadPlanner, EveryLoadedHardpointAnswersAClickOnIt)
{
    open_payload();
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    for (int32_t h : {1, 2, 3, 6, 7, 8, 10}) {
        SCOPED_TRACE(h);
        fit_sample_loads();
        ASSERT_GT(pictures_on(h), 0);
        const ui_object *area = payload_highlights[h];
        click_at((area->x1 + area->x2) / 2, (area->y1 + area->y2) / 2);
        EXPECT_EQ(pylons[h].weapon, PAYLOAD_NONE);
        EXPECT_EQ(pictures_on(h), 0);
        EXPECT_NE(payload_selected_pylon, PAYLOAD_NO_PYLON);
    }
    // The golden frame: the stores fitted, a hardpoint chosen, the stores it
    // can carry shown in their labelled places.
    for (pylon &p : pylons) {
        p.weapon = PAYLOAD_NONE;
        p.count = 0;
    }
    payload_clear(nullptr, nullptr);
    fit_sample_loads();
    select_hardpoint(2);
    frontend_settle();
    frontend_expect_golden("payload");
}

TEST(PayloadPlanner, ARackOfThreeOnAMirroredPylonDrawsSixPictures)
{
    open_payload();
    select_hardpoint(2);
    payload_fit(payload_weapon_buttons[9], 3); // Mk 82
    EXPECT_EQ(pictures_on(2) + pictures_on(7), 6);
    EXPECT_EQ(pylons[2].count, 3);
    EXPECT_EQ(pylons[7].weapon, 9);
    EXPECT_EQ(pylons[2].actual_weight, 3 * wpns[9].weight);
    EXPECT_EQ(pylons[7].actual_weight, 3 * wpns[9].weight);
    EXPECT_EQ(payload_selected_pylon, PAYLOAD_NO_PYLON);
    EXPECT_EQ(object_visible_flag(payload_weapon_buttons[9]), 0);
    EXPECT_EQ(object_visible_flag(payload_highlights[2]), 0);
    char number[8];
    number_to_text(number, payload_auw());
    EXPECT_EQ(text_of(payload_info_text2), std::string("\tTOT AUW: ") + number + "\t\tMAX G: 9.0");
}

TEST(PayloadPlanner, ALaserGuidedBombFitsBothTargetingPodsUnlessOneIsFitted)
{
    open_payload();
    select_hardpoint(3);
    payload_fit(payload_weapon_buttons[11], 1); // GBU-12
    EXPECT_EQ(pylons[4].weapon, 21);
    EXPECT_EQ(pylons[9].weapon, 22);
    EXPECT_EQ(pylons[4].actual_weight, wpns[21].weight);
    EXPECT_EQ(pylons[9].actual_weight, wpns[22].weight);
    // With a pod already there nothing more is fitted.
    pylons[9].weapon = PAYLOAD_NONE;
    pylons[9].actual_weight = 0;
    select_hardpoint(2);
    payload_fit(payload_weapon_buttons[14], 1); // GBU-16
    EXPECT_EQ(pylons[9].weapon, PAYLOAD_NONE);
}

TEST(PayloadPlanner, SalvoWindowBoundsAndWhichLoadsOpenIt)
{
    open_payload();
    // A single Mk 82 on pylon 2 accepts at once.
    select_hardpoint(2);
    payload_fit(payload_weapon_buttons[9], 1);
    frontend_click(frontend_find(payload_window, "Accept Button"));
    EXPECT_EQ(object_visible_flag(payload_window), 0);
    EXPECT_EQ(object_visible_flag(payload_salvo_window), 0);
    // A single Mk 84 opens the salvo window.
    object_set_visible(payload_window, 1);
    payload_screen_refresh();
    frontend_settle();
    payload_clear(nullptr, nullptr);
    select_hardpoint(2);
    payload_fit(payload_weapon_buttons[15], 1);
    select_hardpoint(3);
    payload_fit(payload_weapon_buttons[9], 3);
    frontend_click(frontend_find(payload_window, "Accept Button"));
    EXPECT_EQ(object_visible_flag(payload_salvo_window), 1);
    // Row 2 (the inner pylon, three Mk 82 of salvo 2): up to 6, down to 2.
    ui_object *plus = nullptr, *minus = nullptr;
    for (ui_object *c = payload_salvo_window->first_child; c != nullptr; c = c->next) {
        if (c->data.file_name != nullptr && std::string(c->data.file_name).find("plus2") != std::string::npos)
            plus = c;
        if (c->data.file_name != nullptr && std::string(c->data.file_name).find("minus2") != std::string::npos)
            minus = c;
    }
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    for (int i = 0; i < 8; i++)
        frontend_click(plus);
    EXPECT_EQ(pylons[3].salvo, 6);
    EXPECT_EQ(pylons[8].salvo, 6);
    for (int i = 0; i < 8; i++)
        frontend_click(minus);
    EXPECT_EQ(pylons[3].salvo, wpns[9].salvo);
    frontend_click(plus);
    // Back restores the weapons' own salvos; removing pylon 2's stores
    // leaves pylon 3's salvo.
    frontend_click(frontend_find(payload_salvo_window, "Salvo Back Button"));
    EXPECT_EQ(pylons[3].salvo, wpns[9].salvo);
    EXPECT_EQ(object_visible_flag(payload_salvo_window), 0);
    pylons[3].salvo = 5;
    ui_object *picture = pylons[2].pictures[0];
    input_event select = {EV_SELECT, 0, (picture->x1 + picture->x2) / 2, (picture->y1 + picture->y2) / 2, 0};
    payload_clearing = 1; // the click lands whatever the pixel
    payload_picture_event(picture, &select);
    payload_clearing = 0;
    EXPECT_EQ(pylons[2].weapon, PAYLOAD_NONE);
    EXPECT_EQ(pylons[7].weapon, PAYLOAD_NONE);
    EXPECT_EQ(pylons[3].salvo, 5);
}

TEST(PayloadPlanner, ClearEmptiesEveryPylonEvenOneWithoutPictures)
{
    open_payload();
    select_hardpoint(1);
    payload_fit(payload_weapon_buttons[1], 1);
    // An over-capacity WEAPON line: a weapon with count 0 and no picture.
    pylons[8].weapon = 12;
    pylons[8].count = 0;
    pylons[3].weapon = 12;
    payload_clear(nullptr, nullptr);
    for (int32_t h = 0; h < PYLON_COUNT; h++) {
        EXPECT_EQ(pylons[h].weapon, PAYLOAD_NONE) << h;
        EXPECT_EQ(pictures_on(h), 0) << h;
    }
    EXPECT_EQ(payload_selected_pylon, PAYLOAD_NO_PYLON);
    EXPECT_EQ(text_of(payload_info_text1), "\n    SELECT A HARDPOINT");
}

TEST(PayloadPlanner, NumbersKeepFiveDigitsAndPixelsOffTheBitmapAreClear)
{
    struct row {
        int32_t value;
        const char *text;
    };
    const row rows[] = {{0, "0"}, {7, "7"}, {25992, "25992"}, {99999, "99999"}, {100000, "0"}, {123456, "23456"}};
    for (const row &r : rows) {
        char buffer[8];
        number_to_text(buffer, r.value);
        EXPECT_STREQ(buffer, r.text) << r.value;
    }
    open_payload();
    ui_object *b = payload_weapon_buttons[9];
    EXPECT_EQ(payload_pixel_clear(b, b->x1 - 1, b->y1), 1);
    EXPECT_EQ(payload_pixel_clear(b, b->x2 + 1, b->y2), 1);
    EXPECT_EQ(payload_pixel_clear(b, b->x1, b->y2 + 5), 1);
    EXPECT_EQ(payload_pixel_clear(nullptr, 0, 0), 1);
}

} // namespace
