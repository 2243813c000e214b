// The displays' state of a fresh program, for the tests that set pages
// themselves.
#pragma once
#include "source/radar/mfd.h"

inline void mfd_globals_clear()
{
    mfd_left_page = mfd_right_page = 0;
    mfd_active = 0;
    mfd_step_forward = 0;
    mfd_left_noise_until = mfd_right_noise_until = 0;
    mfd_left_flicker_page = mfd_right_flicker_page = 0;
    mfd_left_saved_page = mfd_right_saved_page = 0;
    mfd_left_hidden_page = mfd_right_hidden_page = 0;
}
