/*
 * Turns the window's key messages into EV_KEY events in the input ring, and keeps a stack of key
 * handlers divided into levels by KEY_LEVEL marks. key_init installs key_down_message and
 * key_up_message as window hooks. They feed bytes to key_post_event, which under input_lock
 * records the down state and posts the scan code plus the modifier flags. key_event_handle and
 * key_dispatch_held then pass codes to the handlers above the newest level mark. key_ignore_held
 * marks the keys already down so that their repeats and release are dropped.
 */
#include "library/system/key.h"

#include "library/debug/monitor.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/window.h"

// Newest handler first. A KEY_LEVEL node marks a level boundary; dispatch and removal stop at the
// first mark they meet.
key_handler *key_handlers;
// Set to 2 when a keypad key is released. key_shift_release_tick counts it down, and the call that
// reaches 0 posts a right-Shift release.
std::atomic<int32_t> key_shift_release_count;

namespace {

const char key_path[] = "\\library\\system\\key";

// Lets key_add_handler register the exit hook only once; key_reset clears it so the hook is
// registered again.
bool key_exit_registered;

// Keys held when key_ignore_held ran: their repeats and their release are
// not posted (changed under input_lock).
bool key_ignored[128];

// Scan codes 0x00-0x57 (every later code has no character).
const uint8_t key_chars_normal[128] = {
    0, 0x1B, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 0x08, 0x09,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 0x0A, 0, 'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '`', 0, 0, 0, 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0, 0, 0, ' ', 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, '\\', 0,
};
// Only the entries up to Space are listed and the rest are zero, so a shifted code above 0x39 has
// no character.
const uint8_t key_chars_shifted[128] = {
    0, 0x1B, '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 0x08, 0x09,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 0x0A, 0, 'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', 0, 0, 0, 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0, 0, 0, ' ',
};

// Virtual key 0x00-0xDD to scan code (0: not in the table).
const uint8_t vk_scan_table[256] = {
    // 0x00
    0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0x0F, 0, 0, 0, 0x1C, 0, 0,
    // 0x10 Shift, Ctrl, Alt, Pause, Caps Lock, ..., Escape
    0x2A, 0x1D, 0x38, 0x45, 0x3A, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0,
    // 0x20 Space, Page Up, Page Down, End, Home, Left, Up, Right, Down, ..., Insert, Delete
    0x39, 0x49, 0x51, 0x4F, 0x47, 0x4B, 0x48, 0x4D, 0x50, 0, 0, 0, 0, 0x52, 0x53, 0,
    // 0x30 digits 0-9
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0, 0, 0, 0, 0, 0,
    // 0x40 letters A-O
    0, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // 0x50 letters P-Z
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0, 0, 0, 0, 0,
    // 0x60 keypad 0-9, multiply, add, ..., subtract, decimal, divide
    0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x37, 0x4E, 0, 0x4A, 0x53, 0x35,
    // 0x70 F1-F12
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58, 0, 0, 0, 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90 Num Lock, Scroll Lock
    0x45, 0x46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0 left and right Shift, Ctrl, Alt
    0x2A, 0x36, 0x1D, 0x1D, 0x38, 0x38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xB0 ..., comma, ..., period
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33, 0, 0x34, 0,
    // 0xC0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xD0 ..., left bracket, ..., right bracket
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0, 0x1B, 0, 0,
};

// Windows virtual keys of the keypad: VK_NUMPAD0..VK_ADD, VK_SUBTRACT,
// VK_DIVIDE.
bool key_is_keypad(uint32_t virtual_key)
{
    return (virtual_key >= 0x60 && virtual_key <= 0x6B) || virtual_key == 0x6D || virtual_key == 0x6F;
}

// Reads key_down without the lock. Either Shift key sets KEY_SHIFT.
int32_t key_modifiers()
{
    int32_t flags = 0;
    if (key_is_down(SCAN_LEFT_SHIFT) || key_is_down(SCAN_RIGHT_SHIFT))
        flags |= KEY_SHIFT;
    if (key_is_down(SCAN_CTRL))
        flags |= KEY_CTRL;
    if (key_is_down(SCAN_ALT))
        flags |= KEY_ALT;
    return flags;
}

void key_held_clear_all()
{
    for (int scan = 0; scan < 127; scan++)
        input_block.held_count[scan].store(0, std::memory_order_relaxed);
}

// The debug monitor's page keys: control (0, 0), then a watch step.
void key_monitor_step(int32_t step)
{
    monitor_control(0, 0);
    monitor_watch((intptr_t)step, 0, nullptr);
}

// Looks at the low 7 bits only, so a modifier key is consumed whether it is pressed or released.
bool key_is_system(int32_t code)
{
    int32_t scan = code & 0x7F;
    return scan == SCAN_CTRL || scan == SCAN_LEFT_SHIFT || scan == SCAN_RIGHT_SHIFT || scan == SCAN_ALT;
}

} // namespace

// Bit 24 of the key data flags an extended key, which posts the KEY_EXTENDED prefix byte first.
// Bits 16-23 hold the scan code; a zero scan posts nothing after the prefix.
void key_down_message(uint32_t, uint32_t key_data)
{
    if (key_data & (1u << 24))
        key_post_event(KEY_EXTENDED);
    uint8_t scan = (uint8_t)(key_data >> 16);
    if (scan != 0)
        key_post_event(scan);
}

// The release is posted even for a zero scan. A keypad release also arms the two-call countdown to
// a synthetic right-Shift release.
void key_up_message(uint32_t virtual_key, uint32_t key_data)
{
    if (key_is_keypad(virtual_key))
        key_shift_release_count.store(2);
    if (key_data & (1u << 24))
        key_post_event(KEY_EXTENDED);
    key_post_event((uint8_t)((key_data >> 16) | KEY_RELEASE));
}

// The down state is stored before the ignore check, so key_down stays right for ignored keys too.
// The code is the byte plus the modifiers: F11 (0x57) with Ctrl down posts 0x2057, which
// key_event_handle turns into a monitor step.
void key_post_event(uint8_t byte)
{
    std::lock_guard<std::mutex> hold(input_lock);
    input_block.key_down[byte & 0x7F].store((byte & KEY_RELEASE) ? 0 : 1, std::memory_order_relaxed);
    // An ignored key's repeats are dropped. Its release clears the mark and is dropped too. The
    // extended prefix is never marked, so it is exempt.
    if (byte != KEY_EXTENDED && key_ignored[byte & 0x7F]) {
        if (byte & KEY_RELEASE)
            key_ignored[byte & 0x7F] = false;
        return;
    }
    input_event event = {EV_KEY, byte + key_modifiers(), 0, 0, input_time_now()};
    event_post_locked(&event);
}

// Runs under input_lock so that no post falls between the reads. The prefix's own slot is left
// unmarked.
void key_ignore_held()
{
    std::lock_guard<std::mutex> hold(input_lock);
    for (int scan = 1; scan < 128; scan++)
        key_ignored[scan] = scan != (KEY_EXTENDED & 0x7F) &&
                            input_block.key_down[scan].load(std::memory_order_relaxed) != 0;
}

void key_shift_release_tick()
{
    int32_t count = key_shift_release_count.load();
    if (count <= 0)
        return;
    key_shift_release_count.store(--count);
    if (count == 0)
        key_up_message(0x10, (uint32_t)SCAN_RIGHT_SHIFT << 16);  // VK_SHIFT
}

// The node comes from the memory module, tagged with key_path and the line. It is pushed at the
// head, so it takes precedence over older handlers with the same code. The node is returned and is
// also what its callback receives.
key_handler *key_add_handler(int32_t code, key_callback callback)
{
    if (!key_exit_registered) {
        key_exit_registered = true;
        exit_register(key_handlers_free_all);
    }
    auto *node = (key_handler *)memory_alloc(sizeof(key_handler), key_path, __LINE__);
    node->code = code;
    node->callback = callback;
    node->next = key_handlers;
    key_handlers = node;
    return node;
}

// Removes only the newest matching handler in the current level. It does nothing when there is no
// match above the mark.
void key_remove_handler(int32_t code)
{
    key_handler **link = &key_handlers;
    for (key_handler *node = key_handlers; node != nullptr && node->code != KEY_LEVEL; node = node->next) {
        if (node->code == code) {
            *link = node->next;
            memory_free(node, key_path, __LINE__);
            return;
        }
        link = &node->next;
    }
}

// The mark hides older handlers from dispatch and removal. Clearing the held counts keeps keys
// pressed earlier from firing the new level's held handlers.
void key_handlers_push_level()
{
    key_add_handler(KEY_LEVEL, nullptr);
    key_held_clear_all();
}

// Frees nodes down to and including the newest mark. The held counts are cleared only when the
// list empties without meeting a mark.
void key_handlers_pop_level()
{
    while (key_handlers != nullptr) {
        key_handler *node = key_handlers;
        key_handlers = node->next;
        bool mark = node->code == KEY_LEVEL;
        memory_free(node, key_path, __LINE__);
        if (mark)
            return;
    }
    key_held_clear_all();
}

void key_handlers_free_all()
{
    while (key_handlers != nullptr) {
        key_handler *node = key_handlers;
        key_handlers = node->next;
        memory_free(node, key_path, __LINE__);
    }
}

// Held handlers are skipped here. A KEY_LOW_BYTE handler matches on the low byte alone, whatever
// the modifiers, and receives the full event code. Any other handler needs an exact match and
// receives its own code. Returns the first match's result, or 0.
int32_t key_dispatch(int32_t code)
{
    for (key_handler *node = key_handlers; node != nullptr && node->code != KEY_LEVEL; node = node->next) {
        if (node->code & KEY_HELD)
            continue;
        if (node->code & KEY_LOW_BYTE) {
            if ((node->code & 0xFF) == (code & 0xFF))
                return node->callback(code, node);
        } else if (node->code == code) {
            return node->callback(node->code, node);
        }
    }
    return 0;
}

// A handler's held count is cleared as soon as it is nonzero, even when its modifiers do not match
// or the restriction stops it. Extra modifiers are allowed. With a nonzero restriction, the first
// handler whose code is assignable ends the search with 0.
int32_t key_dispatch_held(int32_t restriction)
{
    for (key_handler *node = key_handlers; node != nullptr && node->code != KEY_LEVEL; node = node->next) {
        if (!(node->code & KEY_HELD))
            continue;
        int32_t scan = node->code & 0x7F;
        if (key_held_count(scan) == 0)
            continue;
        key_held_clear(scan);
        int32_t modifiers = key_modifiers();
        int32_t wanted = node->code & (KEY_SHIFT | KEY_CTRL | KEY_ALT);
        if ((modifiers & wanted) != wanted)
            continue;
        if (restriction != 0 && key_is_assignable(node->code))
            return 0;
        return node->callback(node->code, node);
    }
    return 0;
}

// A return of 1 means the event was consumed; a code of 0 counts as consumed.
int32_t key_event_handle(const input_event *event)
{
    int32_t code = event->code;
    if (key_is_system(code))
        return 1;
    switch (code) {
    case 0x2057: key_monitor_step(-1); return 1;   // Ctrl+F11
    case 0x3057: key_monitor_step(-20); return 1;  // Ctrl+Alt+F11
    case 0x2058: key_monitor_step(1); return 1;    // Ctrl+F12
    case 0x3058: key_monitor_step(20); return 1;   // Ctrl+Alt+F12
    case 0: return 1;
    default: return key_dispatch(code);
    }
}

// Compares the whole code, modifier bits included. So Ctrl+P (0x2019) is assignable while a plain
// P (0x0019) is not.
int32_t key_is_assignable(int32_t code)
{
    static const struct {
        int32_t first, last;
    } reserved[] = {
        {0x0001, 0x0001},   // Escape
        {0x000F, 0x000F},   // Tab
        {0x0019, 0x0019},   // P
        {0x003B, 0x0044},   // F1-F10
        {0x0057, 0x0058},   // F11, F12
        {0x1001, 0x1008},   // Alt+Escape, Alt+1 to Alt+7
        {0x100E, 0x100E},   // Alt+Backspace
        {0x103B, 0x1041},   // Alt+F1 to Alt+F7
        {0x200F, 0x200F},   // Ctrl+Tab
        {0x2010, 0x2010},   // Ctrl+Q
        {0x2012, 0x2012},   // Ctrl+E
        {0x400F, 0x400F},   // Shift+Tab
        {0x4058, 0x4058},   // Shift+F12
        {0x5002, 0x500B},   // Shift+Alt+1 to Shift+Alt+0
        {0x503B, 0x503E},   // Shift+Alt+F1 to F4
        {0x10047, 0x10047}, // any Home
        {0x1004F, 0x1004F}, // any End
    };
    for (const auto &range : reserved)
        if (code >= range.first && code <= range.last)
            return 0;
    return 1;
}

int32_t key_is_down(int32_t scan)
{
    return input_block.key_down[scan & 0x7F].load(std::memory_order_relaxed);
}

int32_t key_held_count(int32_t scan)
{
    return input_block.held_count[scan & 0x7F].load(std::memory_order_relaxed);
}

void key_held_clear(int32_t scan)
{
    input_block.held_count[scan & 0x7F].store(0, std::memory_order_relaxed);
}

// Alt+Q (scan 0x10) gives 0x1000. Ctrl masks the character to a control code: scan 0x2E is 'c'
// (0x63), and 0x63 & 0x1F = 3.
int32_t key_to_char(int32_t code)
{
    if (code & KEY_RELEASE)
        return 0;
    int32_t scan = code & 0x7F;
    if (code & KEY_ALT)
        return scan * 256;
    int32_t c = (code & KEY_SHIFT) ? key_chars_shifted[scan] : key_chars_normal[scan];
    if (code & KEY_CTRL)
        c &= 0x1F;
    return c;
}

// Codes above 255 and unlisted keys give 0; virtual key 0x41 (A) gives scan 0x1E.
uint32_t vk_to_scan(uint32_t virtual_key)
{
    return virtual_key < 256 ? vk_scan_table[virtual_key] : 0;
}

int32_t keyboard_controller_command(uint8_t)
{
    return 0;
}

void key_init()
{
    window_key_down_handler = key_down_message;
    window_key_up_handler = key_up_message;
}

// key_ignored is cleared under input_lock because key_post_event changes it under that lock.
void key_reset()
{
    key_handlers_free_all();
    key_exit_registered = false;
    key_shift_release_count.store(0);
    std::lock_guard<std::mutex> hold(input_lock);
    for (bool &ignored : key_ignored)
        ignored = false;
}
