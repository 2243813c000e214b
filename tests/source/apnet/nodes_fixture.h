// Players 0, 1 and 2 on transport nodes 0, 1 and 2 of one process: a test
// lets this machine become any of them and reads what each node was sent.
#pragma once
#include <vector>

#include "session_fixture.h"

struct sent_message {
    int32_t type;
    std::vector<uint8_t> bytes;
};

// The messages queued for a node, taken off its queue.
std::vector<sent_message> take_sent(int32_t node);
std::vector<int32_t> types_of(const std::vector<sent_message> &all);
// A message as a node sent it, ready to deliver.
test_message as_received(const sent_message &sent);

class NodesTest : public SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // This machine becomes player n (its node marked as its own).
    void become(int32_t n);
    // The player's own aircraft.
    obj_position own{};

private:
    obj_position *saved_position = nullptr;
    int32_t saved_airspeed = 0;
    double saved_frame_dt = 0;
};
