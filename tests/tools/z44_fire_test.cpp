// Fire in the program's own frames: a crash in Korea's air quick start (the
// stick held forward until the jet meets the ground: an air explosion over
// the crash point) and a bomb burst in Korea's ground quick start (a ripple
// of two MK-82s followed by the weapon camera onto the ground). Each run
// shoots the frame of the blast and compares it with a stored picture, and
// checks that the blast shows flame colours.
//
// To store the pictures again (after a deliberate change of what the frames
// show), run from the worktree:
//   Z44_GOLDEN_UPDATE=1 build/test/tests/test_tools --gtest_filter='Blasts/Z44Fire*'
// and look at them (tests/tools/golden/) before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/image/png_read.h"
#include "support/tempdir.h"
#include "tests/tools/z44_run.h"

namespace {

// A picture matches when at most 0.5% of its pixels differ from the stored
// one by more than 8 in some channel.
constexpr int CHANNEL_TOLERANCE = 8;
constexpr double DIFFERING_SHARE = 0.005;

// A flame pixel: red high, blue low, green between (orange, red, yellow).
bool flame(uint32_t p)
{
    const int r = (int)(p >> 16 & 255), g = (int)(p >> 8 & 255), b = (int)(p & 255);
    return r >= 190 && b < 100 && g >= 40 && g < r - 20 && r - b > 120;
}

// A key stroke of a script.
std::string stroke(int ms, const std::string &key)
{
    return script_at(ms, "key_down " + key) + script_at(ms + 50, "key_up " + key);
}

struct blast_case {
    const char *name;   // the stored picture, tests/tools/golden/<name>.png
    std::string script; // up to the blast
    int shot_ms;        // the frame of the blast
    double flame_share; // at least this share of the frame is flame
};

void PrintTo(const blast_case &c, std::ostream *out) { *out << c.name; }

std::vector<blast_case> blast_cases()
{
    return {
        // Air quick start over Korea; the stick forward (up arrow) from 20.1 s
        // until the crash, whose orbit camera shows the fireball.
        {"fire-crash",
         script_to_quick_start() + script_click(15500, 520, 165) + script_at(20100, "key_down 0x48 ext"), 28000,
         0.05},
        // Ground quick start over Korea: Enter twice selects the MK-82s, Space
        // releases a ripple, F7 follows the bomb to the ground.
        {"fire-bomb",
         script_to_quick_start() + script_click(15000, 535, 385) + script_click(16000, 520, 165) +
             stroke(20000, "0x1c") + stroke(20500, "0x1c") + stroke(22000, "0x39") + stroke(22300, "0x41"),
         40300, 0.02},
    };
}

std::string golden_path(const char *name)
{
    return std::string(std::getenv("Z44_SOURCE_DIR")) + "/tests/tools/golden/" + name + ".png";
}

int differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i++)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs((int)(a[i] >> shift & 255) - (int)(b[i] >> shift & 255)) > CHANNEL_TOLERANCE) {
                n++;
                break;
            }
    return n;
}

class Z44Fire : public ::testing::TestWithParam<blast_case> {};

TEST_P(Z44Fire, TheBlastBurnsAsStored)
{
    const blast_case &c = GetParam();
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    write_file("run.txt", c.script + script_at(c.shot_ms, "shot blast.png") + script_at(c.shot_ms + 500, "quit"));
    const run_result run = run_z44("--script run.txt");
    ASSERT_EQ(run.exit_code, 0) << run.output;

    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(png_read_xrgb("blast.png", shown, w, h)) << run.output;
    int flames = 0;
    for (uint32_t p : shown)
        flames += flame(p);
    EXPECT_GT(flames, (int)(c.flame_share * w * h)) << c.name << ": the blast shows no fire";

    const std::string path = golden_path(c.name);
    if (std::getenv("Z44_GOLDEN_UPDATE")) {
        write_file(path, read_file("blast.png"));
        return;
    }
    std::vector<uint32_t> stored;
    int sw = 0, sh = 0;
    ASSERT_TRUE(png_read_xrgb(path.c_str(), stored, sw, sh)) << path;
    ASSERT_EQ(sw, w);
    ASSERT_EQ(sh, h);
    const int n = differing(shown, stored);
    if (n > (int)(DIFFERING_SHARE * w * h)) {
        // What was shown, in the system's temporary folder, to look at.
        const std::string kept = (std::filesystem::temp_directory_path() /
                                  (std::string(c.name) + "." + std::to_string(getpid()) + ".shown.png"))
                                     .string();
        write_file(kept, read_file("blast.png"));
        ADD_FAILURE() << c.name << ": " << n << " pixels differ from " << path << "; shown: " << kept
                      << " (Z44_GOLDEN_UPDATE=1 stores the new picture)";
    }
}

INSTANTIATE_TEST_SUITE_P(Blasts, Z44Fire, ::testing::ValuesIn(blast_cases()),
                         [](const ::testing::TestParamInfo<blast_case> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
