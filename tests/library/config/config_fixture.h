// The start-up and preferences tests share the process's exit list, the
// debug switch, the CD root and its folder setting, and the library's
// start-up steps: each test starts with none of them set and leaves them so
// (the exit callbacks it left run in its own folder).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "library/config/libinit.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/memory.h"

class ConfigTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char *data_set = std::getenv("Z44_CD");
        saved_cd = data_set != nullptr ? data_set : "";
        clear();
    }
    void TearDown() override
    {
        exit_run_again();
        clear();
        setenv("Z44_CD", saved_cd.c_str(), 1);
    }

private:
    void clear()
    {
        program_exiting = 0;
        debug_on = 0;
        if (cd_root != nullptr)
            memory_free(cd_root, "\\tests\\config", 0);
        cd_root = nullptr;
        libinit_hooks = wired_steps;
    }
    // The library's own steps, as the program starts with them.
    static inline const libinit_hook_table wired_steps = libinit_hooks;
    std::string saved_cd;
};
