// The z44 program itself, run headless as ./run.sh runs it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support/tempdir.h"

namespace {

struct run_result {
    int exit_code;
    std::string output;
};

run_result run_z44(const std::string &arguments)
{
    // The program keeps its pools and threads to the end: no leak report.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const char *binary_dir = std::getenv("Z44_BINARY_DIR");
    std::string command = std::string(binary_dir ? binary_dir : ".") + "/program/z44 " + arguments + " 2>&1";
    run_result result{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        result.output += buffer.data();
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Z44Program, HeadlessRunReachesTheSimulatorStart)
{
    // The program writes its preferences and tables into its working folder.
    test_enter_temp_dir();
    run_result run = run_z44("--headless -x  -y");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "z44: the flight program is not built yet.\n");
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

} // namespace
