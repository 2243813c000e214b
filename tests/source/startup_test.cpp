// Start-up: the options of the environment and the command line, the
// preferences read at start-up, the run counter, the quit keys' exit
// status, the intro's fades and its skip test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "library/3dvisual/view.h"
#include "library/config/prefs.h"
#include "library/graphics/screen.h"
#include "library/sound/channel.h"
#include "library/system/input.h"
#include "library/system/joystick.h"
#include "source/cmndline.h"
#include "source/control.h"
#include "source/drone/skill.h"
#include "source/initgame.h"
#include "source/intro.h"
#include "source/menus/prefscrn.h"
#include "source/models/models.h"
#include "source/prefload.h"
#include "source/sound/music.h"
#include "source/sound/sound.h"
#include "source/weapons/rounds.h"

namespace {

// Forgets every preference (no file is written).
void prefs_forget() { prefs_list = nullptr; }

// The value keeps absent when the key isn't stored, which the -12345 checks rely on to show a key
// was never written.
int32_t pref(const char *key, int32_t absent = -12345)
{
    int32_t value = absent;
    prefs_get_int(key, &value);
    return value;
}

void parse_words(std::vector<std::string> words)
{
    // The first entry stands where the program's name goes. The words are taken by value, so the
    // pointers pushed after it are writable and stay valid until the parse returns.
    std::vector<char *> argv = {const_cast<char *>("z44")};
    for (std::string &w : words)
        argv.push_back(w.data());
    cmndline_parse((int32_t)argv.size(), argv.data());
}

struct Options : testing::Test {
    void SetUp() override
    {
        // Every global an option can change goes back to its start, and the variable is unset, so
        // each test and each table row begins alike.
        prefs_forget();
        unsetenv("VORNGS");
        product_language = LANGUAGE_ENGLISH;
        graphics_device = 0;
        joy_raw_limit = JOY_RAW_LIMIT_DEFAULT;
        throttle_reversal = 0;
        page_flip = 0;
    }
};

TEST_F(Options, TheCommandLineWinsOverTheEnvironmentAndWritesTheLanguage)
{
    // Words are split on spaces and tabs, and leading and trailing blanks are ignored. -LG sets
    // German and stores it, and -C2 picks device 2.
    setenv("VORNGS", "  -LG\t-C2 ", 1);
    cmndline_from_env("VORNGS");
    EXPECT_EQ(product_language, LANGUAGE_GERMAN);
    EXPECT_EQ(pref("Product Language"), LANGUAGE_GERMAN);
    EXPECT_EQ(graphics_device, 2);
    // Parsed later, the command line's -LE replaces the language the environment set, preference
    // included.
    parse_words({"-LE"});
    EXPECT_EQ(product_language, LANGUAGE_ENGLISH);
    EXPECT_EQ(pref("Product Language"), LANGUAGE_ENGLISH);
}

TEST_F(Options, EachOptionAndItsValues)
{
    struct row {
        const char *word;
        int32_t device, cap, language, reversal, flip;
    };
    const int32_t D = JOY_RAW_LIMIT_DEFAULT;
    // Options start with '-' or '/' and take either case, and -C9 and -Cx leave the device at 0.
    // -J multiplies its atoi-style number by 100, so 50 gives 5000, -7 gives -700 and no digits
    // give 0. It keeps the default when the product passes 32 bits: 21474836 gives 2147483600, but
    // 21474837 would give 2147483700. Only -Q3 reverses the throttle, only -V2 turns page flipping
    // on, and a word without a prefix does nothing.
    const row rows[] = {
        {"-c2", 2, D, 1, 0, 0},          {"/C3", 3, D, 1, 0, 0},          {"-C9", 0, D, 1, 0, 0},
        {"-Cx", 0, D, 1, 0, 0},          {"-J50", 0, 5000, 1, 0, 0},      {"-j12abc", 0, 1200, 1, 0, 0},
        {"-Jabc", 0, 0, 1, 0, 0},        {"-J", 0, 0, 1, 0, 0},           {"-J-7", 0, -700, 1, 0, 0},
        {"-J21474837", 0, D, 1, 0, 0},
        {"-J2147483647", 0, D, 1, 0, 0}, {"-J99999999999999999999", 0, D, 1, 0, 0},
        {"-J21474836", 0, 2147483600, 1, 0, 0},
        {"-LA", 0, D, 2, 0, 0},          {"-lf", 0, D, 3, 0, 0},          {"-LI", 0, D, 6, 0, 0},
        {"-LZ", 0, D, 1, 0, 0},          {"-Q3", 0, D, 1, 1, 0},          {"-q4", 0, D, 1, 0, 0},
        {"-Q99999999999", 0, D, 1, 0, 0}, {"-V2", 0, D, 1, 0, 1},         {"-V3", 0, D, 1, 0, 0},
        {"-X1", 0, D, 1, 0, 0},          {"C2", 0, D, 1, 0, 0},           {"-", 0, D, 1, 0, 0},
    };
    for (const row &r : rows) {
        // The fixture runs SetUp once per test, so each row calls it again to start from the same
        // state.
        SetUp();
        parse_words({r.word});
        EXPECT_EQ(graphics_device, r.device) << r.word;
        EXPECT_EQ(joy_raw_limit, r.cap) << r.word;
        EXPECT_EQ(product_language, r.language) << r.word;
        EXPECT_EQ(throttle_reversal, r.reversal) << r.word;
        EXPECT_EQ(page_flip, r.flip) << r.word;
    }
}

TEST_F(Options, ALanguageLetterUnknownStillWritesThePreference)
{
    // The unknown letter keeps English yet still stores the language preference.
    parse_words({"-LZ"});
    EXPECT_EQ(pref("Product Language"), LANGUAGE_ENGLISH);
}

TEST_F(Options, OneTurnsPageFlippingOff)
{
    page_flip = 1;
    parse_words({"-V1"});
    EXPECT_EQ(page_flip, 0);
}

TEST_F(Options, TheEnvironmentTakesAtMost127Words)
{
    // 126 filler words plus -LG and -LF make 128. -LG, the 127th, is applied and -LF is dropped,
    // which leaves German.
    std::string text;
    for (int i = 0; i < 126; i++)
        text += "word ";
    setenv("VORNGS", (text + "-LG -LF").c_str(), 1);
    cmndline_from_env("VORNGS");
    EXPECT_EQ(product_language, LANGUAGE_GERMAN) << "the 127th word counts, the 128th does not";
}

TEST_F(Options, AnEmptyOrMissingVariableChangesNothing)
{
    // The variable is missing, then empty, then only blanks; none of the three sets the language
    // or writes the preference.
    cmndline_from_env("VORNGS");
    setenv("VORNGS", "", 1);
    cmndline_from_env("VORNGS");
    setenv("VORNGS", " \t ", 1);
    cmndline_from_env("VORNGS");
    EXPECT_EQ(product_language, LANGUAGE_ENGLISH);
    EXPECT_EQ(pref("Product Language"), -12345);
}

TEST(OptionNumbers, ReadAsAtoiWithinThirtyTwoBits)
{
    struct row {
        const char *text;
        bool fits;
        int32_t value;
    };
    // Leading blanks, a sign and trailing junk are read as atoi reads them, and no digits give 0.
    // Both 32-bit limits fit, and one past either fails. Leading zeros don't count against the
    // range, so twenty-one digits can still give 12.
    const row rows[] = {{"42", true, 42},           {"  -17x", true, -17},         {"+8", true, 8},
                        {"abc", true, 0},           {"", true, 0},                 {"2147483647", true, 2147483647},
                        {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"-2147483649", false, 0},
                        {"000000000000000000012", true, 12}};
    for (const row &r : rows) {
        int32_t value = 0;
        EXPECT_EQ(cmndline_number(r.text, &value), r.fits) << r.text;
        if (r.fits) {
            EXPECT_EQ(value, r.value) << r.text;
        }
    }
}

// ---- Preferences ----

struct Preferences : testing::Test {
    void SetUp() override
    {
        // Each target is set away from its default, so a load that applies the default shows it;
        // animations, for example, go from 0 to 1.
        prefs_forget();
        run_count_set(0);
        graphics_mode = 1;
        model_id = 1;
        forces_type = 0;
        pref_mission_planner = 0;
        pref_animations = 0;
        sound_speech_on = sound_music_on = sound_effects_on = sound_effects_level = 0;
        sound_master_volume = 0;
        sound_card_type = sound_card_address = sound_card_irq = sound_card_dma = 0;
        round_smoke_b = 400;
        round_smoke_count = 3;
        product_language = 1;
        throttle_reversal = 0;
    }
};

TEST_F(Preferences, AbsentKeysGiveTheDefaultsAndThreeKeysAreWrittenBack)
{
    // With nothing stored every key takes its default; only Key Task, Visual Range and Terrain
    // Detail are written back.
    prefs_load_all();
    EXPECT_EQ(run_count_get(), 0);
    EXPECT_EQ(graphics_mode, 1);
    EXPECT_EQ(pref_animations, 1);
    EXPECT_EQ(sound_master_volume, 63);
    EXPECT_EQ(sound_card_type, 1);
    EXPECT_EQ(sound_card_address, -1);
    EXPECT_EQ(sound_card_irq, -1);
    EXPECT_EQ(sound_card_dma, -1);
    EXPECT_EQ(game_view_settings.visual_range, 7);
    EXPECT_EQ(game_view_settings.terrain_detail, 3);
    EXPECT_EQ(pref("Key Task"), 6);
    EXPECT_EQ(pref("Visual Range"), 7);
    EXPECT_EQ(pref("Terrain Detail"), 3);
    EXPECT_EQ(pref("Sound Volume"), -12345) << "nothing else is written";
}

TEST_F(Preferences, EachKeyInRangeAndOutOfRange)
{
    struct row {
        const char *key;
        int32_t stored;
        const int32_t *target;
        int32_t expected;
    };
    // Some keys are clamped and some are reset. Forces Type is held to -2..9, so 12 gives 9 and -9
    // gives -2, and Sound Volume is held to 0..63, so 99 gives 63. Visual Range 0 or 9 falls back
    // to 7. Object Visual Range and Smoke Life map a stored value to another number: Smoke Life 0
    // gives 400 and 1 gives 600.
    const row rows[] = {
        {"Quick Start Game Runs", 19, nullptr, 19},
        {"Visual Resolution", 2, &graphics_mode, 2},
        {"Model ID", 0, &model_id, 0},
        {"Forces Type", 4, &forces_type, 4},
        {"Forces Type", -2, &forces_type, -2},
        {"Forces Type", 12, &forces_type, 9},
        {"Forces Type", -9, &forces_type, -2},
        {"Mission Planner", 1, &pref_mission_planner, 1},
        {"Animations", 0, &pref_animations, 0},
        {"Throttle reversal", 1, &throttle_reversal, 1},
        {"Sound Speech", 1, &sound_speech_on, 1},
        {"Sound Music", 1, &sound_music_on, 1},
        {"Sound effects", 1, &sound_effects_on, 1},
        {"Sound effects level", 1, &sound_effects_level, 1},
        {"Sound Volume", 40, &sound_master_volume, 40},
        {"Sound Volume", 99, &sound_master_volume, 63},
        {"Sound Volume", -5, &sound_master_volume, 0},
        {"Sound Card", 3, &sound_card_type, 3},
        {"Sound IRQ", 7, &sound_card_irq, 7},
        {"Collective control", 6, &pref_throttle_device, 6},
        {"Cyclic control", 3, &pref_stick_device, 3},
        {"Tailrotor control", 5, &pref_rudder_device, 5},
        {"Control Deadband Size", 12, &pref_control_deadband, 12},
        {"Joystick Ay Mid", 777, &joy_calibration[JOY_CAL_MID + JOY_AY], 777},
        {"Joystick By Max", 901, &joy_calibration[JOY_CAL_MAX + JOY_BY], 901},
        {"Visual Range", 4, &game_view_settings.visual_range, 4},
        {"Visual Range", 0, &game_view_settings.visual_range, 7},
        {"Visual Range", 9, &game_view_settings.visual_range, 7},
        {"Terrain Detail", 1, &game_view_settings.terrain_detail, 3},
        {"Object Textures", 1, &game_view_settings.object_level, 1},
        {"Object Visual Range", 0, &game_view_settings.far_limit, 0x200000},
        {"Object Visual Range", 5, &game_view_settings.far_limit, 0x400000},
        {"Smoke Life", 0, &round_smoke_b, 400},
        {"Smoke Life", 1, &round_smoke_b, 600},
        {"Smoke Density", 2, &round_smoke_count, 2},
        {"Product Language", 6, &product_language, 6},
    };
    for (const row &r : rows) {
        SetUp();
        prefs_set_int(r.key, r.stored);
        prefs_load_all();
        // A null target marks the run counter row, which is read through its getter.
        const int32_t got = r.target != nullptr ? *r.target : run_count_get();
        EXPECT_EQ(got, r.expected) << r.key << " = " << r.stored;
    }
}

TEST_F(Preferences, TheFlagBitsFollowBitZeroOfTheirKeys)
{
    prefs_set_int("Shadows", 0);
    // Only bit 0 counts: Clouds 3 turns the flag on and Clouds 2 turns it off, and Shadows 0 and 1
    // act the same way.
    prefs_set_int("Clouds", 3);
    prefs_load_all();
    EXPECT_EQ(game_view_settings.flags & VIEW_SHADOWS, 0);
    EXPECT_EQ(game_view_settings.flags & VIEW_CLOUDS, VIEW_CLOUDS);
    prefs_set_int("Shadows", 1);
    prefs_set_int("Clouds", 2);
    prefs_load_all();
    EXPECT_EQ(game_view_settings.flags & VIEW_SHADOWS, VIEW_SHADOWS);
    EXPECT_EQ(game_view_settings.flags & VIEW_CLOUDS, 0);
}

TEST_F(Preferences, TheStoredVisualRangeIsWrittenBackAsUsed)
{
    // Both stored values are out of range, and the load replaces them with the values it used, 7
    // and 3.
    prefs_set_int("Visual Range", 9);
    prefs_set_int("Terrain Detail", 0);
    prefs_load_all();
    EXPECT_EQ(pref("Visual Range"), 7);
    EXPECT_EQ(pref("Terrain Detail"), 3);
}

// ---- The run counter and the quit keys ----

TEST(RunCount, BumpStoresTheNewCountAndNeverOverflows)
{
    prefs_forget();
    run_count_set(9);
    // The bump both raises the counter and stores it, so 9 becomes 10 in the preference too.
    run_count_bump();
    EXPECT_EQ(run_count_get(), 10);
    EXPECT_EQ(pref("Quick Start Game Runs"), 10);
    run_count_set(INT32_MAX);
    // At INT32_MAX the bump leaves the counter and the stored value where they are instead of
    // wrapping.
    run_count_bump();
    EXPECT_EQ(run_count_get(), INT32_MAX);
    EXPECT_EQ(pref("Quick Start Game Runs"), INT32_MAX);
}

TEST(QuitKeys, TheExitStatusIsTheKeyCodesLowByte)
{
    EXPECT_EQ(quit_exit_status(QUIT_KEY_CTRL_Q), 16);
    EXPECT_EQ(quit_exit_status(QUIT_KEY_CTRL_ALT_DEL), 83);
}

// ---- The intro ----

TEST(IntroFades, FiftyStepsIn64BitProducts)
{
    // fade_level_in(i) is (50 - i) * 0x7fffffff / 50 and fade_level_out(i) is i * 0x7fffffff / 50.
    // Both are worked in 64 bits because the product passes 32: step 1 in is 49 * 2147483647 / 50,
    // which is 2104533974.
    EXPECT_EQ(fade_level_in(0), 0x7fffffff);
    EXPECT_EQ(fade_level_in(1), (int32_t)(49LL * 0x7fffffff / 50));
    EXPECT_EQ(fade_level_in(49), (int32_t)(0x7fffffffLL / 50));
    EXPECT_EQ(fade_level_out(0), 0);
    EXPECT_EQ(fade_level_out(25), (int32_t)(25LL * 0x7fffffff / 50));
    EXPECT_EQ(fade_level_out(49), (int32_t)(49LL * 0x7fffffff / 50));
    // The in levels must fall and the out levels rise at every step, so no two neighbouring steps
    // may round to the same value.
    for (int32_t i = 1; i < FADE_STEPS; i++) {
        EXPECT_LT(fade_level_in(i), fade_level_in(i - 1));
        EXPECT_GT(fade_level_out(i), fade_level_out(i - 1));
    }
}

TEST(IntroSkip, ASpaceReleaseOrAMouseButtonSkipsAndEmptiesTheRing)
{
    struct row {
        std::vector<input_event> events;
        int32_t skipped;
    };
    // A release is the key code with 0x80 set; adding 0x4000 as well makes the event stop
    // counting.
    const input_event space_release = {EV_KEY, 0x39 | 0x80, 0, 0, 0};
    const input_event space_press = {EV_KEY, 0x39, 0, 0, 0};
    const input_event shifted_release = {EV_KEY, 0x39 | 0x80 | 0x4000, 0, 0, 0};
    const input_event click = {EV_MOUSE_CLICK, 1, 10, 10, 0};
    const input_event move = {EV_MOUSE_MOVE, 0, 12, 12, 0};
    // A mouse click skips even with other events around it, while a press alone does not. All rows
    // share one ring, set up once, so each row relies on the previous call having emptied it.
    const row rows[] = {
        {{}, 0},
        {{space_press}, 0},
        {{space_release}, 1},
        {{shifted_release}, 0},
        {{move, click, space_press}, 1},
        {{space_press, move}, 0},
    };
    input_init();
    for (const row &r : rows) {
        for (const input_event &e : r.events)
            event_post(&e);
        EXPECT_EQ(intro_skip_pressed(), r.skipped);
        input_event left;
        EXPECT_EQ(event_get(&left), 0) << "the ring is empty afterwards";
    }
}

} // namespace
