// The host: scripted events as window messages, synchronous sends, frames,
// message boxes, the periodic timer, and the SDL window under a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/host/backend.h"
#include "platform/host/host.h"
#include "platform/host/joystick.h"
#include "platform/host/message_box.h"
#include "platform/host/mmtimer.h"
#include "platform/host/present.h"
#include "support/tempdir.h"

namespace {

std::vector<host_message> seen;

// Records every dispatched message in `seen`, then passes it to the host's default handling. On
// HOST_WM_DESTROY it posts quit, so `host_get_message` later returns false and `run_loop` ends.
intptr_t recording_proc(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    seen.push_back(host_message{message, wparam, lparam});
    if (message == HOST_WM_DESTROY)
        host_post_quit(0);
    return host_default_window_proc(message, wparam, lparam);
}

// Pumps messages until `host_get_message` returns false after a posted quit. Tests that need their
// own handling pass a different proc.
void run_loop(host_window_proc proc = recording_proc)
{
    host_message message;
    while (host_get_message(&message))
        proc(message.message, message.wparam, message.lparam);
}

// Atomic because the timer callbacks change it while the test's thread polls it.
std::atomic<int> timer_calls;
// Zero until the starter stores the id returned by `host_timer_start`; the self-killing callback
// waits on it.
std::atomic<uint32_t> self_killing_id;

// Each test starts with the host closed, nothing recorded or presented and
// no timer calls counted, and leaves it so.
class HostTest : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Closes the host only if a test left it open, and resets everything the tests inspect.
    // Running it both before and after keeps a failed test from leaking state into the next.
    static void clear()
    {
        if (host_is_open())
            host_close();
        seen.clear();
        host_present_clear();
        timer_calls = 0;
        self_killing_id = 0;
    }
};
// The four fixtures share `HostTest`'s reset and differ only in name, which groups the tests.
class HostHeadless : public HostTest {};
class HostPresent : public HostTest {};
class HostTimer : public HostTest {};
class HostSdl : public HostTest {};

TEST_F(HostHeadless, ScriptBecomesWindowMessages)
{
    // The two "focus out" lines check that a repeated state posts one message. "joy_axis" posts no
    // message and only changes the joystick state read below. "quit" at time 5 ends the list with
    // HOST_WM_CLOSE and HOST_WM_DESTROY.
    ASSERT_TRUE(host_open_headless_script("0 key_down 0x1e\n"
                                          "0 key_down 0x48 ext vk=0x26\n"
                                          "0 key_down 0x38\n"
                                          "0 key_down 0x1e\n"
                                          "0 key_up 0x38\n"
                                          "0 mouse_move 10 20\n"
                                          "0 mouse_down left\n"
                                          "0 mouse_up left\n"
                                          "0 joy_axis 0 100\n"
                                          "0 focus out\n"
                                          "0 focus out\n"
                                          "5 quit\n"));
    host_set_window_proc(recording_proc);
    run_loop();
    // The lparam words follow the window-system key layout: repeat count 1 in the low word, scan
    // code in bits 16–23, and bit 24 for extended keys. Bit 29 is set while Alt is down, bit 30
    // when the key was already down, and bit 31 on release; Alt's release gives 0xE0380001. Mouse
    // words put y in the high half and x in the low, so (10, 20) is 0x0014000A.
    const host_message expected[] = {
        {HOST_WM_ACTIVATEAPP, 1, 0},                // the first activation, synthesised
        {HOST_WM_KEYDOWN, 'A', 0x001E0001},         // the virtual key from the keyboard table
        {HOST_WM_KEYDOWN, 0x26, 0x01480001},        // extended flag in bit 24
        {HOST_WM_SYSKEYDOWN, 0x12, 0x20380001},     // Alt: a system key, bit 29
        {HOST_WM_SYSKEYDOWN, 'A', 0x601E0001},      // A again: a repeat, with Alt
        {HOST_WM_SYSKEYUP, 0x12, (intptr_t)0xE0380001u},
        {HOST_WM_MOUSEMOVE, 0, 0x0014000A},
        {HOST_WM_LBUTTONDOWN, HOST_MK_LBUTTON, 0x0014000A},
        {HOST_WM_LBUTTONUP, 0, 0x0014000A},
        {HOST_WM_ACTIVATEAPP, 0, 0},                // once: only changes are posted
        {HOST_WM_CLOSE, 0, 0},
        {HOST_WM_DESTROY, 0, 0},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_EQ(seen[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(seen[i].wparam, expected[i].wparam) << "message " << i;
        EXPECT_EQ(seen[i].lparam, expected[i].lparam) << "message " << i;
    }
    // The script's joystick line makes the stick present. Axis 0 holds the scripted 100, while
    // axis 1, never scripted, reads the centre value 32768.
    host_joystick_state joystick;
    host_joystick_read(&joystick);
    EXPECT_TRUE(joystick.present);
    EXPECT_EQ(joystick.axes[0], 100u);
    EXPECT_EQ(joystick.axes[1], 32768u);
    host_close();
}

TEST_F(HostHeadless, ScriptedHatAndMissingAxis)
{
    ASSERT_TRUE(host_open_headless_script("0 joy_hat right\n"
                                          "0 joy_axis 2 0\n"
                                          "5 quit\n"));
    host_joystick_state joystick;
    host_joystick_read(&joystick);
    EXPECT_TRUE(joystick.present);
    // Before the loop dispatches the hat line, the hat reads centred. Afterwards, "right" reads
    // 9000, on the same hundredths-of-a-degree scale as the SDL hat mapping tested below.
    EXPECT_EQ(joystick.pov, (uint32_t)HOST_JOY_POV_CENTRED);   // a hat, at rest until its line
    host_set_window_proc(recording_proc);
    run_loop();
    host_joystick_read(&joystick);
    // Axis 2 was scripted to 0, the value that elsewhere stands for a missing axis.
    EXPECT_EQ(joystick.pov, 9000u);
    EXPECT_EQ(joystick.axes[2], 0u);
    host_close();
}

// Worked cases for a 640x480 picture. On 1280x1024, factor 2 gives 1280x960, which fits. On 1279
// wide, 2 would need 1280, so the result is 1. On 1920x1080, 3 would need height 1440, so the
// result is 2. On 800x400 even factor 1 is too tall, yet 1 is returned, so the factor never drops
// below 1.
TEST(HostWindow, ScaledByTheLargestWholeFactorThatFits)
{
    struct {
        int desktop_width, desktop_height, scale;
    } cases[] = {{1280, 1024, 2}, {1280, 994, 2}, {1279, 1024, 1}, {1920, 1080, 2},
                 {2560, 1440, 3}, {3840, 2160, 4}, {640, 480, 1}, {800, 400, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(host_window_scale(c.desktop_width, c.desktop_height, 640, 480), c.scale)
            << c.desktop_width << " x " << c.desktop_height;
}

// The picture as large as fits, centred between black bars; a pixel of the
// window stands for the point it shows, and the pixel the pointer is put on
// for a point shows that point.
TEST(HostWindow, PictureFitsCentredAndPixelsAndPointsAgree)
{
    // The fit need not be a whole factor and may shrink. A 640x480 picture in 1000x500 scales to
    // 666x500, width truncated from 666.67, at x = (1000 − 666) / 2 = 167. In 1280x1024 it becomes
    // 1280x960 at y = 32. An 800x600 picture shrinks to 640x480.
    struct {
        int area_width, area_height, width, height;
        host_picture_fit fit;
    } cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},       {800, 600, 640, 480, {0, 0, 800, 600}},
        {1024, 768, 640, 480, {0, 0, 1024, 768}},     {1280, 1024, 640, 480, {0, 32, 1280, 960}},
        {1920, 1080, 640, 480, {240, 0, 1440, 1080}}, {1280, 960, 640, 480, {0, 0, 1280, 960}},
        {1000, 500, 640, 480, {167, 0, 666, 500}},    {640, 480, 320, 200, {0, 40, 640, 400}},
        {640, 480, 800, 600, {0, 0, 640, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.area_width << " x "
                                        << c.area_height);
        const host_picture_fit fit = host_fit_picture(c.area_width, c.area_height, c.width, c.height);
        EXPECT_EQ(fit.x, c.fit.x);
        EXPECT_EQ(fit.y, c.fit.y);
        EXPECT_EQ(fit.width, c.fit.width);
        EXPECT_EQ(fit.height, c.fit.height);
        // Along x: each pixel stands for the point under its middle, the
        // bars for the edges; a point's pixel shows the point (each point
        // has a pixel of its own where the picture is enlarged).
        for (int pixel = 0; pixel < c.area_width; pixel++) {
            // The expected point is taken from the pixel's middle and clamped, so bar pixels map
            // to the nearest edge. With the 1920x1080 fit, pixel 240 gives floor(0.5 × 640 / 1440)
            // = 0, and pixel 0 gives a negative value that clamps to 0.
            const int shown = (int)std::floor((pixel - fit.x + 0.5) * c.width / fit.width);
            ASSERT_EQ(host_picture_coordinate(pixel, fit.x, fit.width, c.width), std::clamp(shown, 0, c.width - 1))
                << "pixel " << pixel;
        }
        // The round trip is only checked when the picture is enlarged, since shrinking gives
        // several points the same pixel.
        if (fit.width >= c.width)
            for (int point = 0; point < c.width; point++) {
                const int pixel = host_window_coordinate(point, fit.x, fit.width, c.width);
                ASSERT_EQ(host_picture_coordinate(pixel, fit.x, fit.width, c.width), point) << "point " << point;
            }
    }
}

// The expected values amount to the SDL value plus 32768, raised to at least 1. So −32767 gives 1,
// and −32768 would give 0 but reads 1. Hat directions run clockwise from up in hundredths of a
// degree, so right-and-down is 13500.
TEST(HostJoystick, SdlValuesOnTheWindowSystemsScale)
{
    EXPECT_EQ(host_joystick_axis_from_sdl(-32768), 1u);   // never 0, which means missing
    EXPECT_EQ(host_joystick_axis_from_sdl(-32767), 1u);
    EXPECT_EQ(host_joystick_axis_from_sdl(0), 32768u);
    EXPECT_EQ(host_joystick_axis_from_sdl(32767), 65535u);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_CENTERED), (uint32_t)HOST_JOY_POV_CENTRED);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_UP), 0u);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_RIGHT), 9000u);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_DOWN), 18000u);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_LEFT), 27000u);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_RIGHTDOWN), 13500u);
    EXPECT_EQ(host_joystick_pov_from_hat(SDL_HAT_LEFTUP), 31500u);
}

TEST(HostJoystick, AStickWithFewerAxesReadsZeroForTheOthers)
{
    host_joystick_set_present(true, 3, false);
    host_joystick_state joystick;
    host_joystick_read(&joystick);
    EXPECT_EQ(joystick.axes[2], 32768u);
    EXPECT_EQ(joystick.axes[3], 0u);
    EXPECT_EQ(joystick.axes[5], 0u);
    EXPECT_EQ(joystick.pov, (uint32_t)HOST_JOY_POV_NONE);
    host_joystick_set_present(false);
}

TEST_F(HostHeadless, CursorPositionPostsAMoveInsideTheClip)
{
    ASSERT_TRUE(host_open_headless_script("5 quit\n"));
    host_set_window_proc(recording_proc);
    seen.clear();
    // The clip is left, top, right and bottom, with the right and bottom edges exclusive. So (300,
    // 10) clamps to (199, 50), and (0, 400) clamps to (100, 79). A zero-width clip is refused with
    // 0 and the earlier clip stays in force. A null clip removes the clip, so the last move keeps
    // (300, 10). The moves are posted and only seen once the loop dispatches them.
    host_cursor_set_position(160, 120);
    const int32_t clip[4] = {100, 50, 200, 80};
    EXPECT_EQ(host_cursor_clip(clip), 1);
    host_cursor_set_position(300, 10);
    const int32_t empty[4] = {10, 10, 10, 20};
    EXPECT_EQ(host_cursor_clip(empty), 0);   // the clip stays
    host_cursor_set_position(0, 400);
    EXPECT_EQ(host_cursor_clip(nullptr), 1);
    host_cursor_set_position(300, 10);
    run_loop();
    std::vector<intptr_t> moves;
    for (const host_message &m : seen)
        if (m.message == HOST_WM_MOUSEMOVE)
            moves.push_back(m.lparam);
    const std::vector<intptr_t> expected = {host_mouse_position(160, 120), host_mouse_position(199, 50),
                                            host_mouse_position(100, 79), host_mouse_position(300, 10)};
    EXPECT_EQ(moves, expected);
    host_close();
}

TEST_F(HostHeadless, SendWaitsUntilTheWindowThreadServed)
{
    ASSERT_TRUE(host_open_headless_script(""));
    std::thread::id window_thread = std::this_thread::get_id();
    // Static because the lambda captures nothing and must convert to a plain window proc.
    static std::thread::id served_on;
    host_set_window_proc([](uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
        if (message == HOST_WM_USER) {
            served_on = std::this_thread::get_id();
            return (intptr_t)wparam + lparam;
        }
        return host_default_window_proc(message, wparam, lparam);
    });
    std::vector<intptr_t> results;
    // Each send blocks until the window thread has run the proc and returned wparam + lparam. The
    // loop below has an empty body, so sends are served inside `host_get_message`. The quit code 7
    // comes back in the message that ends the loop.
    std::thread sender([&] {
        for (int i = 0; i < 50; i++)
            results.push_back(host_send_message(HOST_WM_USER, i, 1000));
        host_post_quit(7);
    });
    host_message message;
    while (host_get_message(&message)) {
    }
    sender.join();
    EXPECT_EQ(message.wparam, 7u);
    ASSERT_EQ(results.size(), 50u);
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(results[i], 1000 + i);
    EXPECT_EQ(served_on, window_thread);
    // Once the loop has ended, a send is no longer served and returns 0.
    EXPECT_EQ(host_send_message(HOST_WM_USER, 1, 1), 0);   // the loop has ended
    host_close();
}

TEST_F(HostHeadless, BeforeTheHostOpensSendsAreServedOnTheCaller)
{
    // With no host open, the send calls the proc directly on the calling thread: 21 × 2 = 42. The
    // proc is reset to null afterwards.
    host_set_window_proc([](uint32_t, uintptr_t wparam, intptr_t) -> intptr_t { return (intptr_t)wparam * 2; });
    EXPECT_EQ(host_send_message(HOST_WM_USER, 21, 0), 42);
    host_set_window_proc(nullptr);
}

TEST_F(HostHeadless, MessageBoxGoesToStandardError)
{
    ASSERT_TRUE(host_open_headless_script(""));
    testing::internal::CaptureStderr();
    host_message_box("Something went wrong", "Ketra Error");
    // Headless, the box becomes one line on standard error: the caption, a colon, then the text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ketra Error: Something went wrong\n");
    host_close();
}

TEST_F(HostHeadless, BadScriptFailsToOpen)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host_open_headless_script("10 jump\n"));
    // An unknown event makes opening fail, naming the line and the event, and the host stays
    // closed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "z44: script: line 1: unknown event \"jump\"\n");
    EXPECT_FALSE(host_is_open());
}

TEST_F(HostPresent, LatestFrameOfTheSelectedSource)
{
    std::vector<uint32_t> pixels;
    int width, height;
    // Nothing has been presented yet, so there is no frame.
    EXPECT_FALSE(host_latest_frame(pixels, width, height));
    // With stride 3, each row's third word is padding, which the stored frame drops.
    const uint32_t display[2 * 3] = {1, 2, 0xdead, 3, 4, 0xdead};   // stride 3
    const uint32_t board[1] = {9};
    host_present(HOST_SOURCE_DISPLAY, display, 2, 2, 3);
    host_present(HOST_SOURCE_BOARD, board, 1, 1, 1);
    // The display source is shown until `host_set_output` selects the board.
    ASSERT_TRUE(host_latest_frame(pixels, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{1, 2, 3, 4}));
    host_set_output(HOST_SOURCE_BOARD);
    ASSERT_TRUE(host_latest_frame(pixels, width, height));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{9}));
    // Frames that cannot be right are ignored.
    host_present(HOST_SOURCE_BOARD, board, 0, 1, 1);
    host_present(HOST_SOURCE_BOARD, board, 2, 1, 1);
    host_present(7, board, 1, 1, 1);
    ASSERT_TRUE(host_latest_frame(pixels, width, height));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{9}));
}

TEST_F(HostPresent, ScriptShotWritesTheLatestFrame)
{
    test_enter_temp_dir();
    std::vector<uint32_t> frame(64 * 48, 0x00ff8000);
    host_present(HOST_SOURCE_DISPLAY, frame.data(), 64, 48, 64);
    ASSERT_TRUE(host_open_headless_script("0 shot frame.png\n1 quit\n"));
    host_set_window_proc(recording_proc);
    run_loop();
    host_close();
    EXPECT_TRUE(std::filesystem::is_regular_file("frame.png"));
    // The size check only requires more than 8 bytes, the length of a PNG signature.
    EXPECT_GT(std::filesystem::file_size("frame.png"), 8u);
}

TEST_F(HostTimer, RunsUntilKilledAndNeverAfter)
{
    uint32_t id = host_timer_start(1000, [] { timer_calls++; });
    ASSERT_NE(id, 0u);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (timer_calls < 5 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    // The count read right after the kill must still hold 5 ms later, so no callback runs once the
    // kill has returned.
    host_timer_kill(id);
    int calls = timer_calls;
    EXPECT_GE(calls, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(timer_calls, calls);
}

TEST_F(HostTimer, KilledFromItsOwnCallback)
{
    self_killing_id = host_timer_start(1000, [] {
        // The first period can end before the starter has stored the id.
        while (self_killing_id == 0)
            std::this_thread::yield();
        timer_calls++;
        // Killing from inside the callback must stop further calls, so exactly one call is
        // counted.
        host_timer_kill(self_killing_id);
    });
    ASSERT_NE(self_killing_id, 0u);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (timer_calls == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(timer_calls, 1);
}

// ---- the SDL window, where a display is there (./test.sh gives one) ----

bool have_display()
{
    // The SDL tests skip when DISPLAY is unset or empty.
    const char *display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The proc posts HOST_WM_CLOSE on the first key, so the loop ends through DESTROY and quit. The
// SDL key for A must give the same wparam and lparam as the scripted key_down 0x1e.
TEST_F(HostSdl, WindowOpensAndReceivesASynthesisedKey)
{
    if (!have_display())
        GTEST_SKIP() << "no display";
    host_config config;
    config.windowed = true;
    ASSERT_TRUE(host_open(config, "Z44 for Win95"));
    ASSERT_EQ(host_backend(), HOST_BACKEND_SDL);
    // Static for the same reason as served_on: the proc lambda captures nothing.
    static bool key_seen;
    host_window_proc proc = [](uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
        seen.push_back(host_message{message, wparam, lparam});
        if (message == HOST_WM_KEYDOWN) {
            key_seen = true;
            host_post_message(HOST_WM_CLOSE, 0, 0);
        }
        if (message == HOST_WM_DESTROY)
            host_post_quit(0);
        return host_default_window_proc(message, wparam, lparam);
    };
    host_set_window_proc(proc);
    std::vector<uint32_t> frame(640 * 480, 0x00204060);
    host_present(HOST_SOURCE_DISPLAY, frame.data(), 640, 480, 640);
    EXPECT_GE(host_cursor_show(true), 0);
    EXPECT_LT(host_cursor_show(false) - 1, 0);
    host_cursor_select(4);

    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    run_loop(proc);
    EXPECT_TRUE(key_seen);
    ASSERT_FALSE(seen.empty());
    // As with the script, the first message is a synthesised activation.
    EXPECT_EQ(seen[0].message, HOST_WM_ACTIVATEAPP);
    EXPECT_EQ(seen[0].wparam, 1u);
    bool found = false;
    for (const host_message &m : seen)
        if (m.message == HOST_WM_KEYDOWN) {
            EXPECT_EQ(m.wparam, (uintptr_t)'A');
            EXPECT_EQ(m.lparam, 0x001E0001);
            found = true;
        }
    EXPECT_TRUE(found);
    host_close();
}

} // namespace
