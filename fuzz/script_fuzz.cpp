// The headless backend's input script (platform/host/script), parsed from
// memory. A parsed script is in time order; a refused one names its line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/host/script.h"

namespace {

void script_check(bool good, const char *what)
{
    if (!good) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    host_script script;
    std::string error;
    if (!host_script_parse(text, script, error)) {
        script_check(error.rfind("line ", 0) == 0, "a refused script does not name its line");
        return 0;
    }
    for (size_t i = 1; i < script.events.size(); i++)
        script_check(script.events[i - 1].time_ms <= script.events[i].time_ms, "the events are not in time order");
    return 0;
}
