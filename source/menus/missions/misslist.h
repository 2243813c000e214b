// The mission list and the mission text files.
#pragma once
#include <cstdint>

// One mission of the list; the texts are owned by the record (null until
// the file gives them).
struct mission {
    mission *next;
    mission *prev;
    int32_t number;
    char *title;
    char *description;
    char *briefing;
    char *hit_x, *hit_y, *hit_z;
    char *miss_x, *miss_y, *miss_z;
    char *hit_extra;
    char *hit_keep;
    char *outstanding;
    char *success;
    char *failure;
    int32_t game_flow;
    int32_t war_zone;
    int32_t campaign_level;
};

// Start-up: reads the mission list of the product language.
void mission_list_load();
// The text file's base name with the language folder in front ("usa\ISRALL06"
// for war zone 1, flow 7, number 6 in American English), in a new block
// from memory_alloc that the caller frees.
char *mission_text_path(int32_t zone, int32_t flow, int32_t number);

// The flow number of the campaign level texts (never a game flow).
enum : int32_t { MISSION_FLOW_CAMPAIGN_TEXT = 7 };
