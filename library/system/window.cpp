// Minimal request channel that serves every request on the calling thread;
// the window thread and its message loop replace this.
#include "library/system/window.h"

namespace {
window_request_handler request_handlers[REQ_COUNT];
}

void (*window_key_down_handler)(uint32_t, uint32_t);
void (*window_key_up_handler)(uint32_t, uint32_t);
void (*window_mouse_move_handler)(uint32_t, uint32_t);
void (*window_mouse_button_handler)(uint32_t, uint32_t, uint32_t);
void (*window_sound_pause_handler)();
void (*window_sound_resume_handler)();

void window_set_request_handler(uint32_t code, window_request_handler handler)
{
    if (code < REQ_COUNT)
        request_handlers[code] = handler;
}

intptr_t window_request(uint32_t code, intptr_t lparam)
{
    if (code >= REQ_COUNT || request_handlers[code] == nullptr)
        return 0;
    return request_handlers[code](lparam);
}
