// Settings every test process starts with: where the sample data set and the
// source and build trees are (kept when the environment already names them),
// and the sanitizers' options.
#include <cstdlib>

namespace {

struct test_environment {
    test_environment()
    {
        setenv("Z44_CD", Z44_TEST_CD, 0);
        setenv("Z44_SOURCE_DIR", Z44_TEST_SOURCE_DIR, 0);
        setenv("Z44_BINARY_DIR", Z44_TEST_BINARY_DIR, 0);
    }
};

test_environment the_test_environment;

} // namespace

// The program keeps its pools and threads to the end of the process, so the
// leak report would only list them.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}

// A data race is a failure: the test's process ends with the report.
extern "C" const char *__tsan_default_options()
{
    return "halt_on_error=1 second_deadlock_stack=1";
}
