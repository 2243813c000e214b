// The sample data builder. Each writer file registers one writer with
// DATAKIT_WRITER; the builder runs every writer in name order into the CD
// folder given on its command line, then the writers registered with
// DATAKIT_LATE_WRITER (those that read what the others wrote). Names given
// after the folder run only those writers. Writers are written apart from
// the game's readers, from the file formats alone, so that a shared mistake
// cannot hide itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using datakit_bytes = std::vector<uint8_t>;

using datakit_writer_fn = void (*)(const std::string &cd_root);

int datakit_register(const char *name, datakit_writer_fn fn);
int datakit_register_late(const char *name, datakit_writer_fn fn);

// Ends the builder with the message on standard error.
[[noreturn]] void datakit_fail(const std::string &what);

// Writes bytes to a file under the CD root; name uses the game's form
// ("uidata\\mouse.lbm"): backslashes become folders, which are created.
// Any failure ends the builder with a message, and so does a file that
// another writer of this run has written (names compared without regard to
// case, as the game finds its files): every file has one writer.
void datakit_write_file(const std::string &cd_root, const std::string &name, const datakit_bytes &bytes);
void datakit_write_text(const std::string &cd_root, const std::string &name, const std::string &text);
// The writer whose files the following writes are (the builder names each
// writer before running it).
void datakit_set_writer(const std::string &name);

// Little-endian appenders for building binary files.
void datakit_put_u8(datakit_bytes &out, uint32_t v);
void datakit_put_u16(datakit_bytes &out, uint32_t v);
void datakit_put_u32(datakit_bytes &out, uint32_t v);
// Big-endian, for IFF chunks.
void datakit_put_be16(datakit_bytes &out, uint32_t v);
void datakit_put_be32(datakit_bytes &out, uint32_t v);

#define DATAKIT_WRITER(fn)                                                   \
    static void fn(const std::string &cd_root);                              \
    [[maybe_unused]] static int fn##_registered = datakit_register(#fn, fn); \
    static void fn(const std::string &cd_root)

#define DATAKIT_LATE_WRITER(fn)                                                   \
    static void fn(const std::string &cd_root);                                   \
    [[maybe_unused]] static int fn##_registered = datakit_register_late(#fn, fn); \
    static void fn(const std::string &cd_root)
