// The quick-start score tables: where a score enters, the name typed for it,
// and what the preferences keep.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/config/prefs.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/topten.h"

namespace {

void fill(topten_entry *table, std::vector<int32_t> scores)
{
    for (int32_t row = 0; row < TOPTEN_ROWS; row++) {
        table[row].score = scores[row];
        std::snprintf(table[row].name, sizeof table[row].name, "P%d", row);
    }
}

std::vector<std::string> names(const topten_entry *table)
{
    std::vector<std::string> n;
    for (int32_t row = 0; row < TOPTEN_ROWS; row++)
        n.push_back(table[row].name);
    return n;
}

void type(int32_t c)
{
    input_event key = {EV_KEY, c, c, 0, 0};
    topten_key_handler(topten_name_texts[topten_edit_row], &key);
}

std::string pref(const char *key)
{
    char value[64] = "";
    return prefs_get_string(key, value, sizeof value) ? value : "(absent)";
}

TEST(TopTen, AScoreEntersBelowEqualScoresAndPushesTheTenthOut)
{
    // A first start: the default pilot is selected, and a score enters
    // under its call sign.
    frontend_start();
    const std::vector<int32_t> scores = {900, 800, 700, 600, 500, 500, 400, 300, 200, 100};
    struct row {
        int32_t score;
        int32_t row; // -1: not entered
        std::vector<std::string> after;
    };
    const row rows[] = {
        {0, -1, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
        {99, -1, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
        {100, 9, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "de Fault"}},
        {500, 6, {"P0", "P1", "P2", "P3", "P4", "P5", "de Fault", "P6", "P7", "P8"}},
        {1000, 0, {"de Fault", "P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}},
    };
    for (const row &r : rows) {
        quickstart_type = QUICKSTART_GROUND;
        fill(topten_ground, scores);
        fill(topten_air, scores);
        topten_edit_row = 3;
        topten_insert_score(r.score);
        EXPECT_EQ(topten_edit_row, r.row) << r.score;
        EXPECT_EQ(names(topten_ground), r.after) << r.score;
        if (r.row >= 0) {
            EXPECT_EQ(topten_ground[r.row].score, r.score);
            EXPECT_EQ(ui_focus, topten_name_texts[r.row]);
        }
        // The air table is untouched.
        EXPECT_EQ(topten_air[9].score, 100);
        EXPECT_STREQ(object_get_text(topten_last_score), std::to_string(r.score).c_str());
    }
    // An empty table: a score of 0 still stays out.
    for (topten_entry &e : topten_ground)
        e.score = 0;
    topten_insert_score(0);
    EXPECT_EQ(topten_edit_row, -1);
}

TEST(TopTen, TheTypedNameKeepsPrintableCharactersUpToThirty)
{
    frontend_start();
    quickstart_type = QUICKSTART_AIR;
    fill(topten_air, {900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    topten_insert_score(750);
    ASSERT_EQ(topten_edit_row, 2);
    // Backspace on an empty name keeps it empty.
    type(8);
    EXPECT_STREQ(topten_air[2].name, "");
    for (char c : std::string("Ace"))
        type(c);
    type(13);   // Ctrl+M: a carriage return
    type(0x1f); // another control character
    type(0x9b); // a release
    EXPECT_STREQ(topten_air[2].name, "Ace");
    EXPECT_STREQ(object_get_text(topten_name_texts[2]), "Ace");
    for (int i = 0; i < 40; i++)
        type('x');
    EXPECT_EQ(std::strlen(topten_air[2].name), 30u);
    // Escape empties the name and keeps the row.
    type(27);
    EXPECT_STREQ(topten_air[2].name, "");
    EXPECT_EQ(topten_edit_row, 2);
    type('Z');
    type(10); // Enter ends the entry
    EXPECT_STREQ(topten_air[2].name, "Z");
    EXPECT_EQ(ui_focus, nullptr);
    // One line per key: the name stored as typed.
    EXPECT_EQ(pref("Quick Start Name (Air) 3"), "Z");
    EXPECT_EQ(pref("Quick Start Score (Air) 3"), "750");
    // With no row being named keys change no entry.
    topten_edit_row = TOPTEN_NO_ROW;
    input_event key = {EV_KEY, 'q', 'q', 0, 0};
    topten_key_handler(topten_name_texts[2], &key);
    EXPECT_STREQ(topten_air[2].name, "Z");
}

TEST(TopTen, LoadingCutsNamesToThirtyPrintableCharactersAndMissingOnesAreBlank)
{
    frontend_start();
    prefs_set_string("Quick Start Name (Ground) 1", std::string(40, 'n').c_str());
    prefs_set_int("Quick Start Score (Ground) 1", 4242);
    prefs_set_string("Quick Start Name (Air) 4", "Bad\x01name\x7f!");
    topten_ground[1].score = 77;
    topten_load();
    EXPECT_EQ(std::string(topten_ground[0].name), std::string(30, 'n'));
    EXPECT_EQ(topten_ground[0].score, 4242);
    EXPECT_STREQ(topten_air[3].name, "Badname!");
    EXPECT_STREQ(topten_ground[1].name, "Blank");
    EXPECT_EQ(topten_ground[1].score, 77); // a missing score stays
    EXPECT_EQ(quickstart_score, 0);
}

} // namespace
