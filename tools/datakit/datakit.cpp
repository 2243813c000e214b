/*
 * Collects the writers into two tables, keyed by name, as each writer file's static registration
 * runs. main then checks the names asked for and runs the chosen writers: every ordinary one in
 * name order, then every late one. Each writer is named before it runs, so the files it writes are
 * claimed under its name.
 */
#include "tools/datakit/datakit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

// A function-local static, so registrations from other files' static initialisers find the table
// built whatever order those files start in.
std::map<std::string, datakit_writer_fn> &writers()
{
    static std::map<std::string, datakit_writer_fn> table;
    return table;
}

std::map<std::string, datakit_writer_fn> &late_writers()
{
    static std::map<std::string, datakit_writer_fn> table;
    return table;
}

} // namespace

int datakit_register(const char *name, datakit_writer_fn fn)
{
    // A second registration under the same name replaces the first; the 0 only gives the macro a
    // value to store.
    writers()[name] = fn;
    return 0;
}

int datakit_register_late(const char *name, datakit_writer_fn fn)
{
    late_writers()[name] = fn;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: datakit CD-FOLDER [WRITER...]\n");
        return 2;
    }
    std::string root = argv[1];
    std::set<std::string> chosen(argv + 2, argv + argc);
    // Every name is checked before any writer runs, so a misspelt name writes nothing at all.
    for (const std::string &name : chosen)
        if (!writers().count(name) && !late_writers().count(name))
            datakit_fail("no writer named " + name);
    // The ordinary table comes first, so late writers can read what the others wrote.
    for (auto *table : {&writers(), &late_writers()})
        for (auto &[name, fn] : *table)
            if (chosen.empty() || chosen.count(name)) {
                datakit_set_writer(name);
                fn(root);
            }
    return 0;
}
