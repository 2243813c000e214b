// Background loading by the "BackFile" thread.
#include "library/os/backfile.h"

#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "library/os/filepath.h"
#include "library/system/memory.h"
#include "library/system/thread.h"

// Loads files queued by file_load_background on the BackFile thread, one request at a time: the
// queue's head is stepped 256 bytes per turn and unlinked once complete. background_pending is
// kept non-zero exactly while the queue holds a request, so the thread can wait on it.
// background_wait moves a request to the head and closes the former head's stream; background_step
// later reopens that stream and seeks to its loaded offset. The thread is created with the first
// request queued.
background_request *background_queue;
std::atomic<int32_t> background_pending;
uint32_t background_thread;

namespace {

const char *const FILE_PATH = "\\library\\os\\file";
const int32_t BACKGROUND_PIECE = 256;
const uint32_t BACKGROUND_PERIOD_IDLE = 10000;
const uint32_t BACKGROUND_PERIOD_WAITED = 10;

// Linear scan; a record counts as queued only while it is reachable from background_queue.
bool background_queued(const background_request *request)
{
    for (background_request *r = background_queue; r != nullptr; r = r->next)
        if (r == request)
            return true;
    return false;
}

// The links are cleared so a later append or background_queued starts from a detached record, and
// background_pending is recomputed from the queue.
void background_unlink(background_request *request)
{
    if (request->prev != nullptr)
        request->prev->next = request->next;
    else
        background_queue = request->next;
    if (request->next != nullptr)
        request->next->prev = request->prev;
    request->next = nullptr;
    request->prev = nullptr;
    background_pending = background_queue != nullptr;
}

void background_push_head(background_request *request)
{
    request->prev = nullptr;
    request->next = background_queue;
    if (background_queue != nullptr)
        background_queue->prev = request;
    background_queue = request;
    background_pending = 1;
}

// Walks to the tail, so requests load in the order they were queued.
void background_append(background_request *request)
{
    request->next = nullptr;
    request->prev = nullptr;
    if (background_queue == nullptr) {
        background_push_head(request);
        return;
    }
    background_request *tail = background_queue;
    while (tail->next != nullptr)
        tail = tail->next;
    tail->next = request;
    request->prev = tail;
    background_pending = 1;
}

void background_close(background_request *request)
{
    if (request->stream != nullptr) {
        fclose(request->stream);
        request->stream = nullptr;
    }
}

// Sets the idle period and passes background_pending to thread_wait_flag; after that, every turn
// steps whatever request is at the head.
void background_thread_routine()
{
    thread_set_period(BACKGROUND_PERIOD_IDLE);
    thread_set_no_graphics();
    thread_wait_flag(&background_pending);
    for (;;) {
        background_request *head = background_queue;
        if (head != nullptr && background_step(head))
            background_unlink(head);
        thread_yield();
    }
}

} // namespace

int32_t background_step(background_request *request)
{
    // The stream is opened lazily and positioned at loaded, so a request whose stream
    // background_wait closed resumes where it stopped.
    if (request->stream == nullptr) {
        std::string path = filepath_resolve(request->name);
        request->stream = fopen(path.c_str(), "rb");
        if (request->stream == nullptr || fseek(request->stream, request->loaded, SEEK_SET) != 0) {
            background_close(request);
            fatal_error("Cannot open : Load File in Background %s %08x %d (%s:%d)", FILE_PATH, 1336, request->name,
                        (unsigned)(uintptr_t)request->buffer, (int)request->size, request->path, (int)request->line);
            return 1; // only while the exit list runs: the request is given up
        }
    }
    // At most 256 bytes a step: a 600-byte file takes steps of 256, 256 and 88.
    int32_t want = request->size - request->loaded;
    if (want > BACKGROUND_PIECE)
        want = BACKGROUND_PIECE;
    size_t got = want > 0 ? fread(static_cast<uint8_t *>(request->buffer) + request->loaded, 1, (size_t)want,
                                  request->stream)
                          : 0;
    request->loaded += (int32_t)got;
    // A request of size 0 completes on its first step, once the file has opened.
    if (request->loaded >= request->size) {
        background_close(request);
        return 1;
    }
    if ((int32_t)got < want) {
        // The file is shorter than the request: it would never complete.
        background_close(request);
        fatal_error("Read failed on file %s (%s:%d)", FILE_PATH, 1340, request->name, request->path,
                    (int)request->line);
        return 1;
    }
    return 0;
}

void file_load_background(const char *name, void *buffer, int32_t size, background_request *request,
                          const char *path, int line)
{
    // A queued record must not be reused while its links and buffer are in use.
    if (background_queued(request)) {
        fatal_error("Load File In Background that was alread loading", FILE_PATH, 1169);
        return;
    }
    memory_free(request->name, FILE_PATH, 0);
    size_t len = strlen(name);
    request->name = static_cast<char *>(memory_alloc((uint32_t)len + 1, FILE_PATH, 1160));
    if (request->name == nullptr)
        return;
    memcpy(request->name, name, len + 1);
    // A stream left from an earlier use of the record is closed, so the next step opens the new
    // file.
    background_close(request);
    request->buffer = buffer;
    // Negative sizes become 0, loading restarts from the beginning, and the buffer-owned flag is
    // cleared each time a request is queued.
    request->size = size < 0 ? 0 : size;
    request->path = path;
    request->line = line;
    request->loaded = 0;
    request->buffer_owned = 0;
    background_append(request);
    if (background_thread == 0)
        background_thread = thread_create("BackFile", background_thread_routine, 0, 0);
}

int32_t background_done(const background_request *request)
{
    return request->loaded == request->size ? 1 : 0;
}

int32_t background_progress(const background_request *request)
{
    if (request->size <= 0)
        return 255;
    // Widened to 64 bits before multiplying: 300 of 600 bytes gives 127.
    return (int32_t)((int64_t)request->loaded * 255 / request->size);
}

void background_wait(background_request *request)
{
    if (!background_queued(request))
        return;
    if (background_queue != request) {
        // The head resumes later from its loaded offset.
        background_close(background_queue);
        // Unlinked and pushed back at the head, so it is the next request stepped.
        background_unlink(request);
        background_push_head(request);
    }
    if (thread_forbid_count != 0 || thread_current < 0) {
        // No other thread can run: load it here.
        while (!background_step(request)) {
        }
        background_unlink(request);
        return;
    }
    // The BackFile thread runs on the short period while this caller yields and goes back to the
    // idle one afterwards; the loop also ends if the request leaves the queue without completing.
    thread_set_period_by_id(background_thread, BACKGROUND_PERIOD_WAITED);
    while (!background_done(request) && background_queued(request))
        thread_yield();
    thread_set_period_by_id(background_thread, BACKGROUND_PERIOD_IDLE);
}

void background_abort(background_request *request)
{
    if (!background_queued(request)) {
        fatal_error("Abort Background File Load which is not loading", FILE_PATH, 1269);
        return;
    }
    // Only a buffer flagged as owned is freed here.
    if (request->buffer_owned) {
        memory_free(request->buffer, FILE_PATH, 1238);
        request->buffer = nullptr;
        request->buffer_owned = 0;
    }
    background_close(request);
    background_unlink(request);
}
