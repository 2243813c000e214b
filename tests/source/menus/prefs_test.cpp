// The preferences screens: each button's preference and texts, the device
// rules, the visual detail presets, the joystick picture and its thread, and
// what leaving the screen writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "frontend_fixture.h"
#include "library/3dvisual/view.h"
#include "library/config/prefs.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/joystick.h"
#include "library/system/thread.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "platform/host/joystick.h"
#include "source/control.h"
#include "source/drone/skill.h"
#include "source/initgame.h"
#include "source/menus/menus.h"
#include "source/menus/prefscrn.h"
#include "source/sound/music.h"
#include "source/sound/sound.h"
#include "source/weapons/rounds.h"
#include "support/tempdir.h"

namespace {

// Reads the key into a 64-byte buffer and returns "(absent)" when prefs_get_string reports
// failure, so a missing key stays distinct from a key stored with an empty value.
std::string pref(const char *key)
{
    char value[64] = "";
    return prefs_get_string(key, value, sizeof value) ? value : "(absent)";
}

// Gives the text of the named object on the preferences screen, or an empty string when
// object_get_text returns null, so EXPECT_EQ always compares two std::string values.
std::string text_of(const char *name)
{
    const char *t = object_get_text(frontend_find(prefs_screen, name));
    return t != nullptr ? t : "";
}

// Clears the screen stack and pushes the main screen and then the preferences screen, so every
// test starts from the same two-deep stack. It then settles the front end before any click.
void open_prefs()
{
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    screen_stack_goto_locked(prefs_screen);
    frontend_settle();
}

// The object with that picture (or, for none, that name) on the screen.
ui_object *find(ui_object *under, const char *name)
{
    // Depth-first search that returns the first match. An object matches when its picture's file
    // name ends with the given name or its own name equals it. For example, a file
    // "art/pr_joyp.bbm" (n=15) against "pr_joyp.bbm" (k=11) is compared from offset 4.
    for (ui_object *c = under->first_child; c != nullptr; c = c->next) {
        const char *file = c->data.file_name;
        // With no picture, n is 0, so the suffix test fails for any non-empty name and
        // short-circuits before file+n-k is formed; only the name comparison can then match.
        const size_t n = file != nullptr ? std::strlen(file) : 0;
        const size_t k = std::strlen(name);
        if ((n >= k && std::strcmp(file + n - k, name) == 0) || std::strcmp(c->name, name) == 0)
            return c;
        // A child's whole subtree is searched before the next sibling, so a nested match can win
        // over a later sibling with the same name.
        if (ui_object *found = find(c, name))
            return found;
    }
    return nullptr;
}

void click(const char *name)
{
    ui_object *found = find(prefs_screen, name);
    // A failed ASSERT here returns only from click, not from the calling test. The test goes on
    // with the next row.
    ASSERT_NE(found, nullptr) << name;
    frontend_click(found);
}


// The rows run in order on one screen, and each click starts from the state the previous rows
// left. The stored skill is forces_type, and the shown skill is one higher.
TEST(Preferences, ButtonsStoreTheirKeysAndTheTextsFollow)
{
    frontend_start();
    open_prefs();
    // Known starting values make the table exact. With forces_type 0, the first plus stores "1"
    // and shows "2". With the stick at 0, three plus clicks walk the stick through devices 1, 2
    // and 3.
    forces_type = 0;
    pref_stick_device = pref_throttle_device = pref_rudder_device = 0;
    struct row {
        const char *button; // its picture
        const char *key, *value;
        const char *text, *shows; // a text that follows, and what it shows
    };
    const row rows[] = {
        {"pr_enemp.bbm", "Forces Type", "1", "Enemy skill text", "2"},
        {"pr_enemp.bbm", "Forces Type", "2", "Enemy skill text", "3"},
        {"pr_enemm.bbm", "Forces Type", "1", "Enemy skill text", "2"},
        {"pr_misse.bbm", "Mission Planner", "1", nullptr, nullptr},
        {"pr_missd.bbm", "Mission Planner", "0", nullptr, nullptr},
        {"pr_animd.bbm", "Animations", "0", nullptr, nullptr},
        {"pr_anime.bbm", "Animations", "1", nullptr, nullptr},
        {"pr_joyp.bbm", "Cyclic control", "1", "Joystick text", "Joystick"},
        {"pr_joyp.bbm", "Cyclic control", "2", "Joystick text", "Thrustmaster FCS Mk1"},
        {"pr_joyp.bbm", "Cyclic control", "3", "Joystick text", "Flightstick Pro"},
        {"pr_throp.bbm", "Collective control", "6", "Throttle text", "Throttle Stick"},
        {"pr_throm.bbm", "Collective control", "0", "Throttle text", "Keyboard"},
        {"pr_ruddm.bbm", "Tailrotor control", "5", "Rudder text", "Pedals"},
        {"pr_ruddp.bbm", "Tailrotor control", "0", "Rudder text", "Keyboard"},
    };
    for (const row &r : rows) {
        click(r.button);
        EXPECT_EQ(pref(r.key), r.value) << r.button;
        // Rows without a following text check only the stored key.
        if (r.text != nullptr) {
            EXPECT_EQ(text_of(r.text), r.shows) << r.button;
        }
    }
    // The planner and movie buttons show the values.
    EXPECT_EQ(object_get_state(find(prefs_screen, "pr_missd.bbm")), 1);
    // The last planner row stored "0", so the disable button is on (state 1) and the enable button
    // is off.
    EXPECT_EQ(object_get_state(find(prefs_screen, "pr_misse.bbm")), 0);
    // The skill's number moves 13 pixels per level.
    ui_object *skill = frontend_find(prefs_screen, "Enemy skill text");
    // The skill rows end at forces_type 1 (plus, plus, minus from 0), so the text sits 120 + 13 =
    // 133 pixels into its parent.
    EXPECT_EQ(skill->x1 - skill->parent->x1, 120 + 13 * forces_type);
}

TEST(Preferences, SkillStopsAtOneAndTenAndStickDevicesWrap)
{
    frontend_start();
    open_prefs();
    forces_type = 0;
    // Minus at the lowest skill leaves forces_type at 0 rather than wrapping.
    click("pr_enemm.bbm");
    EXPECT_EQ(forces_type, 0);
    // Twelve clicks are more than the nine needed, so the upper stop at 9 is reached and held; the
    // text shows "10".
    for (int i = 0; i < 12; i++)
        click("pr_enemp.bbm");
    EXPECT_EQ(forces_type, 9);
    EXPECT_EQ(text_of("Enemy skill text"), "10");
    pref_stick_device = 0;
    // Unlike the skill, the stick device wraps: minus from 0 goes to 4, and plus from 4 returns to
    // 0.
    click("pr_joym.bbm");
    EXPECT_EQ(pref_stick_device, 4);
    EXPECT_EQ(text_of("Joystick text"), "Virtual Pilot Pro");
    click("pr_joyp.bbm");
    EXPECT_EQ(pref_stick_device, 0);
    EXPECT_EQ(text_of("Joystick text"), "Keyboard");
    // Choosing the keyboard as the stick also sets control_type to keyboard.
    EXPECT_EQ(control_type, CONTROL_KEYBOARD);
}

TEST(Preferences, DeviceRulesSettleTheControlSetUp)
{
    frontend_start();
    struct row {
        int32_t stick, throttle, rudder;
        int32_t stick_after, throttle_after, rudder_after;
        int32_t hat_on_axis, throttle_axis, rudder_axis, button_mode;
    };
    // Each row sets the three devices, applies them, and checks the corrected devices and the
    // derived flags. For example, stick 2 with throttle 6 has its throttle cleared to 0 and
    // hat_on_axis set to 1. In the last row, the out-of-range 7, 3 and 9 all fall back to 0.
    const row rows[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 6, 5, 1, 6, 5, 0, 1, 1, 0},
        {2, 6, 0, 2, 0, 0, 1, 0, 0, 0}, // the Thrustmaster's fourth axis is its hat
        {3, 0, 5, 3, 0, 5, 0, 0, 1, 1},
        {4, 6, 0, 4, 6, 0, 0, 1, 0, 2},
        {7, 3, 9, 0, 0, 0, 0, 0, 0, 0}, // out of range: the keyboard
    };
    for (const row &r : rows) {
        pref_stick_device = r.stick;
        pref_throttle_device = r.throttle;
        pref_rudder_device = r.rudder;
        // control_devices_apply both rewrites the device preferences and sets the control_* flags,
        // so both are checked after the same call.
        control_devices_apply();
        EXPECT_EQ(pref_stick_device, r.stick_after) << r.stick;
        EXPECT_EQ(pref_throttle_device, r.throttle_after) << r.stick;
        EXPECT_EQ(pref_rudder_device, r.rudder_after) << r.stick;
        EXPECT_EQ(control_hat_on_axis, r.hat_on_axis) << r.stick;
        EXPECT_EQ(control_throttle_axis, r.throttle_axis) << r.stick;
        EXPECT_EQ(control_rudder_axis, r.rudder_axis) << r.stick;
        EXPECT_EQ(control_button_mode, r.button_mode) << r.stick;
        // No row sets a second throttle device.
        EXPECT_EQ(control_throttle_second_device, 0);
    }
    // The Thrustmaster chosen on the screen while the throttle is on the stick.
    open_prefs();
    // Stick 1 plus one click gives stick 2 with throttle 6, the combination the third table row
    // corrects. Here the correction comes through the screen's button path and also updates the
    // throttle text.
    pref_stick_device = 1;
    pref_throttle_device = 6;
    click("pr_joyp.bbm");
    EXPECT_EQ(pref_throttle_device, 0);
    EXPECT_EQ(text_of("Throttle text"), "Keyboard");
}

TEST(Preferences, WithoutASoundDeviceMusicAndEffectsStayOff)
{
    frontend_start();
    open_prefs();
    // The sound device is marked not ready while a card type is set, so each click below must
    // leave its sound off.
    dsound_ready = 0;
    sound_card_type = 1;
    sound_music_on = sound_speech_on = sound_effects_on = 0;
    // The music click leaves music off, stores "0" and leaves its button in state 0.
    click("pr_msndm.bbm"); // music
    EXPECT_EQ(sound_music_on, 0);
    EXPECT_EQ(pref("Sound music"), "0");
    EXPECT_EQ(object_get_state(find(prefs_screen, "pr_msndm.bbm")), 0);
    click("pr_msnds.bbm");
    EXPECT_EQ(sound_speech_on, 0);
    EXPECT_EQ(pref("Sound Speech"), "0");
    // The effects-full click cannot turn effects on without the device.
    click("pr_gsndf.bbm"); // effects full
    EXPECT_EQ(sound_effects_on, 0);
    // Effects off: both keys.
    click("pr_gsndo.bbm");
    // The off button writes both the effects key and its level key as "0".
    EXPECT_EQ(pref("Sound effects"), "0");
    EXPECT_EQ(pref("Sound effects level"), "0");
}

TEST(Preferences, VisualDetailPresets)
{
    struct row {
        int32_t level, far_limit, visual_range, terrain, textures, clouds, shadows, density, life;
    };
    // Each row gives one level's expected results. Only level 0 has the shorter far limit. Smoke
    // life rises from 400 to 600 at level 5, and visual range grows 3, 5, 7 over levels 7 to 9.
    const row rows[] = {
        {0, 0x200000, 1, 0, 0, 0, 0, 1, 400}, {1, 0x400000, 1, 0, 0, 1, 0, 1, 400},
        {2, 0x400000, 1, 1, 0, 1, 0, 2, 400}, {3, 0x400000, 1, 1, 2, 1, 0, 2, 400},
        {4, 0x400000, 1, 1, 2, 1, 1, 2, 400}, {5, 0x400000, 1, 2, 2, 1, 1, 2, 600},
        {6, 0x400000, 1, 2, 3, 1, 1, 3, 600}, {7, 0x400000, 3, 2, 3, 1, 1, 3, 600},
        {8, 0x400000, 5, 2, 3, 1, 1, 3, 600}, {9, 0x400000, 7, 3, 3, 1, 1, 3, 600},
    };
    for (const row &r : rows) {
        // Each level starts from the defaults, so no result depends on the level before it.
        game_view_settings = view3d_default_settings;
        // Flipping clouds and shadows away from their defaults means a preset that never wrote
        // those flags would fail at some level, since the expected flags differ between levels.
        game_view_settings.flags ^= VIEW_CLOUDS | VIEW_SHADOWS;
        visual_detail_preset(r.level);
        EXPECT_EQ(game_view_settings.far_limit, r.far_limit) << r.level;
        EXPECT_EQ(game_view_settings.visual_range, r.visual_range) << r.level;
        EXPECT_EQ(game_view_settings.terrain_detail, r.terrain) << r.level;
        EXPECT_EQ(game_view_settings.object_level, r.textures) << r.level;
        EXPECT_EQ((game_view_settings.flags & VIEW_CLOUDS) != 0, r.clouds != 0) << r.level;
        EXPECT_EQ((game_view_settings.flags & VIEW_SHADOWS) != 0, r.shadows != 0) << r.level;
        EXPECT_EQ(round_smoke_count, r.density) << r.level;
        EXPECT_EQ(round_smoke_b, r.life) << r.level;
    }
    // Level 10 changes nothing.
    const view_settings before = game_view_settings;
    // After level 9, an out-of-range level must leave every byte of the settings unchanged, which
    // memcmp checks byte for byte.
    visual_detail_preset(10);
    EXPECT_EQ(std::memcmp(&before, &game_view_settings, sizeof before), 0);
}

TEST(Preferences, TheJoystickPictureFollowsTheAxesAndTheHat)
{
    frontend_start();
    // Presents a host joystick with six axes, so the calibration below has real readings to work
    // from.
    host_joystick_set_present(true, 6, true);
    // Centre the calibration at the middle, then push the stick full left
    // and forward (the minimum of X and Y) and the throttle to its maximum.
    for (int axis = 0; axis < 6; axis++)
        host_joystick_set_axis(axis, 32768);
    // The centre is read and recorded before the extremes, so the later passes at 1 and 65535 set
    // each axis's minimum and maximum around it.
    joy_read();
    joy_calibrate_centre();
    for (int axis = 0; axis < 6; axis++)
        host_joystick_set_axis(axis, 1);
    joy_calibration_pass();
    for (int axis = 0; axis < 6; axis++)
        host_joystick_set_axis(axis, 65535);
    joy_calibration_pass();
    // After calibration, X and Y go to their minimum and Z to its maximum, and the picture is
    // checked against those readings.
    host_joystick_set_axis(0, 1);
    host_joystick_set_axis(1, 1);
    host_joystick_set_axis(2, 65535); // Z: the throttle lever (By)
    pref_stick_device = 3;            // Flightstick Pro: the hat by position
    pref_throttle_device = 6;
    pref_rudder_device = 0;
    // The device choices take effect on the picture only after the texts are refreshed and a pass
    // runs.
    prefs_refresh_texts();
    host_joystick_set_pov(9000); // right
    // One pass moves the markers and shows or hides the hat sprites from the current readings.
    joy_calibration_pass();
    ui_object *stick = frontend_find(prefs_screen, "Cyclic sprite");
    EXPECT_EQ(object_visible_flag(stick), 1);
    EXPECT_EQ(stick->x1, 474 - 29);
    EXPECT_EQ(stick->y1, 353 - 25);
    ui_object *throttle = frontend_find(prefs_screen, "Throttle vt sprite");
    EXPECT_EQ(throttle->y1, 313 + 23);
    // With throttle device 6, only the vertical throttle sprite is used, and the horizontal one
    // stays hidden.
    EXPECT_EQ(object_visible_flag(frontend_find(prefs_screen, "Throttle hz sprite")), 0);
    // Only the hat direction being pressed is shown; the four other hat sprites stay hidden.
    for (const char *hat : {"Coolie T sprite", "Coolie B sprite", "Coolie L sprite", "Coolie C sprite"})
        EXPECT_EQ(object_visible_flag(frontend_find(prefs_screen, hat)), 0) << hat;
    EXPECT_EQ(object_visible_flag(frontend_find(prefs_screen, "Coolie R sprite")), 1);
    // The keyboard hides the stick's marker.
    pref_stick_device = 0;
    prefs_refresh_texts();
    joy_calibration_pass();
    // The stick marker keeps its object, but with the keyboard chosen the next pass makes it
    // invisible.
    EXPECT_EQ(object_visible_flag(stick), 0);
}

TEST(Preferences, LeavingWritesTheCalibrationAndHideShowKeepsOneThread)
{
    // Works in a temporary directory, so the prefs.cfg written on leaving is a fresh file.
    test_enter_temp_dir();
    prefs_load("prefs.cfg");
    frontend_start();
    open_prefs();
    // Opening the screen starts exactly one calibration thread.
    EXPECT_EQ(frontend_threads_named("Joystick Calibration"), 1);
    // Hidden and shown again before the thread's next pass.
    input_event hidden = {EV_DISPLAY, 0, 0, 0, 0}, shown = {EV_DISPLAY, 1, 0, 0, 0};
    // A hide followed by a show, before the thread runs again, must not leave a second thread.
    joy_calibration_toggle(prefs_screen, &hidden);
    joy_calibration_toggle(prefs_screen, &shown);
    frontend_settle();
    EXPECT_EQ(frontend_threads_named("Joystick Calibration"), 1);
    // Thirty more quick pairs must still leave one thread after settling.
    for (int i = 0; i < 30; i++) {
        joy_calibration_toggle(prefs_screen, &hidden);
        joy_calibration_toggle(prefs_screen, &shown);
    }
    frontend_settle();
    EXPECT_EQ(frontend_threads_named("Joystick Calibration"), 1);
    // Leaving writes the twelve calibration keys and the deadband.
    screen_stack_pop();
    frontend_settle();
    EXPECT_EQ(frontend_threads_named("Joystick Calibration"), 0);
    for (const char *key : {"Joystick Ax Min", "Joystick Ax Mid", "Joystick Ax Max", "Joystick Ay Min",
                            "Joystick Ay Mid", "Joystick Ay Max", "Joystick Bx Min", "Joystick Bx Mid",
                            "Joystick Bx Max", "Joystick By Min", "Joystick By Mid", "Joystick By Max",
                            "Control Deadband Size"})
        EXPECT_NE(pref(key), "(absent)") << key;
}

TEST(Preferences, ADosFlagRewritesTheFileWithoutTheDeadbandAndClearsTheFlag)
{
    test_enter_temp_dir();
    {
        FILE *f = std::fopen("prefs.cfg", "w");
        // The file holds the flag, a deadband and one calibration key, so the test can check which
        // of them survive the rewrite.
        std::fputs("DOS Flag=1\nControl Deadband Size=7\nJoystick Ax Min=3\n", f);
        std::fclose(f);
    }
    prefs_load("prefs.cfg");
    frontend_start();
    // Start-up clears the flag in memory.
    EXPECT_EQ(pref("DOS Flag"), "0");
    EXPECT_EQ(pref("Control Deadband Size"), "7"); // kept in memory
    std::string file;
    {
        FILE *f = std::fopen("prefs.cfg", "r");
        char line[128];
        // Reads the whole file in pieces of up to 127 characters; appending each piece keeps even
        // longer lines intact.
        while (std::fgets(line, sizeof line, f) != nullptr)
            file += line;
        std::fclose(f);
    }
    // The rewritten file drops the deadband line but keeps the other keys as written.
    EXPECT_EQ(file.find("Control Deadband Size"), std::string::npos) << file;
    EXPECT_NE(file.find("Joystick Ax Min=3"), std::string::npos) << file;
    // A missing "Animations" key is stored with movies on.
    EXPECT_EQ(pref("Animations"), "1");
}

} // namespace
