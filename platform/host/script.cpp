/*
 * Turns a script's text into a time-ordered list of events. host_script_parse cuts each line at
 * '#', splits it into whitespace words and hands them to script_line, which reads the time,
 * dispatches on the event word and fills one host_script_event, with script_key_args and
 * script_button for key and mouse-button arguments. The first bad line stops parsing with a "line
 * N: reason" message from script_fail. Joystick events also set the script's joystick flags.
 * host_script_load reads a file whole, refuses folders and prefixes any error with the path.
 */
#include "platform/host/script.h"

#include "platform/host/clock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// A whole-word number in decimal or 0x hex within [low, high].
bool script_number(const std::string &word, int64_t low, int64_t high, int64_t &value)
{
    // Words from the splitter are never empty, but the text after "vk=" can be.
    if (word.empty())
        return false;
    const char *text = word.c_str();
    char *end = nullptr;
    errno = 0;
    // Base 0 reads decimal, 0x hex, and also a leading 0 as octal, so "010" is 8; a sign is
    // accepted and left to the range check.
    long long v = std::strtoll(text, &end, 0);
    // end must reach the string's end, so "12ms" fails; errno catches values beyond long long.
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high)
        return false;
    // value is left untouched on every failure.
    value = v;
    return true;
}

bool script_fail(std::string &error, int line, const std::string &reason)
{
    error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

bool script_key_args(const std::vector<std::string> &words, host_script_event &event, std::string &error)
{
    int64_t v;
    // words[0] is the time and words[1] the event, so the scan code is words[2].
    if (words.size() < 3 || !script_number(words[2], 1, 0x7f, v))
        return script_fail(error, event.line, "a key needs a scan code 1 to 0x7f");
    event.scan = (uint32_t)v;
    // Options may come in any order and repeat; a later vk= replaces an earlier one.
    for (size_t i = 3; i < words.size(); i++) {
        if (words[i] == "ext")
            event.extended = true;
        else if (words[i].rfind("vk=", 0) == 0 && script_number(words[i].substr(3), 1, 254, v))
            event.virtual_key = (uint32_t)v;
        else
            return script_fail(error, event.line, "unknown key option \"" + words[i] + "\"");
    }
    return true;
}

bool script_button(const std::vector<std::string> &words, host_script_event &event, std::string &error)
{
    // Exactly three words: time, event and button.
    if (words.size() != 3 || (words[2] != "left" && words[2] != "right"))
        return script_fail(error, event.line, "a mouse button is left or right");
    event.a = words[2] == "left" ? 0 : 1;
    return true;
}

bool script_line(const std::vector<std::string> &words, host_script_event &event, host_script &script,
                 std::string &error)
{
    int64_t v, w;
    // Times run from 0 to 2^40 milliseconds.
    if (!script_number(words[0], 0, INT64_C(1) << 40, v))
        return script_fail(error, event.line, "a line starts with its time in milliseconds");
    // Stored before the event is checked; a failing line's event is discarded anyway.
    event.time_ms = v;
    if (words.size() < 2)
        return script_fail(error, event.line, "no event after the time");
    const std::string &what = words[1];
    if (what == "key_down" || what == "key_up") {
        event.kind = what == "key_down" ? SCRIPT_KEY_DOWN : SCRIPT_KEY_UP;
        return script_key_args(words, event, error);
    }
    if (what == "mouse_move") {
        if (words.size() != 4 || !script_number(words[2], 0, 0x7fff, v) || !script_number(words[3], 0, 0x7fff, w))
            return script_fail(error, event.line, "mouse_move needs x and y from 0 to 32767");
        event.kind = SCRIPT_MOUSE_MOVE;
        event.a = (int32_t)v;
        event.b = (int32_t)w;
        return true;
    }
    if (what == "mouse_down" || what == "mouse_up") {
        event.kind = what == "mouse_down" ? SCRIPT_MOUSE_DOWN : SCRIPT_MOUSE_UP;
        return script_button(words, event, error);
    }
    if (what == "joy_axis") {
        if (words.size() != 4 || !script_number(words[2], 0, 5, v) || !script_number(words[3], 0, 65535, w))
            return script_fail(error, event.line, "joy_axis needs an axis 0 to 5 and a value 0 to 65535");
        event.kind = SCRIPT_JOY_AXIS;
        event.a = (int32_t)v;
        event.b = (int32_t)w;
        script.uses_joystick = true;
        return true;
    }
    if (what == "joy_button") {
        if (words.size() != 4 || !script_number(words[2], 0, 31, v) || !script_number(words[3], 0, 1, w))
            return script_fail(error, event.line, "joy_button needs a button 0 to 31 and 0 or 1");
        event.kind = SCRIPT_JOY_BUTTON;
        event.a = (int32_t)v;
        event.b = (int32_t)w;
        script.uses_joystick = true;
        return true;
    }
    if (what == "joy_hat") {
        static const char *const directions[5] = {"up", "right", "down", "left", "centre"};
        // Each name maps to a point of view in hundredths of a degree, with centre as 0xFFFF.
        static const int32_t povs[5] = {0, 9000, 18000, 27000, 0xFFFF};
        event.kind = SCRIPT_JOY_HAT;
        // -1 marks "not yet matched", since every valid value is at least 0.
        event.a = -1;
        if (words.size() == 3) {
            for (int i = 0; i < 5; i++)
                if (words[2] == directions[i])
                    event.a = povs[i];
            // A number is tried only when no name matched.
            if (event.a < 0 && script_number(words[2], 0, 35999, v))
                event.a = (int32_t)v;
        }
        if (event.a < 0)
            return script_fail(error, event.line, "joy_hat is up, right, down, left, centre or 0 to 35999");
        script.uses_joystick = true;
        script.uses_joystick_hat = true;
        return true;
    }
    if (what == "focus") {
        if (words.size() != 3 || (words[2] != "in" && words[2] != "out"))
            return script_fail(error, event.line, "focus is in or out");
        event.kind = SCRIPT_FOCUS;
        // The comparison gives 1 for in and 0 for out.
        event.a = words[2] == "in";
        return true;
    }
    if (what == "shot") {
        if (words.size() != 3)
            return script_fail(error, event.line, "shot needs one file name");
        event.kind = SCRIPT_SHOT;
        event.path = words[2];
        return true;
    }
    if (what == "frame_ticks") {
        // Between one and HOST_FRAME_TICKS_MAX counts after the time and the event word.
        if (words.size() < 3 || words.size() > 2 + HOST_FRAME_TICKS_MAX)
            return script_fail(error, event.line, "frame_ticks needs 1 to 64 tick counts");
        for (size_t i = 2; i < words.size(); i++) {
            if (!script_number(words[i], 0, 1000000, v))
                return script_fail(error, event.line, "a frame's ticks are a number from 0 to 1000000");
            event.frame_ticks.push_back((int32_t)v);
        }
        event.kind = SCRIPT_FRAME_TICKS;
        return true;
    }
    if (what == "quit") {
        if (words.size() != 2)
            return script_fail(error, event.line, "quit takes nothing more");
        event.kind = SCRIPT_QUIT;
        return true;
    }
    // Reached only by an event word that none of the branches above knows.
    return script_fail(error, event.line, "unknown event \"" + what + "\"");
}

} // namespace

bool host_script_parse(const std::string &text, host_script &script, std::string &error)
{
    // Reset first, so the script holds only this text's events; after a failure it keeps those
    // parsed before the bad line.
    script = host_script();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so numbers in messages match the file.
        number++;
        // A '#' anywhere cuts the rest of the line, inside a shot's file name as well.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        std::string word;
        // Splitting on whitespace also drops the carriage return of a CRLF line.
        while (in >> word)
            words.push_back(word);
        if (words.empty())
            continue;
        host_script_event event;
        event.line = number;
        if (!script_line(words, event, script, error))
            return false;
        script.events.push_back(event);
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const host_script_event &x, const host_script_event &y) { return x.time_ms < y.time_ms; });
    return true;
}

bool host_script_load(const char *path, host_script &script, std::string &error)
{
    // A folder opens as a stream that reads as empty: it would pass for a
    // script without events.
    struct stat info;
    // A failed stat falls through to the open, which then reports "cannot read".
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        error = std::string(path) + ": is a folder, not a script";
        return false;
    }
    // Binary, so the bytes reach the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(path) + ": cannot read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a read error on the file stream counts; an empty file parses as a script with no
    // events.
    if (in.bad()) {
        error = std::string(path) + ": cannot read";
        return false;
    }
    if (!host_script_parse(text.str(), script, error)) {
        // The parser's "line N: reason" gets the path in front.
        error = std::string(path) + ": " + error;
        return false;
    }
    return true;
}
