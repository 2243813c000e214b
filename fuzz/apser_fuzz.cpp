// The two-player link packets as a peer sends them: the frame's packet, its
// kill and hit lists and chat line, received and applied in each game mode
// and role. The input's first byte picks the game (0 head-to-head, 1 leader
// and wingman, 2 pilot, 3 gunner; bit 2 makes this machine player 2); then
// records of a length byte and that many bytes, each sent as one well-framed
// packet, so that every record reaches the packet code itself. Up to four
// frames are received. Nothing may crash, overrun or stop the program.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_serial.h"
#include "fuzz/fuzz_support.h"
#include "library/system/secure.h"
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/killpass.h"
#include "source/apnet/links.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"

namespace {

enum : int32_t { FUZZ_FRAMES = 4 };

drone fuzz_own, fuzz_other;
obj_position fuzz_position;

void fuzz_link_reset(uint8_t choice)
{
    static const int32_t modes[4] = {GAME_HEAD_TO_HEAD, GAME_LEADER_WINGMAN, GAME_PILOT_GUNNER, GAME_PILOT_GUNNER};
    game_mode = modes[choice & 3];
    control_mode = (choice & 3) == 3 ? CONTROL_GUNNER : CONTROL_PILOT;
    link_player_number = (choice & 4) ? 2 : 1;
    link_game = 1;
    apser_setup();
    while (killpass_kill_count + killpass_gob_count > 0)
        killpass_clear();
    // The other player's drone is dead already, so that destroying it again
    // (a world this target does not load) is not reached.
    fuzz_own = drone{};
    fuzz_other = drone{};
    fuzz_other.destroyed = 1;
    user_drone = &fuzz_own;
    net_player_table[1 - net_self_index].flown = &fuzz_other;
    fuzz_position = obj_position{};
    player_position = &fuzz_position;
    player_object = nullptr;
    designated_target = target_record{};
    radio_set = (choice >> 3) % 4 == 3 ? RADIO_SET_NONE : (choice >> 3) % 4;
    flight_running = 1;
    flight_end_reason = 0;
    end_countdown = end_countdown_running = 0;
    secure_reset();
}

// The records framed as the peer's sender frames them; chaff and flare
// (decoys of a world this target does not load) taken out of packets.
std::vector<uint8_t> fuzz_frames(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> line;
    uint8_t seq = 0;
    size_t at = 0;
    while (at < size) {
        size_t len = data[at++];
        if (len > size - at)
            len = size - at;
        std::vector<uint8_t> payload(data + at, data + at + len);
        at += len;
        if (payload.size() == APSER_PACKET_SIZE)
            payload[APSER_FLAGS] &= static_cast<uint8_t>(~(APSER_FLAG_CHAFF | APSER_FLAG_FLARE));
        line.insert(line.end(), {SECURE_FRAME, seq, static_cast<uint8_t>(payload.size())});
        uint32_t sum = 0;
        for (uint8_t b : payload) {
            line.push_back(b);
            sum += b;
        }
        line.push_back(static_cast<uint8_t>(sum));
        line.push_back(static_cast<uint8_t>(sum >> 8));
        seq = static_cast<uint8_t>((seq + 1) % SECURE_SLOTS);
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    fuzz_serial_install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<uint8_t> line = fuzz_frames(data + 1, size - 1);
    fuzz_guard([&] {
        fuzz_link_reset(data[0]);
        fuzz_serial_feed(line.data(), line.size(), 0);
        for (int32_t i = 0; i < FUZZ_FRAMES && flight_running; i++)
            apser_receive();
    });
    user_drone = nullptr;
    player_position = nullptr;
    return 0;
}
