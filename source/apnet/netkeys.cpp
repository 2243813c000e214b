// The pilot-and-gunner key list: the keys handled in this frame, by this
// machine or by the other one's packet, so that a key pressed on both
// machines acts once. The other machine's keys arrive as 16-bit codes; only
// the keys whose handlers consult the list are carried out here.
#include <cstring>

#include "library/system/key.h"
#include "source/apnet/links.h"
#include "source/avionics/avionics.h"
#include "source/fxgloop.h"

namespace {

enum : int32_t { NETKEYS_MAX = 10, NETKEYS_CODE_MASK = 0xFFFF };

// The weapon keys as they travel (the handlers take Enter with any shift).
enum : int32_t {
    NETKEY_ENTER = 0x1C,
    NETKEY_SHIFT_ENTER = 0x401C,
    NETKEY_SPACE = 0x39,
    NETKEY_CHAFF = 0x2E,
    NETKEY_FLARE = 0x21,
    NETKEY_RECON = 0x14
};

// The keys of the shared aircraft: leaving, the waypoint keys, the weapon
// keys. Debug, view, radio and every other key stay on their machine.
constexpr int32_t netkeys_shared[] = {
    KEY_CODE_ALT_X, KEY_CODE_CTRL_Q, AVIONICS_KEY_NEXT_WAYPOINT, AVIONICS_KEY_PREVIOUS_WAYPOINT,
    NETKEY_ENTER,   NETKEY_SHIFT_ENTER, NETKEY_SPACE, NETKEY_CHAFF, NETKEY_FLARE, NETKEY_RECON};

int32_t netkeys[NETKEYS_MAX];
int32_t netkeys_count;

} // namespace

void netkeys_reset()
{
    std::memset(netkeys, 0, sizeof netkeys);
    netkeys_count = 0;
}

int32_t netkeys_check(int32_t key)
{
    if (game_mode != GAME_PILOT_GUNNER)
        return 0;
    if (netkeys_count >= NETKEYS_MAX)
        return 1;
    int32_t code = key & NETKEYS_CODE_MASK;
    for (int32_t i = 0; i < netkeys_count; i++)
        if (netkeys[i] == code)
            return 1;
    netkeys[netkeys_count++] = code;
    return 0;
}

int32_t netkeys_list(int32_t codes[NETKEYS_LIST_SIZE])
{
    std::memcpy(codes, netkeys, sizeof netkeys);
    return netkeys_count;
}

int32_t netkeys_peer_allowed(int32_t code)
{
    for (int32_t shared : netkeys_shared)
        if (code == shared)
            return 1;
    return 0;
}

void netkeys_dispatch_peer(const uint8_t *codes, int32_t count)
{
    if (count > NETKEYS_MAX)
        count = NETKEYS_MAX;
    int32_t seat = control_mode;
    control_mode = CONTROL_BOTH;
    for (int32_t i = 0; i < count; i++) {
        int32_t code = codes[2 * i] | codes[2 * i + 1] << 8;
        if (netkeys_peer_allowed(code))
            key_dispatch(code);
    }
    control_mode = seat;
}
