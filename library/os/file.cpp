// Files, directory lists and the CD root.
#include "library/os/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/filepath.h"
#include "library/system/memory.h"

#ifndef Z44_SAMPLE_CD_DIR
// Wraps stdio and POSIX files in file_record handles that track their own position, looking in the
// working folder first and then under cd_root, which cd_find_drive chooses by probing candidate
// folders for a marker file. Reads and writes seek to the recorded position whenever the last
// operation differs, and a detached record reopens its stream for each access and closes it
// afterwards. Whole-file saves go through file_safe_begin, file_safe_put and file_safe_end, which
// write a .new file, sync it and rename it over the target; file_safe_fault lets tests fail any of
// those steps. Directory lists merge the working folder with the same folder under the CD root.
#define Z44_SAMPLE_CD_DIR ""
#endif

// Null while no CD folder is known; it is prefixed unchanged to names, and cd_find_drive always
// sets it ending in a slash.
char *cd_root;
// Called after each full piece read_chunked reads, when set.
void (*file_pointer_update)();
// Test seam: for FILE_SAFE_WRITE it returns how many of count bytes may be written at offset, and
// for the other steps 0 fails the step.
size_t (*file_safe_fault)(file_safe_step step, uint64_t offset, size_t count);

namespace {

const char *const FILE_PATH = "\\library\\os\\file";
// The largest piece read_chunked asks fread for.
const size_t READ_PIECE = 8192;

char *file_strdup(const char *text, int line)
{
    size_t len = strlen(text);
    auto *copy = static_cast<char *>(memory_alloc_quick((uint32_t)len + 1, FILE_PATH, line));
    if (copy != nullptr)
        memcpy(copy, text, len + 1);
    return copy;
}

// Opens a name as it is spelled on disk; a folder never opens as a file.
FILE *file_fopen(const char *name, const char *mode)
{
    // fopen can succeed on a folder, so a stream that turns out to be one is closed and reported
    // as EISDIR.
    std::string path = filepath_resolve(name);
    FILE *stream = fopen(path.c_str(), mode);
    if (stream == nullptr)
        return nullptr;
    struct stat st;
    if (fstat(fileno(stream), &st) == 0 && S_ISDIR(st.st_mode)) {
        fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

std::string file_cd_name(const char *name)
{
    return std::string(cd_root) + name;
}

// Opens for reading in the working folder, then under the CD root ("rb");
// cd_name receives the CD name when the file was found there.
FILE *file_fopen_read(const char *name, const char *mode, std::string *cd_name)
{
    // The fallback runs only when a CD root is set, and the CD copy is always opened with "rb",
    // whatever mode was asked.
    FILE *stream = file_fopen(name, mode);
    if (stream != nullptr || cd_root == nullptr)
        return stream;
    std::string full = file_cd_name(name);
    stream = file_fopen(full.c_str(), "rb");
    if (stream != nullptr && cd_name != nullptr)
        *cd_name = full;
    return stream;
}

// Deletes the file and creates it empty.
void file_create_empty(const char *name, const char *mode)
{
    // remove's result is ignored: a missing file is simply created.
    remove(filepath_resolve(name).c_str());
    FILE *stream = file_fopen(name, mode);
    if (stream != nullptr)
        fclose(stream);
}

// The length of a stream; its position is left at the end.
int32_t file_stream_length(FILE *stream)
{
    // 0 stands both for an empty file and for one whose length cannot be read or exceeds
    // INT32_MAX.
    if (fseek(stream, 0, SEEK_END) != 0)
        return 0;
    long length = ftell(stream);
    if (length < 0 || length > INT32_MAX)
        return 0;
    return (int32_t)length;
}

// The failure of a safe write, on standard error.
void file_safe_report(const file_safe_writer &w)
{
    struct stat old;
    // The message says whether the target still exists, which tells the user whether an old copy
    // survived.
    const bool kept = stat(w.path.c_str(), &old) == 0;
    fprintf(stderr, "z44: cannot write %s (%s): %s\n", w.name.c_str(), strerror(w.error),
            kept ? "the old file is kept" : "no file was written");
}

// The test seam's answer for a step other than a write; a failed step
// leaves EIO in errno.
bool file_safe_step_passes(file_safe_step step)
{
    // errno is cleared first so callers can tell a real call's failure, which sets errno, from
    // none; the seam answering 0 fails the step with EIO.
    errno = 0;
    if (file_safe_fault == nullptr || file_safe_fault(step, 0, 0) != 0)
        return true;
    errno = EIO;
    return false;
}

// Makes a rename durable: the folder holding the file is synced too (a
// folder that cannot be opened or synced is left to the system).
void file_safe_sync_folder(const std::string &path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    // An empty parent means the current folder; a failing fsync is not reported.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

void file_free_record(file_record *file)
{
    memory_free(file->name, FILE_PATH, 0);
    memory_free(file, FILE_PATH, 0);
}

// A detached record's stream is opened again for one access; it keeps the
// file's content.
bool file_attach(file_record *file, const char *path, int line)
{
    // Attached records already have their stream. A detached one reopens with "rb+" for write
    // access, which unlike "w" keeps the content, and is placed at the recorded position.
    if ((file->flags & FILE_FLAG_DETACHED) == 0)
        return true;
    file->stream = file_fopen(file->name, file->access == FILE_ACCESS_READ ? "rb" : "rb+");
    if (file->stream == nullptr) {
        fatal_error("Read file cannot open %s (%s:%d)", FILE_PATH, 458, file->name, path, line);
        return false;
    }
    fseek(file->stream, file->position, SEEK_SET);
    file->last_op = 0;
    return true;
}

void file_release(file_record *file)
{
    if ((file->flags & FILE_FLAG_DETACHED) != 0 && file->stream != nullptr) {
        fclose(file->stream);
        file->stream = nullptr;
    }
}

int32_t file_read_common(file_record *file, void *buffer, int32_t length, const char *path, int line,
                         int fail_line)
{
    if (file == nullptr || length < 0)
        return 0;
    if (!file_attach(file, path, line))
        return 0;
    if (file->access != FILE_ACCESS_READ) {
        fatal_error("Read file on Write Only file %s (%s:%d)", FILE_PATH, 500, file->name, path, line);
        file_release(file);
        return 0;
    }
    // C requires a positioning call between a write and a read on one stream; seeking to the
    // recorded position whenever the last operation was not a read also realigns after file_seek
    // or file_size.
    if (file->last_op != 1) {
        fseek(file->stream, file->position, SEEK_SET);
        file->last_op = 1;
    }
    int32_t got = (int32_t)read_chunked(buffer, 1, (size_t)length, file->stream);
    // position advances only on a complete read; after a short read the next call starts at the
    // same offset again.
    if (got == length)
        file->position += length;
    else if (file->flags & FILE_FLAG_ERRORS_FATAL)
        fatal_error("Read failed on file %s (%s:%d)", FILE_PATH, fail_line, file->name, path, line);
    file_release(file);
    return got;
}

// The folders that may hold the CD, in the order they are tried.
std::vector<std::string> cd_candidates()
{
    // Order: Z44_CD, the built-in sample folder, the folders under the user's media roots and then
    // /media and /mnt, sorted by name within each root, and /cdrom last.
    std::vector<std::string> candidates;
    const char *env = getenv("Z44_CD");
    if (env != nullptr && env[0] != '\0')
        candidates.push_back(env);
    if (cd_sample_folder()[0] != '\0')
        candidates.push_back(cd_sample_folder());
    std::vector<std::string> media_roots;
    const char *user = getenv("USER");
    // A user name holding a slash is not used to build a path.
    if (user != nullptr && user[0] != '\0' && strchr(user, '/') == nullptr) {
        media_roots.push_back(std::string("/media/") + user);
        media_roots.push_back(std::string("/run/media/") + user);
    }
    media_roots.push_back("/media");
    media_roots.push_back("/mnt");
    for (const std::string &root : media_roots) {
        std::error_code ec;
        std::vector<std::string> folders;
        // An error ends a root's listing quietly, so a missing root adds nothing.
        for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec))
                folders.push_back(it->path().string());
        }
        std::sort(folders.begin(), folders.end());
        candidates.insert(candidates.end(), folders.begin(), folders.end());
    }
    candidates.push_back("/cdrom");
    return candidates;
}

bool cd_holds_marker(const std::string &root, const char *marker)
{
    std::string path = filepath_resolve((root + marker).c_str());
    struct stat st;
    // Only a regular file counts as the marker.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void cd_set_root(const std::string &root)
{
    memory_free(cd_root, FILE_PATH, 0);
    cd_root = nullptr;
    // An empty root leaves cd_root null rather than storing an empty prefix.
    if (root.empty())
        return;
    cd_root = file_strdup(root.c_str(), 1640);
}

} // namespace

// When no stream opens, fatal_error reports it, the record is freed and null is returned.
file_record *file_open(const char *name, int32_t access, int32_t disposition, const char *path, int line)
{
    auto *file = static_cast<file_record *>(memory_alloc_quick(sizeof(file_record), FILE_PATH, 151));
    if (file == nullptr)
        return nullptr;
    file->name = file_strdup(name != nullptr ? name : "", 155);
    if (file->name == nullptr) {
        memory_free(file, FILE_PATH, 0);
        return nullptr;
    }
    file->access = access;
    file->flags = 0;
    file->stream = nullptr;

    FILE *stream = nullptr;
    std::string cd_name;
    bool text = disposition == FILE_CREATE_TEXT;
    // The create dispositions empty the file first and then open it in the mode the access asks
    // for; FILE_OPEN_END differs from FILE_OPEN only in where the position starts. Any other
    // disposition opens nothing and fails.
    switch (disposition) {
    case FILE_CREATE:
    case FILE_CREATE_TEXT:
        file_create_empty(file->name, text ? "w+" : "wb+");
        if (access == FILE_ACCESS_READ)
            stream = file_fopen_read(file->name, text ? "r" : "rb", &cd_name);
        else if (access == FILE_ACCESS_WRITE)
            stream = file_fopen(file->name, text ? "w" : "wb");
        else
            stream = file_fopen(file->name, text ? "r+" : "rb+");
        break;
    case FILE_OPEN_END:
    case FILE_OPEN:
        if (access == FILE_ACCESS_READ)
            stream = file_fopen_read(file->name, "rb", &cd_name);
        else
            stream = file_fopen(file->name, "rb+");
        break;
    default:
        break;
    }
    if (stream == nullptr) {
        fatal_error("Cannot Open file %s (%s:%d)", FILE_PATH, 311, file->name, path, line);
        file_free_record(file);
        return nullptr;
    }
    // A file found under the CD root keeps its full CD name, so later reopens, file_size and error
    // messages use that path.
    if (!cd_name.empty()) {
        char *full = file_strdup(cd_name.c_str(), 155);
        if (full != nullptr) {
            memory_free(file->name, FILE_PATH, 0);
            file->name = full;
        }
    }
    file->stream = stream;
    fseek(stream, 0, disposition == FILE_OPEN_END ? SEEK_END : SEEK_SET);
    long position = ftell(stream);
    // A position ftell cannot report, or one beyond INT32_MAX, is recorded as 0.
    file->position = position < 0 || position > INT32_MAX ? 0 : (int32_t)position;
    file->last_op = 0;
    return file;
}

void file_close(file_record *file)
{
    if (file == nullptr)
        return;
    // A detached record has no open stream to close.
    if ((file->flags & FILE_FLAG_DETACHED) == 0 && file->stream != nullptr)
        fclose(file->stream);
    file_free_record(file);
}

int32_t file_read(file_record *file, void *buffer, int32_t length, const char *path, int line)
{
    return file_read_common(file, buffer, length, path, line, 493);
}

int32_t file_write(file_record *file, const void *buffer, int32_t length, const char *path, int line)
{
    if (file == nullptr || length < 0)
        return 0;
    if (!file_attach(file, path, line))
        return 0;
    if (file->access != FILE_ACCESS_WRITE) {
        fatal_error("Write file on Read Only File %s (%s:%d)", FILE_PATH, 419, file->name, path, line);
        file_release(file);
        return 0;
    }
    if (file->last_op != 2) {
        fseek(file->stream, file->position, SEEK_SET);
        file->last_op = 2;
    }
    // As with reads, position advances only on a complete write.
    int32_t put = (int32_t)fwrite(buffer, 1, (size_t)length, file->stream);
    if (put == length)
        file->position += length;
    else if (file->flags & FILE_FLAG_ERRORS_FATAL)
        fatal_error("Write failed on file %s (%s:%d)", FILE_PATH, 412, file->name, path, line);
    file_release(file);
    return put;
}

int32_t file_write_string(file_record *file, const char *text, const char *path, int line)
{
    return file_write(file, text, (int32_t)strlen(text), path, line);
}

int32_t file_size(file_record *file)
{
    if (file == nullptr)
        return 0;
    // A detached record has no stream, so stat on the name gives the size; otherwise measuring
    // moves the stream, which is why it is sought back and last_op reset.
    if (file->stream == nullptr) {
        struct stat st;
        std::string resolved = filepath_resolve(file->name);
        return stat(resolved.c_str(), &st) == 0 && st.st_size <= INT32_MAX ? (int32_t)st.st_size : 0;
    }
    int32_t length = file_stream_length(file->stream);
    fseek(file->stream, file->position, SEEK_SET);
    file->last_op = 0;
    return length;
}

int32_t file_size_by_name(const char *name)
{
    FILE *stream = file_fopen_read(name, "rb", nullptr);
    if (stream == nullptr)
        return 0;
    int32_t length = file_stream_length(stream);
    fclose(stream);
    return length;
}

int32_t file_exists(const char *name)
{
    FILE *stream = file_fopen_read(name, "rb", nullptr);
    if (stream == nullptr)
        return 0;
    fclose(stream);
    return 1;
}

void file_seek(file_record *file, int32_t offset)
{
    file->position = offset;
    // A detached record only records the offset; file_attach seeks there on the next access.
    if (file->stream != nullptr && (file->flags & FILE_FLAG_DETACHED) == 0)
        fseek(file->stream, offset, SEEK_SET);
    file->last_op = 0;
}

void file_skip(file_record *file, int32_t delta)
{
    // Added in unsigned arithmetic, so an overflowing sum wraps instead of overflowing a signed
    // value.
    file_seek(file, (int32_t)((uint32_t)file->position + (uint32_t)delta));
}

int32_t file_tell(const file_record *file)
{
    return file->position;
}

int32_t file_delete(const char *name)
{
    return remove(filepath_resolve(name).c_str());
}

void file_set_errors_fatal(file_record *file)
{
    file->flags |= FILE_FLAG_ERRORS_FATAL;
}

void file_detach(file_record *file)
{
    file->flags |= FILE_FLAG_DETACHED;
    if (file->stream != nullptr) {
        fclose(file->stream);
        file->stream = nullptr;
    }
}

size_t read_chunked(void *buffer, size_t size, size_t count, FILE *stream)
{
    // size * count bytes in pieces of at most 8192, stopping at the first short fread. Example:
    // 20000 bytes read in full as 8192, 8192 and 3616, with file_pointer_update called after each
    // of the three.
    size_t total = size * count;
    size_t done = 0;
    auto *out = static_cast<uint8_t *>(buffer);
    while (done < total) {
        size_t piece = total - done < READ_PIECE ? total - done : READ_PIECE;
        size_t got = fread(out + done, 1, piece, stream);
        done += got;
        if (got != piece)
            break;
        if (file_pointer_update != nullptr)
            file_pointer_update();
    }
    return done;
}

int32_t file_load(const char *name, void *buffer, int32_t length, const char *path, int line)
{
    (void)path;
    (void)line;
    // A missing file is fatal and returns 0; a file shorter than length also returns 0.
    FILE *stream = file_fopen_read(name, "rb", nullptr);
    if (stream == nullptr) {
        fatal_error("Cannot open : Load File %s", FILE_PATH, 647, name);
        return 0;
    }
    size_t want = length < 0 ? 0 : (size_t)length;
    size_t got = read_chunked(buffer, 1, want, stream);
    fclose(stream);
    return got == want ? 1 : 0;
}

int32_t file_save(const char *name, const void *buffer, int32_t length, const char *, int)
{
    // If begin fails, fd stays negative, so put does nothing and end returns 0.
    file_safe_writer writer;
    file_safe_begin(&writer, name);
    file_safe_put(&writer, buffer, length < 0 ? 0 : (size_t)length);
    return file_safe_end(&writer);
}

bool file_safe_begin(file_safe_writer *w, const char *name)
{
    // Ignored once per process so that passing the file size limit makes write fail with EFBIG,
    // which file_safe_put records, instead of ending the program.
    static const bool size_limit_fails_writes = [] {
        signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)size_limit_fails_writes;
    w->name = name;
    w->path = filepath_resolve(name);
    // The data goes to the name plus ".new" beside the target and replaces it only in
    // file_safe_end.
    w->temporary = w->path + ".new";
    w->error = 0;
    w->written = 0;
    w->fd = open(w->temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (w->fd < 0) {
        w->error = errno;
        file_safe_report(*w);
        return false;
    }
    struct stat old;
    // An existing regular file's permission bits are copied to the new file.
    if (stat(w->path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(w->fd, old.st_mode & 07777);
    return true;
}

void file_safe_put(file_safe_writer *w, const void *bytes, size_t count)
{
    const auto *p = static_cast<const uint8_t *>(bytes);
    // Once error is set every later put does nothing, so the first failure is the one kept.
    while (w->fd >= 0 && w->error == 0 && count > 0) {
        size_t allowed = count;
        // The seam may shorten a write; letting no bytes through makes the write count 0, recorded
        // as ENOSPC.
        if (file_safe_fault != nullptr)
            allowed = file_safe_fault(FILE_SAFE_WRITE, w->written, count);
        ssize_t put = allowed == 0 ? 0 : write(w->fd, p, allowed < count ? allowed : count);
        // An interrupted write is retried.
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            w->error = errno;
            break;
        }
        if (put == 0) {
            w->error = ENOSPC;
            break;
        }
        w->written += (uint64_t)put;
        p += put;
        count -= (size_t)put;
    }
}

int32_t file_safe_end(file_safe_writer *w)
{
    if (w->fd < 0)
        return 0;
    // The order is sync, close, rename. The descriptor is closed even after an error, and the
    // first error set is the one kept.
    if (w->error == 0 && (!file_safe_step_passes(FILE_SAFE_SYNC) || fsync(w->fd) != 0))
        w->error = errno != 0 ? errno : EIO;
    int close_error = file_safe_step_passes(FILE_SAFE_CLOSE) ? 0 : EIO;
    if (close(w->fd) != 0)
        close_error = errno;
    if (w->error == 0)
        w->error = close_error;
    w->fd = -1;
    if (w->error == 0 &&
        (!file_safe_step_passes(FILE_SAFE_RENAME) || rename(w->temporary.c_str(), w->path.c_str()) != 0))
        w->error = errno != 0 ? errno : EIO;
    // On failure the .new file is removed and the target is left as it was.
    if (w->error != 0) {
        unlink(w->temporary.c_str());
        file_safe_report(*w);
        return 0;
    }
    // The folder is synced only after a successful rename.
    file_safe_sync_folder(w->path);
    return 1;
}

void *file_load_variable(const char *name, int32_t *length, const char *, int)
{
    *length = 0;
    FILE *stream = file_fopen_read(name, "rb", nullptr);
    if (stream == nullptr) {
        fatal_error("Cannot open : Load Variable Length File %s", FILE_PATH, 754, name);
        return nullptr;
    }
    struct stat st;
    // Sizes above INT32_MAX are refused before the length is read as int32_t.
    if (fstat(fileno(stream), &st) == 0 && st.st_size > INT32_MAX) {
        fclose(stream);
        fatal_error("Load Variable Length File %s: %lld bytes, more than the 2 GB a file may hold", FILE_PATH, 724,
                    name, (long long)st.st_size);
        return nullptr;
    }
    int32_t size = file_stream_length(stream);
    fseek(stream, 0, SEEK_SET);
    // On success the block belongs to the caller and *length holds its size; on any failure
    // *length stays 0.
    void *block = memory_alloc((uint32_t)size, FILE_PATH, 724);
    if (block == nullptr) {
        fclose(stream);
        return nullptr;
    }
    size_t got = read_chunked(block, 1, (size_t)size, stream);
    fclose(stream);
    if (got != (size_t)size) {
        memory_free(block, FILE_PATH, 0);
        return nullptr;
    }
    *length = size;
    return block;
}

dir_entry *dir_list(const char *directory, const char *pattern)
{
    dir_entry *head = nullptr;
    dir_entry **tail = &head;
    // A name already listed, as filepath_same_name compares names, is skipped, so a working-folder
    // file hides a CD file of the same name.
    auto append = [&](const std::string &name, uint32_t flags) {
        for (dir_entry *e = head; e != nullptr; e = e->next)
            if (filepath_same_name(e->name, name.c_str()))
                return;
        auto *entry = static_cast<dir_entry *>(memory_alloc_quick(sizeof(dir_entry), FILE_PATH, 1040));
        if (entry == nullptr)
            return;
        entry->name = file_strdup(name.c_str(), 1041);
        if (entry->name == nullptr) {
            memory_free(entry, FILE_PATH, 0);
            return;
        }
        entry->flags = flags;
        entry->next = nullptr;
        *tail = entry;
        tail = &entry->next;
    };
    if (directory != nullptr) {
        std::string folder = filepath_resolve(directory);
        for (const std::string &name : filepath_files(folder))
            if (filepath_match(pattern, name.c_str()))
                append(name, 0);
    }
    if (cd_root != nullptr) {
        // With directory null, only the CD root itself is listed.
        std::string folder = filepath_resolve(file_cd_name(directory != nullptr ? directory : "").c_str());
        for (const std::string &name : filepath_files(folder))
            if (filepath_match(pattern, name.c_str()))
                append(name, DIR_ENTRY_CD);
    }
    return head;
}

void dir_list_free(dir_entry *list)
{
    while (list != nullptr) {
        dir_entry *next = list->next;
        memory_free(list->name, FILE_PATH, 0);
        memory_free(list, FILE_PATH, 0);
        list = next;
    }
}

dir_entry *dir_list_next(const dir_entry *entry)
{
    return entry->next;
}

const char *dir_list_name(const dir_entry *entry)
{
    return entry->name;
}

void file_get_cwd(char *buffer, int32_t length)
{
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    if (ec) {
        fatal_error("Cannot Get Current Directory", FILE_PATH, 1108);
        cwd.clear();
    }
    // After fatal_error the path is empty; with length at most 0 nothing is written, and longer
    // paths are cut to length - 1 characters.
    if (length <= 0)
        return;
    size_t n = cwd.size() < (size_t)length - 1 ? cwd.size() : (size_t)length - 1;
    memcpy(buffer, cwd.data(), n);
    buffer[n] = '\0';
}

int32_t file_rmdir(const char *name)
{
    return rmdir(filepath_resolve(name).c_str());
}

int32_t file_make_folder(const char *name)
{
    const std::string path = filepath_resolve(name);
    struct stat st;
    // An existing path answers 1 only when it is a folder; EEXIST covers one created between the
    // stat and the mkdir.
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 1 : 0;
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 1 : 0;
}

// Copies a then b into out, truncated to out_size - 1 characters and skipping null parts: with
// out_size 4, "ab" and "cd" give "abc".
char *str_join(char *out, size_t out_size, const char *a, const char *b)
{
    if (out_size == 0)
        return out;
    size_t used = 0;
    for (const char *part : {a, b}) {
        for (; part != nullptr && *part != '\0' && used + 1 < out_size; part++)
            out[used++] = *part;
    }
    out[used] = '\0';
    return out;
}

const char *cd_sample_folder()
{
    return Z44_SAMPLE_CD_DIR;
}

void cd_find_drive(const char *marker)
{
    if (marker == nullptr)
        return;
    // The current root is kept while it still holds the marker, and no search is made.
    if (cd_root != nullptr && cd_holds_marker(cd_root, marker))
        return;
    for (std::string root : cd_candidates()) {
        // A slash is added so the marker name can be appended directly.
        if (root.back() != '/')
            root += '/';
        if (cd_holds_marker(root, marker)) {
            cd_set_root(root);
            return;
        }
    }
    // No candidate held the marker, so cd_root becomes null.
    cd_set_root("");
}

void cd_reset() { cd_set_root(""); }

file_record *cd_file_open(const char *name, const char *path, int line)
{
    if (cd_root == nullptr) {
        fatal_error("No ReadOnly Path for Open CD File\n", FILE_PATH, 1709);
        return nullptr;
    }
    std::string full = file_cd_name(name);
    FILE *stream = file_fopen(full.c_str(), "rb");
    if (stream == nullptr) {
        fatal_error("Cannot Open file %s (%s:%d)", FILE_PATH, 1717, full.c_str(), path, line);
        return nullptr;
    }
    auto *file = static_cast<file_record *>(memory_alloc_quick(sizeof(file_record), FILE_PATH, 1700));
    char *copy = file_strdup(full.c_str(), 1701);
    if (file == nullptr || copy == nullptr) {
        fclose(stream);
        memory_free(copy, FILE_PATH, 0);
        memory_free(file, FILE_PATH, 0);
        return nullptr;
    }
    file->name = copy;
    file->access = FILE_ACCESS_READ;
    file->last_op = 0;
    file->stream = stream;
    file->position = 0;
    // CD files are read-only, and every failed read on them is fatal.
    file->flags = FILE_FLAG_CD | FILE_FLAG_ERRORS_FATAL;
    return file;
}

void cd_file_close(file_record *file)
{
    file_close(file);
}

int32_t cd_file_read(file_record *file, void *buffer, int32_t length, const char *path, int line)
{
    // Only records made by cd_file_open carry FILE_FLAG_CD.
    if (file == nullptr || (file->flags & FILE_FLAG_CD) == 0) {
        fatal_error("Read CD File from file that is not on CD !!!", FILE_PATH, 1773);
        return 0;
    }
    return file_read_common(file, buffer, length, path, line, 1791);
}

int32_t cd_file_check(const file_record *file)
{
    if (file == nullptr || (file->flags & FILE_FLAG_CD) == 0) {
        fatal_error("Read CD File from file that is not on CD !!!", FILE_PATH, 1812);
        return 0;
    }
    return 1;
}

int32_t file_stream_remove(const char *name)
{
    return remove(filepath_resolve(name).c_str());
}

int32_t file_stream_open_write(file_stream_record *record, const char *name)
{
    // These records are plain stdio wrappers with no position tracking; "w+" truncates and "a+"
    // writes at the end.
    record->stream = file_fopen(name, "w+");
    return record->stream != nullptr ? 1 : 0;
}

int32_t file_stream_open_append(file_stream_record *record, const char *name)
{
    record->stream = file_fopen(name, "a+");
    return record->stream != nullptr ? 1 : 0;
}

int32_t file_stream_seek(file_stream_record *record, int32_t offset)
{
    return record->stream != nullptr ? fseek(record->stream, offset, SEEK_SET) : -1;
}

int32_t file_stream_close(file_stream_record *record)
{
    if (record->stream == nullptr)
        return 0;
    int result = fclose(record->stream);
    record->stream = nullptr;
    return result;
}

int32_t file_stream_write(file_stream_record *record, const void *buffer, int32_t length)
{
    if (record->stream == nullptr || length < 0)
        return 0;
    return (int32_t)fwrite(buffer, 1, (size_t)length, record->stream);
}

int32_t file_stream_read(file_stream_record *record, void *buffer, int32_t length)
{
    if (record->stream == nullptr || length < 0)
        return 0;
    return (int32_t)fread(buffer, 1, (size_t)length, record->stream);
}

// Always returns 0; the argument is not read.
int32_t disk_cache_control(int32_t)
{
    return 0;
}
