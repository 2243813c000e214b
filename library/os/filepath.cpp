// Name mapping for the file layer.
#include "library/os/filepath.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

// Lowers ASCII letters only, so case folding does not depend on the locale and bytes above 127
// compare exactly.
int filepath_lower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// A cached folder listing; the folder's inode and modification time at reading decide whether the
// cached names may still be used.
struct folder_listing {
    struct timespec mtime;
    ino_t inode;
    std::vector<std::string> names; // every entry, in name order
};

// Guards filepath_cache, which is keyed by folder name with "." standing for the working folder.
std::mutex filepath_mutex;
std::map<std::string, folder_listing> filepath_cache;

bool filepath_read_folder(const std::string &folder, folder_listing &listing)
{
    struct stat st;
    // Fails for a missing path or one that is not a folder, so callers treat both alike.
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    listing.mtime = st.st_mtim;
    listing.inode = st.st_ino;
    listing.names.clear();
    while (struct dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            listing.names.push_back(name);
    }
    closedir(dir);
    // Sorting makes the first case-insensitive match deterministic: with both "MOUSE.LBM" and
    // "mouse.lbm" present, the upper-case spelling sorts first and wins.
    std::sort(listing.names.begin(), listing.names.end());
    return true;
}

bool filepath_find_in(const folder_listing &listing, const std::string &part, std::string &found)
{
    for (const std::string &name : listing.names) {
        if (filepath_same_name(name.c_str(), part.c_str())) {
            found = name;
            return true;
        }
    }
    return false;
}

// The on-disk spelling of one part of a name inside a folder, or false.
bool filepath_find_part(const std::string &folder, const std::string &part, std::string &found)
{
    std::string lookup = folder.empty() ? "." : folder;
    std::lock_guard lock(filepath_mutex);
    auto it = filepath_cache.find(lookup);
    if (it != filepath_cache.end()) {
        struct stat st;
        bool unchanged = stat(lookup.c_str(), &st) == 0 && st.st_ino == it->second.inode &&
                         st.st_mtim.tv_sec == it->second.mtime.tv_sec &&
                         st.st_mtim.tv_nsec == it->second.mtime.tv_nsec;
        // A cached listing is used only if the folder is unchanged and holds the name; otherwise
        // the folder is read again below.
        if (unchanged && filepath_find_in(it->second, part, found))
            return true;
    }
    // A missing name is looked for again in a fresh listing: the folder's
    // time stamp is too coarse to show every change.
    folder_listing listing;
    if (!filepath_read_folder(lookup, listing)) {
        // A folder that can no longer be read drops its cache entry, so no stale names survive it.
        filepath_cache.erase(lookup);
        return false;
    }
    bool ok = filepath_find_in(listing, part, found);
    // The fresh listing is cached even when the part was not found, so later lookups in this
    // folder start from it.
    filepath_cache[lookup] = std::move(listing);
    return ok;
}

bool filepath_exists(const std::string &path)
{
    struct stat st;
    // lstat, so a dangling symbolic link counts as present and is not respelled.
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

bool filepath_same_name(const char *a, const char *b)
{
    while (*a != '\0' && filepath_lower((unsigned char)*a) == filepath_lower((unsigned char)*b)) {
        a++;
        b++;
    }
    // Also requires b to end where a ended: "abc" against "ABCD" stops with b at 'D' and fails.
    return filepath_lower((unsigned char)*a) == filepath_lower((unsigned char)*b);
}

std::string filepath_resolve(const char *name)
{
    if (name == nullptr)
        return std::string();
    std::string text = name;
    // Example: "UIDATA\\Mouse.lbm" becomes "UIDATA/Mouse.lbm"; with "uidata/mouse.lbm" on disk,
    // each part is found by listing "." and then "uidata", giving "uidata/mouse.lbm".
    std::replace(text.begin(), text.end(), '\\', '/');

    std::string result;
    size_t start = 0;
    if (!text.empty() && text[0] == '/') {
        result = "/";
        start = 1;
    }
    bool missing = false;
    // The <= lets the part after the last separator be handled, even an empty one; "a/" comes back
    // as "a/".
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        bool last = end == text.size();
        if (!part.empty()) {
            std::string spelled = part;
            // Once one part is found nowhere, the remaining parts keep their given spelling, so a
            // name for a file not yet created still gets the folder's on-disk spelling.
            if (!missing && part != "." && part != "..") {
                std::string candidate = result + part;
                if (!filepath_exists(candidate)) {
                    std::string folder = result;
                    // Turns "uidata/" into the cache key "uidata"; a lone "/" is kept.
                    if (folder.size() > 1 && folder.back() == '/')
                        folder.pop_back();
                    if (!filepath_find_part(folder, part, spelled))
                        missing = true;
                }
            }
            result += spelled;
        }
        if (!last && !result.empty() && result.back() != '/')
            result += '/';
        start = end + 1;
    }
    return result;
}

std::vector<std::string> filepath_files(const std::string &folder)
{
    std::vector<std::string> files;
    std::string base = folder.empty() ? "." : folder;
    DIR *dir = opendir(base.c_str());
    if (dir == nullptr)
        return files;
    while (struct dirent *entry = readdir(dir)) {
        // Skips every name starting with a dot, hidden files included.
        if (entry->d_name[0] == '.')
            continue;
        struct stat st;
        std::string path = base + "/" + entry->d_name;
        // stat follows links, so a link to a regular file is listed.
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            files.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

bool filepath_match(const char *pattern, const char *name)
{
    // "*.*" matches every name, with or without a dot.
    if (pattern == nullptr || strcmp(pattern, "*.*") == 0)
        return true;
    // Iterative wildcard match with one back-tracking point.
    const char *star = nullptr;
    const char *resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && filepath_lower((unsigned char)*pattern) ==
                                                                  filepath_lower((unsigned char)*name))) {
            pattern++;
            name++;
        } else if (star != nullptr) {
            // On a mismatch after a star, the star absorbs one more character of the name and
            // matching resumes there.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over once the name is used up match the empty rest, so "a*" matches "a".
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}
