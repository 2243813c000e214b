// The sample campaigns: in each of Israel, Korea and Cyprus one mission on
// every level 1-10 (numbers 1-10) and a second on level 3, where a campaign
// starts (number 11), so the campaign's choice has two to pick from.
#include <string>

#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {
constexpr int32_t LEVELS = 10;
constexpr int32_t SECOND_MISSION_LEVEL = 3;

kit_mission campaign(int32_t zone, int32_t number, int32_t level)
{
    kit_mission m = pattern_mission(zone, level + number, number);
    m.flow = CAMPAIGN;
    m.number = number;
    m.level = level;
    m.texts.title = "Level " + std::to_string(level) + ": " + m.texts.title;
    // The enemy grows stronger level by level: more thresholds to meet.
    m.success_count = 1 + level / 4;
    m.outstanding_count = m.success_count + 1;
    m.hour = 6 + level;
    return m;
}
} // namespace

std::vector<kit_mission> campaign_missions()
{
    std::vector<kit_mission> all;
    for (int32_t zone : {ISRAEL, KOREA, CYPRUS}) {
        for (int32_t level = 1; level <= LEVELS; level++)
            all.push_back(campaign(zone, level, level));
        all.push_back(campaign(zone, LEVELS + 1, SECOND_MISSION_LEVEL));
    }
    return all;
}

} // namespace mission_kit
