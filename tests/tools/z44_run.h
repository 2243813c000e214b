// Runs the built z44 program (Z44_BINARY_DIR/program/z44) with arguments in
// the working folder and keeps what it printed and its exit status; small
// file helpers for the folder a run leaves, and a scripted run's frame.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/png_read.h"

struct run_result {
    int exit_code;
    std::string output;
};

inline run_result run_z44(const std::string &arguments)
{
    // The program keeps its pools and threads to the end: no leak report.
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

// Lines of a script (--script), by the program's clock: an event, a mouse
// click, and the way to the Quick Start screen (Left Shift held through the
// start-up, so no first-run preferences, then "Quick Button").
inline std::string script_at(int ms, const std::string &event) { return std::to_string(ms) + " " + event + "\n"; }

inline std::string script_click(int ms, int x, int y)
{
    return script_at(ms, "mouse_move " + std::to_string(x) + " " + std::to_string(y)) +
           script_at(ms + 100, "mouse_down left") + script_at(ms + 200, "mouse_up left");
}

inline std::string script_to_quick_start()
{
    return script_at(0, "key_down 0x2a") + script_at(13500, "key_up 0x2a") + script_click(14000, 520, 72);
}

inline void write_file(const std::string &name, const std::string &text) { std::ofstream(name) << text; }

// Korea's air quick start (Quick Start, the air kind and Korea; the flight
// starts about 20 s in), its frame at 24 s shot into FILE.
inline std::string script_korea_air_frame(const std::string &file)
{
    return script_to_quick_start() + script_click(15000, 420, 385) + script_click(15500, 520, 165) +
           script_at(24000, "shot " + file) + script_at(24500, "quit");
}

// Runs SCRIPT (as run.txt in the working folder) and reads the frame it
// shot into FILE, FRAME_WIDTH x FRAME_HEIGHT pixels.
constexpr int FRAME_WIDTH = 640, FRAME_HEIGHT = 480;
inline testing::AssertionResult run_for_frame(const std::string &script, const std::string &file,
                                              std::vector<uint32_t> &pixels)
{
    write_file("run.txt", script);
    const run_result run = run_z44("--script run.txt");
    if (run.exit_code != 0)
        return testing::AssertionFailure() << "exit status " << run.exit_code << "\n" << run.output;
    int w = 0, h = 0;
    if (!png_read_xrgb(file.c_str(), pixels, w, h) || w != FRAME_WIDTH || h != FRAME_HEIGHT)
        return testing::AssertionFailure() << file << " is no 640 x 480 frame\n" << run.output;
    return testing::AssertionSuccess();
}

inline std::string read_file(const std::string &name)
{
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of a key of the preferences file the run left ("" when absent).
inline std::string pref_value(const std::string &key)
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
