// Soldier figures: the movement files, the animation clock and the poses.
#include "source/drone/manmanip.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "source/drone/drone.h"
#include "source/drone/human_p.h"
#include "source/fxgloop.h"

namespace {
// Given with __LINE__ as the source place to fatal_error, file_open, memory_alloc and memory_free.
constexpr const char MANMANIP_PATH[] = "\\source\\drone\\manmanip";
// A file whose first character is 'G' or 'H' gives twelve joints per frame; any other gives
// eleven, and the twelfth joint's angles are stored as zero.
constexpr int32_t JOINTS_NEW = 12, JOINTS_OLD = 11;
// For versions other than 'H', a fourth header integer equal to 3 means every joint also carries a
// second angle; an 'H' file always has second angles.
constexpr int32_t SECOND_ANGLES_GIVEN = 3;
// Offsets are scaled by 840/1000 as they load: 1000 becomes 840, and -25 becomes -21 because the
// division truncates toward zero.
constexpr int32_t OFFSET_SCALE_NUM = 840, OFFSET_SCALE_DEN = 1000;
// The amount manmanip_step_end passes. It finishes the animation only when the clock is at most
// this far from the end: from clock 0 a duration of 3000 gives t = 10000, which ends it, while a
// duration of 12000 does not.
constexpr int32_t STEP_TO_END = 10000;
constexpr int32_t FIGURE_DETAIL_LIMIT = 2; // figures are posed below this detail level
} // namespace

// Kept in index order. manmanip_load_all loads "3DDATA\<name>.ROT" for each entry into human_anims
// at the same index, and manmanip_find maps a name back to that index.
const char *const human_anim_names[HUMAN_ANIM_COUNT] = {
    "default", "walk",    "walk_jog", "jog",     "jog_run", "run",    "m_w",     "m_wj",    "m_j",    "m_jr",
    "m_r",     "r_d",     "r_w",      "r_wj",    "r_j",     "r_jr",   "r_r",     "s_d",     "s_w",    "s_wj",
    "s_j",     "s_jr",    "s_r",      "die_n",   "die_n_t", "die_e",  "die_e_t", "die_s",   "die_s_t", "die_w",
    "die_w_t", "ikneel",  "kneelup",  "okneel",  "r_ik",    "r_ku",   "r_ok",    "ishoot",  "shootup", "oshoot",
    "r_is",    "r_su",    "r_os",     "s_is",    "s_su",    "s_os",   "idive",   "odive",   "get_in", "get_out",
    "dshk",    "hmg",     "casualty", "wave",    "r_wave",  "s_wave", "gun",     "r_g",     "s_g",    "scratch",
    "r_s",     "s_s",     "look",     "r_l",     "s_l",     "hip",    "r_h",     "s_h",     "nuts",   "r_n",
    "s_n",     "swing",   "r_sw",     "s_sw"};

// Static storage starts zeroed, so each frames pointer is null before its first load and
// manmanip_load frees nothing then.
human_anim human_anims[HUMAN_ANIM_COUNT];

namespace {
// A movement file's text, read a token at a time; any fault is fatal with
// the file's name.
struct rot_reader {
    // Held by reference: the reader must not outlive the string it reads.
    const std::string &text;
    const char *name;
    // Index of the next unread character; manmanip_load moves it past the version letter and the
    // mode before any integer is read.
    size_t at = 0;

    // The abort keeps the [[noreturn]] promise, so integer() can never hand back a value after bad
    // input.
    [[noreturn]] void bad() const
    {
        fatal_error("Bad movement file %s", MANMANIP_PATH, __LINE__, name);
        std::abort(); // fatal_error does not return
    }

    // Skips whitespace, parses a signed base-10 integer and moves at past it. For " -12 7" read
    // from 0 it returns -12 and leaves at at 4. End of text, no digits, ERANGE or a value outside
    // 32 bits is fatal.
    int32_t integer()
    {
        while (at < text.size() && std::isspace((unsigned char)text[at]))
            at++;
        if (at >= text.size())
            bad();
        const char *start = text.c_str() + at;
        char *end = nullptr;
        // Cleared first, so a leftover ERANGE from an earlier call is not taken for this one.
        errno = 0;
        long long v = std::strtoll(start, &end, 10);
        if (end == start || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            bad();
        at += (size_t)(end - start);
        return (int32_t)v;
    }
};

// The 64-bit product keeps v * 840 from overflowing for any 32-bit v before the division.
int32_t scale_offset(int32_t v)
{
    return (int32_t)((int64_t)v * OFFSET_SCALE_NUM / OFFSET_SCALE_DEN);
}

// Looks up the soldier's current animation record; an index outside the table is reported as
// fatal.
const human_anim &anim_of(const human_state *s)
{
    if (s->anim < 0 || s->anim >= HUMAN_ANIM_COUNT)
        fatal_error("Unknown animation %d", MANMANIP_PATH, __LINE__, s->anim);
    return human_anims[s->anim];
}

// Sets HUMAN_STEPPED so that human_draw_hook poses the figure at its next draw, then advances the
// clock; returns manmanip_step's 0 or 1.
int32_t step_soldier(drone *soldier, int32_t amount)
{
    human_state *s = soldier->soldier;
    s->flags |= HUMAN_STEPPED;
    return manmanip_step(&anim_of(s), amount, &s->clock);
}
} // namespace

void manmanip_load(human_anim *record, const char *name)
{
    std::string path = std::string("3DDATA\\") + name + ".ROT";
    // The file is opened only when file_exists reports it; otherwise f stays null and the load is
    // fatal.
    file_record *f = file_exists(path.c_str()) ? file_open(path.c_str(), FILE_ACCESS_READ, FILE_OPEN, MANMANIP_PATH, __LINE__)
                                                : nullptr;
    if (f == nullptr) {
        fatal_error("Unable to open movement file %s", MANMANIP_PATH, __LINE__, name);
        return;
    }
    int32_t size = file_size(f);
    // A size of zero or less leaves the text empty, and the empty check below rejects it.
    std::string text(size > 0 ? (size_t)size : 0, '\0');
    int32_t got = size > 0 ? file_read(f, text.data(), size, MANMANIP_PATH, __LINE__) : 0;
    file_close(f);
    // Trimmed to the bytes actually read, so a short read leaves no trailing zeros to parse.
    text.resize(got > 0 ? (size_t)got : 0);

    rot_reader in{text, name};
    // The version letter, then the mode right after it.
    if (text.empty())
        in.bad();
    int32_t joints = JOINTS_OLD;
    bool turn = false, second = false;
    char version = text[0];
    // Only 'G' and 'H' consume the first character; any other first character is read as the mode
    // itself, so "I 5 ..." gives mode 'I'.
    if (version == 'G' || version == 'H') {
        joints = JOINTS_NEW;
        turn = second = version == 'H';
        in.at = 1;
    }
    if (in.at >= text.size() || !std::isgraph((unsigned char)text[in.at]))
        in.bad();
    int32_t mode = (unsigned char)text[in.at++];
    // The header: frame count, clock duration, stride and then, except in 'H' files, the
    // second-angle flag.
    int32_t count = in.integer();
    int32_t duration = in.integer();
    int32_t stride = in.integer();
    if (version != 'H')
        second = in.integer() == SECOND_ANGLES_GIVEN;
    // A once-only animation spans count-1 intervals, first frame to last; a looping one spans
    // count, the last returning to frame 0. The duration must give each interval at least one
    // clock unit, which keeps the divisor d in manmanip_interpolate nonzero. Mode 'I' with a count
    // of 1 has no interval and is rejected.
    int32_t intervals = mode == HUMAN_ANIM_ONCE ? count - 1 : count;
    if (count < 1 || count > HUMAN_FRAMES_MAX || intervals < 1 || duration < intervals)
        in.bad();

    // The count is at most 1024, so this is at most 1024 * 27 * 4 = 110592 bytes.
    uint32_t bytes = (uint32_t)count * HUMAN_FRAME_VALUES * sizeof(int32_t);
    auto *frames = static_cast<int32_t *>(memory_alloc(bytes, MANMANIP_PATH, __LINE__));
    if (frames == nullptr)
        return;
    // Each frame reads the offset, the vertical, the turn ('H' only), then per joint its first
    // angle and, when present, its second. Anything not read is zero, so all 27 slots are filled.
    for (int32_t k = 0; k < count; k++) {
        int32_t *fr = frames + k * HUMAN_FRAME_VALUES;
        fr[HUMAN_FRAME_OFFSET] = scale_offset(in.integer());
        fr[HUMAN_FRAME_VERTICAL] = scale_offset(in.integer());
        fr[HUMAN_FRAME_TURN] = turn ? in.integer() : 0;
        for (int32_t j = 0; j < JOINTS_NEW; j++) {
            bool given = j < joints;
            fr[HUMAN_FRAME_FIRST + j] = given ? in.integer() : 0;
            fr[HUMAN_FRAME_SECOND + j] = given && second ? in.integer() : 0;
        }
    }
    // The record changes only after the whole file has parsed; its earlier frames are freed first.
    if (record->frames != nullptr)
        memory_free(record->frames, MANMANIP_PATH, __LINE__);
    record->stride = stride;
    record->frame_count = count;
    record->mode = mode;
    record->duration = duration;
    record->frames = frames;
}

void manmanip_load_all()
{
    for (int32_t i = 0; i < HUMAN_ANIM_COUNT; i++)
        manmanip_load(&human_anims[i], human_anim_names[i]);
}

int32_t manmanip_find(const char *name)
{
    for (int32_t i = 0; i < HUMAN_ANIM_COUNT; i++)
        if (std::string(human_anim_names[i]) == name)
            return i;
    return -1;
}

// A negative amount counts as zero. With duration 1000 and clock 900: an amount of 50 gives clock
// 950 and returns 0; 250 gives t = 1150, which wraps to 150 in a looping animation and holds at
// 1000 in a once-only one, both returning 1.
int32_t manmanip_step(const human_anim *record, int32_t amount, int32_t *clock)
{
    int32_t duration = record->duration;
    if (*clock > duration) {
        fatal_error("Cycled value too big!", MANMANIP_PATH, __LINE__);
        return 1;
    }
    if (*clock < 0) {
        fatal_error("Cycled value is negative!", MANMANIP_PATH, __LINE__);
        return 1;
    }
    // Summed in 64 bits so that clock + amount cannot overflow.
    int64_t t = (int64_t)*clock + (amount > 0 ? amount : 0);
    if (t < duration) {
        *clock = (int32_t)t;
        return 0;
    }
    *clock = record->mode == HUMAN_ANIM_ONCE || duration <= 0 ? duration : (int32_t)(t % duration);
    return 1;
}

int32_t manmanip_step_time(drone *soldier)
{
    // frame_dt times 1000, rounded: 0.04 gives 40 clock units. manmanip_step's 1 becomes 2 and 0
    // becomes 1.
    return step_soldier(soldier, (int32_t)std::lrint(frame_dt * 1000.0)) ? 2 : 1;
}

int32_t manmanip_step_end(drone *soldier)
{
    // Returns manmanip_step's 0 or 1 as it is, unlike the time and distance steps, which map to 1
    // or 2.
    return step_soldier(soldier, STEP_TO_END);
}

int32_t manmanip_step_distance(drone *soldier)
{
    const human_anim &a = anim_of(soldier->soldier);
    int32_t amount = 0;
    if (a.stride > 0) {
        // Speed 256, frame_dt 0.04 and stride 1200 give 256 * 0.04 * 300000 / (1200 * 256) = 10
        // clock units. A stride of zero or less gives no step.
        double v = std::rint((double)soldier->speed * frame_dt * 25.0 * 12.0 * 1000.0 / ((double)a.stride * 256.0));
        // Never more than a cycle a step: the clock only needs its place.
        amount = v <= 0 ? 0 : v >= a.duration ? a.duration : (int32_t)v;
    }
    return step_soldier(soldier, amount) ? 2 : 1;
}

// At or past the duration the last key frame is returned exactly. Otherwise the value blends
// linearly between key frame f and the next frame g. Angles are widened from 16-bit to 32-bit
// binary angles.
void manmanip_interpolate(const human_anim *record, int32_t clock, human_pose *out)
{
    const int32_t n = record->frame_count, D = record->duration;
    if (clock >= D) {
        const int32_t *last = record->frames + (n - 1) * HUMAN_FRAME_VALUES;
        out->vertical = last[HUMAN_FRAME_VERTICAL];
        out->turn = (uint32_t)last[HUMAN_FRAME_TURN] << 16;
        for (int32_t j = 0; j < JOINTS_NEW; j++) {
            out->first[j] = (uint32_t)last[HUMAN_FRAME_FIRST + j] << 16;
            out->second[j] = (uint32_t)last[HUMAN_FRAME_SECOND + j] << 16;
        }
        return;
    }
    const int64_t t = clock < 0 ? 0 : clock;
    const int64_t c = record->mode == HUMAN_ANIM_ONCE ? n - 1 : n;
    const int64_t d = D / c;
    // e is 65536 divided by the interval length, so e * (h + a) is close to 65536, which blends
    // and widens the 16-bit angles in one step. With 4 looping frames and D = 1000: c = 4, d =
    // 250, e = 262; t = 300 gives f = 1, g = 2, h = 200, a = 50.
    const int64_t e = c * 65536 / D;
    const int64_t f = t * c / D;
    // f stays below c, so only a looping animation's last frame reaches n - 1; its next frame
    // wraps to 0.
    const int64_t g = f + 1 == n ? 0 : f + 1;
    int64_t h = g * D / c - t;
    // After a wrap h goes negative and D brings it back: with n = 4, D = 1000 and t = 900, f = 3,
    // g = 0, h = -900 + 1000 = 100, a = 150, and h + a = d = 250.
    if (h < 0)
        h += D;
    int64_t a = t - f * D / c;
    if (a < 0)
        a += D;
    const int32_t *cur = record->frames + f * HUMAN_FRAME_VALUES;
    const int32_t *next = record->frames + g * HUMAN_FRAME_VALUES;
    // Products are formed in 64 bits and cut to 32 bits, so the angles wrap the way binary angles
    // do.
    auto blend = [&](int32_t i) {
        return (uint32_t)(uint64_t)(e * h * cur[i] + e * a * next[i]);
    };
    // The vertical is divided by the interval length d rather than scaled by e, so it stays in
    // world units.
    out->vertical = (int32_t)((a * next[HUMAN_FRAME_VERTICAL] + h * cur[HUMAN_FRAME_VERTICAL]) / d);
    out->turn = blend(HUMAN_FRAME_TURN);
    for (int32_t j = 0; j < JOINTS_NEW; j++) {
        out->first[j] = blend(HUMAN_FRAME_FIRST + j);
        out->second[j] = blend(HUMAN_FRAME_SECOND + j);
    }
}

void manmanip_pose(drone *soldier)
{
    human_state *s = soldier->soldier;
    if (s == nullptr)
        return;
    human_pose p;
    manmanip_interpolate(&anim_of(s), s->clock, &p);
    // Each top part's altitude is its stored base plus this frame's vertical offset.
    for (int32_t i = 0; i < s->top_count; i++)
        s->tops[i]->local->altitude = s->top_altitude[i] + p.vertical;
    matrix3 figure, turn;
    // The body's matrix comes from the heading and joint 0's two angles, then turns by -turn about
    // z; the product becomes the drone's own matrix.
    matrix_from_angles((uint32_t)soldier->heading, p.first[0], p.second[0], &figure);
    matrix_rotation_z(0u - p.turn, &turn);
    matrix_multiply(&turn, &figure, &soldier->position.matrix);
    for (int32_t j = 1; j <= HUMAN_JOINTS; j++) {
        obj_position *joint = s->joints[j - 1];
        if (joint == nullptr)
            continue;
        // Joint 5 and joints 10 onward use a z-x rotation, the rest a y-x one; joints without a
        // position are skipped.
        if (j == 5 || j >= 10)
            matrix_from_angles_zx(0u - p.second[j], p.first[j], &joint->matrix);
        else
            matrix_from_angles_yx(0u - p.second[j], p.first[j], &joint->matrix);
    }
}

void human_draw_hook(obj_instance *instance, int32_t lod_steps)
{
    // Poses only at detail levels 0 and 1, and only for the instance that is the soldier drone's
    // own object.
    if (instance == nullptr || instance->owner_kind != OWNER_DRONE || lod_steps >= FIGURE_DETAIL_LIMIT)
        return;
    auto *d = static_cast<drone *>(instance->owner);
    if (d == nullptr || d->drone_class != DRONE_CLASS_SOLDIER || d->soldier == nullptr ||
        &d->object != instance)
        return;
    if ((d->soldier->flags & HUMAN_STEPPED) == 0)
        return;
    manmanip_pose(d);
    // Cleared after posing, so a figure whose clock did not move is not posed again at later
    // draws.
    d->soldier->flags &= ~HUMAN_STEPPED;
}
