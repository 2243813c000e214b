// The SDL window on desktops of several sizes, each a virtual X screen of
// its own with no window manager: the whole picture shows, scaled to fit and
// centred, a click on the screen reaches the picture point shown under it,
// and the program's pointer moves to where the picture shows its point.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/present.h"
#include "support/case_name.h"

extern char **environ;

namespace {

constexpr int PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480;
constexpr const char *WINDOW_TITLE = "Z44 window test";
// Every wait for the window, a frame or a message gives up after this long.
constexpr std::chrono::seconds PATIENCE{60};

// The picture's colour at (x, y) tells where it is: no two points alike,
// none black like the bars beside the picture.
uint32_t picture_colour(int x, int y) { return 0x800000u | (uint32_t)x << 9 | (uint32_t)y; }

// A virtual X screen of the given size, on a display number the server
// picks itself, stopped when this goes.
class private_screen {
public:
    private_screen(int width, int height)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char *argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                              "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The server writes its display number once it listens.
        std::string number;
        pollfd ready = {fds[0], POLLIN, 0};
        char ch;
        while (pid_ != 0 && poll(&ready, 1, (int)std::chrono::milliseconds(PATIENCE).count()) == 1 &&
               read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~private_screen()
    {
        if (pid_ != 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ != 0; }
    const std::string &name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

// The messages the window procedure saw, for the thread that checks them.
struct message_log {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<host_message> messages;

    void add(const host_message &message)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            messages.push_back(message);
        }
        changed.notify_all();
    }
    size_t size()
    {
        std::lock_guard<std::mutex> hold(lock);
        return messages.size();
    }
    // Waits for a message of the kind, after the first `from`, at the
    // position; false when none comes in time (*last: the position of the
    // last such message, -1 for none).
    bool wait_for(uint32_t kind, size_t from, intptr_t position, intptr_t *last)
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, PATIENCE, [&] {
            *last = -1;
            for (size_t i = from; i < messages.size(); i++)
                if (messages[i].message == kind) {
                    *last = messages[i].lparam;
                    if (*last == position)
                        return true;
                }
            return false;
        });
        return *last == position;
    }
    // Waits for the first message of the kind after the first `from`; its
    // position, -1 when none comes in time.
    intptr_t wait_for_first(uint32_t kind, size_t from)
    {
        std::unique_lock<std::mutex> hold(lock);
        intptr_t position = -1;
        changed.wait_for(hold, PATIENCE, [&] {
            for (size_t i = from; i < messages.size(); i++)
                if (messages[i].message == kind) {
                    position = messages[i].lparam;
                    return true;
                }
            return false;
        });
        return position;
    }
};

message_log *window_log;

// Records every message; a user message moves the program's pointer to
// (wparam, lparam) of the picture, as the game does.
intptr_t logging_proc(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    window_log->add(host_message{message, wparam, lparam});
    if (message == HOST_WM_USER) {
        host_cursor_set_position((int32_t)wparam, (int32_t)lparam);
        return 0;
    }
    if (message == HOST_WM_DESTROY)
        host_post_quit(0);
    return host_default_window_proc(message, wparam, lparam);
}

bool wait_until(const std::function<bool()> &condition)
{
    const auto give_up = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The viewable top-level window of the title; None while there is none.
Window find_window(Display *display)
{
    Window root_return, parent, *children = nullptr, found = None;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count))
        return None;
    for (unsigned i = 0; i < count && found == None; i++) {
        char *name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && std::strcmp(name, WINDOW_TITLE) == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        if (name != nullptr)
            XFree(name);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

uint32_t screen_pixel(Display *display, int x, int y)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    uint32_t pixel = (uint32_t)XGetPixel(image, 0, 0) & 0xffffffu;
    XDestroyImage(image);
    return pixel;
}

// Where the picture lies on the screen: the window's place and the
// picture's scale and bars within it, as the picture is fitted to a window.
struct picture_place {
    int window_x, window_y, window_width, window_height;
    double scale;
    int left, top;   // the bars' width and height

    // The screen pixel at the middle of the picture's point.
    int screen_x(int x) const { return window_x + left + (int)((x + 0.5) * scale); }
    int screen_y(int y) const { return window_y + top + (int)((y + 0.5) * scale); }
    // The picture's point shown at a screen pixel (under its middle).
    int picture_x(int x) const { return (int)((x - window_x - left + 0.5) / scale); }
    int picture_y(int y) const { return (int)((y - window_y - top + 0.5) / scale); }
};

picture_place place_of(Display *display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    picture_place place{};
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.window_x, &place.window_y,
                          &child);
    place.window_width = attributes.width;
    place.window_height = attributes.height;
    const double scale_x = (double)attributes.width / PICTURE_WIDTH;
    const double scale_y = (double)attributes.height / PICTURE_HEIGHT;
    place.scale = std::min(scale_x, scale_y);
    place.left = (attributes.width - (int)(PICTURE_WIDTH * place.scale)) / 2;
    place.top = (attributes.height - (int)(PICTURE_HEIGHT * place.scale)) / 2;
    return place;
}

// A left click at the pointer, sent to the window with the pointer's place
// in it (as a tool that clicks a given window does).
void click(Display *display, Window window, int screen_x, int screen_y)
{
    XEvent event = {};
    XButtonEvent &button = event.xbutton;
    button.display = display;
    button.window = window;
    button.root = DefaultRootWindow(display);
    button.subwindow = None;
    button.time = CurrentTime;
    button.x_root = screen_x;
    button.y_root = screen_y;
    Window child;
    XTranslateCoordinates(display, button.root, window, screen_x, screen_y, &button.x, &button.y, &child);
    button.same_screen = True;
    button.button = Button1;
    button.type = ButtonPress;
    button.state = 0;
    XSendEvent(display, window, True, ButtonPressMask, &event);
    button.type = ButtonRelease;
    button.state = Button1Mask;
    XSendEvent(display, window, True, ButtonReleaseMask, &event);
    XFlush(display);
}

struct desktop_case {
    const char *name;
    int width, height;
    bool windowed;
    int window_scale;   // --window: the window is the picture this many times
};

void PrintTo(const desktop_case &c, std::ostream *out) { *out << c.name; }

// Each test starts and ends with the host closed and nothing presented,
// and gives the process its display back (the window opens on the screen
// of the test, which goes only after the window).
class HostWindowDesktop : public testing::TestWithParam<desktop_case> {
protected:
    void SetUp() override
    {
        const char *display = std::getenv("DISPLAY");
        had_display = display != nullptr;
        if (had_display)
            old_display = display;
        clear();
    }
    void TearDown() override
    {
        clear();
        if (had_display)
            setenv("DISPLAY", old_display.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    static void clear()
    {
        if (host_is_open())
            host_close();
        host_present_clear();
        window_log = nullptr;
    }

    std::unique_ptr<private_screen> screen;
    message_log log;
    bool had_display = false;
    std::string old_display;
};

// On the checking thread, while the window thread runs its loop: the window
// covers the desktop (or is the picture scaled and centred); each point of
// the picture shows where the picture is fitted, a click there reaches that
// point, and the program's pointer put on a point lands on it.
void check_window(const desktop_case &c, const std::string &display_name)
{
    Display *display = XOpenDisplay(display_name.c_str());
    ASSERT_NE(display, nullptr);
    Window window = None;
    EXPECT_TRUE(wait_until([&] { return (window = find_window(display)) != None; })) << "no window";
    if (window != None) {
        const picture_place place = place_of(display, window);
        if (c.windowed) {
            EXPECT_EQ(place.window_width, PICTURE_WIDTH * c.window_scale);
            EXPECT_EQ(place.window_height, PICTURE_HEIGHT * c.window_scale);
            EXPECT_EQ(place.window_x, (c.width - place.window_width) / 2);
            EXPECT_EQ(place.window_y, (c.height - place.window_height) / 2);
        } else {
            EXPECT_EQ(place.window_x, 0);
            EXPECT_EQ(place.window_y, 0);
            EXPECT_EQ(place.window_width, c.width);
            EXPECT_EQ(place.window_height, c.height);
        }
        const int points[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {321, 123}};
        for (const auto &point : points) {
            const int x = point[0], y = point[1];
            const int sx = place.screen_x(x), sy = place.screen_y(y);
            SCOPED_TRACE(testing::Message() << "picture point " << x << ", " << y << " on the screen at " << sx
                                            << ", " << sy);
            uint32_t shown = 0;
            EXPECT_TRUE(wait_until([&] { return (shown = screen_pixel(display, sx, sy)) == picture_colour(x, y); }))
                << std::hex << "the screen shows 0x" << shown << ", the picture 0x" << picture_colour(x, y);

            const intptr_t position = host_mouse_position(x, y);
            intptr_t last;
            size_t from = window_log->size();
            XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, sx, sy);
            XFlush(display);
            EXPECT_TRUE(window_log->wait_for(HOST_WM_MOUSEMOVE, from, position, &last))
                << std::hex << "the pointer moved to 0x" << last;
            from = window_log->size();
            click(display, window, sx, sy);
            EXPECT_EQ(window_log->wait_for_first(HOST_WM_LBUTTONDOWN, from), position) << "the click";

            // The program puts its pointer on another point (none of them
            // the next point, so that the next move is a move).
            const int mx = (x + 200) % PICTURE_WIDTH, my = (y + 150) % PICTURE_HEIGHT;
            host_send_message(HOST_WM_USER, (uintptr_t)mx, my);
            Window root, child;
            int px = -1, py = -1, wx, wy;
            unsigned mask;
            XQueryPointer(display, DefaultRootWindow(display), &root, &child, &px, &py, &wx, &wy, &mask);
            EXPECT_EQ(place.picture_x(px), mx) << "the program's pointer at " << px << ", " << py;
            EXPECT_EQ(place.picture_y(py), my) << "the program's pointer at " << px << ", " << py;
            if (testing::Test::HasFailure())
                break;   // each wait of a window that went wrong would take all its patience
        }
    }
    XCloseDisplay(display);
}

TEST_P(HostWindowDesktop, TheWholePictureShowsAndClicksLandOnIt)
{
    const desktop_case &c = GetParam();
    screen = std::make_unique<private_screen>(c.width, c.height);
    if (!screen->started())
        GTEST_SKIP() << "no Xvfb to make a screen with";
    ASSERT_FALSE(screen->name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", screen->name().c_str(), 1);

    window_log = &log;
    host_config config;
    config.windowed = c.windowed;
    ASSERT_TRUE(host_open(config, WINDOW_TITLE));
    EXPECT_EQ(host_backend(), HOST_BACKEND_SDL);
    host_set_window_proc(logging_proc);
    std::vector<uint32_t> picture((size_t)PICTURE_WIDTH * PICTURE_HEIGHT);
    for (int y = 0; y < PICTURE_HEIGHT; y++)
        for (int x = 0; x < PICTURE_WIDTH; x++)
            picture[(size_t)y * PICTURE_WIDTH + x] = picture_colour(x, y);
    host_present(HOST_SOURCE_DISPLAY, picture.data(), PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH);

    std::thread checker([&] {
        check_window(c, screen->name());
        host_post_message(HOST_WM_CLOSE, 0, 0);
    });
    host_message message;
    while (host_get_message(&message))
        logging_proc(message.message, message.wparam, message.lparam);
    checker.join();
}

const desktop_case desktop_cases[] = {
    {"640x480", 640, 480, false, 0},           {"640x480_window", 640, 480, true, 1},
    {"800x600", 800, 600, false, 0},           {"800x600_window", 800, 600, true, 1},
    {"1024x768", 1024, 768, false, 0},         {"1024x768_window", 1024, 768, true, 1},
    {"1280x1024", 1280, 1024, false, 0},       {"1280x1024_window", 1280, 1024, true, 2},
    {"1920x1080", 1920, 1080, false, 0},       {"1920x1080_window", 1920, 1080, true, 2},
};

INSTANTIATE_TEST_SUITE_P(Desktops, HostWindowDesktop, testing::ValuesIn(desktop_cases), case_name());

} // namespace
