// The session's barriers on a scripted clock, the other players faked by
// messages delivered at chosen ticks.
#include "library/debug/fatal.h"
#include "session_fixture.h"
#include "source/apnet/links.h"

namespace {

// Resyncs (or states) that the other players send when the clock reaches a
// tick.
void answer_at(int32_t tick, int32_t type, std::vector<int32_t> players)
{
    fake_pause_hook = [=] {
        if (fake_ticks != tick)
            return;
        for (int32_t p : players)
            deliver(test_message(type, p).position(100, 100, 100), p);
    };
}

TEST_F(SessionTest, BarriersReturnAtOnceWithoutPlayers)
{
    net_player_count = 0;
    net_start_barrier();
    net_wait_all();
    EXPECT_EQ(fake_ticks, 0);
    EXPECT_EQ(net_active, 1);
}

TEST_F(SessionTest, StartBarrierPassesWhenAllResync)
{
    answer_at(300, NETMSG_RESYNC, {1, 2});
    net_start_barrier();
    EXPECT_EQ(fake_ticks, 300);
    EXPECT_EQ(net_active, 1);
    EXPECT_EQ(net_resyncs_received, 0);
    EXPECT_EQ(net_resync_seen[1], 1);
}

TEST_F(SessionTest, StartBarrierGoesOnAloneAfterSevenResyncs)
{
    answer_at(10, NETMSG_RESYNC, {1});
    net_start_barrier();
    EXPECT_EQ(net_active, 0);
    EXPECT_EQ(net_player_count, 0);
    // Seven sends, each once the tick count is past the last one's deadline
    // (2000 ticks on): the first at tick 1, the seventh at 1 + 6 x 2001.
    EXPECT_EQ(fake_ticks, 1 + 6 * 2001);
}

TEST_F(SessionTest, FrameWaitGivesUpThenSkipsTheSilentPlayer)
{
    answer_at(50, NETMSG_STATE, {1});
    net_wait_all();
    EXPECT_EQ(panel_lines, (std::vector<std::string>{"Network Failed", "Re-Syncing"}));
    int32_t first = fake_ticks;
    EXPECT_GT(first, 200 + 4 * 400);
    // Next frame: player 2 is skipped, player 1 alone is waited for.
    panel_lines.clear();
    answer_at(first + 5, NETMSG_STATE, {1});
    net_wait_all();
    EXPECT_EQ(fake_ticks, first + 5);
    EXPECT_TRUE(panel_lines.empty());
    // Player 2 speaks again: waited for once more.
    answer_at(first + 10, NETMSG_STATE, {1, 2});
    net_wait_all();
    EXPECT_EQ(fake_ticks, first + 10);
    EXPECT_EQ(net_wait_skipped[2], 0);
}

TEST_F(SessionTest, BarriersInClientServerGamesAreFatal)
{
    debug_init();
    net_client_server = 1;
    EXPECT_EXIT(net_start_barrier(), testing::ExitedWithCode(10), "client server games when should be peer-peer \\(21\\)");
    EXPECT_EXIT(net_wait_all(), testing::ExitedWithCode(10), "client server games when should be peer-peer \\(19\\)");
    net_client_server = 0;
}

} // namespace
