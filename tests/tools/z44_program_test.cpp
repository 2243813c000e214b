// The z44 program itself, run headless as ./run.sh runs it, with scripts of
// timed input: start-up to the main screen, the first and the tenth run,
// the two ways out (Ctrl+Q and "Quit Game"), and a quick start's flight.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "library/graphics/loadgfx.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "platform/image/png_read.h"
#include "support/tempdir.h"
#include "tests/tools/z44_run.h"

namespace {

// When the main screen is up: the loading fade, and the intro (logo and
// title, 4 s each with movies off, each with its fades of 50 frames) is
// over.
constexpr int MENU_MS = 14000;

// Pixels of a shot that differ from a stored picture by more than 8 in
// some channel.
int differing(const std::string &shot, const std::string &stored)
{
    std::vector<uint32_t> a, b;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    if (!png_read_xrgb(shot.c_str(), a, wa, ha) || !png_read_xrgb(stored.c_str(), b, wb, hb) || wa != wb ||
        ha != hb)
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); i++)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs((int)(a[i] >> shift & 255) - (int)(b[i] >> shift & 255)) > 8) {
                n++;
                break;
            }
    return n;
}

std::string golden(const char *name)
{
    return std::string(std::getenv("Z44_SOURCE_DIR")) + "/tests/source/menus/golden/" + name + ".png";
}

std::string script(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    return text;
}

std::string at(int ms, const std::string &event) { return std::to_string(ms) + " " + event; }

// A mouse click at a point of the screen.
std::vector<std::string> click(int ms, int x, int y)
{
    return {at(ms, "mouse_move " + std::to_string(x) + " " + std::to_string(y)), at(ms + 100, "mouse_down left"),
            at(ms + 200, "mouse_up left")};
}

// A run of the script from a first preferences file (movies off unless
// given): its "run hash" line ("" when the run failed).
std::string run_hash(const std::string &script_file, const std::string &prefs = "Animations=0\n")
{
    write_file("prefs.cfg", prefs);
    run_result run = run_z44("--script " + script_file + " --hash");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const size_t at_hash = run.output.find("run hash ");
    EXPECT_NE(at_hash, std::string::npos) << run.output;
    if (at_hash == std::string::npos)
        return "";
    return run.output.substr(at_hash, run.output.find('\n', at_hash) - at_hash);
}

// The first run opens the preferences over the main screen; Back shows the
// main screen.
TEST(Z44Program, TheFirstRunOpensThePreferencesOverTheMainScreenAndCountsOneRun)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    std::vector<std::string> lines = {at(MENU_MS, "shot prefs.png")};
    for (const std::string &l : click(MENU_MS + 500, 480, 460)) // "Small Back Button"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 2000, "shot main.png"));
    lines.push_back(at(MENU_MS + 2500, "quit"));
    write_file("run.txt", script(lines));
    run_result run = run_z44("--script run.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(pref_value("Quick Start Game Runs"), "1") << read_file("prefs.cfg");
    EXPECT_GT(differing("prefs.png", golden("main")), 640 * 480 / 10) << "the preferences, not the main screen";
    EXPECT_GE(differing("main.png", golden("main")), 0);
    EXPECT_LT(differing("main.png", golden("main")), 640 * 480 / 200) << "the main screen (and the pointer)";
}

TEST(Z44Program, LeftShiftOnTheFirstRunStillCountsTheRun)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    write_file("run.txt", script({at(0, "key_down 0x2a"), at(MENU_MS, "shot main.png"), at(MENU_MS + 500, "quit")}));
    run_result run = run_z44("--script run.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(pref_value("Quick Start Game Runs"), "1");
    EXPECT_LT(differing("main.png", golden("main")), 640 * 480 / 200);
}

TEST(Z44Program, EveryTenthRunIsPrintedBeforeTheBoardOpens)
{
    test_enter_temp_dir();
    for (int runs : {10, 11, 20}) {
        write_file("prefs.cfg", "Animations=0\nQuick Start Game Runs=" + std::to_string(runs) + "\n");
        write_file("run.txt", script({at(6000, "quit")}));
        run_result run = run_z44("--script run.txt");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        const std::string line = std::to_string(runs) + "\n\n";
        EXPECT_EQ(run.output.find(line) != std::string::npos, runs % 10 == 0) << runs << ": " << run.output;
    }
}

TEST(Z44Program, CtrlQEndsTheProgramWithItsKeyCodesLowByte)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    write_file("run.txt", script({at(MENU_MS, "key_down 0x1d"), at(MENU_MS + 100, "key_down 0x10"),
                                  at(MENU_MS + 5000, "quit")}));
    run_result run = run_z44("--script run.txt");
    EXPECT_EQ(run.exit_code, 16) << run.output;
    // The exit list ran: the preferences were saved.
    EXPECT_EQ(pref_value("Quick Start Game Runs"), "1");
}

TEST(Z44Program, QuitGameEndsWithZeroAfterTheExitTitleWithoutAnEndingPicture)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    std::vector<std::string> lines = click(MENU_MS, 580, 460);           // "Small Quit Button"
    lines.push_back(at(MENU_MS + 2000, "shot exit.png"));
    for (const std::string &l : click(MENU_MS + 2500, 580, 460))         // "Quit Game"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 4500, "shot late.png")); // an ending picture would hold 5 s
    lines.push_back(at(MENU_MS + 9000, "quit"));
    write_file("run.txt", script(lines));
    run_result run = run_z44("--script run.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists("exit.png"));
    EXPECT_FALSE(std::filesystem::exists("late.png")) << "the program was still running after the exit title";
}

// The fades and holds of the loading, the intro and the exit title wait on
// the script's own clock: two runs of one script show the same frames and
// end on the same tick (a wait that let the clock stand still would hang;
// one on the wall clock would differ between runs).
TEST(Z44Program, StartUpAndExitTitleRunOnTheScriptsOwnClock)
{
    test_enter_temp_dir();
    std::vector<std::string> lines = click(MENU_MS, 580, 460);
    for (const std::string &l : click(MENU_MS + 2500, 580, 460))
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 9000, "quit"));
    write_file("run.txt", script(lines));
    EXPECT_EQ(run_hash("run.txt"), run_hash("run.txt"));
}

// The share of a shot's pixels that differ from another shot's.
double differing_share(const std::string &a, const std::string &b)
{
    const int n = differing(a, b);
    return n < 0 ? -1.0 : n / (640.0 * 480.0);
}

// Blue-grey sky at the top of a flight's view: the front end's title band
// there is near black.
bool sky_at_top(const std::string &shot)
{
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!png_read_xrgb(shot.c_str(), px, w, h) || w != 640 || h != 480)
        return false;
    const uint32_t p = px[5 * 640 + 320];
    const int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
    return b > 150 && b >= r && b >= g;
}

// A quick start flies: Quick Start, then a zone; the flight thread loads the
// zone's quick-start mission and flies it in the air over the home airfield
// until Alt+X and Y end it, and the quick-start screen comes back. A second
// quick start (ground attack in another zone) flies the same way.
TEST(Z44Program, AQuickStartFliesAndComesBackToTheFrontEnd)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    const auto end_flight = [](int ms) {
        return std::vector<std::string>{at(ms, "key_down 0x38"), at(ms + 50, "key_down 0x2d"),
                                        at(ms + 100, "key_up 0x2d"), at(ms + 150, "key_up 0x38"),
                                        at(ms + 1000, "key_down 0x15"), at(ms + 1050, "key_up 0x15")};
    };
    // Left Shift held through the start-up: the main screen, not the first
    // run's preferences.
    std::vector<std::string> lines = {at(0, "key_down 0x2a"), at(MENU_MS - 500, "key_up 0x2a")};
    for (const std::string &l : click(MENU_MS, 520, 72)) // "Quick Button"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 1000, "shot menu.png"));
    for (const std::string &l : click(MENU_MS + 1500, 520, 165)) // "Quick Start Warzone 2"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 6000, "shot korea-a.png"));
    lines.push_back(at(MENU_MS + 8000, "shot korea-b.png"));
    for (const std::string &l : end_flight(MENU_MS + 9000))
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 13000, "shot back.png"));
    for (const std::string &l : click(MENU_MS + 13500, 535, 385)) // "Gnd combat button"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 14200, "shot menu2.png"));
    for (const std::string &l : click(MENU_MS + 14500, 520, 265)) // "Quick Start Warzone 3"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 19000, "shot cyprus.png"));
    for (const std::string &l : end_flight(MENU_MS + 20000))
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 24000, "shot back2.png"));
    lines.push_back(at(MENU_MS + 25000, "quit"));
    write_file("run.txt", script(lines));
    run_result run = run_z44("--script run.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;

    for (const char *flight : {"korea-a.png", "korea-b.png", "cyprus.png"}) {
        EXPECT_GT(differing_share(flight, "menu.png"), 0.5) << flight << ": the flight's view, not the menu";
        EXPECT_TRUE(sky_at_top(flight)) << flight << ": flying, the sky above the cockpit";
    }
    EXPECT_GT(differing_share("korea-a.png", "korea-b.png"), 0.05) << "the view moves as the aircraft flies";
    const std::pair<const char *, const char *> returns[] = {{"back.png", "menu.png"}, {"back2.png", "menu2.png"}};
    for (const auto &[back, before] : returns) {
        const double changed = differing_share(back, before);
        EXPECT_GE(changed, 0.0) << back;
        EXPECT_LT(changed, 0.01) << back << ": the quick-start screen again (the pointer aside)";
    }
    // The two quick starts count as runs, with the first screen's.
    EXPECT_EQ(pref_value("Set Map"), "3");
    EXPECT_EQ(pref_value("Quick Start Game Runs"), "3");
}

// Through the real front end: the preferences (enemy skill up, the planner
// on, the stick to the joystick), the recognition screen (vehicles, the
// next one), back to the main screen, a quick start over Israel ended with
// Alt+X and Y. The preferences file has one line per key, the enemy skill
// is kept on the next start, and two runs of the script are the same to the
// hash.
TEST(Z44Program, PreferencesRecognitionAndAQuickStartThroughTheFrontEnd)
{
    test_enter_temp_dir();
    std::vector<std::string> lines = {at(0, "key_down 0x2a"), at(MENU_MS - 500, "key_up 0x2a")};
    const auto add_click = [&lines](int ms, int x, int y) {
        for (const std::string &l : click(ms, x, y))
            lines.push_back(l);
    };
    add_click(MENU_MS, 161, 460);        // "Small Prefs Button"
    add_click(MENU_MS + 1000, 297, 183); // "Enemy plus button"
    add_click(MENU_MS + 1500, 182, 250); // "Mission Planner" on
    add_click(MENU_MS + 2000, 615, 183); // "Joystick +"
    lines.push_back(at(MENU_MS + 2800, "shot prefs.png"));
    add_click(MENU_MS + 3000, 375, 460); // "Small Recog Button"
    add_click(MENU_MS + 5000, 520, 167); // "Vehicles Button"
    add_click(MENU_MS + 5500, 588, 355); // "Next object button"
    lines.push_back(at(MENU_MS + 7500, "shot recog.png"));
    add_click(MENU_MS + 8000, 375, 460); // "Small Main Button"
    lines.push_back(at(MENU_MS + 9000, "shot main.png"));
    add_click(MENU_MS + 9500, 520, 72);  // "Quick Button"
    add_click(MENU_MS + 10500, 520, 71); // "Quick Start Warzone 1"
    const int end = MENU_MS + 16000;
    for (const std::string &l : {at(end, "key_down 0x38"), at(end + 50, "key_down 0x2d"), at(end + 100, "key_up 0x2d"),
                                  at(end + 150, "key_up 0x38"), at(end + 1000, "key_down 0x15"),
                                  at(end + 1050, "key_up 0x15")})
        lines.push_back(l);
    lines.push_back(at(end + 4000, "shot quick.png"));
    lines.push_back(at(end + 4500, "quit"));
    write_file("run.txt", script(lines));
    EXPECT_EQ(run_hash("run.txt"), run_hash("run.txt"));
    EXPECT_GT(differing_share("prefs.png", "main.png"), 0.15) << "the preferences screen";
    EXPECT_GT(differing_share("recog.png", "main.png"), 0.3) << "the recognition screen";
    EXPECT_LT(differing_share("main.png", golden("main")), 0.01) << "back on the main screen";
    EXPECT_GT(differing_share("quick.png", "main.png"), 0.1) << "the quick-start screen after the flight";

    // One line per key; the choices stored.
    const std::string file = read_file("prefs.cfg");
    std::map<std::string, int> keys;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        keys[line.substr(0, line.find('='))]++;
    for (const auto &[key, count] : keys)
        EXPECT_EQ(count, 1) << key << " in\n" << file;
    EXPECT_EQ(pref_value("Forces Type"), "1");
    EXPECT_EQ(pref_value("Mission Planner"), "1");
    EXPECT_EQ(pref_value("Cyclic control"), "1");
    EXPECT_EQ(pref_value("Quick Start Score (Air) 1"), "0");
    EXPECT_EQ(pref_value("Quick Start Name (Air) 1"), "Blank");
    EXPECT_NE(pref_value("Joystick Ax Mid"), "");
    EXPECT_NE(pref_value("Control Deadband Size"), "");

    // The next start keeps the skill: the preferences screen shows it as
    // before, and the file still holds it.
    std::vector<std::string> again = {at(0, "key_down 0x2a"), at(MENU_MS - 500, "key_up 0x2a")};
    for (const std::string &l : click(MENU_MS, 161, 460))
        again.push_back(l);
    again.push_back(at(MENU_MS + 2800, "shot prefs2.png"));
    again.push_back(at(MENU_MS + 3000, "quit"));
    write_file("again.txt", script(again));
    run_result run = run_z44("--script again.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(pref_value("Forces Type"), "1");
    EXPECT_LT(differing_share("prefs2.png", "prefs.png"), 0.01) << "the same preferences after the restart";
}

// Every quick start flies, the air and the ground kind in each zone: each
// flight runs long enough for the war model's drones to choose targets, is
// seen from the cockpit and from the chase view (the player's aircraft with
// its stores), and ends back on the quick-start screen.
TEST(Z44Program, EveryQuickStartFliesInTheCockpitAndTheChaseView)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    const struct {
        const char *name;
        int kind_x, zone_y;
    } flights[] = {
        {"israel-air", 420, 71},  {"korea-air", 420, 165},  {"cyprus-air", 420, 265},
        {"israel-ground", 535, 71}, {"korea-ground", 535, 165}, {"cyprus-ground", 535, 265},
    };
    std::vector<std::string> lines = {at(0, "key_down 0x2a"), at(MENU_MS - 500, "key_up 0x2a")};
    for (const std::string &l : click(MENU_MS, 520, 72)) // "Quick Button"
        lines.push_back(l);
    int ms = MENU_MS + 1000;
    for (const auto &f : flights) {
        for (const std::string &l : click(ms, f.kind_x, 385))
            lines.push_back(l);
        for (const std::string &l : click(ms + 500, 520, f.zone_y))
            lines.push_back(l);
        lines.push_back(at(ms + 5000, "shot " + std::string(f.name) + "-cockpit.png"));
        lines.push_back(at(ms + 5500, "key_down 0x40")); // F6: the chase view
        lines.push_back(at(ms + 5550, "key_up 0x40"));
        lines.push_back(at(ms + 6500, "shot " + std::string(f.name) + "-chase.png"));
        for (const std::string &l : std::vector<std::string>{at(ms + 7000, "key_down 0x38"), at(ms + 7050, "key_down 0x2d"),
                                                             at(ms + 7100, "key_up 0x2d"), at(ms + 7150, "key_up 0x38"),
                                                             at(ms + 8000, "key_down 0x15"), at(ms + 8050, "key_up 0x15")})
            lines.push_back(l);
        ms += 10000;
    }
    lines.push_back(at(ms, "shot back.png"));
    lines.push_back(at(ms + 500, "quit"));
    write_file("run.txt", script(lines));
    run_result run = run_z44("--script run.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    for (const auto &f : flights)
        for (const char *view : {"-cockpit.png", "-chase.png"}) {
            const std::string shot = std::string(f.name) + view;
            EXPECT_GT(differing_share(shot, "back.png"), 0.5) << shot << ": the flight's view, not the menu";
            EXPECT_TRUE(sky_at_top(shot)) << shot;
        }
}

TEST(Z44Program, UnreadableScriptStopsBeforeAnythingStarts)
{
    // A folder reads as an empty stream: taken for a script, the program
    // would run for ever.
    const struct {
        const char *path;
        const char *message;
    } cases[] = {
        {"/nonexistent/z44-script", "z44: /nonexistent/z44-script: cannot read\n"},
        {"/tmp", "z44: /tmp: is a folder, not a script\n"},
    };
    for (const auto &c : cases) {
        run_result run = run_z44(std::string("--script ") + c.path);
        EXPECT_EQ(run.exit_code, 2) << c.path;
        EXPECT_EQ(run.output, c.message);
    }
}

// The script run twice from a fresh pilot log: the same hash both times.
void same_hash_twice(const std::vector<std::string> &lines)
{
    write_file("run.txt", script(lines));
    const std::string first = run_hash("run.txt");
    std::filesystem::remove_all("log");
    EXPECT_EQ(run_hash("run.txt"), first);
    EXPECT_NE(first, "");
}

// The start of a run's script: Left Shift held through the start-up, so the
// main screen comes up without the first run's preferences.
std::vector<std::string> from_main_screen() { return {at(0, "key_down 0x2a"), at(MENU_MS - 500, "key_up 0x2a")}; }

// A next start's script, its shot "again.png": how many of its pixels differ
// from an earlier shot.
int restart_differs(const std::vector<std::string> &lines, const std::string &earlier)
{
    write_file("again.txt", script(lines));
    run_result run = run_z44("--script again.txt");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const int changed = differing("again.png", earlier);
    EXPECT_GE(changed, 0);
    return changed;
}

} // namespace

// The pilot log screen from the main screen's bottom row: a pilot made and
// named "Zed" with the spoken call sign Dagger, saved when the screen goes,
// listed under de Fault on the next start; two runs of the script are the
// same to the hash.
TEST(Z44Program, ThePilotLogScreenMakesAPilotKeptOnTheNextStart)
{
    test_enter_temp_dir();
    const auto key = [](int ms, const char *scan) {
        return std::vector<std::string>{at(ms, std::string("key_down ") + scan), at(ms + 50, std::string("key_up ") + scan)};
    };
    std::vector<std::string> lines = from_main_screen();
    for (const std::string &l : click(MENU_MS, 267, 460)) // "Small Log Button"
        lines.push_back(l);
    for (const std::string &l : click(MENU_MS + 1000, 480, 117)) // "Log Create"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 2000, "key_down 0x2a")); // Left Shift for the capital Z
    for (const std::string &l : key(MENU_MS + 2100, "0x2c"))
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 2180, "key_up 0x2a"));
    for (const std::string &l : key(MENU_MS + 2200, "0x12")) // e
        lines.push_back(l);
    for (const std::string &l : key(MENU_MS + 2300, "0x20")) // d
        lines.push_back(l);
    for (const std::string &l : key(MENU_MS + 3000, "0x1c")) // Enter
        lines.push_back(l);
    for (const std::string &l : click(MENU_MS + 3500, 100, 320)) // "Dagger"
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 4500, "shot log.png"));
    for (const std::string &l : click(MENU_MS + 5000, 267, 460)) // "Small Main Button": the logs are saved
        lines.push_back(l);
    lines.push_back(at(MENU_MS + 6000, "quit"));
    same_hash_twice(lines);

    const std::string zed = read_file("log/log0.2");
    ASSERT_GE(zed.size(), 8u);
    EXPECT_EQ(zed.substr(0, 4), std::string("Zed\0", 4));
    EXPECT_EQ(zed[4], 4) << "radio call sign 4, Dagger";
    EXPECT_EQ(read_file("log/current.log"), std::string("0\0", 2));
    EXPECT_EQ(read_file("log/user.0"), std::string("2 \0", 3)) << "Zed selected";

    // The next start lists both and keeps Zed selected.
    std::vector<std::string> again = from_main_screen();
    for (const std::string &l : click(MENU_MS, 267, 460))
        again.push_back(l);
    again.push_back(at(MENU_MS + 1000, "shot again.png"));
    again.push_back(at(MENU_MS + 1500, "quit"));
    EXPECT_LT(restart_differs(again, "log.png"), 400) << "the same list, selection and details (the pointer aside)";
}

namespace {

// A click appended to a script's lines.
void add_click(std::vector<std::string> &lines, int ms, int x, int y)
{
    for (const std::string &l : click(ms, x, y))
        lines.push_back(l);
}

// From the main screen to Cyprus's single-mission list.
void to_cyprus_missions(std::vector<std::string> &lines, int ms)
{
    add_click(lines, ms, 500, 215);        // "Combat Button"
    add_click(lines, ms + 1500, 500, 72);  // "Single Missions Button"
    add_click(lines, ms + 3000, 520, 265); // "Cyprus Map"
}

// Then its first line and "Load Mission": the map screen.
void load_first_mission(std::vector<std::string> &lines, int ms)
{
    add_click(lines, ms, 150, 86);        // the first line
    add_click(lines, ms + 1500, 580, 410); // "Load Mission"
}

// The pixels of a box of two shots that differ (-1 when unreadable).
int differing_in(const std::string &a, const std::string &b, int x1, int y1, int x2, int y2)
{
    std::vector<uint32_t> pa, pb;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    if (!png_read_xrgb(a.c_str(), pa, wa, ha) || !png_read_xrgb(b.c_str(), pb, wb, hb) || wa != wb || ha != hb ||
        x2 > wa || y2 > ha)
        return -1;
    int n = 0;
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            n += pa[y * wa + x] != pb[y * wa + x];
    return n;
}

} // namespace

namespace {

// The first drone's waypoint lines of a mission file (the first ":WAYPOINT"
// block, tags in any case), each cut into its fields.
std::vector<std::vector<std::string>> first_route(const std::string &file)
{
    std::istringstream in(read_file(file));
    std::vector<std::vector<std::string>> route;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string lower = line;
        for (char &c : lower)
            c = (char)std::tolower((unsigned char)c);
        if (lower == ":waypoint") {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (line.empty() || line[0] == ':')
            break;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        route.push_back(fields);
    }
    return route;
}

} // namespace

// The planner through the real front end with "Mission Planner" on: Cyprus's
// first single mission loaded, Way, its third waypoint dragged, Fit,
// Disable, Save. The saved file holds the sample's route with only that
// waypoint moved; loaded again on the next start (Way, Fit, Disable) the map
// is the same picture, and saved again the file is the same to the byte.
// Two runs of the editing script give the same hash.
TEST(Z44Program, APlannedRouteIsSavedAndReloadsUnchanged)
{
    test_enter_temp_dir();
    const auto planner_run = [](bool edit) {
        std::vector<std::string> lines = from_main_screen();
        to_cyprus_missions(lines, MENU_MS);
        load_first_mission(lines, MENU_MS + 5000);
        add_click(lines, MENU_MS + 11500, 579, 86); // "Map Waypoint"
        int ms = MENU_MS + 13000;
        if (edit) {
            // The route's third waypoint, where the sample's Fit view shows it.
            for (const std::string &l : {at(ms, "mouse_move 303 188"), at(ms + 100, "mouse_down left"),
                                         at(ms + 300, "mouse_move 330 190"), at(ms + 500, "mouse_move 380 200"),
                                         at(ms + 700, "mouse_move 400 200"), at(ms + 900, "mouse_up left")})
                lines.push_back(l);
        }
        ms += 2500;
        add_click(lines, ms, 619, 110);       // "Map Fit"
        add_click(lines, ms + 1000, 619, 86); // "No Tool"
        const std::string shot = edit ? "saved.png" : "reloaded.png";
        if (edit)
            add_click(lines, ms + 2000, 579, 190); // "Save"
        lines.push_back(at(ms + 3500, "mouse_move 450 300"));
        lines.push_back(at(ms + 4500, "shot " + shot));
        if (!edit)
            add_click(lines, ms + 5000, 579, 190); // "Save"
        lines.push_back(at(ms + 6500, "quit"));
        return script(lines);
    };
    const auto run_with_planner = [](const std::string &script_file) {
        return run_hash(script_file, "Animations=0\nMission Planner=1\n");
    };
    write_file("edit.txt", planner_run(true));
    const std::string first = run_with_planner("edit.txt");
    std::filesystem::remove_all("missdata");
    EXPECT_EQ(run_with_planner("edit.txt"), first);
    EXPECT_NE(first, "");

    const std::string saved = "missdata/CYPUSS01.dta";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "Save wrote the mission";
    const auto sample = first_route(std::string(std::getenv("Z44_CD")) + "/missdata/CYPUSS01.dta");
    const auto edited = first_route(saved);
    ASSERT_EQ(edited.size(), sample.size());
    ASSERT_GE(sample.size(), 4u);
    for (size_t i = 0; i < sample.size(); i++) {
        ASSERT_GE(edited[i].size(), 4u);
        EXPECT_EQ(edited[i][0], sample[i][0]) << "waypoint " << i << "'s type";
        EXPECT_EQ(edited[i][3], sample[i][3]) << "waypoint " << i << "'s altitude";
        const bool moved = edited[i][1] != sample[i][1] || edited[i][2] != sample[i][2];
        EXPECT_EQ(moved, i == 2) << "waypoint " << i;
    }
    std::filesystem::copy_file(saved, "first.dta");

    write_file("reload.txt", planner_run(false));
    run_with_planner("reload.txt");
    EXPECT_EQ(read_file(saved), read_file("first.dta")) << "saved again to the byte";
    const int changed = differing("reloaded.png", "saved.png");
    EXPECT_GE(changed, 0);
    EXPECT_LT(changed, 20) << "the reloaded route as it was saved";
}

namespace {

// A key pressed and let go.
void add_key(std::vector<std::string> &lines, int ms, const char *scan)
{
    lines.push_back(at(ms, std::string("key_down ") + scan));
    lines.push_back(at(ms + 50, std::string("key_up ") + scan));
}

// Alt+X and Y: the flight ends where it is.
void add_end_flight(std::vector<std::string> &lines, int ms)
{
    for (const std::string &l : {at(ms, "key_down 0x38"), at(ms + 50, "key_down 0x2d"), at(ms + 100, "key_up 0x2d"),
                                 at(ms + 150, "key_up 0x38")})
        lines.push_back(l);
    add_key(lines, ms + 1000, "0x15");
}

// Shift+M opens the message line; "/success" and Enter: the debriefing will
// judge the mission a success. Returns the time after the typing.
int add_forced_success(std::vector<std::string> &lines, int ms)
{
    lines.push_back(at(ms, "key_down 0x2a"));
    add_key(lines, ms + 50, "0x32"); // M
    lines.push_back(at(ms + 150, "key_up 0x2a"));
    ms += 300;
    for (const char *scan : {"0x35", "0x1f", "0x16", "0x2e", "0x2e", "0x12", "0x1f", "0x1f"}) { // /success
        add_key(lines, ms, scan);
        ms += 100;
    }
    add_key(lines, ms, "0x1c"); // Enter
    return ms + 200;
}

// The signed little-endian words of a pilot log file after its call sign.
std::vector<int32_t> log_words(const std::string &file, std::string &call_sign)
{
    const std::string bytes = read_file(file);
    const size_t end = bytes.find('\0');
    call_sign = bytes.substr(0, end);
    std::vector<int32_t> words;
    for (size_t i = end == std::string::npos ? bytes.size() : end + 1; i + 4 <= bytes.size(); i += 4) {
        uint32_t w = 0;
        for (int b = 3; b >= 0; b--)
            w = w << 8 | (uint8_t)bytes[i + b];
        words.push_back((int32_t)w);
    }
    return words;
}

// From the main screen into the log screen and a shot of it.
std::string log_screen_script(const std::string &shot)
{
    std::vector<std::string> lines = from_main_screen();
    add_click(lines, MENU_MS, 267, 460); // "Small Log Button"
    lines.push_back(at(MENU_MS + 1000, "shot " + shot));
    lines.push_back(at(MENU_MS + 1500, "quit"));
    return script(lines);
}

// The pixels of a shot's rows y1 to y2 that differ by more than 8 in some
// channel from a menu picture of the CD shown through its own palette (-1
// when either is unreadable).
int differing_from_picture(const std::string &shot, const char *picture, int y1, int y2)
{
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    cd_find_drive("z44.rop");
    uint8_t *pixels = nullptr;
    int32_t pw = 0, ph = 0;
    uint8_t palette[768];
    if (!png_read_xrgb(shot.c_str(), px, w, h) ||
        picture_load((std::string("menuscrn\\") + picture).c_str(), &pixels, &pw, &ph, 0, palette) != 1)
        return -1;
    if (pw != w || ph != h || y2 > h) {
        memory_free(pixels, "z44_program_test", __LINE__);
        return -1;
    }
    int n = 0;
    for (int y = y1; y < y2; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *rgb = palette + 3 * pixels[y * w + x];
            for (int c = 0; c < 3; c++)
                if (std::abs((int)(px[y * w + x] >> (16 - 8 * c) & 255) - (int)rgb[c]) > 8) {
                    n++;
                    break;
                }
        }
    memory_free(pixels, "z44_program_test", __LINE__);
    return n;
}

} // namespace

// A campaign through the real front end: Combat, Campaign, Cyprus, the
// situation screen's opening text, Load Mission (the first mission's text),
// Load Mission again (the map screen), Takeoff. In the air "/success" on the
// message line, then Alt+X and Y: the map screen shows the report with
// " - SUCCESS". A campaign is logged at once: the debriefing's Exit, pressed
// with Left Shift held, goes without the logging question to all the award
// screens, the promotion on top of medals 1, 2 and 3 (de Fault is a
// Lt Colonel); each Exit shows the next, and the last brings the campaign's
// next situation. Two runs give the same hash; the log holds the mission,
// the times and the level, and the next start's log screen shows them.
TEST(Z44Program, AWonCampaignMissionIsLoggedWithItsAwardsAndShownOnTheNextStart)
{
    test_enter_temp_dir();
    write_file("fresh.txt", log_screen_script("fresh.png"));
    write_file("prefs.cfg", "Animations=0\n");
    run_result fresh = run_z44("--script fresh.txt");
    ASSERT_EQ(fresh.exit_code, 0) << fresh.output;
    std::filesystem::remove_all("log");

    std::vector<std::string> lines = from_main_screen();
    add_click(lines, MENU_MS, 500, 215);        // "Combat Button"
    add_click(lines, MENU_MS + 1500, 500, 167); // "Campaign Button"
    add_click(lines, MENU_MS + 3000, 520, 265); // "Cyprus Map"
    lines.push_back(at(MENU_MS + 4200, "shot opening.png"));
    add_click(lines, MENU_MS + 4500, 580, 410); // "Load Mission": the first mission's situation
    lines.push_back(at(MENU_MS + 5700, "shot situation.png"));
    add_click(lines, MENU_MS + 6000, 580, 410); // "Load Mission": the map screen
    lines.push_back(at(MENU_MS + 12000, "shot map.png"));
    add_click(lines, MENU_MS + 12500, 598, 29); // "Briefing Takeoff"
    const int typed = add_forced_success(lines, MENU_MS + 19000);
    lines.push_back(at(typed + 300, "shot cheat.png"));
    const int end = typed + 2000;
    add_end_flight(lines, end);
    lines.push_back(at(end + 7000, "shot debrief.png"));
    lines.push_back(at(end + 7300, "key_down 0x2a"));
    add_click(lines, end + 7500, 612, 472); // "Debrief exit button"
    lines.push_back(at(end + 8500, "key_up 0x2a"));
    const char *const awards[] = {"promotion.png", "medal1.png", "medal2.png", "medal3.png"};
    int ms = end + 9500;
    for (const char *shot : awards) {
        lines.push_back(at(ms, std::string("shot ") + shot));
        add_click(lines, ms + 500, 620, 472); // the award screen's "Exit"
        ms += 1500;
    }
    lines.push_back(at(ms + 500, "shot next.png"));
    lines.push_back(at(ms + 1000, "quit"));
    same_hash_twice(lines);

    EXPECT_GT(differing_in("opening.png", "situation.png", 334, 68, 624, 370), 500) << "the first mission's text";
    EXPECT_GT(differing_share("map.png", "situation.png"), 0.5) << "the map screen";
    EXPECT_GT(differing_share("cheat.png", "map.png"), 0.5) << "flying";
    EXPECT_GT(differing_in("map.png", "debrief.png", 70, 270, 570, 450), 2000) << "the report in the large box";
    // No logging question: straight to the award screens, each its own.
    for (const char *shot : awards)
        EXPECT_GT(differing_share(shot, "debrief.png"), 0.5) << shot << ": an award screen";
    // Each shows its own picture (above the exit button), the promotion's
    // for de Fault's rank.
    const char *const pictures[] = {"promo004.lbm", "bstar.lbm", "fcross.lbm", "honor.lbm"};
    for (int a = 0; a < 4; a++) {
        const int changed = differing_from_picture(awards[a], pictures[a], 0, 460);
        EXPECT_GE(changed, 0) << awards[a];
        EXPECT_LT(changed, 100) << awards[a] << " shows " << pictures[a];
        for (int b = a + 1; b < 4; b++)
            EXPECT_GT(differing(awards[a], awards[b]), 100) << awards[a] << " and " << awards[b];
    }
    // The campaign's next situation: the same screen, the next day's text.
    EXPECT_LT(differing_share("next.png", "situation.png"), 0.05) << "the situation screen again";
    EXPECT_GT(differing_in("next.png", "situation.png", 334, 68, 624, 370), 0) << "the next mission's text";

    // The log: de Fault's times, the campaign mission with its success,
    // Cyprus's campaign one level on.
    std::string call_sign;
    const std::vector<int32_t> w = log_words("log/log0.1", call_sign);
    EXPECT_EQ(call_sign, "de Fault");
    enum { TOTAL_TIME = 7, COMBAT_TIME = 8, HEADER = 14, SUCCESS = 3, CYPRUS = 3, START_LEVEL = 3 };
    ASSERT_GE(w.size(), (size_t)HEADER + 5 + 1 + 3 + 2);
    EXPECT_GT(w[TOTAL_TIME], 0);
    EXPECT_EQ(w[COMBAT_TIME], w[TOTAL_TIME]);
    // One mission: zone, number, state, campaign; the end mark.
    const size_t missions = HEADER;
    EXPECT_EQ(w[missions], CYPRUS);
    EXPECT_EQ(w[missions + 2], SUCCESS);
    EXPECT_EQ(w[missions + 3], 1) << "flown in a campaign";
    EXPECT_EQ(w[missions + 4], -1);
    EXPECT_EQ(w[missions + 5], CYPRUS) << "the campaign under way";
    // The war zones' campaign blocks: level, lives, seed, missions, -1.
    size_t at_block = missions + 6;
    for (int zone = 1; zone <= CYPRUS && at_block + 3 <= w.size(); zone++) {
        if (zone == CYPRUS) {
            EXPECT_EQ(w[at_block], START_LEVEL + 1) << "Cyprus one level on";
            ASSERT_GE(w.size(), at_block + 6);
            EXPECT_EQ(w[at_block + 3], w[missions + 1]) << "the campaign's mission";
            EXPECT_EQ(w[at_block + 4], SUCCESS);
        }
        at_block += 3;
        while (at_block < w.size() && w[at_block] != -1)
            at_block += 2;
        at_block++;
    }

    // The next start: the log screen's details differ from a new pilot's.
    write_file("logs.txt", log_screen_script("logs.png"));
    run_result logs = run_z44("--script logs.txt");
    EXPECT_EQ(logs.exit_code, 0) << logs.output;
    EXPECT_GT(differing_in("logs.png", "fresh.png", 463, 236, 615, 350), 50) << "times, campaign level";
    EXPECT_LT(differing_share("logs.png", "fresh.png"), 0.02) << "the same screen and list";
}

namespace {

// A single mission through the real front end: Combat, Single Missions,
// Cyprus, the first line, Load Mission, the map screen, Takeoff; the flight
// ends with Alt+X and Y on the runway (after "/success" on the message line
// when won), so the map screen shows the judged report (the title with
// " - ABORTED" and the failure text, or " - SUCCESS" and the success text);
// the debriefing's exit asks "Do you wish to log this mission?" and Yes
// marks the mission's line with its result, a mark the next start still
// shows. Two runs give the same hash.
void single_mission_flown_and_logged(bool won)
{
    test_enter_temp_dir();
    std::vector<std::string> lines = from_main_screen();
    to_cyprus_missions(lines, MENU_MS);
    lines.push_back(at(MENU_MS + 4500, "shot list.png"));
    load_first_mission(lines, MENU_MS + 5000);
    lines.push_back(at(MENU_MS + 11000, "shot map.png"));
    add_click(lines, MENU_MS + 11500, 598, 29); // "Briefing Takeoff"
    int end = MENU_MS + 18000;
    if (won)
        end = add_forced_success(lines, end) + 2000;
    add_end_flight(lines, end);
    lines.push_back(at(end + 6000, "shot debrief.png"));
    add_click(lines, end + 6500, 612, 472); // "Debrief exit button"
    lines.push_back(at(end + 8000, "shot question.png"));
    add_click(lines, end + 8500, 240, 197); // "Yeap"
    lines.push_back(at(end + 11000, "shot logged.png"));
    lines.push_back(at(end + 11500, "quit"));
    same_hash_twice(lines);

    // The report replaces the briefing in the subtitles box at the bottom.
    EXPECT_GT(differing_in("map.png", "debrief.png", 70, 400, 570, 450), 500) << "the judged report";
    EXPECT_GT(differing_share("question.png", "debrief.png"), 0.02) << "the log question over the map";
    EXPECT_GT(differing_share("logged.png", "map.png"), 0.3) << "back on the mission list";
    // The mark of the first line, right of the list.
    EXPECT_GT(differing_in("logged.png", "list.png", 290, 78, 306, 92), 0) << "the logged mission's mark";
    // de Fault's log: the mission (zone, number, state, not a campaign's).
    std::string call_sign;
    const std::vector<int32_t> w = log_words("log/log0.1", call_sign);
    enum { HEADER = 14, CYPRUS = 3, FAILURE = 2, SUCCESS = 3 };
    ASSERT_GE(w.size(), (size_t)HEADER + 5);
    EXPECT_EQ(w[HEADER], CYPRUS);
    EXPECT_EQ(w[HEADER + 2], won ? SUCCESS : FAILURE);
    EXPECT_EQ(w[HEADER + 3], 0);

    // The next start shows the same mark.
    std::vector<std::string> again = from_main_screen();
    to_cyprus_missions(again, MENU_MS);
    again.push_back(at(MENU_MS + 4500, "shot again.png"));
    again.push_back(at(MENU_MS + 5000, "quit"));
    EXPECT_LT(restart_differs(again, "logged.png"), 400) << "the mark kept (the pointer aside)";
}

} // namespace

TEST(Z44Program, ASingleMissionFliesAndIsDebriefedAndLogged) { single_mission_flown_and_logged(false); }

TEST(Z44Program, AWonSingleMissionIsLoggedWithItsSuccess) { single_mission_flown_and_logged(true); }

// Training's "Take-off and Landing" through the real front end: Takeoff,
// the throttle up a step ten times (Shift+=), a roll down the runway ended
// with Alt+X and Y; the debriefing's map then offers Takeoff again, and the
// next flight starts where the mission starts (standing on the runway, the
// same picture as the first flight's start), not where the last one ended.
TEST(Z44Program, TakeoffAfterAnAbortedFlightStartsWhereTheMissionStarts)
{
    test_enter_temp_dir();
    std::vector<std::string> lines = from_main_screen();
    add_click(lines, MENU_MS, 500, 358);        // "Training Button"
    load_first_mission(lines, MENU_MS + 2000);  // "Take-off and Landing"
    add_click(lines, MENU_MS + 9500, 598, 29);  // "Briefing Takeoff"
    lines.push_back(at(MENU_MS + 13500, "shot start.png"));
    for (int step = 0; step < 10; step++) {
        const int ms = MENU_MS + 16000 + 200 * step;
        lines.push_back(at(ms, "key_down 0x2a"));
        add_key(lines, ms + 20, "0x0d");
        lines.push_back(at(ms + 150, "key_up 0x2a"));
    }
    lines.push_back(at(MENU_MS + 24000, "shot rolling.png"));
    add_end_flight(lines, MENU_MS + 24500);
    lines.push_back(at(MENU_MS + 31000, "shot debrief.png"));
    add_click(lines, MENU_MS + 31500, 598, 29); // "Briefing Takeoff" on the debriefing's map
    lines.push_back(at(MENU_MS + 38000, "shot again.png"));
    lines.push_back(at(MENU_MS + 38500, "quit"));
    write_file("takeoff.txt", script(lines));
    write_file("prefs.cfg", "Animations=0\n");
    run_result run = run_z44("--script takeoff.txt");
    ASSERT_EQ(run.exit_code, 0) << run.output;

    EXPECT_TRUE(sky_at_top("start.png")) << "flying";
    EXPECT_GT(differing_share("rolling.png", "start.png"), 0.02) << "the roll moved the aircraft";
    EXPECT_GT(differing_share("debrief.png", "rolling.png"), 0.5) << "the debriefing's map";
    const double changed = differing_share("again.png", "start.png");
    EXPECT_GE(changed, 0.0);
    EXPECT_LT(changed, 0.005) << "the second flight starts as the first did";
}
