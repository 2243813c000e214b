// The window: the game thread's arguments, the request channel, activation
// and a whole headless run of the program entry.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "library/system/exit.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/host.h"
#include "scripted_run.h"

namespace {

// ---- arguments ----

struct split_case {
    const char *command_line;
    std::vector<std::string> expected;
};

TEST(GameArgs, SplitAtSingleBlanks)
{
    const split_case cases[] = {
        {"", {"application"}},
        {"-a -b", {"application", "-a", "-b"}},
        {"-a  -b", {"application", "-a", "", "-b"}},
        {"-a\t-b", {"application", "-a\t-b"}},   // tabs do not separate
        {" -a", {"application", "", "-a"}},
        {"-a ", {"application", "-a", ""}},
        {"one", {"application", "one"}},
    };
    for (const split_case &c : cases) {
        game_args args;
        game_args_split(c.command_line, &args);
        std::vector<std::string> got(args.argv, args.argv + args.argc);
        EXPECT_EQ(got, c.expected) << "command line \"" << c.command_line << "\"";
        EXPECT_EQ(args.argv[args.argc], nullptr);
    }
}

TEST(GameArgs, MoreThanThirtyWordsAreDroppedAndLongWordsCut)
{
    std::string line;
    for (int i = 0; i < 40; i++)
        line += (i ? " w" : "w") + std::to_string(i);
    game_args args;
    game_args_split(line.c_str(), &args);
    EXPECT_EQ(args.argc, 31);
    EXPECT_STREQ(args.argv[30], "w29");
    EXPECT_EQ(args.argv[31], nullptr);
    EXPECT_EQ(args.dropped, 10);

    std::string long_word(100, 'x');
    game_args_split(("-a " + long_word).c_str(), &args);
    ASSERT_EQ(args.argc, 3);
    EXPECT_EQ(std::string(args.argv[2]), std::string(63, 'x'));
    EXPECT_EQ(args.shortened, 1);
}

// ---- requests ----

std::atomic<int> handler_calls;
std::thread::id handler_thread;

std::vector<std::string> release_order;

// Each test starts with no call counted and no release seen.
class WindowRequests : public testing::Test {
protected:
    void SetUp() override
    {
        handler_calls = 0;
        handler_thread = {};
        release_order.clear();
    }
};

intptr_t counting_handler(intptr_t lparam)
{
    handler_calls++;
    handler_thread = std::this_thread::get_id();
    return lparam + 1;
}

TEST_F(WindowRequests, CodeOneAndCodesAboveTwentyTwoChangeNothing)
{
    for (uint32_t code = 0; code < REQ_COUNT; code++)
        if (code != REQ_NOTHING)
            window_set_request_handler(code, counting_handler);
    window_set_request_handler(REQ_COUNT, counting_handler);   // ignored
    intptr_t block[3] = {11, 22, 33};
    EXPECT_EQ(window_request(REQ_NOTHING, reinterpret_cast<intptr_t>(block)), 0);
    EXPECT_EQ(window_request(23, reinterpret_cast<intptr_t>(block)), 0);
    EXPECT_EQ(window_request(1000, reinterpret_cast<intptr_t>(block)), 0);
    EXPECT_EQ(handler_calls, 0);
    EXPECT_EQ(block[0], 11);
    EXPECT_EQ(block[1], 22);
    EXPECT_EQ(block[2], 33);
    // Only code 2 passes its handler's result on.
    EXPECT_EQ(window_request(REQ_CLIP_CURSOR, 41), 42);
    EXPECT_EQ(window_request(REQ_SET_CURSOR_POS, 41), 0);
    EXPECT_EQ(handler_calls, 2);
}

TEST_F(WindowRequests, WithoutHandlerTheResultWordAnswersFailure)
{
    const struct {
        uint32_t code;
        int word;
    } cases[] = {{REQ_PALETTE_SET_RUNS, 0}, {REQ_SURFACE_LOCK, 0}, {REQ_SOUND_CREATE, 2},
                 {REQ_SOUND_DUPLICATE, 2},  {REQ_DISPLAY_CREATE, 0}, {REQ_SOUND_DEVICE_CREATE, 0},
                 {REQ_DISPLAY_MODES, 0},    {REQ_SET_MODE, -1}};
    for (const auto &c : cases) {
        intptr_t block[4] = {9, 9, 9, 9};
        EXPECT_EQ(window_request(c.code, reinterpret_cast<intptr_t>(block)), 0);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(block[i], i == c.word ? 0 : 9) << "code " << c.code << " word " << i;
    }
    EXPECT_EQ(window_request(REQ_DISPLAY_CREATE, 0), 0);   // a null block is left alone
}

intptr_t nested_handler(intptr_t)
{
    // A request sent by the window thread itself is served at once.
    return window_request(REQ_CLIP_CURSOR, 5);
}

TEST_F(WindowRequests, ServedOnTheWindowThreadAndSelfRequestsDoNotDeadlock)
{
    ASSERT_TRUE(host_open_headless_script(""));
    host_set_window_proc(window_proc);
    window_set_request_handler(REQ_CLIP_CURSOR, counting_handler);
    window_set_request_handler(REQ_SET_MODE, nested_handler);
    std::thread::id window_thread = std::this_thread::get_id();
    std::atomic<intptr_t> result{-1};
    std::thread sender([&] {
        intptr_t block[1] = {0};
        window_request(REQ_SET_MODE, reinterpret_cast<intptr_t>(block));
        result = window_request(REQ_CLIP_CURSOR, 99);
        host_post_quit(3);
    });
    host_message message;
    while (host_get_message(&message))
        window_proc(message.message, message.wparam, message.lparam);
    sender.join();
    EXPECT_EQ(message.wparam, 3u);
    EXPECT_EQ(result, 100);
    EXPECT_EQ(handler_calls, 2);
    EXPECT_EQ(handler_thread, window_thread);
    // After the loop has ended, requests are answered 0 without being served.
    EXPECT_EQ(window_request(REQ_CLIP_CURSOR, 1), 0);
    host_close();
}

TEST_F(WindowRequests, DevicesAreReleasedOnceSoundFirst)
{
    window_set_request_handler(REQ_SOUND_DEVICE_RELEASE, [](intptr_t) -> intptr_t {
        release_order.push_back("sound");
        return 0;
    });
    window_set_request_handler(REQ_DISPLAY_RELEASE, [](intptr_t) -> intptr_t {
        release_order.push_back("display");
        return 0;
    });
    devices_release();
    devices_release();
    EXPECT_EQ(release_order, (std::vector<std::string>{"sound", "display"}));
}

// ---- activation ----

std::vector<std::string> activation_log;

// Each test starts with an empty log.
class WindowActivation : public testing::Test {
protected:
    void SetUp() override { activation_log.clear(); }
};

void install_activation_hooks()
{
    window_sound_pause_handler = [] { activation_log.push_back("pause"); };
    window_sound_resume_handler = [] { activation_log.push_back("resume"); };
    window_repaint_all_handler = [] { activation_log.push_back("repaint"); };
    window_key_up_handler = [](uint32_t virtual_key, uint32_t data) {
        char text[64];
        std::snprintf(text, sizeof text, "keyup %02x %08x", virtual_key, data);
        activation_log.push_back(text);
    };
}

TEST_F(WindowActivation, FirstActivationOnlyMarksActive)
{
    install_activation_hooks();
    window_popup_done = 1;
    window_proc(HOST_WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(app_active, 1);
    EXPECT_EQ(app_activated_once, 1);
    EXPECT_TRUE(activation_log.empty());
}

TEST_F(WindowActivation, LeavingAndComingBackWithTheDisplayUp)
{
    install_activation_hooks();
    window_proc(HOST_WM_ACTIVATEAPP, 1, 0);
    window_set_popup();
    EXPECT_EQ(window_popup_done, 1);
    window_proc(HOST_WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(app_active, 0);
    window_proc(HOST_WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(app_active, 1);
    // The Alt release: scan 0x38 in bits 16-23, released.
    EXPECT_EQ(activation_log,
              (std::vector<std::string>{"pause", "resume", "repaint", "keyup 12 e0380001"}));
}

TEST_F(WindowActivation, ComingBackBeforeTheDisplayIsUpDoesNothingMore)
{
    install_activation_hooks();
    window_proc(HOST_WM_ACTIVATEAPP, 1, 0);
    window_proc(HOST_WM_ACTIVATEAPP, 0, 0);
    window_proc(HOST_WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(app_active, 1);
    EXPECT_EQ(activation_log, (std::vector<std::string>{"pause"}));
}

// ---- the program entry, headless ----

std::atomic<uint32_t> key_data_seen;
std::vector<std::string> game_arguments;

int test_game_main(int argc, char **argv)
{
    game_arguments.assign(argv, argv + argc);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (key_data_seen == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host_post_message(HOST_WM_CLOSE, 0, 0);
    // A scripted run's window thread hands out posted messages when it next
    // serves a request (or a clock step): the close is handled then, and
    // the loop ends without answering.
    window_request(REQ_NOTHING, 0);
    return 0;
}

TEST(WinMain, HeadlessRunDeliversScriptedKeysAndEndsOnClose)
{
    std::string script_path = testing::TempDir() + "z44-window-test-script.txt";
    FILE *f = std::fopen(script_path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("0 key_down 0x1e\n0 key_up 0x1e\n", f);
    std::fclose(f);

    window_key_down_handler = [](uint32_t virtual_key, uint32_t data) {
        EXPECT_EQ(virtual_key, (uint32_t)'A');
        key_data_seen = data;
    };
    EXPECT_EQ(run_scripted_win_main(script_path.c_str(), test_game_main, "-a  -b"), 0);
    EXPECT_EQ(key_data_seen, 0x001E0001u);
    EXPECT_EQ(game_arguments, (std::vector<std::string>{"application", "-a", "", "-b"}));
    EXPECT_EQ(app_active, 1);
    EXPECT_EQ(timer_id, 0u);   // released with the devices
    std::remove(script_path.c_str());
}

// The game thread becomes the cooperative thread "System" and the threads
// it starts run on the real clock once the first activation has come.
int32_t slept_from, slept_until;

void sleeping_thread()
{
    slept_from = ticks_now();
    thread_sleep(10);
    slept_until = ticks_now();
    host_post_message(HOST_WM_CLOSE, 0, 0);
}

int threads_game_main(int, char **)
{
    thread_init();
    thread_create("Sleeper", sleeping_thread, 0, 0);
    thread_exit();
}

TEST(WinMain, GameThreadRunsCooperativeThreadsOnTheRealClock)
{
    test_display_always_opens();
    window_game_main = threads_game_main;
    host_config config;
    config.headless = true;
    EXPECT_EQ(win_main(&config, nullptr, "", 1), 0);
    EXPECT_GE(slept_until - slept_from, 10);
    EXPECT_EQ(app_activated_once, 1);
}

// The modules install their message handlers from the game thread while the
// window thread is already delivering messages (a mouse that moves while
// the library starts). A third thread posts the messages, so nothing orders
// the game thread's installing against the window thread's reading but the
// handler words themselves: under the thread checker a plain word is a
// reported race. Every message reaches either no handler or a whole one.
std::atomic<int32_t> installed_calls[2];
std::atomic<bool> handlers_installed;
std::thread message_feeder;

void counting_move_0(uint32_t, uint32_t) { installed_calls[0]++; }
void counting_move_1(uint32_t, uint32_t) { installed_calls[1]++; }
void counting_button_0(uint32_t, uint32_t, uint32_t) { installed_calls[0]++; }
void counting_button_1(uint32_t, uint32_t, uint32_t) { installed_calls[1]++; }
void counting_key_0(uint32_t, uint32_t) { installed_calls[0]++; }
void counting_key_1(uint32_t, uint32_t) { installed_calls[1]++; }

void feed_messages()
{
    const uint32_t messages[] = {HOST_WM_MOUSEMOVE, HOST_WM_LBUTTONDOWN, HOST_WM_KEYDOWN, HOST_WM_KEYUP};
    for (uint32_t n = 0; !handlers_installed || n < 64; n++) {
        host_post_message(messages[n % 4], 0, host_mouse_position((int32_t)n % 640, 100));
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    host_post_message(HOST_WM_CLOSE, 0, 0);
}

void install_counting_handlers(bool odd)
{
    window_mouse_move_handler = odd ? counting_move_1 : counting_move_0;
    window_mouse_button_handler = odd ? counting_button_1 : counting_button_0;
    window_key_down_handler = odd ? counting_key_1 : counting_key_0;
    window_key_up_handler = odd ? counting_key_1 : counting_key_0;
}

int installing_game_main(int, char **)
{
    // The first handlers stand before the first message is posted, so that
    // every message finds one, however the threads are scheduled.
    install_counting_handlers(false);
    message_feeder = std::thread(feed_messages);
    for (int32_t round = 1; round < 400; round++) {
        install_counting_handlers(round % 2 != 0);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    handlers_installed = true;
    return 0;
}

TEST(WinMain, HandlersInstalledWhileTheWindowThreadDeliversMessages)
{
    test_display_always_opens();
    window_game_main = installing_game_main;
    host_config config;
    config.headless = true;
    EXPECT_EQ(win_main(&config, nullptr, "", 1), 0);
    message_feeder.join();
    EXPECT_GE(installed_calls[0] + installed_calls[1], 64);
    window_mouse_move_handler = nullptr;
    window_mouse_button_handler = nullptr;
    window_key_down_handler = nullptr;
    window_key_up_handler = nullptr;
}

TEST(WinMain, PreviousInstanceFails)
{
    int marker = 0;
    EXPECT_EQ(win_main(nullptr, &marker, "", 1), 0);
    EXPECT_FALSE(host_is_open());
}

TEST(WinMainDeathTest, NoDisplayEndsWithCodeThirty)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            host_config config;
            config.headless = true;
            win_main(&config, nullptr, "", 1);
        },
        testing::ExitedWithCode(30), "Ketra Error: Error - Direct draw not available");
}

// The exit list runs while the devices are still there, then the devices go.
TEST(WinMainDeathTest, ProgramExitRunsTheExitListBeforeReleasingTheDevices)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            exit_register([] { std::fprintf(stderr, "exit list\n"); });
            window_set_request_handler(REQ_SOUND_DEVICE_RELEASE, [](intptr_t) -> intptr_t {
                std::fprintf(stderr, "sound released\n");
                return 0;
            });
            window_set_request_handler(REQ_DISPLAY_RELEASE, [](intptr_t) -> intptr_t {
                std::fprintf(stderr, "display released\n");
                return 0;
            });
            program_exit();
        },
        testing::ExitedWithCode(0), "^exit list\nsound released\ndisplay released\n.*Ketra Title: Ketra finished");
}

} // namespace
