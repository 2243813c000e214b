// Soldier animations: the movement file reader, the clock and the poses,
// on crafted files and on every animation of the sample data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "source/drone/manmanip.h"
#include "source/fxgloop.h"
#include "support/tempdir.h"

namespace {

using testing::ExitedWithCode;

// Movement files are named <name>.ROT under 3DDATA in the current directory, which the fixture
// makes a fresh temporary one.
void write_rot(const std::string &name, const std::string &text)
{
    std::filesystem::create_directories("3DDATA");
    std::FILE *f = std::fopen(("3DDATA/" + name + ".ROT").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

class ManmanipFiles : public testing::Test {
protected:
    // debug_init runs before any load, since the bad-file paths end in fatal exits.
    void SetUp() override
    {
        test_enter_temp_dir();
        debug_init();
    }
    void TearDown() override
    {
        // The loader allocates the frames, and they are released through memory_free. The record
        // starts zeroed, so a test that never loads frees nothing.
        if (record.frames != nullptr)
            memory_free(record.frames, "test", 0);
    }
    human_anim record{};
};

// The value of a joint angle of frame k (16-bit units).
int32_t first(const human_anim &a, int32_t k, int32_t joint)
{
    // Frames are rows of HUMAN_FRAME_VALUES ints. Joint angles sit at HUMAN_FRAME_FIRST + joint
    // and HUMAN_FRAME_SECOND + joint.
    return a.frames[k * HUMAN_FRAME_VALUES + HUMAN_FRAME_FIRST + joint];
}
// The second angle of a joint of frame k (16-bit units).
int32_t second(const human_anim &a, int32_t k, int32_t joint)
{
    return a.frames[k * HUMAN_FRAME_VALUES + HUMAN_FRAME_SECOND + joint];
}

TEST_F(ManmanipFiles, ThreeFormatsReadTheirJointsAndScaleTheOffsets)
{
    // The old format: mode first, 11 joints, the flag 3 gives second angles.
    std::string old_text = "L 1 100 50 3\n1000 -7";
    for (int32_t j = 0; j < 11; j++)
        old_text += " " + std::to_string(j + 1) + " " + std::to_string(-(j + 1));
    write_rot("old", old_text);
    manmanip_load(&record, "old");
    EXPECT_EQ(record.mode, 'L');
    EXPECT_EQ(record.frame_count, 1);
    EXPECT_EQ(record.duration, 100);
    EXPECT_EQ(record.stride, 50);
    EXPECT_EQ(record.frames[HUMAN_FRAME_OFFSET], 840);
    EXPECT_EQ(record.frames[HUMAN_FRAME_VERTICAL], -5); // -5.88 toward zero
    EXPECT_EQ(record.frames[HUMAN_FRAME_TURN], 0);
    EXPECT_EQ(first(record, 0, 10), 11);
    EXPECT_EQ(second(record, 0, 10), -11);
    EXPECT_EQ(first(record, 0, 11), 0);
    EXPECT_EQ(second(record, 0, 11), 0);

    // "G": 12 joints, the flag 0 leaves the second angles out.
    std::string g = "GI 2 20 0 0\n";
    for (int32_t k = 0; k < 2; k++) {
        g += "0 0";
        for (int32_t j = 0; j < 12; j++)
            g += " " + std::to_string(100 * k + j);
        g += "\n";
    }
    write_rot("gee", g);
    manmanip_load(&record, "gee");
    EXPECT_EQ(record.mode, HUMAN_ANIM_ONCE);
    EXPECT_EQ(first(record, 1, 11), 111);
    EXPECT_EQ(second(record, 1, 11), 0);

    // "H": a turn per frame and two angles per joint.
    std::string h = "HL 1 10 0\n0 0 77";
    for (int32_t j = 0; j < 12; j++)
        h += " " + std::to_string(j) + " " + std::to_string(1000 + j);
    write_rot("aitch", h);
    manmanip_load(&record, "aitch");
    EXPECT_EQ(record.frames[HUMAN_FRAME_TURN], 77);
    EXPECT_EQ(first(record, 0, 11), 11);
    EXPECT_EQ(second(record, 0, 11), 1011);
}

// Every bad file stops the program naming it.
TEST_F(ManmanipFiles, BadFilesAreFatalWithTheirName)
{
    // Three leading values and 24 angles make one full "H" frame, used below for the good file.
    std::string frame = "0 0 0";
    for (int32_t j = 0; j < 24; j++)
        frame += " 0";
    const struct {
        const char *text;
        const char *why;
    } cases[] = {
        {"", "empty"},
        {"H", "no mode"},
        {"HL 2 100", "cut in the counts"},
        {"HL 0 100 0\n", "no frames"},
        {"HI 1 100 0\n", "a once-only animation of one frame"},
        {"HL 2000 100000 0\n", "too many frames"},
        {"HL -3 100 0\n", "a negative frame count"},
        {"HL 3 2 0\n", "shorter than its intervals"},
        {"HL 1 10 0\n0 0 0 1 2 3", "a frame cut short"},
        {"HL 1 10 0\nx", "not a number"},
        {"HL 1 10 0\n99999999999 0", "a number out of range"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        write_rot("bad", c.text);
        // Exit code 10 and the message carry the file's name and the loader's source location.
        EXPECT_EXIT(manmanip_load(&record, "bad"), ExitedWithCode(10),
                    "FATAL \\*\\*\\* Bad movement file bad \\(\\\\source\\\\drone\\\\manmanip:[0-9]+\\)");
    }
    // Death tests run the load in a child process, so this process's record is untouched and a
    // good file still loads afterward.
    write_rot("good", "HL 1 10 0\n" + frame);
    manmanip_load(&record, "good");
    EXPECT_EQ(record.frame_count, 1);
    EXPECT_EXIT(manmanip_load(&record, "missing"), ExitedWithCode(10),
                "FATAL \\*\\*\\* Unable to open movement file missing \\(\\\\source\\\\drone\\\\manmanip:[0-9]+\\)");
}

// The pose at a clock, computed apart: 128-bit products, the interval
// found by walking the key frames' start times.
void reference_pose(const human_anim &a, int32_t t, human_pose *out)
{
    // At exactly the duration the last key frame is returned unblended. Angles are shifted from
    // 16-bit to 32-bit units by multiplying by 65536.
    const int32_t n = a.frame_count, D = a.duration;
    const int32_t *v = a.frames;
    if (t == D) {
        const int32_t *last = v + (n - 1) * HUMAN_FRAME_VALUES;
        out->vertical = last[HUMAN_FRAME_VERTICAL];
        out->turn = (uint32_t)last[HUMAN_FRAME_TURN] * 65536u;
        for (int32_t j = 0; j < 12; j++) {
            out->first[j] = (uint32_t)last[HUMAN_FRAME_FIRST + j] * 65536u;
            out->second[j] = (uint32_t)last[HUMAN_FRAME_SECOND + j] * 65536u;
        }
        return;
    }
    // A loop has one interval per frame because its last frame blends back into the first. A
    // once-only animation has one fewer.
    const __int128 c = a.mode == HUMAN_ANIM_ONCE ? n - 1 : n;
    __int128 f = 0;
    // Walks to the largest f with f·D/c ≤ t. That is floor(t·c / D), the interval the clock is in.
    while ((f + 1) * D <= (__int128)t * c)
        f++;
    // For a loop's last interval, g wraps to frame 0.
    const __int128 g = (f + 1) % n;
    const __int128 e = c * 65536 / D;
    // h counts the ticks left until frame g's start, and a0 the ticks since frame f's start. For
    // example, with n = 2, D = 1024, a loop and t = 1023: f = 1, g = 0, h = 0 − 1023 + 1024 = 1
    // and a0 = 511.
    __int128 h = g * D / c - t, a0 = t - f * D / c;
    if (h < 0)
        h += D;
    if (a0 < 0)
        a0 += D;
    const int32_t *cur = v + (int32_t)f * HUMAN_FRAME_VALUES, *next = v + (int32_t)g * HUMAN_FRAME_VALUES;
    // e times (h + a0) is about 65536, so the blend yields 32-bit angle units and keeps its low 32
    // bits. In the example, 128·1·1000 + 128·511·0 = 128000. The 128-bit products survive INT32
    // extremes.
    auto mix = [&](int32_t i) {
        __int128 r = e * h * cur[i] + e * a0 * next[i];
        return (uint32_t)(uint64_t)(r & 0xffffffff);
    };
    // The vertical offset is a plain weighted mean over the ticks per interval, without the 65536
    // scale.
    out->vertical = (int32_t)((a0 * next[HUMAN_FRAME_VERTICAL] + h * cur[HUMAN_FRAME_VERTICAL]) / (D / c));
    out->turn = mix(HUMAN_FRAME_TURN);
    for (int32_t j = 0; j < 12; j++) {
        out->first[j] = mix(HUMAN_FRAME_FIRST + j);
        out->second[j] = mix(HUMAN_FRAME_SECOND + j);
    }
}

TEST(ManmanipPose, InterpolationMatchesAnIndependentReference)
{
    std::mt19937 rng(37);
    std::vector<int32_t> frames;
    for (int32_t round = 0; round < 400; round++) {
        human_anim a{};
        a.mode = round % 2 ? (int32_t)HUMAN_ANIM_ONCE : (int32_t)'L';
        a.frame_count = 2 + (int32_t)(rng() % 12);
        int32_t c = a.mode == HUMAN_ANIM_ONCE ? a.frame_count - 1 : a.frame_count;
        // The duration is at least the interval count, so D / c ≥ 1 in the reference's divisor.
        // One round in three uses long durations.
        a.duration = c + (int32_t)(rng() % (round % 3 == 0 ? 20000 : 200));
        frames.assign((size_t)a.frame_count * HUMAN_FRAME_VALUES, 0);
        for (int32_t &x : frames) {
            // Extremes too: 32-bit products would overflow on these.
            uint32_t r = rng();
            x = r % 7 == 0 ? (r % 2 ? INT32_MAX : INT32_MIN) : (int32_t)(r % 65536) - 32768;
        }
        for (int32_t k = 0; k < a.frame_count; k++)
            frames[k * HUMAN_FRAME_VALUES + HUMAN_FRAME_VERTICAL] %= 4000;
        a.frames = frames.data();
        for (int32_t i = 0; i < 8; i++) {
            // Samples the end, the tick before it, the start and five random clocks in [0,
            // duration).
            int32_t t = i == 0 ? a.duration : i == 1 ? a.duration - 1 : i == 2 ? 0 : (int32_t)(rng() % a.duration);
            human_pose got{}, want{};
            manmanip_interpolate(&a, t, &got);
            reference_pose(a, t, &want);
            SCOPED_TRACE(testing::Message() << "round " << round << " clock " << t);
            ASSERT_EQ(got.vertical, want.vertical);
            ASSERT_EQ(got.turn, want.turn);
            for (int32_t j = 0; j < 12; j++) {
                ASSERT_EQ(got.first[j], want.first[j]) << "joint " << j;
                ASSERT_EQ(got.second[j], want.second[j]) << "joint " << j;
            }
        }
    }
}

// Two frames, 0 and 1000 (16-bit units), in both modes.
TEST(ManmanipPose, LoopsBlendBackToTheFirstFrameAndOnceOnlyEndsOnTheLast)
{
    std::vector<int32_t> frames(2 * HUMAN_FRAME_VALUES, 0);
    frames[(int32_t)HUMAN_FRAME_VALUES + HUMAN_FRAME_FIRST + 2] = 1000;
    // A duration of 1024 makes the per-tick weight exact.
    human_anim loop{0, 2, 'L', 1024, frames.data()}, once{0, 2, HUMAN_ANIM_ONCE, 1024, frames.data()};
    human_pose p{};
    manmanip_interpolate(&loop, 512, &p);
    EXPECT_EQ(p.first[2], 1000u << 16); // the second frame, exactly
    manmanip_interpolate(&loop, 1023, &p);
    EXPECT_EQ(p.first[2], 1000u * 128); // a 512th of the way back from frame 0
    manmanip_interpolate(&once, 512, &p);
    EXPECT_EQ(p.first[2], 500u << 16); // half way
    manmanip_interpolate(&once, 1024, &p);
    EXPECT_EQ(p.first[2], 1000u << 16);
}

TEST(ManmanipStep, OnceOnlyHoldsLoopsWrapAndBadClocksAreFatal)
{
    debug_init();
    human_anim once{0, 2, HUMAN_ANIM_ONCE, 1000, nullptr}, loop{0, 2, 'L', 1000, nullptr};
    const struct {
        const human_anim *a;
        int32_t clock, amount, finished, after;
    } cases[] = {
        {&once, 0, 400, 0, 400},   {&once, 900, 200, 1, 1000}, {&once, 1000, 50, 1, 1000},
        {&once, 1000, 0, 1, 1000}, {&loop, 900, 99, 0, 999},   {&loop, 900, 100, 1, 0},
        {&loop, 900, 2350, 1, 250}, {&loop, 0, -5, 0, 0},
    };
    for (const auto &c : cases) {
        int32_t clock = c.clock;
        EXPECT_EQ(manmanip_step(c.a, c.amount, &clock), c.finished) << c.clock << " + " << c.amount;
        EXPECT_EQ(clock, c.after) << c.clock << " + " << c.amount;
    }
    // A clock past the duration or below zero is fatal before any step is taken.
    int32_t big = 1001, negative = -1;
    EXPECT_EXIT(manmanip_step(&loop, 1, &big), ExitedWithCode(10), "Cycled value too big!");
    EXPECT_EXIT(manmanip_step(&loop, 1, &negative), ExitedWithCode(10), "Cycled value is negative!");
}

// ---- The sample data's animations ----

class SampleAnims : public testing::Test {
protected:
    // Runs once for the suite. It clears cd_root, looks for the sample data by the file z44.rop,
    // and loads every animation into human_anims.
    static void SetUpTestSuite()
    {
        debug_init();
        cd_root = nullptr;
        cd_find_drive("z44.rop");
        manmanip_load_all();
    }
};

// A full turn is 65536 units, so 16384 units read as 90 degrees.
constexpr double DEGREE = 65536.0 / 360.0;

double degrees(int32_t v)
{
    return v / DEGREE;
}

int32_t find(const char *name)
{
    int32_t i = manmanip_find(name);
    EXPECT_GE(i, 0) << name;
    return i;
}

TEST_F(SampleAnims, EveryAnimationKeepsItsBoundsAndHumanJoints)
{
    for (int32_t i = 0; i < HUMAN_ANIM_COUNT; i++) {
        const human_anim &a = human_anims[i];
        SCOPED_TRACE(human_anim_names[i]);
        ASSERT_NE(a.frames, nullptr);
        // A once-only animation needs two frames, the same rule the loader enforces.
        ASSERT_GE(a.frame_count, a.mode == HUMAN_ANIM_ONCE ? 2 : 1);
        EXPECT_GE(a.duration, 300);
        EXPECT_LE(a.duration, 10000);
        for (int32_t k = 0; k < a.frame_count; k++) {
            // Joints 2 and 7 are checked as knees and joints 1 and 6 as hips, all on their second
            // angles. Joint 10's first angle is checked as the head.
            for (int32_t knee : {2, 7}) {
                EXPECT_GE(degrees(second(a, k, knee)), 0) << "a knee bends one way only";
                EXPECT_LE(degrees(second(a, k, knee)), 150);
            }
            for (int32_t hip : {1, 6}) {
                EXPECT_GE(-degrees(second(a, k, hip)), -45) << "a hip swings back only a little";
                EXPECT_LE(-degrees(second(a, k, hip)), 120);
            }
            EXPECT_LE(std::abs(degrees(first(a, k, 10))), 90) << "the head turns a quarter at most";
        }
    }
}

TEST_F(SampleAnims, GaitsLoopInASecondAndStrideWithTheirSpeed)
{
    int32_t last_stride = 0;
    // The gaits are listed from slowest to fastest, and each must stride further than the one
    // before.
    for (const char *name : {"walk", "walk_jog", "jog", "jog_run", "run"}) {
        const human_anim &a = human_anims[find(name)];
        EXPECT_NE(a.mode, HUMAN_ANIM_ONCE) << name;
        EXPECT_EQ(a.duration, 1000) << name;
        EXPECT_GT(a.stride, last_stride) << name;
        last_stride = a.stride;
        // The last key frame leads back into the first no more sharply than
        // any key frame into the next (of any joint: the legs mirror each
        // other).
        double inner = 0;
        // inner is the largest step of any joint between consecutive key frames. The wrap from the
        // last frame to the first may not exceed it by more than 0.01 degree.
        for (int32_t j = 0; j < 12; j++)
            for (int32_t k = 0; k + 1 < a.frame_count; k++)
                inner = std::max(inner, std::abs(degrees(second(a, k + 1, j) - second(a, k, j))));
        for (int32_t j = 0; j < 12; j++)
            EXPECT_LE(std::abs(degrees(second(a, a.frame_count - 1, j) - second(a, 0, j))), inner + 0.01)
                << name << " " << j;
    }
}

TEST_F(SampleAnims, DeathsEndLyingStillAndAimingRisesWithTheClock)
{
    for (int32_t i = HUMAN_ANIM_DEATH_FIRST; i < HUMAN_ANIM_DEATH_FIRST + 8; i++) {
        const human_anim &a = human_anims[i];
        SCOPED_TRACE(human_anim_names[i]);
        EXPECT_EQ(a.mode, HUMAN_ANIM_ONCE);
        human_pose end{};
        manmanip_interpolate(&a, a.duration, &end);
        // End-pose angles are in 32-bit units. The int32 cast reads a tilt past half a turn as
        // negative, and dividing by 65536 returns 16-bit units before converting to degrees.
        double pitch = std::abs((int32_t)end.first[0] / 65536.0 / DEGREE), roll = std::abs((int32_t)end.second[0] / 65536.0 / DEGREE);
        EXPECT_GE(std::max(pitch, roll), 80);
        EXPECT_LE(end.vertical, -600);
    }
    for (const char *name : {"shootup", "kneelup", "r_su", "r_ku", "s_su", "dshk", "hmg"}) {
        const human_anim &a = human_anims[find(name)];
        EXPECT_EQ(a.duration, name[0] == 'd' || name[0] == 'h' ? 1000 : 10000) << name;
        double last = -1000;
        // Steps of a tenth of the duration give 11 samples from 0 to the end, inclusive. Joint
        // 11's negated second angle must rise at each one.
        for (int32_t t = 0; t <= a.duration; t += a.duration / 10) {
            human_pose p{};
            manmanip_interpolate(&a, t, &p);
            double raised = -(int32_t)p.second[11] / 65536.0 / DEGREE;
            EXPECT_GT(raised, last) << name << " at " << t;
            last = raised;
        }
    }
}

} // namespace
