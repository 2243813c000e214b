// The road of a key from the window system to a taken event: SDL scancode,
// keymap, key message, key-down table, ring, character.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/window.h"
#include "platform/host/keymap.h"

namespace {

// SDL scancode numbers (SDL_scancode.h).
enum {
    SDL_A = 4,
    SDL_1 = 30,
    SDL_UP = 82,
    SDL_KP_1 = 89,
    SDL_LCTRL = 224,
    SDL_LSHIFT = 225,
    SDL_LALT = 226,
    SDL_RCTRL = 228,
    SDL_RSHIFT = 229
};

// END: a screen takes over as a flight ends (held keys ignored, the
// pending events dropped).
enum step_kind { DOWN, UP, FRAME, END };

struct key_step {
    step_kind kind;
    int sdl;
};

struct taken_key {
    int32_t code;
    int32_t character;
};

struct key_path_case {
    const char *name;
    std::vector<key_step> steps;
    std::vector<taken_key> taken;
};

void run_step(const key_step &step)
{
    if (step.kind == FRAME) {
        key_shift_release_tick();
        return;
    }
    if (step.kind == END) {
        key_ignore_held();
        input_event event;
        while (event_get(&event)) {
        }
        return;
    }
    uint32_t virtual_key, scan;
    bool extended;
    ASSERT_TRUE(host_keymap_sdl(step.sdl, &virtual_key, &scan, &extended));
    uint32_t data = host_key_data(scan, extended);
    if (step.kind == DOWN)
        window_key_down_handler.load()(virtual_key, data);
    else
        window_key_up_handler.load()(virtual_key, data);
}

void PrintTo(const key_path_case &c, std::ostream *os)
{
    *os << c.name;
}

class KeyPath : public testing::TestWithParam<key_path_case> {};

TEST_P(KeyPath, GivesTheKeyCodesAndCharacters)
{
    input_init();
    for (const key_step &step : GetParam().steps)
        run_step(step);
    std::vector<taken_key> taken;
    input_event event;
    while (event_get(&event)) {
        EXPECT_EQ(event.type, EV_KEY);
        taken.push_back({event.code, event.x});
    }
    ASSERT_EQ(taken.size(), GetParam().taken.size());
    for (size_t i = 0; i < taken.size(); i++) {
        EXPECT_EQ(taken[i].code, GetParam().taken[i].code) << "event " << i;
        EXPECT_EQ(taken[i].character, GetParam().taken[i].character) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPath,
    testing::Values(
        // The press already counts Ctrl as down, the release no longer does.
        key_path_case{"RightCtrl", {{DOWN, SDL_RCTRL}, {UP, SDL_RCTRL}},
                      {{0xE0, 0}, {0x201D, 0}, {0x20E0, 0}, {0x9D, 0}}},
        key_path_case{"ExtendedArrow", {{DOWN, SDL_UP}, {UP, SDL_UP}},
                      {{0xE0, 0}, {0x48, 0}, {0xE0, 0}, {0xC8, 0}}},
        key_path_case{"A", {{DOWN, SDL_A}, {UP, SDL_A}}, {{0x1E, 'a'}, {0x9E, 0}}},
        key_path_case{"ShiftA", {{DOWN, SDL_LSHIFT}, {DOWN, SDL_A}}, {{0x402A, 0}, {0x401E, 'A'}}},
        key_path_case{"RightShift1", {{DOWN, SDL_RSHIFT}, {DOWN, SDL_1}}, {{0x4036, 0}, {0x4002, '!'}}},
        key_path_case{"CtrlA", {{DOWN, SDL_LCTRL}, {DOWN, SDL_A}}, {{0x201D, 0}, {0x201E, 0x01}}},
        key_path_case{"AltA", {{DOWN, SDL_LALT}, {DOWN, SDL_A}}, {{0x1038, 0x3800}, {0x101E, 0x1E00}}},
        key_path_case{"CtrlShiftA", {{DOWN, SDL_LCTRL}, {DOWN, SDL_LSHIFT}, {DOWN, SDL_A}},
                      {{0x201D, 0}, {0x602A, 0}, {0x601E, 0x01}}},
        // A held key repeats as presses.
        key_path_case{"Repeat", {{DOWN, SDL_A}, {DOWN, SDL_A}, {UP, SDL_A}}, {{0x1E, 'a'}, {0x1E, 'a'}, {0x9E, 0}}},
        // Releasing a keypad key releases the right Shift two frames later.
        key_path_case{"KeypadReleaseTwoFrames", {{DOWN, SDL_KP_1}, {UP, SDL_KP_1}, {FRAME, 0}, {FRAME, 0}, {FRAME, 0}},
                      {{0x4F, 0}, {0xCF, 0}, {0xB6, 0}}},
        key_path_case{"KeypadReleaseOneFrame", {{DOWN, SDL_KP_1}, {UP, SDL_KP_1}, {FRAME, 0}}, {{0x4F, 0}, {0xCF, 0}}},
        // A key held over the end of a flight types nothing in the next
        // screen, neither its repeats nor its release; pressed again it
        // types. A Shift held over the end still shifts.
        key_path_case{"HeldOverTheEnd",
                      {{DOWN, SDL_A}, {END, 0}, {DOWN, SDL_A}, {DOWN, SDL_A}, {UP, SDL_A}, {DOWN, SDL_A}},
                      {{0x1E, 'a'}}},
        key_path_case{"ShiftHeldOverTheEnd", {{DOWN, SDL_LSHIFT}, {END, 0}, {DOWN, SDL_LSHIFT}, {DOWN, SDL_A}},
                      {{0x401E, 'A'}}},
        key_path_case{"NoShiftReleaseAfterOtherKeys", {{DOWN, SDL_A}, {UP, SDL_A}, {FRAME, 0}, {FRAME, 0}},
                      {{0x1E, 'a'}, {0x9E, 0}}}),
    [](const testing::TestParamInfo<key_path_case> &info) { return info.param.name; });

TEST(KeyPath, KeyDownTableFollowsTheMessages)
{
    input_init();
    window_key_down_handler.load()(0x41, host_key_data(0x1E, false));
    EXPECT_EQ(key_is_down(0x1E), 1);
    window_key_up_handler.load()(0x41, host_key_data(0x1E, false));
    EXPECT_EQ(key_is_down(0x1E), 0);
}

TEST(KeyPath, ScanCodeZeroPostsOnlyTheExtendedPrefix)
{
    input_init();
    window_key_down_handler.load()(0xFF, host_key_data(0, true));
    input_event event;
    ASSERT_EQ(event_get(&event), 1);
    EXPECT_EQ(event.code, 0xE0);
    EXPECT_EQ(event_get(&event), 0);
}

} // namespace
