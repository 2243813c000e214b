// Soldier figures: the 74 movement files read at start-up, the animation
// clock (stepped by time or by distance walked) and the pose written into a
// figure's joints just before it is drawn.
#pragma once
#include <cstdint>

struct drone;
struct obj_instance;
struct human_state;

enum : int32_t {
    HUMAN_ANIM_COUNT = 74,
    HUMAN_FRAME_VALUES = 27,     // two offsets, the turn, 12 first and 12 second angles
    HUMAN_FRAMES_MAX = 1024,     // a movement file holds at most this many key frames
    HUMAN_ANIM_ONCE = 'I',       // plays once and holds its last frame
    HUMAN_ANIM_DEATH_FIRST = 23  // "die_n"; eight deaths follow in order
};

// The key frame's value indices.
enum : int32_t {
    HUMAN_FRAME_OFFSET = 0,
    HUMAN_FRAME_VERTICAL = 1,
    HUMAN_FRAME_TURN = 2,
    HUMAN_FRAME_FIRST = 3,   // + joint: first angle (16-bit binary angle units)
    HUMAN_FRAME_SECOND = 15  // + joint: second angle
};

struct human_anim {
    int32_t stride;       // distance covered by one cycle
    int32_t frame_count;
    int32_t mode;         // a character code: HUMAN_ANIM_ONCE or a looping mode
    int32_t duration;     // clock length
    int32_t *frames;      // frame_count x HUMAN_FRAME_VALUES
};

// A pose: the vertical offset (world units), the turn and the joint angles
// as 32-bit binary angles.
struct human_pose {
    int32_t vertical;
    uint32_t turn;
    uint32_t first[12];
    uint32_t second[12];
};

extern const char *const human_anim_names[HUMAN_ANIM_COUNT];
extern human_anim human_anims[HUMAN_ANIM_COUNT];

// Start-up: every movement file into the table.
void manmanip_load_all();
// Reads "3DDATA\<name>.ROT" into the record. A file that cannot be opened is
// fatal "Unable to open movement file %s"; a malformed one "Bad movement
// file %s".
void manmanip_load(human_anim *record, const char *name);
// The index of a name, -1 when none.
int32_t manmanip_find(const char *name);
// clock += amount: a once-only animation holds at its duration, a looping
// one wraps. Returns 1 when it finished or wrapped. A clock outside
// 0..duration is fatal.
int32_t manmanip_step(const human_anim *record, int32_t amount, int32_t *clock);
// The soldier's current animation stepped by the step's time (2 when it
// finished, else 1), to its end (1 when it finished), by the distance
// walked at its speed (2 when it wrapped, else 1).
int32_t manmanip_step_time(drone *soldier);
int32_t manmanip_step_end(drone *soldier);
int32_t manmanip_step_distance(drone *soldier);
// The pose of an animation at a clock.
void manmanip_interpolate(const human_anim *record, int32_t clock, human_pose *out);
// Interpolates the soldier's animation at its clock and writes the figure.
void manmanip_pose(drone *soldier);
// The renderer's object hook: poses a soldier figure before it is drawn.
void human_draw_hook(obj_instance *instance, int32_t lod_steps);
