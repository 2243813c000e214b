// The displays' page logic: what the page keys offer, the default pages,
// the active display, the power and switch keys, the radar brought to the
// front; and the noise of failed and flickering displays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "mfd_globals.h"
#include "source/apnet/apnet.h"
#include "source/avionics/lantirn.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "support/tempdir.h"
#include "tools/datakit/iff_pbm.h"

namespace {

class MfdPages : public testing::Test {
protected:
    // Every input that the page list and the active display read is reset here, so the rows that
    // call SetUp again all start from the same offer.
    void SetUp() override
    {
        mfd_globals_clear();
        mfd_active = MFD_LEFT;
        mfd_step_forward = 1;
        mfd_credits = {};
        game_mode = GAME_SINGLE;
        radar_on = 0;
        pod_targeting_flag = 0;
        // Station types are cleared because the page offer looks at station 3, which the rows fill
        // with type 28 for Mavericks.
        for (weapon_station &s : weapon_stations)
            s.weapon_type = 0;
        std::memset(failure_flags, 0, sizeof(failure_flags));
        designated_target = {};
        lantirn_reset();
    }
    void TearDown() override
    {
        for (weapon_station &s : weapon_stations)
            s.weapon_type = 0;
        pod_targeting_flag = 0;
        game_mode = GAME_SINGLE;
        std::memset(failure_flags, 0, sizeof(failure_flags));
    }
};

// The pages a forward walk of the left display reaches from the map.
std::vector<int32_t> forward_walk()
{
    std::vector<int32_t> seen;
    // The right display is switched off so no page is skipped for being on the right. The walk
    // ends on coming back to the map, or after 10 steps if the pages never lead back to it.
    mfd_right_page = MFD_OFF;
    int32_t p = MFD_MAP;
    for (int i = 0; i < 10; i++) {
        p = mfd_next_page(p);
        if (p == MFD_MAP)
            break;
        seen.push_back(p);
    }
    return seen;
}

TEST_F(MfdPages, AvailabilityFollowsPodMaverickCreditsAndGameMode)
{
    struct row {
        const char *name;
        int32_t pod, maverick, credits, mode;
        std::vector<int32_t> pages;
    };
    // The base offer is pages 3, 8, 10 and 14. A pod adds 5 and Mavericks without a pod add 6;
    // credits add 11 and 12; death match and capture the flag add 13.
    const row rows[] = {
        {"single mission", 0, 0, 0, GAME_SINGLE, {3, 8, 10, 14}},
        {"pod fitted, Mavericks too", 1, 1, 0, GAME_SINGLE, {3, 8, 5, 10, 14}},
        {"Mavericks without a pod", 0, 1, 0, GAME_SINGLE, {3, 8, 6, 10, 14}},
        {"credits offered", 0, 0, 1, GAME_SINGLE, {3, 8, 10, 11, 12, 14}},
        {"death match", 0, 0, 0, GAME_DEATH_MATCH, {3, 8, 10, 13, 14}},
        {"capture the flag", 0, 0, 0, GAME_CAPTURE_FLAG, {3, 8, 10, 13, 14}},
        {"head to head", 0, 0, 0, GAME_HEAD_TO_HEAD, {3, 8, 10, 14}},
    };
    for (const row &r : rows) {
        // SetUp runs again for each row, so one row's pod, stations or credits do not leak into
        // the next.
        SetUp();
        pod_targeting_flag = r.pod;
        weapon_stations[3].weapon_type = r.maverick ? 28 : 0;
        mfd_credits.state[0] = mfd_credits.state[1] = r.credits;
        game_mode = r.mode;
        EXPECT_EQ(forward_walk(), r.pages) << r.name;
    }
}

TEST_F(MfdPages, BackwardStepsWrapToTheLastRealPage)
{
    mfd_step_forward = 0;
    // Stepping backward from the map goes to flight data, and from there to warnings.
    EXPECT_EQ(mfd_next_page(MFD_MAP), MFD_FLIGHT_DATA);
    EXPECT_EQ(mfd_next_page(MFD_FLIGHT_DATA), MFD_WARNINGS);
    EXPECT_EQ(mfd_next_page(MFD_OFF), MFD_FLIGHT_DATA) << "a page outside the list starts at the map";
}

TEST_F(MfdPages, DefaultPagesByGameFlowAndMode)
{
    struct row {
        int32_t flow, quick, mode, left, right;
    };
    const row rows[] = {
        {GAMEFLOW_QUICK_START, QUICKSTART_AIR, GAME_SINGLE, MFD_RADAR, MFD_WEAPONS},
        {GAMEFLOW_QUICK_START, QUICKSTART_GROUND, GAME_SINGLE, MFD_RADAR, MFD_WEAPONS},
        {0, 0, GAME_DEATH_MATCH, MFD_RADAR, MFD_MAP},
        {0, 0, GAME_HEAD_TO_HEAD, MFD_RADAR, MFD_MAP},
        {0, 0, GAME_LEADER_WINGMAN, MFD_WEAPONS, MFD_MAP},
        {0, 0, GAME_SINGLE, MFD_WEAPONS, MFD_MAP},
    };
    // mfd_init loads the display pictures from the sample data, so the data set must be found
    // first.
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
    for (const row &r : rows) {
        gameflow_state = r.flow;
        quickstart_type = r.quick;
        game_mode = r.mode;
        // Quick starts of either kind open on radar and weapons; death match and head to head open
        // on radar and map; other modes open on weapons and map. Every init also puts the zoom
        // back to 1.
        mfd_init();
        EXPECT_EQ(mfd_get_left_page(), r.left) << r.flow << " " << r.mode;
        EXPECT_EQ(mfd_get_right_page(), r.right) << r.flow << " " << r.mode;
        EXPECT_EQ(lantirn_zoom, 1);
    }
    // Once init has run, every picture slot has been filled.
    for (uint8_t *picture : mfd_pictures)
        EXPECT_NE(picture, nullptr);
    // The game flow globals are put back so that later tests do not start inside a quick start.
    gameflow_state = 0;
    quickstart_type = 0;
}

TEST_F(MfdPages, TheLeftDisplayNeverStepsOntoTheRightDisplaysPage)
{
    // With the radar on the right, a forward step from the map skips the radar and lands on
    // weapons, and a backward step from weapons skips it back to the map.
    mfd_left_page = MFD_MAP;
    mfd_right_page = MFD_RADAR;
    mfd_key_left_page(MFD_KEY_LEFT_PAGE, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_WEAPONS);
    mfd_left_page = MFD_WEAPONS;
    mfd_key_left_page(MFD_KEY_LEFT_PAGE_BACK, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_MAP) << "backwards over the radar";
    mfd_right_page = MFD_WARNINGS;
    mfd_left_page = MFD_WEAPONS;
    mfd_key_right_page(MFD_KEY_RIGHT_PAGE_BACK, nullptr);
    EXPECT_EQ(mfd_right_page, MFD_RADAR) << "the right skips the left's weapons";
}

TEST_F(MfdPages, PowerKeysSwitchOffAndBackOnAfterTheMap)
{
    mfd_left_page = MFD_WEAPONS;
    mfd_right_page = MFD_WARNINGS;
    // The first press switches the display off. The second starts from the map and steps once in
    // the current direction, forward in this fixture, skipping whatever page the right display
    // holds.
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_OFF);
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_RADAR) << "the page after the map";
    mfd_right_page = MFD_RADAR;
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_WEAPONS) << "skipping the right's radar";
}

// The direction of the last page key lives in zeroed storage that a flight
// start leaves alone: before any page key the power key steps backward from
// the map (flight data); after a forward key, even in an earlier flight,
// it brings up the radar.
TEST_F(MfdPages, TheStepDirectionSurvivesAFlightStart)
{
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
    game_mode = GAME_SINGLE;
    mfd_step_forward = 0; // as the program starts
    mfd_init();
    EXPECT_EQ(mfd_step_forward, 0);
    // Two presses: off, then back on, stepping from the map.
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_FLIGHT_DATA) << "no page key yet: backward from the map";
    // A forward page key records the forward direction, which the following mfd_init keeps.
    mfd_key_right_page(MFD_KEY_RIGHT_PAGE, nullptr);
    mfd_init();
    EXPECT_EQ(mfd_step_forward, 1) << "the next flight keeps the last direction";
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    mfd_key_left_power(MFD_KEY_LEFT_POWER, nullptr);
    EXPECT_EQ(mfd_left_page, MFD_RADAR);
    // A backward page key records the backward direction (0), which mfd_init also keeps.
    mfd_key_left_page(MFD_KEY_LEFT_PAGE_BACK, nullptr);
    mfd_init();
    EXPECT_EQ(mfd_step_forward, 0);
}

TEST_F(MfdPages, ActiveDisplayFollowsTheInteractivePages)
{
    struct row {
        int32_t left, right, active, radar, expect;
    };
    const row rows[] = {
        {MFD_RADAR, MFD_MAP, MFD_RIGHT, 1, MFD_RIGHT},      // radar left, map right stays
        {MFD_RADAR, MFD_WEAPONS, MFD_RIGHT, 1, MFD_LEFT},   // radar left takes it back
        {MFD_RADAR, MFD_WEAPONS, MFD_RIGHT, 0, MFD_LEFT},
        {MFD_WEAPONS, MFD_MAP, MFD_LEFT, 0, MFD_RIGHT},     // the other is interactive
        {MFD_WEAPONS, MFD_LANTIRN, MFD_LEFT, 0, MFD_RIGHT},
        {MFD_WEAPONS, MFD_RADAR, MFD_LEFT, 0, MFD_LEFT},    // an unpowered radar is not
        {MFD_WEAPONS, MFD_RADAR, MFD_LEFT, 1, MFD_RIGHT},
        {MFD_MAP, MFD_RADAR, MFD_LEFT, 1, MFD_LEFT},        // the active one stays
        {MFD_WARNINGS, MFD_WEAPONS, MFD_RIGHT, 0, MFD_LEFT}, // neither: the left
    };
    for (const row &r : rows) {
        mfd_left_page = r.left;
        mfd_right_page = r.right;
        mfd_active = r.active;
        radar_on = r.radar;
        // The active display keeps its place while its page is interactive (the map, the pod page,
        // or a powered radar). Otherwise the other display takes over if its page is interactive,
        // and if neither is, the left display becomes active. Weapons and warnings count as not
        // interactive.
        mfd_fix_active();
        EXPECT_EQ(mfd_active, r.expect) << r.left << " " << r.right << " " << r.active << " " << r.radar;
    }
}

TEST_F(MfdPages, SwitchKeyTakesOnlyInteractivePagesAndDropsAPodDesignation)
{
    struct row {
        int32_t left, right, active, radar, designating, expect, designation_kept;
    };
    const row rows[] = {
        {MFD_WEAPONS, MFD_MAP, MFD_LEFT, 0, 0, MFD_RIGHT, 1},
        {MFD_WEAPONS, MFD_RADAR, MFD_LEFT, 0, 0, MFD_LEFT, 1},
        {MFD_WEAPONS, MFD_RADAR, MFD_LEFT, 1, 0, MFD_RIGHT, 1},
        {MFD_WEAPONS, MFD_WARNINGS, MFD_LEFT, 1, 0, MFD_LEFT, 1},
        {MFD_WEAPONS, MFD_LANTIRN, MFD_LEFT, 0, 0, MFD_RIGHT, 1},
        {MFD_WEAPONS, MFD_LANTIRN, MFD_LEFT, 0, 1, MFD_RIGHT, 0},
        {MFD_LANTIRN, MFD_MAP, MFD_RIGHT, 0, 1, MFD_LEFT, 0},
        {MFD_FLIGHT_DATA, MFD_MAP, MFD_RIGHT, 0, 0, MFD_RIGHT, 1},
    };
    for (const row &r : rows) {
        mfd_left_page = r.left;
        mfd_right_page = r.right;
        mfd_active = r.active;
        radar_on = r.radar;
        lantirn_designating = r.designating;
        designated_target.kind = TARGET_GROUND;
        // The switch moves only onto a display whose page is interactive. In the rows where the
        // pod is designating and the switch goes to or from the pod page, the designation is
        // dropped.
        mfd_key_switch_active(MFD_KEY_SWITCH, nullptr);
        EXPECT_EQ(mfd_active, r.expect) << r.left << " " << r.right;
        EXPECT_EQ(designated_target.kind != TARGET_NONE, r.designation_kept != 0) << r.left << " " << r.right;
    }
}

TEST_F(MfdPages, SwitchKeyWithNoActiveDisplayIsFatal)
{
    // With no display active, the key exits with code 10 and the quoted message. The question
    // marks are escaped because the death test reads the message as a regular expression.
    mfd_active = 0;
    EXPECT_EXIT(
        {
            debug_init();
            mfd_key_switch_active(MFD_KEY_SWITCH, nullptr);
        },
        testing::ExitedWithCode(10),
                "Which mfd are we talking about here, like\\?\\?\\?\\?");
}

TEST_F(MfdPages, RadarComesToTheFrontOnTheDisplayThatGivesWayFirst)
{
    struct row {
        int32_t left, right, left_after, right_after, active;
    };
    // A display that already shows the radar is only made active, and when both displays are off
    // the left one takes it. Otherwise, in these rows, weapons or flight data give way before a
    // map, a map before an off display, and the pod page before credits.
    const row rows[] = {
        {MFD_MAP, MFD_WEAPONS, MFD_MAP, MFD_RADAR, MFD_RIGHT},
        {MFD_OFF, MFD_MAP, MFD_OFF, MFD_RADAR, MFD_RIGHT},
        {MFD_WEAPONS, MFD_MAP, MFD_RADAR, MFD_MAP, MFD_LEFT},
        {MFD_FLIGHT_DATA, MFD_WEAPONS, MFD_RADAR, MFD_WEAPONS, MFD_LEFT},
        {MFD_WARNINGS, MFD_RADAR, MFD_WARNINGS, MFD_RADAR, MFD_RIGHT},
        {MFD_OFF, MFD_OFF, MFD_RADAR, MFD_OFF, MFD_LEFT},
        {MFD_CREDITS1, MFD_LANTIRN, MFD_CREDITS1, MFD_RADAR, MFD_RIGHT},
    };
    for (const row &r : rows) {
        mfd_left_page = r.left;
        mfd_right_page = r.right;
        mfd_radar_to_front();
        EXPECT_EQ(mfd_left_page, r.left_after) << r.left << " " << r.right;
        EXPECT_EQ(mfd_right_page, r.right_after) << r.left << " " << r.right;
        EXPECT_EQ(mfd_active, r.active) << r.left << " " << r.right;
    }
}

TEST_F(MfdPages, ShownCreditsGoOnceTheirPageIsLeft)
{
    mfd_credits_set(MFD_CREDITS_LIST);
    mfd_show_credits();
    EXPECT_EQ(mfd_left_page, MFD_CREDITS1);
    EXPECT_EQ(mfd_right_page, MFD_CREDITS2);
    // Both credit pages are marked as shown. A step from the map, taken while the left display has
    // left page 11, retires the left's credits; page 12 is still up on the right, so its credits
    // stay.
    mfd_credits.shown[0] = mfd_credits.shown[1] = 1;
    mfd_left_page = MFD_MAP;
    mfd_next_page(MFD_MAP);
    EXPECT_EQ(mfd_credits.state[0], 0) << "page 11 was shown and left";
    EXPECT_EQ(mfd_credits.state[1], 1) << "page 12 still shows";
}

// ---- Failures and flicker ----

// The displays' own generator, written out again.
struct flicker_reference {
    uint32_t seed;
    int32_t draw()
    {
        // Each draw advances the seed as seed × 1103515245 + 12345, modulo 2^32, and returns the
        // 15 bits from bit 16 up.
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 16) & 0x7FFF);
    }
};

class MfdNoise : public MfdPages {
protected:
    void SetUp() override
    {
        MfdPages::SetUp();
        mfd_left_page = MFD_WEAPONS;
        mfd_right_page = MFD_MAP;
        // The game time starts well above zero so that the burst ends and windows computed from it
        // have headroom; the flicker test treats 2,000 ticks as ten seconds.
        game_time = 100000;
    }
};

TEST_F(MfdNoise, ElectricalFlickerFollowsTheGeneratorAndRestoresInTheClosedWindow)
{
    failure_flags[FAILURE_ELECTRIC_BYTE] = FAILURE_ELECTRIC_BIT;
    electric_fail_time[0] = electric_fail_time[1] = game_time;
    // The reference starts from the displays' own seed, so its first draw equals the one the first
    // flicker step makes.
    flicker_reference ref{mfd_flicker_seed};
    // Replays the rules for the first frame: the right display always starts
    // a burst; the left one only when r % 3 >= 2.
    const int32_t r = ref.draw();
    mfd_flicker_step();
    EXPECT_EQ(mfd_left_saved_page, MFD_WEAPONS);
    EXPECT_EQ(mfd_right_saved_page, MFD_MAP);
    EXPECT_EQ(mfd_right_page, MFD_NOISE);
    // Burst length is 200 + 200 × (r % 4) ticks. With r % 4 = 3, for example, the right display
    // shows noise for 800 ticks, which is four seconds at the 200 ticks a second that the
    // ten-second step implies.
    EXPECT_EQ(mfd_right_noise_until, game_time + 200 + 200 * (r % 4));
    EXPECT_EQ(mfd_left_page, r % 3 >= 2 ? MFD_NOISE : MFD_WEAPONS);
    // Ten seconds on the window closes: the saved pages come back.
    game_time += 2000;
    mfd_flicker_step();
    EXPECT_EQ(mfd_left_page, MFD_WEAPONS);
    EXPECT_EQ(mfd_right_page, MFD_MAP);
    // After ten minutes it opens again: the right display's burst is over,
    // a new one starts.
    game_time += 120001;
    mfd_flicker_step();
    EXPECT_EQ(mfd_right_page, MFD_NOISE);
    // Within a burst the page shows now and then: once shown it stays until
    // the burst ends.
    for (int i = 0; i < 40 && mfd_right_page == MFD_NOISE; i++)
        mfd_flicker_step();
    EXPECT_EQ(mfd_right_page, MFD_MAP);
}

TEST_F(MfdNoise, RepairOrANewFlightGivesTheCoveredPagesBack)
{
    struct row {
        const char *name;
        uint8_t byte, bit;
    };
    // Bits 0x04 and 0x08 of byte 0 fail the left and the right display; the electrical failure
    // uses a byte and bit of its own.
    const row rows[] = {{"left display", 0, 0x04}, {"right display", 0, 0x08},
                        {"electrical", FAILURE_ELECTRIC_BYTE, FAILURE_ELECTRIC_BIT}};
    for (const row &r : rows) {
        SetUp();
        electric_fail_time[0] = electric_fail_time[1] = game_time;
        failure_flags[r.byte] = r.bit;
        mfd_flicker_step();
        EXPECT_TRUE(mfd_left_page == MFD_NOISE || mfd_right_page == MFD_NOISE) << r.name;
        // Repaired (the failures cleared by a rearm or a reset).
        failure_flags[r.byte] = 0;
        mfd_flicker_step();
        EXPECT_EQ(mfd_left_page, MFD_WEAPONS) << r.name;
        EXPECT_EQ(mfd_right_page, MFD_MAP) << r.name;
    }
}

TEST_F(MfdNoise, ANewFlightForgetsTheLastFlightsBurstsAndSavedPages)
{
    // mfd_init needs the sample data to load its pictures.
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
    failure_flags[FAILURE_ELECTRIC_BYTE] = FAILURE_ELECTRIC_BIT;
    electric_fail_time[0] = electric_fail_time[1] = game_time;
    mfd_left_page = MFD_FLIGHT_DATA;
    mfd_flicker_step();
    EXPECT_EQ(mfd_left_saved_page, MFD_FLIGHT_DATA);
    failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
    game_mode = GAME_SINGLE;
    gameflow_state = 0;
    mfd_init();
    // mfd_init clears the saved page and the burst end, and sets the single-game defaults of
    // weapons and map, so the restore below gives back those pages rather than the flight data
    // page saved before.
    EXPECT_EQ(mfd_left_saved_page, 0);
    EXPECT_EQ(mfd_right_noise_until, 0);
    // A failure in the new flight restores the new flight's pages.
    failure_flags[FAILURE_ELECTRIC_BYTE] = FAILURE_ELECTRIC_BIT;
    electric_fail_time[0] = electric_fail_time[1] = game_time;
    mfd_flicker_step();
    game_time += 2000;
    mfd_flicker_step();
    EXPECT_EQ(mfd_left_page, MFD_WEAPONS);
    EXPECT_EQ(mfd_right_page, MFD_MAP);
}

TEST_F(MfdNoise, ADamagedDisplayStaysNoiseWhateverPageIsChosen)
{
    // A damaged left display covers any chosen page with noise at the next step, while the right
    // display is left untouched.
    failure_flags[0] = 0x04;
    mfd_flicker_step();
    EXPECT_EQ(mfd_left_page, MFD_NOISE);
    mfd_key_left_page(MFD_KEY_LEFT_PAGE, nullptr);
    mfd_flicker_step();
    EXPECT_EQ(mfd_left_page, MFD_NOISE);
    EXPECT_EQ(mfd_right_page, MFD_MAP);
}

} // namespace

namespace {

// Writes a picture of the given size with every pixel set to 7, into the COCKPITS folder under the
// current directory, where the death test expects mfd_init to read it.
void write_picture(const std::string &name, int width, int height)
{
    std::filesystem::create_directories("COCKPITS");
    const iff_pbm::bytes pixels((size_t)width * height, 7), palette(768, 0);
    const iff_pbm::bytes file = iff_pbm::picture(width, height, pixels, palette, false);
    std::FILE *f = std::fopen(("COCKPITS/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

TEST(MfdPictures, AWrongSizedPictureIsFatalNamingIt)
{
    struct row {
        const char *file;
        int width, height;
        const char *message;
    };
    // Each picture is off in one dimension from the size its message names; MFDWEAP, for example,
    // is 140 × 139 against 140 × 140. The message also carries the source path and the line.
    const row rows[] = {
        {"MFDWEAP.BBM", 140, 139, "MFDWEAP\\.BBM is not a 140 x 140 picture"},
        {"SMLWEAPS.BBM", 8, 240, "SMLWEAPS\\.BBM is not a 8 x 264 picture"},
        {"MEDWEAPS.BBM", 10, 192, "MEDWEAPS\\.BBM is not a 9 x 192 picture"},
        {"LGEWEAPS.BBM", 11, 45, "LGEWEAPS\\.BBM is not a 11 x 315 picture"},
    };
    for (const row &r : rows) {
        // Each row runs in a death-test child: it finds the data, moves into a fresh temporary
        // folder and writes the wrongly sized picture there before calling init.
        EXPECT_EXIT(
            {
                debug_init();
                cd_find_drive("z44.rop");
                test_enter_temp_dir();
                write_picture(r.file, r.width, r.height);
                mfd_init();
            },
            testing::ExitedWithCode(10), std::string(r.message) + " \\(\\\\source\\\\avionics\\\\mfd:[0-9]+\\)")
            << r.file;
    }
}

TEST(MfdPictures, AMissingPictureIsFatal)
{
    // An empty marker file in cd/, with Z44_CD pointing at that folder, gives a data set whose
    // COCKPITS folder is empty. cd_root is cleared so that the drive search runs again and finds
    // it.
    EXPECT_EXIT(
        {
            debug_init();
            test_enter_temp_dir();
            std::filesystem::create_directories("cd/COCKPITS");
            std::FILE *f = std::fopen("cd/z44.rop", "wb");
            std::fclose(f);
            setenv("Z44_CD", (std::filesystem::current_path() / "cd").c_str(), 1);
            cd_root = nullptr;
            cd_find_drive("z44.rop");
            mfd_init();
        },
        testing::ExitedWithCode(10), "Couldn't find MFDWEAP\\.BBM");
}

} // namespace
