// A quick start's flight that ends by itself, through the real program run
// headless with a script on its own clock: the flight says on its message
// line why it ended, where the crash view shows it, before the quick-start
// screen comes back; and the keys a player still holds at the end type
// nothing into the top ten's name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/image/png_read.h"
#include "support/tempdir.h"

namespace {

struct run_result {
    int exit_code;
    std::string output;
};

run_result run_z44(const std::string &arguments)
{
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const char *binary_dir = std::getenv("Z44_BINARY_DIR");
    const std::string command =
        std::string(binary_dir ? binary_dir : ".") + "/program/z44 " + arguments + " 2>&1";
    run_result result{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        result.output += buffer.data();
    const int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void write_file(const std::string &name, const std::string &text) { std::ofstream(name) << text; }

// The value of a key of the preferences file the run left ("" when absent).
std::string pref_value(const std::string &key)
{
    std::ifstream in("prefs.cfg");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

// The main screen is up (loading fade and intro over, movies off).
constexpr int MENU_MS = 14000;
// A quick start's flight is under way this long after its zone's click.
constexpr int FLIGHT_MS = 4500;

struct script {
    std::vector<std::string> lines;
    void at(int ms, const std::string &event) { lines.push_back(std::to_string(ms) + " " + event); }
    void click(int ms, int x, int y)
    {
        at(ms, "mouse_move " + std::to_string(x) + " " + std::to_string(y));
        at(ms + 100, "mouse_down left");
        at(ms + 200, "mouse_up left");
    }
    void press(int ms, const std::string &key)
    {
        at(ms, "key_down " + key);
        at(ms + 50, "key_up " + key);
    }
    // Left Shift held through the start-up (the main screen, not the first
    // run's preferences), Quick Start, the air kind and Korea: the flight
    // starts at the time returned, north over the home airfield with the
    // radar on the MiG ahead and the AMRAAM selected.
    int korea_air_quick_start()
    {
        at(0, "key_down 0x2a");
        at(MENU_MS - 500, "key_up 0x2a");
        click(MENU_MS, 520, 72);         // "Quick Button"
        click(MENU_MS + 1000, 420, 385); // the air kind
        click(MENU_MS + 1500, 520, 165); // "Quick Start Warzone 2"
        return MENU_MS + 1500 + FLIGHT_MS;
    }
    void write(const std::string &name) const
    {
        std::string text;
        for (const std::string &l : lines)
            text += l + "\n";
        write_file(name, text);
    }
};

// The pixels of a shot's box that are white (the message line's colour over
// its black outline), -1 when the shot cannot be read.
int white_pixels(const std::string &shot, int x1, int y1, int x2, int y2)
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!png_read_xrgb(shot.c_str(), pixels, w, h))
        return -1;
    int n = 0;
    for (int y = y1; y < y2 && y < h; y++)
        for (int x = x1; x < x2 && x < w; x++) {
            const uint32_t p = pixels[(size_t)y * w + x];
            n += (p >> 16 & 255) > 220 && (p >> 8 & 255) > 220 && (p & 255) > 220;
        }
    return n;
}

// The line a hashed run prints for the flight's end ("" when none).
std::string flight_end_line(const std::string &output)
{
    const std::string mark = "flight end: ";
    const size_t at = output.find(mark);
    if (at == std::string::npos)
        return "";
    return output.substr(at + mark.size(), output.find('\n', at) - at - mark.size());
}

// The message line's five rows at the top left (a new line comes in at the
// bottom one).
constexpr int MESSAGE_X2 = 320, MESSAGE_Y2 = 50;

} // namespace

// The nose pushed down from the start: PULL UP, the impact, the crash view
// with the debriefing's line on the message line for the 4 s of the crash
// sequence, then the quick-start screen.
TEST(Z44FlightEnd, ACrashedQuickStartSaysWhyBeforeTheFrontEndReturns)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    script s;
    const int flight = s.korea_air_quick_start();
    s.at(flight + 1000, "key_down 0x48 ext"); // Up arrow: stick forward
    // The impact comes about 7.5 s later; the crash view runs 4 s.
    s.at(flight + 10000, "shot crash.png");
    s.at(flight + 18000, "key_up 0x48 ext");
    s.at(flight + 18500, "quit");
    s.write("run.txt");
    const run_result run = run_z44("--script run.txt --hash");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(flight_end_line(run.output), "") << run.output;
    EXPECT_GT(white_pixels("crash.png", 0, 0, MESSAGE_X2, MESSAGE_Y2), 20) << "the line in the crash view";
}

// Two AMRAAMs at the MiG ahead (the second kills it: 401 points), then the
// nose pushed into the ground with the comma (the chase view's zoom) held
// down across the crash, the front end's return and the top ten's name
// entry: the name keeps the pilot's, no comma typed into it, and Enter
// stores it with the score.
TEST(Z44FlightEnd, KeysHeldOverTheEndTypeNothingIntoTheTopTen)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    script s;
    s.at(0, "frame_ticks 20"); // ten frames a second: the same flight, sooner
    const int flight = s.korea_air_quick_start();
    s.press(flight + 3000, "0x39");
    s.press(flight + 12000, "0x39");
    s.at(flight + 52000, "key_down 0x48 ext");
    // Held, the key repeats as the window system sends it, ten times a
    // second.
    for (int ms = flight + 55000; ms < flight + 76000; ms += 100)
        s.at(ms, "key_down 0x33");
    s.at(flight + 76000, "key_up 0x33");
    s.at(flight + 76100, "key_up 0x48 ext");
    s.press(flight + 78000, "0x1c");
    s.at(flight + 79000, "quit");
    s.write("run.txt");
    const run_result run = run_z44("--script run.txt --hash");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(flight_end_line(run.output), "") << run.output;
    EXPECT_EQ(pref_value("Quick Start Score (Air) 1"), "401") << "the kill scored";
    EXPECT_EQ(pref_value("Quick Start Name (Air) 1"), "de Fault");
}
