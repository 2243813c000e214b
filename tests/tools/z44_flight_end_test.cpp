// A quick start's flight that ends by itself, through the real program run
// headless with a script on its own clock: the flight ends with the reason
// of its loss once the crash sequence is over, before the run quits; and the
// keys a player still holds at the end type nothing into the top ten's name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/tempdir.h"
#include "tests/tools/z44_run.h"

namespace {

// The main screen is up (loading fade and intro over, movies off).
constexpr int MENU_MS = 14000;
// A quick start's flight is under way this long after its zone's click.
constexpr int FLIGHT_MS = 4500;
// The flight's end reasons of a loss: a crash landing, shot down.
constexpr int REASON_CRASH = 3, REASON_SHOT_DOWN = 4;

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

// The reason a hashed run reports for the flight's end (-1 when none).
int flight_end_reason_of(const std::string &output)
{
    const std::string mark = "single-player flight ended: reason ";
    const size_t at = output.find(mark);
    if (at == std::string::npos)
        return -1;
    return std::atoi(output.c_str() + at + mark.size());
}

// A way a quick start's flight ends by itself: the player's keys after the
// flight starts (at the time given), when the run quits (after the flight
// has ended), and the reason the flight ends with.
struct flight_end_way {
    const char *name;
    void (*fly)(script &s, int flight);
    int quit_ms; // after the flight starts
    int reason;
};

// The nose pushed down from the start: PULL UP, the impact about 7.5 s
// later, the crash view for the 4 s of the crash sequence.
void fly_into_the_ground(script &s, int flight)
{
    s.at(flight + 1000, "key_down 0x48 ext"); // Up arrow: stick forward
    s.at(flight + 18000, "key_up 0x48 ext");
}

// Shift+Minus twice (the reheat off, then idle) and Shift+Tab (eight
// steps a frame), Shift+Equals (back to full dry power) once the jet has
// slowed: the MiG passes and turns in behind. The stick pulled back into
// a loop as its missiles close bleeds the speed they cannot match, and
// one of them finds the jet.
void fly_into_the_migs_missiles(script &s, int flight)
{
    s.at(0, "frame_ticks 20"); // ten frames a second: the same flight, sooner
    s.at(flight + 1000, "key_down 0x2a");
    s.press(flight + 1100, "0x0c");
    s.press(flight + 1500, "0x0c");
    s.press(flight + 1700, "0x0f");
    s.at(flight + 1900, "key_up 0x2a");
    s.at(flight + 6000, "key_down 0x2a");
    s.press(flight + 6100, "0x0d");
    s.at(flight + 6300, "key_up 0x2a");
    s.at(flight + 22000, "key_down 0x50 ext"); // Down arrow: stick back
    s.at(flight + 26000, "key_up 0x50 ext");
}

const flight_end_way flight_end_ways[] = {
    {"crashed", fly_into_the_ground, 18500, REASON_CRASH},
    {"shot down", fly_into_the_migs_missiles, 30000, REASON_SHOT_DOWN},
};

} // namespace

// Each way a scored quick start ends by itself: the loss's reason ends the
// flight once its crash sequence is over, before the run quits. (A quick
// start flies with endless fuel: running dry is no way for it to end.)
TEST(Z44FlightEnd, EachWayAQuickStartEndsByItselfWithItsReason)
{
    for (const flight_end_way &way : flight_end_ways) {
        SCOPED_TRACE(way.name);
        test_enter_temp_dir();
        write_file("prefs.cfg", "Animations=0\n");
        script s;
        const int flight = s.korea_air_quick_start();
        way.fly(s, flight);
        s.at(flight + way.quit_ms, "quit");
        s.write("run.txt");
        const run_result run = run_z44("--script run.txt --hash");
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(flight_end_reason_of(run.output), way.reason) << run.output;
    }
}

// An AMRAAM at the MiG ahead every nine seconds until one kills it (401
// points; a warned MiG may decoy the first ones), then the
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
    for (int ms = flight + 3000; ms < flight + 48000; ms += 9000)
        s.press(ms, "0x39");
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
    EXPECT_NE(flight_end_reason_of(run.output), -1) << "the flight ended by itself\n" << run.output;
    EXPECT_EQ(pref_value("Quick Start Score (Air) 1"), "401") << "the kill scored";
    EXPECT_EQ(pref_value("Quick Start Name (Air) 1"), "de Fault");
}
