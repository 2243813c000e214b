// The datakit's file writing and byte appenders, shared by the builder and
// the tests that check the menu pictures' layout.
#include "tools/datakit/datakit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The name given by datakit_set_writer; claim_file records each file under it.
std::string current_writer;

// Every file written in this run (by its lower-case name) and its writer.
std::map<std::string, std::string> &file_writers()
{
    static std::map<std::string, std::string> table;
    return table;
}

void claim_file(const std::string &rel)
{
    // The key is lower-cased, so "UIDATA/Mouse.lbm" and "uidata/mouse.lbm" collide. emplace keeps
    // the first writer, and a writer that writes the same file again passes the check and rewrites
    // the file.
    std::string key = rel;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    auto [it, fresh] = file_writers().emplace(key, current_writer);
    if (!fresh && it->second != current_writer)
        datakit_fail(rel + " is written by both " + it->second + " and " + current_writer);
}

} // namespace

void datakit_set_writer(const std::string &name) { current_writer = name; }

void datakit_fail(const std::string &what)
{
    std::fprintf(stderr, "datakit: %s\n", what.c_str());
    std::exit(1);
}

void datakit_write_file(const std::string &cd_root, const std::string &name, const datakit_bytes &bytes)
{
    std::string rel = name;
    // Backslashes become slashes before the claim, so "uidata\\mouse.lbm" and "uidata/mouse.lbm"
    // are one key.
    std::replace(rel.begin(), rel.end(), '\\', '/');
    // The claim comes before any folder or file is touched, so a clash stops the run before
    // another writer's file is overwritten.
    claim_file(rel);
    std::filesystem::path path = std::filesystem::path(cd_root) / rel;
    std::error_code ec;
    // An existing folder is not an error here; only a real failure sets ec.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        datakit_fail("cannot make the folder of " + path.string() + ": " + ec.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
    // A failed open leaves the stream failed as well, so this one check covers both opening and
    // writing.
    if (!out)
        datakit_fail("cannot write " + path.string());
}

void datakit_write_text(const std::string &cd_root, const std::string &name, const std::string &text)
{
    datakit_write_file(cd_root, name, datakit_bytes(text.begin(), text.end()));
}

void datakit_put_u8(datakit_bytes &out, uint32_t v) { out.push_back((uint8_t)v); }
void datakit_put_u16(datakit_bytes &out, uint32_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}
void datakit_put_u32(datakit_bytes &out, uint32_t v)
{
    // The low half goes first: 0x12345678 is written as 78 56 34 12.
    datakit_put_u16(out, v & 0xffff);
    datakit_put_u16(out, v >> 16);
}
void datakit_put_be16(datakit_bytes &out, uint32_t v)
{
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}
void datakit_put_be32(datakit_bytes &out, uint32_t v)
{
    // The high half goes first, as IFF wants: 0x12345678 is written as 12 34 56 78.
    datakit_put_be16(out, v >> 16);
    datakit_put_be16(out, v & 0xffff);
}

