// Game code draws its random numbers from random_rand: the platform's own
// generator gives other numbers, so the built libraries must not call it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The symbols the archive leaves undefined; false when nm could not list
// them (no nm, or an archive it cannot read): an empty list must not pass
// for a clean one.
bool undefined_symbols(const std::string &archive, std::set<std::string> &names)
{
    names.clear();
    std::string command = "nm -u --format=just-symbols '" + archive + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (!name.empty())
            names.insert(name);
    }
    int status = pclose(pipe);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !names.empty();
}

TEST(RandomLink, NoLibraryCallsThePlatformGenerator)
{
    // The libraries sit in the build folder, one above the tests.
    char exe[4096];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(length, 0);
    exe[length] = 0;
    std::string binary = std::string(exe).substr(0, std::string(exe).rfind('/')) + "/..";
    for (const char *archive : {"libplatform.a", "liblibrary.a", "libsource.a"}) {
        std::string path = binary + "/" + archive;
        FILE *f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::fclose(f);
        std::set<std::string> names;
        ASSERT_TRUE(undefined_symbols(path, names)) << "nm cannot list the symbols of " << path;
        for (const char *platform_name : {"rand", "srand", "rand_r", "random", "srandom", "drand48", "lrand48",
                                          "mrand48", "srand48", "random_r", "srandom_r"})
            EXPECT_EQ(names.count(platform_name), 0u) << archive << " calls " << platform_name;
    }
}

} // namespace
