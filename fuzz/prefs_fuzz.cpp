// The preferences file: parsed by library/config/prefs, every key read back
// through the three getters, then written and read again, which must give
// the same entries (a save loses nothing). One kind of entry is left out of
// that check: a key that starts with a line end, which only a file that
// starts with a blank line gives (its first key takes the line ends along,
// an odd behaviour kept on purpose); written after another line, those line
// ends read as the end of that line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/config/prefs.h"
#include "library/system/exit.h"

namespace {

bool prefs_round_trips()
{
    for (const prefs_node *node = prefs_list; node != nullptr; node = node->next)
        if (node->key[0] == '\r' || node->key[0] == '\n')
            return false;
    return true;
}

std::map<std::string, std::string> prefs_entries()
{
    std::map<std::string, std::string> entries;
    for (const prefs_node *node = prefs_list; node != nullptr; node = node->next)
        entries[node->key] = node->value;
    return entries;
}

void prefs_read(const char *name)
{
    prefs_load(name);
    // The program loads once; unhooked here so that the exit list does not
    // grow by one node per input.
    exit_unregister(prefs_exit);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("prefs.cfg", data, size);
    bool ok = fuzz_guard([&] {
        prefs_read(path);
        for (const prefs_node *node = prefs_list; node != nullptr; node = node->next) {
            int32_t number = 0;
            double real = 0;
            char text[8];
            prefs_get_int(node->key, &number);
            prefs_get_float(node->key, &real);
            prefs_get_string(node->key, text, sizeof text);
        }
    });
    if (ok && prefs_round_trips()) {
        std::map<std::string, std::string> before = prefs_entries();
        fuzz_guard([&] {
            prefs_save();
            prefs_read(path);
        });
        if (prefs_entries() != before) {
            std::fprintf(stderr, "fuzz: the preferences changed in a save and load\n");
            std::abort();
        }
    }
    fuzz_guard([] { prefs_read(nullptr); });
    return 0;
}
