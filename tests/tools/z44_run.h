// Runs the built z44 program (Z44_BINARY_DIR/program/z44) with arguments in
// the working folder and keeps what it printed and its exit status; small
// file helpers for the folder a run leaves.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
