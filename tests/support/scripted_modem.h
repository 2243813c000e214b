// A scripted Hayes-style modem on the fake serial port, for the modem
// dialogue's tests: it keeps the commands it hears and answers each.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/fake_serial.h"

// A Hayes-style modem: each command line (or "+++") is answered by the
// script's reply for it ("" says nothing), "OK" when the script has none.
struct scripted_modem {
    fake_serial *line = nullptr;
    int32_t echo = 0;
    int32_t verbose = 1;
    std::string heard_line;
    std::vector<std::string> commands;
    std::function<std::string(const std::string &)> reply;

    void say(const std::string &word)
    {
        if (word.empty())
            return;
        if (verbose) {
            line->feed("\r\n" + word + "\r\n");
            return;
        }
        static const std::map<std::string, std::string> codes = {
            {"OK", "0"}, {"CONNECT", "1"}, {"RING", "2"}, {"NO CARRIER", "3"}, {"ERROR", "4"},
            {"NO DIALTONE", "6"}, {"BUSY", "7"}, {"NO ANSWER", "8"}};
        auto it = codes.find(word);
        line->feed((it != codes.end() ? it->second : word) + "\r");
    }

    void hear(uint8_t b)
    {
        heard_line.push_back(static_cast<char>(b));
        if (heard_line == "+++") {
            commands.push_back(heard_line);
            heard_line.clear();
            say(reply ? reply("+++") : "OK");
            return;
        }
        if (b != '\r')
            return;
        std::string command = heard_line.substr(0, heard_line.size() - 1);
        heard_line.clear();
        commands.push_back(command);
        if (echo)
            line->feed(command + "\r");
        say(reply ? reply(command) : "OK");
    }
};
