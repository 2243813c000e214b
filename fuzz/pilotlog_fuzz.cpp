// The pilot log reader (source/menus/logs/pilotlog_file): any bytes either
// read into a pilot or end in the fatal "Log Corrupt"; a pilot read whole
// is written out again and reads back without complaint.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "source/menus/logs/pilotlog.h"

namespace {
int64_t fixed_hour() { return 500000; }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    log_clock_hour = fixed_hour;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > LOG_FILE_BUFFER)
        return 0;
    pilot_log *p = log_new();
    if (fuzz_guard([&] { log_read_bytes(p, data, (int32_t)size, "log\\log0.1"); })) {
        static uint8_t bytes[LOG_FILE_BUFFER];
        const int32_t n = log_build(p, bytes);
        pilot_log *q = log_new();
        if (!fuzz_guard([&] { log_read_bytes(q, bytes, n, "log\\log0.1"); }))
            std::abort();
    }
    log_free_all();
    return 0;
}
