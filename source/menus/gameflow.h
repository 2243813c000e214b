// The game flow: which kind of game the player chose.
#pragma once
#include <cstdint>

enum : int32_t {
    GAMEFLOW_NONE = 0,
    GAMEFLOW_QUICK_START = 1,
    GAMEFLOW_TRAINING = 2,
    GAMEFLOW_SINGLE = 3,
    GAMEFLOW_CAMPAIGN = 4,
    GAMEFLOW_MULTIPLAYER = 5,
    GAMEFLOW_CAPTURE_FLAG = 6
};

// Quick-start kinds.
enum : int32_t { QUICKSTART_AIR = 1, QUICKSTART_GROUND = 2 };

// The current game flow.
extern int32_t gameflow_state;
// The quick start the player chose: 1 air combat, 2 ground attack.
extern int32_t quickstart_type;

int32_t gameflow_get();

// The quick start's kind: 1 scored (top ten, infinite fuel and unlimited
// weapons), 3 the player cannot be hurt, 0 otherwise.
extern int32_t quickstart_mode;
// The quick-start score handed to the top-ten table.
extern int32_t quickstart_score;
