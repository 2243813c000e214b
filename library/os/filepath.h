// File names of the system mapped onto the Linux file system: backslashes
// become slashes and every part of a name is found without regard to case
// (a listing of each folder is cached and read again when the folder
// changes or a name is missing).
#pragma once
#include <string>
#include <vector>

// The path to use for a name: each existing part is spelled as on disk;
// parts that do not exist (a file about to be created) keep the given
// spelling. Relative names stay relative to the working folder.
std::string filepath_resolve(const char *name);

// The names of the plain files of a folder (given as filepath_resolve
// gives it), in name order; hidden names (a leading '.') are left out.
std::vector<std::string> filepath_files(const std::string &folder);

// DOS-style wildcard match without regard to case: '*' any run of
// characters, '?' any one; "*.*" matches every name.
bool filepath_match(const char *pattern, const char *name);

// Comparison without regard to the case of the letters A to Z.
bool filepath_same_name(const char *a, const char *b);
