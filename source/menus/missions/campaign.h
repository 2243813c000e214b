// The campaign's choice of the next mission.
#pragma once
#include <cstdint>

struct mission;

enum : int32_t { CAMPAIGN_NO_ZONE = -1, CAMPAIGN_LOST = -2, CAMPAIGN_WON = -3 };

// The chosen mission's number with the record in *chosen, or CAMPAIGN_NO_ZONE,
// CAMPAIGN_LOST or CAMPAIGN_WON with *chosen null.
int32_t campaign_choose_mission(mission **chosen);
