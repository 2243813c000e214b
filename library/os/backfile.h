// Background loading: the cooperative thread "BackFile" reads queued files
// 256 bytes per turn at a low priority, so large files load while the front
// end keeps running. The caller owns each request record and its buffer
// throughout; a record is reused from request to request. Background reads
// look in the working folder only.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

struct background_request {
    char *name;             // heap copy of the file name
    void *buffer;
    FILE *stream;           // open while the request is being loaded
    const char *path;       // the caller's source path and line
    int32_t line;
    int32_t buffer_owned;   // the buffer is a memory_alloc block the request frees on abort
    int32_t size;
    int32_t loaded;
    background_request *next;
    background_request *prev;
};

// The queue; its head is the request being loaded.
extern background_request *background_queue;
// Non-zero while the queue holds a request: the word "BackFile" waits on.
extern std::atomic<int32_t> background_pending;
// The "BackFile" thread's id once started.
extern uint32_t background_thread;

// Queues a file to be loaded into buffer (size bytes) and starts "BackFile"
// at the first call. Queuing a request that is still queued is fatal.
void file_load_background(const char *name, void *buffer, int32_t size, background_request *request,
                          const char *path, int line);
// 1 when the whole file has been loaded.
int32_t background_done(const background_request *request);
// Loaded part in 0..255.
int32_t background_progress(const background_request *request);
// Moves the request to the head of the queue and waits until it is loaded.
void background_wait(background_request *request);
// Takes a queued request out of the queue, closing its stream and freeing
// its buffer when it owns it. Fatal when the request is not queued.
void background_abort(background_request *request);

// One loading step on a request (open when needed, read up to 256 bytes);
// 1 when the request is complete. The "BackFile" thread runs it on the
// queue's head.
int32_t background_step(background_request *request);
