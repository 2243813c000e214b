// The message line's tests: every setting the message line and its
// commands touch starts from a known value and is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Chat lines handed to the network sender (the sender is wrapped here), and
// the lines other modules added to the message line.
extern std::vector<std::string> sent_chat;
extern std::vector<std::string> answers;

class MsglineTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The shown lines, top first.
    static std::vector<std::string> shown();
    // Posts key presses (and their releases) for a text, then a key code.
    static void type(const std::string &text);
    static void press(int32_t code);
    // Starts typing, types the line, presses Enter and takes the events.
    void enter(const std::string &line);

private:
    struct saved_value {
        int32_t *address;
        int32_t value;
    };
    std::vector<saved_value> saved;
};

enum : int32_t { KEY_ENTER = 28, KEY_ESCAPE = 1, KEY_BACKSPACE = 14, KEY_UP = 0x48, KEY_DELETE = 0x53 };
