/*
 * Writes and reads a file's whole contents as raw bytes; binary mode keeps line endings exactly as
 * given in both directions.
 */
#include "support/text_file.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void test_write_text(const fs::path &path, const std::string &text)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string test_read_text(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
