#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char TEMP_DIR_PREFIX[] = "z44-test-";

// The folders this process made, removed with everything in them when the
// process ends normally. A death test's child leaves them to its parent.
struct temp_dir_registry {
    pid_t owner = getpid();
    std::vector<std::string> dirs;
    ~temp_dir_registry()
    {
        if (getpid() != owner)
            return;
        for (const std::string &dir : dirs) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};

temp_dir_registry &registry()
{
    static temp_dir_registry dirs;
    return dirs;
}

// The folder a test's process made last, for its death tests' children.
const char TEMP_DIR_VARIABLE[] = "Z44_TEST_TEMP_DIR";

// A death test's child makes its folder inside its parent's, which the
// parent removes; other processes in the system's temporary folder ($TMPDIR
// or /tmp).
std::string temp_dir_parent()
{
    const char *parent = std::getenv(TEMP_DIR_VARIABLE);
    if (testing::internal::InDeathTestChild() && parent != nullptr && *parent != '\0')
        return parent;
    const char *tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

} // namespace

std::string test_enter_temp_dir()
{
    std::string pattern = temp_dir_parent() + "/" + TEMP_DIR_PREFIX + "XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (mkdtemp(path.data()) == nullptr || chdir(path.data()) != 0)
        throw std::runtime_error("cannot make a temporary folder");
    if (!testing::internal::InDeathTestChild()) {
        registry().dirs.emplace_back(path.data());
        setenv(TEMP_DIR_VARIABLE, path.data(), 1);
    }
    return path.data();
}
