// Shared stand-ins of the flight tests.
#pragma once
#include <cstdint>
#include <vector>

// Marks on the recorded codes: which stand-in handler took the key.
enum : int32_t { FLIGHT_TEST_DISPLAY_MARK = 0x100000, FLIGHT_TEST_SHOULDER_MARK = 0x200000 };
extern std::vector<int32_t> keys_seen;
