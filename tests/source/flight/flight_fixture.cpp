// The flight tests' stand-ins for the display keys and the views' keys
// (linked in through --wrap): recording display-key and shoulder-view
// handlers.
#include "flight_fixture.h"

#include "library/system/key.h"

std::vector<int32_t> keys_seen;

namespace {

int32_t record_display_key(int32_t code, key_handler *)
{
    keys_seen.push_back(code | FLIGHT_TEST_DISPLAY_MARK);
    return 1;
}

int32_t record_shoulder_key(int32_t code, key_handler *)
{
    keys_seen.push_back(code | FLIGHT_TEST_SHOULDER_MARK);
    return 1;
}

} // namespace

extern "C" {
// The display keys: Shift+Alt+1 to Shift+Alt+0.
void __wrap__Z21display_keys_registerv()
{
    for (int32_t code = 0x5002; code <= 0x500b; code++)
        key_add_handler(code, record_display_key);
}
// The views' shoulder keys: 9 and 0 with any modifiers.
void __wrap__Z18view_register_keysv()
{
    key_add_handler(0x1000a, record_shoulder_key);
    key_add_handler(0x1000b, record_shoulder_key);
}
}
