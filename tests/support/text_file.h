// Whole files of text, for tests that prepare or check files on disk.
#pragma once
#include <filesystem>
#include <string>

// Writes the text as the file's whole contents, making its folders first.
void test_write_text(const std::filesystem::path &path, const std::string &text);

// The file's whole contents ("" when it cannot be read).
std::string test_read_text(const std::filesystem::path &path);
