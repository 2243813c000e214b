#include "tools/datakit/datakit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

std::map<std::string, datakit_writer_fn> &writers()
{
    static std::map<std::string, datakit_writer_fn> table;
    return table;
}

std::map<std::string, datakit_writer_fn> &late_writers()
{
    static std::map<std::string, datakit_writer_fn> table;
    return table;
}

} // namespace

void datakit_fail(const std::string &what)
{
    std::fprintf(stderr, "datakit: %s\n", what.c_str());
    std::exit(1);
}

int datakit_register(const char *name, datakit_writer_fn fn)
{
    writers()[name] = fn;
    return 0;
}

int datakit_register_late(const char *name, datakit_writer_fn fn)
{
    late_writers()[name] = fn;
    return 0;
}

void datakit_write_file(const std::string &cd_root, const std::string &name, const datakit_bytes &bytes)
{
    std::string rel = name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    std::filesystem::path path = std::filesystem::path(cd_root) / rel;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        datakit_fail("cannot make the folder of " + path.string() + ": " + ec.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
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
    datakit_put_be16(out, v >> 16);
    datakit_put_be16(out, v & 0xffff);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: datakit CD-FOLDER [WRITER...]\n");
        return 2;
    }
    std::string root = argv[1];
    std::set<std::string> chosen(argv + 2, argv + argc);
    for (const std::string &name : chosen)
        if (!writers().count(name) && !late_writers().count(name))
            datakit_fail("no writer named " + name);
    for (auto *table : {&writers(), &late_writers()})
        for (auto &[name, fn] : *table)
            if (chosen.empty() || chosen.count(name))
                fn(root);
    return 0;
}
