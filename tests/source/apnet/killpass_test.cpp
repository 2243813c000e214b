// Kill and hit lists: a frame's list on the wire, the backlog of a busy
// frame, the receiver repeating the damage, and hostile lists dropped.
#include <cstring>

#include "session_fixture.h"
#include "source/apnet/killpass.h"
#include "source/fxgloop.h"

namespace {

// Each (drone, kind) pair the wrapped damage_drone received, in call order; the tests read it to
// see what a received list damaged.
std::vector<std::pair<drone *, int32_t>> damaged;
// What the wrapped drone_find returns for any task and drone number; null means no drone is found.
drone *find_answer;

} // namespace

extern "C" {
// Replaces drone_find at link time and ignores both numbers, so each test chooses the drone a
// received entry resolves to.
drone *__wrap__Z10drone_findii(int32_t, int32_t) { return find_answer; }
void __wrap__Z12damage_droneP5dronei(drone *d, int32_t kind) { damaged.emplace_back(d, kind); }
}

namespace {

class KillPass : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Kill lists travel in the cooperative games.
        game_mode = GAME_LEADER_WINGMAN;
        // Repeated until both backlogs are empty, so no kill or hit left by an earlier test ends
        // up in this test's messages.
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        killpass_lost = 0;
        damaged.clear();
        find_answer = nullptr;
        // The two addresses differ only in byte 8. They are registered self first, then other, so
        // the other machine is expected at node 1, the node take() reads.
        uint8_t self_address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x10, 0};
        uint8_t other_address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x20, 0};
        net_register_sender(self_address);
        net_mark_self(self_address);
        net_register_sender(other_address);
    }
    void TearDown() override
    {
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        find_answer = nullptr;
        user_drone = nullptr;
        flight_end_reason = 0;
        SessionTest::TearDown();
    }
    // The next message queued for the other machine.
    static net_packet take()
    {
        net_packet copy{};
        // Null when nothing is queued for node 1; the zeroed copy is then returned. Otherwise the
        // packet is copied before it is released back to the queue.
        if (net_packet *p = net_take_send(1)) {
            copy = *p;
            net_packet_release(p);
        }
        return copy;
    }
};

// Seventy kills of task 5, drone i, kind i % 4. Entry 62 carries drone 62 and kind 62 % 4 = 2.
// Seventy minus the frame's sixty-three leaves 7, sent next frame starting at drone 63.
TEST_F(KillPass, AFramesListHoldsSixtyThreeKillsTheRestWait)
{
    for (int32_t i = 0; i < 70; i++)
        killpass_add_kill(5, i, i % 4);
    net_send_kills();
    net_packet first = take();
    EXPECT_EQ(netwire_get(first.data, NETMSG_TYPE), NETMSG_KILLS);
    EXPECT_EQ(first.data[KILLPASS_COUNT_AT], MAX_KILLS_PER_FRAME);
    // Entry 62: drone 62 of task 5, kind 2.
    const uint8_t *last = first.data + KILLPASS_KILLS_AT + 62 * KILL_ENTRY_SIZE;
    EXPECT_EQ(last[0], 62);
    EXPECT_EQ(last[2], 5);
    EXPECT_EQ(last[3], 2);
    EXPECT_EQ(killpass_kill_count, 7);
    net_send_kills();
    net_packet second = take();
    EXPECT_EQ(second.data[KILLPASS_COUNT_AT], 7);
    EXPECT_EQ(second.data[KILLPASS_KILLS_AT], 63);
    // Nothing to send: no message.
    net_send_kills();
    EXPECT_EQ(net_take_send(1), nullptr);
}

TEST_F(KillPass, HitsTravelTwentyEightAFrameAndTheBacklogIsBounded)
{
    const int32_t at[3] = {0x123456, 0x654321, 0};
    // Three hits past the backlog's size. The count stays at capacity and killpass_lost counts the
    // three refused.
    for (int32_t i = 0; i < KILLPASS_GOB_BACKLOG + 3; i++)
        killpass_add_gob(at, 3);
    EXPECT_EQ(killpass_gob_count, KILLPASS_GOB_BACKLOG);
    EXPECT_EQ(killpass_lost, 3);
    net_send_hits();
    net_packet hits = take();
    EXPECT_EQ(hits.data[KILLPASS_COUNT_AT], MAX_GOBS_PER_FRAME);
    // Each hit entry holds the second coordinate as a word at offset 4 and the kind byte at offset
    // 8.
    EXPECT_EQ(netwire_get(hits.data, KILLPASS_GOBS_AT + 4), 0x654321);
    EXPECT_EQ(hits.data[KILLPASS_GOBS_AT + 8], 3);
    EXPECT_EQ(killpass_gob_count, KILLPASS_GOB_BACKLOG - MAX_GOBS_PER_FRAME);
}

TEST_F(KillPass, ReceivedKillsDamageOrEndTheFlight)
{
    killpass_add_kill(7, 1, 2);
    net_send_kills();
    net_packet list = take();
    // The list seems to come from node 0 while this machine is index 1, so it is handled as the
    // other machine's list.
    list.node = 0;
    net_self_index = 1;
    find_answer = &drones[1];
    apnet_receive_dispatch(&list);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].first, &drones[1]);
    EXPECT_EQ(damaged[0].second, 2);
    // The receiver's own aircraft: shot down instead.
    user_drone = &drones[1];
    apnet_receive_dispatch(&list);
    EXPECT_EQ(damaged.size(), 1u);
    EXPECT_EQ(flight_end_reason, FLIGHT_END_SHOT_DOWN);
}

TEST_F(KillPass, HostileListsDropped)
{
    struct Case {
        const char *what;
        int32_t type, count, kind_at, kind;
    };
    // Counts one past each frame's maximum (64 kills, 29 hits), a count far past it (255), and
    // kind bytes out of range: kill entry 2's kind at byte 3 of the entry, and a hit kind.
    const Case cases[] = {
        {"64 kills", NETMSG_KILLS, 64, 0, 0},
        {"255 kills", NETMSG_KILLS, 255, 0, 0},
        {"29 hits", NETMSG_HITS, 29, 0, 0},
        {"kill kind 4", NETMSG_KILLS, 3, KILLPASS_KILLS_AT + 2 * KILL_ENTRY_SIZE + 3, 4},
        {"hit kind 200", NETMSG_HITS, 1, KILLPASS_GOBS_AT + 8, 200},
    };
    find_answer = &drones[2];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        net_dropped = 0;
        test_message m(c.type, 1);
        m.bytes[KILLPASS_COUNT_AT] = static_cast<uint8_t>(c.count);
        // kind_at 0 marks a case that only changes the count.
        if (c.kind_at != 0)
            m.bytes[c.kind_at] = static_cast<uint8_t>(c.kind);
        deliver(m, 1);
        EXPECT_EQ(net_dropped, 1);
        // Nothing is damaged even though find_answer is set, so a hostile list is dropped before
        // any of its entries is applied.
        EXPECT_TRUE(damaged.empty());
    }
}

} // namespace
