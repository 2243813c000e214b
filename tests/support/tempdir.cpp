#include "support/tempdir.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

std::string test_enter_temp_dir()
{
    char pattern[] = "/tmp/z44-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}
