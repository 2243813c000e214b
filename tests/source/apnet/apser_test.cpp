// The two-player link packets on the scripted serial port: each frame's
// bytes against an encoder written here from the wire layout, the end of a
// head-to-head or wingman flight agreed between two machines (played in
// turn in this process), the hit list of a busy frame over two frames, and
// every hostile value a peer can send.
#include <algorithm>
#include <cstring>

#include "library/system/key.h"
#include "library/system/secure.h"
#include "library/system/serial.h"
#include "session_fixture.h"
#include "source/apnet/apser.h"
#include "source/apnet/killpass.h"
#include "source/apnet/links.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/rounds.h"
#include "support/fake_serial.h"

namespace {

std::vector<obj_instance *> destroyed_objects;

} // namespace

extern "C" {
void __wrap__Z13damage_mobileP12obj_instanceP12weapon_round(obj_instance *object, weapon_round *)
{
    destroyed_objects.push_back(object);
    for (drone &d : drone_pool)
        if (&d.object == object)
            d.destroyed = 1;
}
}

namespace {

using bytes = std::vector<uint8_t>;

// The 96-byte packet as the wire layout gives it, field by field.
struct wire_packet {
    bytes b = bytes(APSER_PACKET_SIZE, 0);
    void word(size_t at, int32_t v)
    {
        for (int i = 0; i < 4; i++)
            b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
};

// The payloads of the frames written, in order.
std::vector<bytes> frames_of(const bytes &out)
{
    std::vector<bytes> payloads;
    for (size_t i = 0; i + 2 < out.size();) {
        size_t len = out[i + 2];
        payloads.emplace_back(out.begin() + static_cast<long>(i + 3), out.begin() + static_cast<long>(i + 3 + len));
        i += len + 5;
    }
    return payloads;
}

// A peer's frames, framed apart from the protocol's sender.
struct peer_frames {
    uint8_t seq = 0;
    bytes line;
    peer_frames &add(const bytes &payload)
    {
        line.insert(line.end(), {0x67, seq, static_cast<uint8_t>(payload.size())});
        unsigned sum = 0;
        for (uint8_t v : payload) {
            line.push_back(v);
            sum += v;
        }
        line.push_back(static_cast<uint8_t>(sum));
        line.push_back(static_cast<uint8_t>(sum >> 8));
        seq = static_cast<uint8_t>((seq + 1) % 10);
        return *this;
    }
};

// What one machine keeps between its frames.
struct machine_state {
    int32_t self_index = 0, end_reason = 0, die_flag = 0, running = 1, countdown_running = 0;
    int32_t own_dead = 0, other_dead = 0;
};

class ApserTest : public SessionTest {
protected:
    obj_position own_position{};
    int32_t saved_view_mode = 0;
    obj_position *saved_position = nullptr;
    void SetUp() override
    {
        SessionTest::SetUp();
        line = &fake_serial_install();
        serial_open(1, 0, SERIAL_DIRECT, 0);
        secure_reset();
        destroyed_objects.clear();
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        game_mode = GAME_HEAD_TO_HEAD;
        control_mode = CONTROL_PILOT;
        link_player_number = 1;
        link_game = 1;
        own_position = {0x100000, 0x200000, 0x3000, {{{0x7FFFFFFF, 0, 0}, {0, 0x7FFFFFFF, 0}, {0, 0, 0x7FFFFFFF}}}};
        saved_position = player_position;
        player_position = &own_position;
        apser_setup();
        std::memset(&drone_pool[0], 0, sizeof(drone) * 2);
        user_drone = &drone_pool[0];
        net_player_table[1].flown = &drone_pool[1];
        flight_running = 1;
        flight_end_reason = 0;
        end_countdown = end_countdown_running = 0;
        link_frame_ticks = 0;
        frame_ticks = 20;
        player_airspeed = 0;
        designated_target = target_record{};
        radio_set = RADIO_SET_NONE;
        radio_pending = 0;
        msgline_link_chat = 0;
        saved_view_mode = view_mode;
        view_mode = VIEW_NONE;
        // The views stay as they are: the crash view is set by hand.
        net_spectator = 1;
        line->output.clear();
    }
    void TearDown() override
    {
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        fake_serial_remove();
        player_position = saved_position;
        user_drone = nullptr;
        std::memset(&drone_pool[0], 0, sizeof(drone) * 2);
        net_reset_players();
        net_self_index = -1;
        link_die_flag = 0;
        link_game = 0;
        link_player_number = 0;
        game_mode = GAME_SINGLE;
        control_mode = CONTROL_PILOT;
        flight_running = 0;
        flight_end_reason = 0;
        end_countdown = end_countdown_running = 0;
        radio_set = RADIO_SET_NONE;
        std::memset(msgline_previous, 0, sizeof msgline_previous);
        msgline_link_chat = 0;
        view_mode = saved_view_mode;
        net_spectator = 0;
        weapon_current_type = 0;
        SessionTest::TearDown();
    }
    fake_serial *line = nullptr;

    // Takes this process's globals in and out of one machine's state.
    void enter(const machine_state &m)
    {
        net_self_index = m.self_index;
        link_player_number = m.self_index + 1;
        flight_end_reason = m.end_reason;
        link_die_flag = m.die_flag;
        flight_running = m.running;
        end_countdown_running = m.countdown_running;
        drone_pool[0].destroyed = m.own_dead;
        drone_pool[1].destroyed = m.other_dead;
        user_drone = &drone_pool[0];
        net_player_table[1 - m.self_index].flown = &drone_pool[1];
        net_player_table[m.self_index].flown = &drone_pool[0];
    }
    void leave(machine_state *m)
    {
        m->end_reason = flight_end_reason;
        m->die_flag = link_die_flag;
        m->running = flight_running;
        m->countdown_running = end_countdown_running;
        m->own_dead = drone_pool[0].destroyed;
        m->other_dead = drone_pool[1].destroyed;
    }
    bytes built(machine_state *m)
    {
        enter(*m);
        uint8_t packet[APSER_PACKET_SIZE];
        apser_build_packet(packet);
        leave(m);
        return bytes(packet, packet + APSER_PACKET_SIZE);
    }
    void applied(machine_state *m, const bytes &packet)
    {
        enter(*m);
        apser_apply_packet(packet.data());
        leave(m);
    }
    // A packet of the peer with a flag byte and end reason, the rest zero
    // but a position in the world.
    static bytes peer_packet(uint8_t flags, uint8_t reason)
    {
        wire_packet w;
        w.word(0, 0x100000);
        w.word(4, 0x100000);
        w.b[APSER_FLAGS] = flags;
        w.b[APSER_REASON] = reason;
        return w.b;
    }
};

TEST_F(ApserTest, TheFramesPacketListsAndChatMatchTheWireLayout)
{
    player_airspeed = 412;
    frame_ticks = 0x1F3;
    designated_target.kind = TARGET_GROUND;
    designated_target.position[0] = 0x123456;
    designated_target.position[1] = 0x654321;
    designated_target.position[2] = -7;
    weapon_round round{};
    round.type = 5;
    round.distance = 5000;
    round.seed = 77;   // the launch's second value: the seed the other machine fires with
    weapon_current_type = 5;
    link_queue_launch(&round);
    link_queue_flare();
    radio_key(RADIO_KEY_FIRST + 5, nullptr); // no radio in head-to-head
    EXPECT_EQ(radio_pending, 0);
    radio_set = 2;
    radio_key(RADIO_KEY_FIRST + 3, nullptr);
    msgline_link_chat = 1;
    std::memset(msgline_previous, 'x', sizeof msgline_previous);
    int32_t at[3] = {0x4000, 0x5000, 0};
    killpass_add_kill(9, -3, 2);
    killpass_add_gob(at, 1);

    apser_send();

    wire_packet w;
    w.word(0, 0x100000);
    w.word(4, 0x200000);
    w.word(8, 0x3000);
    w.word(12, 0x7FFFFFFF);
    w.word(28, 0x7FFFFFFF);
    w.word(44, 0x7FFFFFFF);
    w.word(48, 412);
    w.word(52, 5);
    w.word(56, 0x123456);
    w.word(60, 0x654321);
    w.word(64, -7);
    w.word(68, 77);
    w.word(72, 1);
    w.b[88] = 90;
    w.b[89] = 1;
    w.b[90] = 1;
    w.b[92] = 4;
    w.b[93] = 0xF3;
    w.b[94] = 0x04 | 0x40;
    std::vector<bytes> frames = frames_of(line->output);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], w.b);
    EXPECT_EQ(frames[1], (bytes{0xFD, 0xFF, 9, 2}));
    EXPECT_EQ(frames[2], (bytes{0x00, 0x40, 0, 0, 0x00, 0x50, 0, 0, 1, 0, 0, 0}));
    bytes chat(90, 'x');
    chat[89] = 0;
    EXPECT_EQ(frames[3], chat);
    EXPECT_EQ(msgline_link_chat, 0);
    EXPECT_EQ(link_launch_pending + link_flare_pending + radio_pending, 0);
    EXPECT_EQ(killpass_kill_count + killpass_gob_count, 0);
}

TEST_F(ApserTest, TwentyEightHitsTravelOverTwoFrames)
{
    for (int32_t i = 0; i < MAX_GOBS_PER_FRAME; i++) {
        int32_t at[3] = {i, 0, 0};
        killpass_add_gob(at, 0);
    }
    apser_send();
    apser_send();
    std::vector<bytes> frames = frames_of(line->output);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0][APSER_HITS], 21);
    EXPECT_EQ(frames[1].size(), 21u * GOB_ENTRY_SIZE);
    EXPECT_EQ(frames[2][APSER_HITS], 7);
    ASSERT_EQ(frames[3].size(), 7u * GOB_ENTRY_SIZE);
    EXPECT_EQ(frames[3][0], 21);

    // The receiver reads both frames' lists whole and goes on flying.
    line->feed(line->output);
    secure_reset();
    apser_receive();
    apser_receive();
    EXPECT_EQ(flight_end_reason, 0);
    EXPECT_TRUE(line->input.empty());
}

TEST_F(ApserTest, ThreeHundredKnotsReachTheGunnerAsFortyFour)
{
    game_mode = GAME_PILOT_GUNNER;
    player_airspeed = 300;
    player_heading = 0x40000000;
    uint8_t packet[APSER_PILOT_SIZE];
    apser_build_pilot_packet(packet);
    EXPECT_EQ(packet[PILOT_AIRSPEED], 44);
    EXPECT_EQ(packet[PILOT_HEADING + 3], 0x40);
    EXPECT_EQ(netwire_get(packet, PILOT_POSITION), 0x100000);

    control_mode = CONTROL_GUNNER;
    player_airspeed = 0;
    packet[PILOT_LANDING] = 9; // no rating: ignored
    apser_apply_pilot_packet(packet);
    EXPECT_EQ(player_airspeed, 44);
    EXPECT_EQ(player_heading, 0x40000000);
}

// The peer's end reason on one machine: what it requests, the die flag,
// whether the countdown starts (a link game's request counts down too, the
// other player's loss included), the frame loop stops, the other drone dies.
struct reason_case {
    int32_t mode, peer_reason;
    int32_t own_reason, die_flag, countdown, running, killed;
};

TEST_F(ApserTest, ThePeersEndReasonAsEachGameModeAgrees)
{
    const reason_case cases[] = {
        {GAME_HEAD_TO_HEAD, 0, 0, 0, 0, 1, 0},
        {GAME_HEAD_TO_HEAD, 1, 1, 0, 1, 1, 0},
        {GAME_HEAD_TO_HEAD, 8, 8, 0, 1, 1, 0},
        {GAME_HEAD_TO_HEAD, 5, 5, 0, 1, 0, 0},
        {GAME_HEAD_TO_HEAD, 7, 7, 0, 1, 0, 0},
        {GAME_HEAD_TO_HEAD, 4, 9, 1, 1, 1, 1},
        {GAME_HEAD_TO_HEAD, 12, 9, 1, 1, 1, 1},
        {GAME_HEAD_TO_HEAD, 9, 10, -1, 1, 1, 0},
        {GAME_HEAD_TO_HEAD, 13, 0, 0, 0, 1, 0},
        {GAME_HEAD_TO_HEAD, 255, 0, 0, 0, 1, 0},
        {GAME_LEADER_WINGMAN, 1, 1, 0, 1, 1, 0},
        {GAME_LEADER_WINGMAN, 6, 6, 0, 1, 0, 0},
        {GAME_LEADER_WINGMAN, 3, 0, 0, 0, 1, 1},
        {GAME_LEADER_WINGMAN, 9, 10, 0, 1, 1, 0},
        {GAME_LINK_LEADER_WINGMAN, 11, 0, 0, 0, 1, 1},
    };
    for (const reason_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reason " << c.peer_reason);
        game_mode = c.mode;
        machine_state m;
        applied(&m, peer_packet(0, static_cast<uint8_t>(c.peer_reason)));
        EXPECT_EQ(m.end_reason, c.own_reason);
        EXPECT_EQ(m.die_flag, c.die_flag);
        EXPECT_EQ(end_countdown != 0, c.countdown != 0);
        EXPECT_EQ(m.running, c.running);
        EXPECT_EQ(m.other_dead, c.killed);
        end_countdown = end_countdown_running = 0;
        flight_end_reason = 0;
    }
    // A head-to-head loser watching the crash view counts down no frames.
    game_mode = GAME_HEAD_TO_HEAD;
    view_mode = VIEW_CRASH;
    machine_state m;
    applied(&m, peer_packet(0, FLIGHT_END_OPPONENT_GONE));
    EXPECT_EQ(m.end_reason, FLIGHT_END_SHARED_DESTROYED);
    EXPECT_EQ(end_countdown, 0);
}

TEST_F(ApserTest, AHeadToHeadEndsWithOneWinnerAndAMutualKillWithTwoLosers)
{
    // Player 2 is shot down: both machines agree player 1 won.
    machine_state one{0}, two{1};
    two.end_reason = FLIGHT_END_SHOT_DOWN;
    bytes from_two = built(&two);
    bytes from_one = built(&one);
    applied(&one, from_two);
    applied(&two, from_one);
    EXPECT_EQ(one.die_flag, 1);
    EXPECT_EQ(one.end_reason, FLIGHT_END_OPPONENT_GONE);
    EXPECT_EQ(two.die_flag, -1);
    EXPECT_TRUE(one.other_dead);
    EXPECT_EQ(from_two[APSER_FLAGS] & APSER_FLAG_ENDING, APSER_FLAG_ENDING);

    // Both shot down in one frame: each settles its own flag first, and the
    // other's message does not turn it into a win.
    machine_state a{0}, b{1};
    a.end_reason = b.end_reason = FLIGHT_END_SHOT_DOWN;
    bytes from_a = built(&a);
    bytes from_b = built(&b);
    applied(&a, from_b);
    applied(&b, from_a);
    EXPECT_EQ(a.die_flag, -1);
    EXPECT_EQ(b.die_flag, -1);
    EXPECT_EQ(a.end_reason, FLIGHT_END_SHOT_DOWN);
    EXPECT_EQ(b.end_reason, FLIGHT_END_SHOT_DOWN);
}

TEST_F(ApserTest, TheOthersDeadFlagEndsTheSharedFlightAndPlayerTwoStepsByPlayerOnesTicks)
{
    game_mode = GAME_LEADER_WINGMAN;
    machine_state two{1};
    bytes p = peer_packet(APSER_FLAG_OTHER_DEAD | APSER_FLAG_COUNTDOWN, 0);
    p[APSER_TICKS] = 37;
    applied(&two, p);
    EXPECT_TRUE(two.own_dead);
    EXPECT_EQ(two.end_reason, FLIGHT_END_SHARED_DESTROYED);
    EXPECT_EQ(end_countdown, 1);
    EXPECT_EQ(link_frame_ticks, 37);

    // A wingman's end shows its death line once.
    machine_state one{0};
    applied(&one, peer_packet(APSER_FLAG_ENDING, 0));
    applied(&one, peer_packet(APSER_FLAG_ENDING, 0));
    EXPECT_EQ(std::count(panel_lines.begin(), panel_lines.end(), "PLAYER 2 - DEAD"), 1);
}

TEST_F(ApserTest, HostilePeerValuesAreReadAsNeutral)
{
    int32_t peer_key_hits = 0, own_key_hits = 0;
    static int32_t *peer_counter, *own_counter;
    peer_counter = &peer_key_hits;
    own_counter = &own_key_hits;
    key_handlers_push_level();
    key_add_handler(0x2e, [](int32_t, key_handler *) -> int32_t { return ++*peer_counter; });
    key_add_handler(0x3b, [](int32_t, key_handler *) -> int32_t { return ++*own_counter; });

    // Launch kind 7 reads 0; a radio number past 10 shows nothing; a
    // position outside the world keeps the last one.
    net_player &other = net_player_table[1];
    other.position.x = 55;
    bytes p = peer_packet(APSER_FLAG_LAUNCH, 0);
    netwire_put(p.data(), APSER_POSITION, -1);
    netwire_put(p.data(), APSER_TARGET_KIND, 7);
    netwire_put(p.data(), APSER_WEAPON, 9);
    p[APSER_RADIO] = 11;
    radio_set = 2;
    apser_apply_packet(p.data());
    EXPECT_EQ(other.launch_target_kind, 0);
    EXPECT_EQ(other.position.x, 55);
    EXPECT_TRUE(panel_lines.empty());

    // Radio 3 in head-to-head (set 100) shows nothing; in set 2 its text.
    radio_set = RADIO_SET_NONE;
    p = peer_packet(0, 0);
    p[APSER_RADIO] = 3;
    apser_apply_packet(p.data());
    EXPECT_TRUE(panel_lines.empty());
    radio_load_messages();
    radio_set = 2;
    apser_apply_packet(p.data());
    ASSERT_EQ(panel_lines.size(), 1u);
    EXPECT_EQ(panel_lines[0], "BREAK OFF");

    // A gunner's target kind 9 reads none; twelve keys read ten, and only
    // the shared ones act.
    game_mode = GAME_PILOT_GUNNER;
    control_mode = CONTROL_PILOT;
    designated_target.kind = TARGET_GROUND;
    uint8_t pilot[APSER_PILOT_SIZE] = {};
    netwire_put(pilot, PILOT_TARGET_KIND, 9);
    pilot[PILOT_KEY_COUNT] = 12;
    for (int32_t i = 0; i < 10; i++)
        pilot[PILOT_KEYS + 2 * i] = i % 2 == 0 ? 0x2e : 0x3b;
    pilot[PILOT_REASON] = 200;
    apser_apply_pilot_packet(pilot);
    EXPECT_EQ(designated_target.kind, TARGET_NONE);
    EXPECT_EQ(peer_key_hits, 5);
    EXPECT_EQ(own_key_hits, 0);
    EXPECT_EQ(control_mode, CONTROL_PILOT);
    EXPECT_EQ(flight_end_reason, 0);
    key_handlers_pop_level();
}

TEST_F(ApserTest, AChatLineIsCutAndListsTooLongForAFrameEndTheFlight)
{
    game_mode = GAME_LEADER_WINGMAN;
    bytes p = peer_packet(0, 0);
    p[APSER_CHAT] = 90;
    peer_frames peer;
    peer.add(p).add(bytes(90, 'y'));
    line->feed(peer.line);
    apser_receive();
    ASSERT_EQ(window_lines.size(), 1u);
    EXPECT_EQ(window_lines[0], std::string(90, 'y'));
    EXPECT_EQ(flight_end_reason, 0);

    // 22 hits cannot have come in one frame: the link has failed.
    p = peer_packet(0, 0);
    p[APSER_HITS] = 22;
    peer_frames again;
    again.add(p);
    line->feed(again.line);
    secure_reset();
    apser_receive();
    EXPECT_EQ(flight_end_reason, FLIGHT_END_LINK_FAILED);
    EXPECT_EQ(flight_running, 0);
}

// A launch carries the round's random seed to the other machine, whose copy
// of the round fires with it (the remote fire seeds each round from
// launch_aux), so that both machines' rounds draw the same numbers.
TEST_F(ApserTest, ALaunchCarriesTheRoundsSeedToTheOtherMachine)
{
    machine_state one, two;
    two.self_index = 1;
    for (int32_t seed : {0x1234567, 0x7FFFFFFF, 5}) {
        SCOPED_TRACE(seed);
        enter(one);
        weapon_round round{};
        round.type = 5;
        round.distance = 4096;
        round.seed = seed;
        link_queue_launch(&round);
        leave(&one);
        bytes packet = built(&one);
        applied(&two, packet);
        EXPECT_EQ(net_player_table[0].launch_weapon, 5);
        EXPECT_EQ(net_player_table[0].launch_aux, seed);
    }
}

// In flight, a far end that goes on sending its packets but reads none of
// ours ends the flight as a silent one does (reason 5) once our bytes have
// stood still for the frame's time-out; no frame waits for it.
TEST_F(ApserTest, AFarEndThatStopsReadingEndsTheFlight)
{
    serial_timeout_short();
    line->full = 1;
    peer_frames peer;
    for (int i = 0; i < 100; ++i)
        peer.add(bytes(APSER_PACKET_SIZE, 0));
    line->feed(peer.line);
    int32_t frames = 0;
    const int64_t frame_us = 50000;
    while (flight_end_reason == 0 && frames < 100) {
        int64_t before = line->clock_us;
        apser_send();
        apser_receive();
        EXPECT_EQ(line->clock_us, before);
        line->clock_us += frame_us;
        frames++;
    }
    EXPECT_EQ(flight_end_reason, FLIGHT_END_LINK_FAILED);
    // The short time-out: 200 ticks, 1 s.
    EXPECT_LE(frames * frame_us, 1000000 + 2 * frame_us);
}

} // namespace
