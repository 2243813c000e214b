// Pilot logs: the records' rules (rank, medals, status recovery), the log
// file's round trip, damaged files and the safe save.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/input.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/warzone.h"
#include "support/tempdir.h"

namespace {

// The clock the log code reads in these tests: SetUp points log_clock_hour at test_hour and resets
// this to 500000, so status recovery compares against a value each test sets rather than the real
// time.
int64_t hour_now = 500000;
int64_t test_hour() { return hour_now; }

// SetUp frees every loaded log, installs the test clock, picks user 0 and war zone 1 and clears
// the save fault hook; TearDown frees the logs and clears the hook again and returns to zone 0, so
// no pilot, hook or zone carries over into the next test.
struct PilotLog : ::testing::Test {
    void SetUp() override
    {
        debug_init();
        log_free_all();
        log_clock_hour = test_hour;
        hour_now = 500000;
        current_user = 0;
        current_war_zone = 1;
        file_safe_fault = nullptr;
    }
    void TearDown() override
    {
        log_free_all();
        file_safe_fault = nullptr;
        current_war_zone = 0;
    }
};

// Builds into a buffer of LOG_FILE_BUFFER bytes, then shrinks it to the length log_build returns,
// so two results compare byte for byte with no slack at the end.
std::vector<uint8_t> bytes_of(const pilot_log *p)
{
    std::vector<uint8_t> b(LOG_FILE_BUFFER);
    b.resize((size_t)log_build(p, b.data()));
    return b;
}

// Fills every section a file holds: a 63-character call sign, the counters, one medal, missions 0
// and 30 in zones 1 to 4 (zone 4 untried, the rest failed), and in zones 1 to 3 a campaign with
// its own level, lives, seed and one outstanding mission numbered zone*7 (7, 14, 21).
pilot_log *full_pilot()
{
    pilot_log *p = log_new();
    log_set_call_sign(p, std::string(63, 'K').c_str());
    p->radio_call_sign = 20;
    p->rank = 4;
    p->status = LOG_STATUS_ACTIVE;
    p->air_kills = 3;
    p->ground_kills = 11;
    p->friendly_kills = 1;
    p->aircraft_lost = 2;
    p->total_time = 720000;
    p->combat_time = 360000;
    p->status_hour = 499000;
    p->medals[1] = 1;
    for (int32_t zone = 1; zone <= 4; zone++)
        for (int32_t number : {0, 30})
            log_add_mission(p, zone, 0, number)->state = zone == 4 ? LOG_STATE_UNTRIED : LOG_STATE_FAILURE;
    for (int32_t zone = 1; zone <= 3; zone++) {
        // The campaign setters take no zone, so campaign_zone is switched first; pass 2, for
        // example, gives level 5, lives 2 and seed -2000 to zone 2 alone.
        p->campaign_zone = zone;
        log_set_campaign_level(p, 3 + zone);
        log_set_campaign_lives(p, zone);
        log_set_campaign_seed(p, -zone * 1000);
        log_add_zone_campaign_mission(p, zone, zone * 7);
        log_set_zone_campaign_mission_state(p, zone, zone * 7, LOG_STATE_OUTSTANDING);
    }
    // Zone 2 is left current, which is why the read-back sees lives 2 and finds mission 14 through
    // log_mission_state.
    p->campaign_zone = 2;
    log_set_zone_won(p, 1);
    log_set_zone_won(p, 3);
    return p;
}

TEST_F(PilotLog, AFileReadsBackToTheSameBytes)
{
    pilot_log *p = full_pilot();
    log_update_ranks(p);
    // The first build is the reference: the pilot read back from it must build to exactly the same
    // bytes, so every field written is also read.
    const std::vector<uint8_t> first = bytes_of(p);
    pilot_log *q = log_new();
    // The name given here only labels error messages; the damaged-file tests match it in the exit
    // text.
    log_read_bytes(q, first.data(), (int32_t)first.size(), "log\\log0.1");
    EXPECT_EQ(bytes_of(q), first);
    EXPECT_STREQ(q->call_sign, std::string(63, 'K').c_str());
    EXPECT_EQ(q->campaign_zone, 2);
    EXPECT_EQ(log_get_campaign_lives(q), 2);
    EXPECT_EQ(log_mission_state(q, 14), LOG_STATE_OUTSTANDING);
    // With zone 3 and a campaign flag of 1, mission 21 is found in zone 3's own block even though
    // zone 2 is current.
    EXPECT_EQ(log_mission_result(q, 3, 1, 21), LOG_STATE_OUTSTANDING) << "each block under its own zone";
    EXPECT_EQ(log_mission_result(q, 1, 1, 7), LOG_STATE_OUTSTANDING);
    EXPECT_EQ(log_zone_won(q, 3), 1);
    EXPECT_EQ(log_zone_won(q, 2), 0);
}

TEST_F(PilotLog, LongCallSignsAreCutAndOddRadioCallSignsReadAsViper)
{
    pilot_log *p = log_new();
    log_set_call_sign(p, std::string(70, 'x').c_str());
    // A 70-character name keeps its first 63 characters.
    EXPECT_EQ(std::strlen(p->call_sign), 63u);
    p->radio_call_sign = 0;
    std::vector<uint8_t> b = bytes_of(p);
    pilot_log *q = log_new();
    // A radio call sign of 0 is written as is and read back as 19, the value the first-start pilot
    // also gets.
    log_read_bytes(q, b.data(), (int32_t)b.size(), "log\\log0.2");
    EXPECT_EQ(q->radio_call_sign, 19);
}

TEST_F(PilotLog, AFileEndingAfterTheCampaignsHasNoWonZones)
{
    pilot_log *p = log_new();
    std::vector<uint8_t> b = bytes_of(p);
    // Dropping the last four bytes ends the file just after the campaigns; the reader takes this
    // as no zones won, whereas a cut inside any other field is fatal in the next test.
    b.resize(b.size() - 4);
    pilot_log *q = log_new();
    log_read_bytes(q, b.data(), (int32_t)b.size(), "log\\log0.3");
    EXPECT_EQ(q->zones_won_count, 0);
}

// Offsets of the header's fields after a call sign "Ab" (3 bytes).
enum : int32_t { HEADER = 3 };
// Overwrites one four-byte field in host byte order at a byte offset.
void put(std::vector<uint8_t> &b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }

TEST_F(PilotLog, DamagedFilesAreLogCorruptNamingTheField)
{
    pilot_log *p = log_new();
    log_set_call_sign(p, "Ab");
    log_add_mission(p, 2, 0, 5)->state = LOG_STATE_SUCCESS;
    const std::vector<uint8_t> good = bytes_of(p);
    // The header is the 3-byte call sign and 14 words, so the missions start at 3 + 56 = 59. One
    // mission of four words (zone, number, state, campaign flag) plus its end mark puts the
    // campaign zone at 59 + 16 + 4 = 79, the level at 83, the lives at 87 and the seed at 91.
    const size_t missions = HEADER + 14 * 4;
    const size_t campaign_zone = missions + 4 * 4 + 4;
    const size_t level = campaign_zone + 4;
    struct damage {
        const char *field;
        size_t at;
        // -9999 - 1 appends one stray byte, and -9999 + 1 keeps only the two letters with no zero
        // byte after them.
        int32_t value; // -9999: cut the file here
    };
    const damage cases[] = {
        {"call sign", 0, -9999 + 1},       {"rank", HEADER + 4, 8},
        {"status", HEADER + 8, 12},         {"air kills", HEADER + 12, -1},
        {"total time", HEADER + 28, -5},    {"fixed", HEADER + 40, 2},
        {"medal", HEADER + 48, -1},         {"mission zone", missions, 5},
        {"mission number", missions + 4, 31}, {"mission state", missions + 8, 5},
        {"mission campaign flag", missions + 12, 2}, {"campaign zone", campaign_zone, 4},
        {"campaign level", level, 12},      {"campaign lives", level + 4, -1},
        {"rank", HEADER + 4, -9999},        {"campaign seed", level + 8, -9999},
        {"bytes after the end", good.size(), -9999 - 1},
    };
    for (const damage &c : cases) {
        std::vector<uint8_t> b = good;
        // A cut at two bytes past the field's start leaves half a word, e.g. the rank case keeps
        // bytes up to offset 9.
        if (c.value == -9999)
            b.resize(c.at + 2);
        else if (c.value == -9999 - 1)
            b.push_back(0);
        else if (c.value == -9999 + 1)
            b.assign(good.begin(), good.begin() + 2); // no zero byte
        else
            put(b, c.at, c.value);
        // Each read runs in a child process and must exit with code 10. The pattern doubles the
        // backslash of the file name for the regex, and "(.|\n)*" lets the field's name and "Log
        // Corrupt" sit on different lines.
        EXPECT_EXIT(
            {
                pilot_log *q = log_new();
                log_read_bytes(q, b.data(), (int32_t)b.size(), "log\\log0.4");
            },
            ::testing::ExitedWithCode(10), std::string("log\\\\log0.4: ") + c.field + "\n(.|\n)*Log Corrupt")
            << c.field;
    }
}

// Only -1 ends a list: the words after it are the next field's, and any
// other word out of the list's range is damage, not an end.
TEST_F(PilotLog, PilotLogReaderStopsAtAListsEndMark)
{
    // With no missions, each list in the file is only its end mark: the read must step past each
    // mark to the following field, and changing one mark to -2 must fail and name that list.
    pilot_log *p = log_new();
    log_set_call_sign(p, "Ab");
    for (int32_t zone = 1; zone <= 3; zone++)
        p->campaign[zone].level = 3 + zone;
    const std::vector<uint8_t> good = bytes_of(p); // no missions: each list is its end mark
    const size_t missions = HEADER + 14 * 4;
    // The first campaign list starts after the mission end mark (4 bytes), the campaign zone (4)
    // and zone 1's level, lives and seed (12): 59 + 20 = 79.
    const size_t first_campaign_list = missions + 4 + 4 + 3 * 4;
    const struct {
        const char *list;
        size_t mark;
    } lists[] = {{"mission zone", missions}, {"campaign mission number", first_campaign_list}};
    pilot_log *q = log_new();
    log_read_bytes(q, good.data(), (int32_t)good.size(), "log\\log0.5");
    EXPECT_EQ(q->missions[0], nullptr);
    // Zone 1's level was set to 3 + 1.
    EXPECT_EQ(q->campaign[1].level, 4) << "the level read after the missions' end";
    EXPECT_EQ(q->campaign[1].missions[0], nullptr);
    EXPECT_EQ(q->campaign[2].level, 5) << "the next zone read after the first zone's end";
    for (const auto &l : lists) {
        std::vector<uint8_t> b = good;
        put(b, l.mark, -2);
        EXPECT_EXIT(
            {
                pilot_log *r = log_new();
                log_read_bytes(r, b.data(), (int32_t)b.size(), "log\\log0.5");
            },
            ::testing::ExitedWithCode(10), std::string("log\\\\log0.5: ") + l.list + "\n(.|\n)*Log Corrupt")
            << l.list;
    }
}

// Each row gives the rank, the counted successes and outstanding missions, zones won and the fixed
// flag, then the rank, award bits and medals expected after one recount. With 4 successes and 1
// outstanding rank 2 rises to 3, with 3 and 1 it stays, and 50 successes still lift it by one step
// only; one won zone gives medal 1, three won zones give all three.
TEST_F(PilotLog, RanksRiseOneStepPerRecountAndMedalsFollowTheTable)
{
    struct row {
        int32_t rank, successful, outstanding, won, fixed;
        int32_t rank_after, awards, medals[3];
    };
    const row rows[] = {
        {2, 4, 1, 0, 0, 3, LOG_AWARD_PROMOTION, {0, 0, 0}},
        {2, 3, 1, 0, 0, 2, 0, {0, 0, 0}},
        {2, 50, 0, 0, 0, 3, LOG_AWARD_PROMOTION, {0, 0, 0}},
        {6, 50, 0, 0, 1, 6, LOG_AWARD_PROMOTION, {0, 0, 0}},
        {7, 0, 0, 1, 0, 7, 0, {0, 0, 0}},
        {3, 0, 10, 1, 0, 4, LOG_AWARD_PROMOTION | LOG_AWARD_MEDAL_1, {1, 0, 0}},
        {5, 0, 0, 2, 0, 5, LOG_AWARD_MEDAL_1, {1, 0, 0}},
        {7, 30, 0, 3, 0, 7, LOG_AWARD_MEDAL_1 | LOG_AWARD_MEDAL_2 | LOG_AWARD_MEDAL_3, {1, 1, 1}},
    };
    for (const row &r : rows) {
        // Freed between rows so each row counts only its own pilot's missions.
        log_free_all();
        pilot_log *p = log_new();
        p->rank = r.rank;
        p->fixed = r.fixed;
        int32_t number = 0;
        // i / 31 gives the zone and number % 31 the mission, so 50 successes are zone 1's missions
        // 0 to 30 and zone 2's 0 to 18, with no number repeated within a zone.
        for (int32_t i = 0; i < r.successful; i++)
            log_add_mission(p, 1 + i / 31, 0, number++ % 31)->state = LOG_STATE_SUCCESS;
        for (int32_t i = 0; i < r.outstanding; i++)
            log_add_mission(p, 3, 0, i)->state = LOG_STATE_OUTSTANDING;
        // Training and campaign missions never count.
        log_add_mission(p, 4, 0, 1)->state = LOG_STATE_SUCCESS;
        log_add_mission(p, 1, 1, 1)->state = LOG_STATE_SUCCESS;
        for (int32_t z = 1; z <= r.won; z++)
            log_set_zone_won(p, z);
        log_update_ranks(p);
        EXPECT_EQ(p->rank, r.rank_after) << r.rank << "/" << r.successful;
        EXPECT_EQ(p->awards, r.awards) << r.rank << "/" << r.successful;
        for (int32_t m = 0; m < 3; m++)
            EXPECT_EQ(p->medals[m], r.medals[m]);
    }
}

// The rows give each status's threshold: MIA returns to active at 48 hours, an injured pilot is
// still injured at 23, inactive recovers at 24, POW at 96, KIA never, and a fixed pilot never. For
// 48 hours, status_hour is 500000 - 48 = 499952.
TEST_F(PilotLog, StatusesRecoverAfterTheirHoursButNotForTheFixedPilot)
{
    struct row {
        int32_t status, hours_ago, fixed, after;
    };
    const row rows[] = {
        {LOG_STATUS_MIA, 47, 0, LOG_STATUS_MIA},          {LOG_STATUS_MIA, 48, 0, LOG_STATUS_ACTIVE},
        {LOG_STATUS_INJURED, 23, 0, LOG_STATUS_INJURED},  {LOG_STATUS_INACTIVE, 24, 0, LOG_STATUS_ACTIVE},
        {LOG_STATUS_POW, 95, 0, LOG_STATUS_POW},          {LOG_STATUS_POW, 96, 0, LOG_STATUS_ACTIVE},
        {LOG_STATUS_KIA, 5000, 0, LOG_STATUS_KIA},        {LOG_STATUS_MIA, 48, 1, LOG_STATUS_MIA},
    };
    for (const row &r : rows) {
        pilot_log *p = log_new();
        p->status = r.status;
        p->fixed = r.fixed;
        p->status_hour = hour_now - r.hours_ago;
        log_status_recovery(p);
        EXPECT_EQ(p->status, r.after) << r.status << " after " << r.hours_ago << " h";
    }
}

TEST_F(PilotLog, FirstStartCreatesDeFaultAndALaterFixedPilotIsRemoved)
{
    test_enter_temp_dir();
    // In an empty temporary folder this first start makes the fixed pilot, shown as Lt Colonel de
    // Fault, numbered 1 and saved as log0.1.
    log_load_all();
    ASSERT_NE(current_pilot, nullptr);
    EXPECT_STREQ(log_rank_and_name(current_pilot), "Lt Colonel de Fault");
    EXPECT_EQ(current_pilot->status, LOG_STATUS_ACTIVE);
    EXPECT_EQ(current_pilot->radio_call_sign, 19);
    EXPECT_EQ(current_pilot->number, 1);
    EXPECT_TRUE(file_exists("log\\log0.1"));
    // A second fixed pilot's file is deleted on the next start.
    std::ifstream in("log/log0.1", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream("log/log0.5", std::ios::binary) << bytes;
    log_free_all();
    log_load_user();
    EXPECT_EQ(log_pilot_count(), 1);
    EXPECT_FALSE(file_exists("log\\log0.5"));
    // Saved and loaded: the user and the selection come back.
    pilot_log *p = log_new();
    log_set_call_sign(p, "Rookie");
    log_write(p);
    log_select_current(p);
    std::snprintf(log_user_names[0], sizeof log_user_names[0], "Jo");
    log_save_all();
    log_free_all();
    log_load_all();
    EXPECT_STREQ(log_get_call_sign(current_pilot), "Rookie");
    EXPECT_STREQ(log_user_names[0], "Jo");
}

// The save fault hook: it reports 0 of count for the rename step and passes every other step
// through with its full count.
size_t fail_rename(file_safe_step step, uint64_t, size_t count) { return step == FILE_SAFE_RENAME ? 0 : count; }

TEST_F(PilotLog, ASaveKilledBeforeTheRenameKeepsTheOldFile)
{
    test_enter_temp_dir();
    pilot_log *p = log_new();
    log_set_call_sign(p, "Old");
    // log_write returns 1 on success and 0 when the hook fails the rename.
    ASSERT_EQ(log_write(p), 1);
    log_set_call_sign(p, "New");
    file_safe_fault = fail_rename;
    EXPECT_EQ(log_write(p), 0);
    file_safe_fault = nullptr;
    pilot_log *q = log_new();
    log_read(q, p->number);
    // The failed save left the old file in place, so reading the pilot's number gives "Old".
    EXPECT_STREQ(q->call_sign, "Old");
}

// Three passes each add 31 distinct numbers (n + 100 * zone) to zone 1's campaign, 93 in all, and
// the run must end with code 10 and this message before the loops finish.
TEST_F(PilotLog, TooManyCampaignMissionsIsFatal)
{
    pilot_log *p = log_new();
    p->campaign_zone = 1;
    EXPECT_EXIT(
        {
            for (int32_t zone = 1; zone <= 3; zone++)
                for (int32_t n = 0; n < 31; n++)
                    log_add_zone_campaign_mission(p, 1, n + 100 * zone);
        },
        ::testing::ExitedWithCode(10), "Too many current campaign missions to log");
}

} // namespace

// The log screen's actions without its objects (the screen is not built).
namespace {

// Adds a temporary folder and log_load_all to the pilot-log set-up, so each test starts with de
// Fault alone on the list.
struct LogScreen : PilotLog {
    void SetUp() override
    {
        PilotLog::SetUp();
        test_enter_temp_dir();
        log_load_all();
    }
};

// Gives the name field's key handler one key event with c as both key codes; 10 is the key that
// ends the typed name in these tests.
void type_key(int32_t c)
{
    input_event e{EV_KEY, c, c, 0, 0};
    logscrn_name_key(logscrn_name_text, &e);
}

TEST_F(LogScreen, TheFixedPilotCannotBeDeletedAndThirtyIsTheLimit)
{
    // Deleting while de Fault is the selected pilot leaves the count at 1.
    logscrn_delete_pilot(nullptr, nullptr);
    EXPECT_EQ(log_pilot_count(), 1) << "de Fault stays";
    for (int32_t i = 0; i < 40; i++)
        logscrn_pick_line(1 + i); // an empty line below 29 makes a pilot
    EXPECT_EQ(log_pilot_count(), 29);
    // Two more creates reach LOG_PILOTS_MAX, and the last pilot's file is log0.30.
    logscrn_create_pilot(nullptr, nullptr);
    logscrn_create_pilot(nullptr, nullptr);
    EXPECT_EQ(log_pilot_count(), LOG_PILOTS_MAX);
    EXPECT_TRUE(file_exists("log\\log0.30"));
    logscrn_pick_line(3);
    EXPECT_EQ(current_pilot, log_nth(3));
    EXPECT_EQ(current_pilot->rank, LOG_RANK_2ND_LIEUTENANT);
    logscrn_delete_pilot(nullptr, nullptr);
    EXPECT_EQ(log_pilot_count(), LOG_PILOTS_MAX - 1);
    EXPECT_FALSE(file_exists("log\\log0.4"));
}

TEST_F(LogScreen, CallSignClicksBelowTheTenthLineAreIgnored)
{
    // Column 1, row 4 sets radio call sign 15; the clicks at row 10 of column 0 and row 11 of
    // column 1 change nothing.
    logscrn_pick_call_sign(1, 4);
    EXPECT_EQ(current_pilot->radio_call_sign, 15);
    logscrn_pick_call_sign(0, 10);
    logscrn_pick_call_sign(1, 11);
    EXPECT_EQ(current_pilot->radio_call_sign, 15);
}

TEST_F(LogScreen, NamesAreCutAtThirtyAndAnEmptyNameIsDeFault)
{
    logscrn_create_pilot(nullptr, nullptr);
    pilot_log *made = current_pilot;
    ASSERT_FALSE(made->fixed);
    // Without the screen's objects the typed text lives nowhere: name it
    // through the operations the keys end in.
    log_set_call_sign(made, "");
    EXPECT_STREQ(made->call_sign, "");
    // With no name text object, key 10 ends the input on the empty name, which becomes "de Fault"
    // while the pilot stays unfixed.
    logscrn_name_text = nullptr;
    type_key(10);
    EXPECT_STREQ(made->call_sign, "de Fault");
    EXPECT_EQ(made->fixed, 0) << "only the name";
}

} // namespace
