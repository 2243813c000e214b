// The avionics step and the cockpit data.
#pragma once
#include <cstdint>

// The reheat of the last cockpit data sample, 0-100 (percent).
int32_t cockpit_data_reheat();
