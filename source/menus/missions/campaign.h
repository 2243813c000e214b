// The campaign's choice of its next mission, and the destroyed-objects list:
// up to 128 map positions whose ground objects are already destroyed when
// the mission starts (the data file's "DESTROY" lines, the planner's edits,
// written back by the mission writer, applied at flight start).
#pragma once
#include <cstdint>

struct mission;

// campaign_choose_mission's answers other than a mission number.
enum : int32_t { CAMPAIGN_NO_ZONE = -1, CAMPAIGN_LOST = -2, CAMPAIGN_WON = -3, CAMPAIGN_NO_MISSION = -4 };
// The most candidates of a level the choice looks at.
enum : int32_t { CAMPAIGN_CANDIDATES_MAX = 8 };

// By the current pilot's campaign (war zone, level, lives, seed) and logged
// results: an untried mission of the level first, else a failed one, else
// any. Returns its number with the record in *chosen (and selected), or one
// of the answers above with *chosen null.
int32_t campaign_choose_mission(mission **chosen);

enum : int32_t { DESTROY_LIST_MAX = 128 };

struct destroy_list_record {
    int32_t x[DESTROY_LIST_MAX];
    int32_t y[DESTROY_LIST_MAX];
    int32_t count;
};
extern destroy_list_record destroy_list;

void destroy_list_clear();
// Appends a position; a full list ignores it.
void destroy_list_add(int32_t x, int32_t y);
// Removes the entry nearest the point (the earlier on equal distances).
void destroy_list_remove_nearest(int32_t x, int32_t y);
// 1 and the i-th position, or 0 when i is not below the count.
int32_t destroy_list_get(int32_t i, int32_t *x, int32_t *y);
// Flight start: the ground object nearest each position is destroyed.
void destroy_list_apply();
