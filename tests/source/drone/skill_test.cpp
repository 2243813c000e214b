// The enemy skill table: the getters read the row of the current "Forces
// Type", never beyond the table.
#include <gtest/gtest.h>

#include "source/drone/skill.h"

namespace {

// The values are the getters' expected results, in the order of the getters array.
struct skill_row {
    int32_t forces;
    int32_t values[SKILL_COLUMNS];
};

// Lets gtest name a failing row by its forces type.
void PrintTo(const skill_row &r, std::ostream *os)
{
    *os << "forces type " << r.forces;
}

int32_t (*const getters[SKILL_COLUMNS])() = {skill_reaction_delay,  skill_damage_pct, skill_attention_pct,
                                             skill_decoy_interval_pct, skill_fire_interval_pct, skill_burst_pct,
                                             skill_hit_divisor};

class Skill : public testing::TestWithParam<skill_row> {
protected:
    // forces_type is shared state, so it is reset to row 0 for the tests that follow.
    void TearDown() override { forces_type = 0; }
};

TEST_P(Skill, GettersReadTheRow)
{
    const skill_row &r = GetParam();
    forces_type = r.forces;
    for (int c = 0; c < SKILL_COLUMNS; c++)
        EXPECT_EQ(getters[c](), r.values[c]) << "column " << c;
}

// Rows -2 to 9 are read exactly. Values outside that range read the end row they pass: 50 reads as
// 9 and -7 reads as -2.
INSTANTIATE_TEST_SUITE_P(Skill, Skill,
                         testing::Values(skill_row{-2, {1400, 40, 40, 110, 118, 55, 12}},
                                         skill_row{0, {1000, 60, 55, 90, 114, 65, 10}},
                                         skill_row{4, {400, 80, 75, 40, 106, 85, 6}},
                                         // Row 5's delay does not fall steadily.
                                         skill_row{5, {500, 85, 80, 35, 104, 90, 5}},
                                         skill_row{7, {0, 100, 100, 25, 100, 100, 3}},
                                         skill_row{9, {0, 110, 120, 15, 80, 120, 1}},
                                         // Values the preferences could hold read the nearest row.
                                         skill_row{50, {0, 110, 120, 15, 80, 120, 1}},
                                         skill_row{-7, {1400, 40, 40, 110, 118, 55, 12}}));

// Nothing is cached, so each read uses forces_type as it stands at that moment.
TEST(SkillChange, TheNextReadFollowsTheSetting)
{
    forces_type = 3;
    EXPECT_EQ(skill_reaction_delay(), 600);
    forces_type = 6;
    EXPECT_EQ(skill_reaction_delay(), 200);
    forces_type = 0;
}

} // namespace
