// Files. Data files are looked up first under the name given (relative to
// the working folder) and then under the CD root, so the game runs with its
// data on the disk, on the CD, or split between them; writes always go to
// the working folder. Names use the system's form ("uidata\\mouse.lbm") and
// are found without regard to case. A failed open is fatal for the general
// open and the loaders; whole-file save returns a status. While the exit
// list runs, fatal errors return, and these calls then return null or 0.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The CD root (with its trailing separator), or null when no CD was found.
// Every fallback name is the CD root followed by the relative name.
extern char *cd_root;

enum : int32_t {
    FILE_ACCESS_READ = 1,
    FILE_ACCESS_WRITE = 2,
    FILE_ACCESS_READ_WRITE = 3 // any other value
};

enum : int32_t {
    FILE_CREATE = 0,      // delete, create empty; binary
    FILE_OPEN_END = 1,    // open, positioned at the end
    FILE_OPEN = 2,        // open, positioned at the start
    FILE_CREATE_TEXT = 3  // delete, create empty; text
};

enum : uint32_t {
    FILE_FLAG_CD = 1,           // opened through cd_file_open
    FILE_FLAG_DETACHED = 2,     // the stream is closed between accesses
    FILE_FLAG_ERRORS_FATAL = 4  // short reads and writes are fatal
};

struct file_record {
    char *name;        // replaced by the full CD name when found under the CD root
    int32_t access;    // FILE_ACCESS_*
    int32_t last_op;   // 0 after opening or positioning, 1 after a read, 2 after a write
    FILE *stream;
    int32_t position;  // the byte position the record keeps
    uint32_t flags;    // FILE_FLAG_*
};

file_record *file_open(const char *name, int32_t access, int32_t disposition, const char *path, int line);
void file_close(file_record *file);
int32_t file_read(file_record *file, void *buffer, int32_t length, const char *path, int line);
int32_t file_write(file_record *file, const void *buffer, int32_t length, const char *path, int line);
int32_t file_write_string(file_record *file, const char *text, const char *path, int line);
int32_t file_size(file_record *file);
int32_t file_size_by_name(const char *name);
int32_t file_exists(const char *name);
void file_seek(file_record *file, int32_t offset);
void file_skip(file_record *file, int32_t delta);
int32_t file_tell(const file_record *file);
int32_t file_delete(const char *name);
void file_set_errors_fatal(file_record *file);
void file_detach(file_record *file);

// Whole files: file_load reads length bytes into buffer (1, or 0 on a short
// read); file_save writes a file in the working folder through the safe
// writer below (1, or 0 when the new file could not be put in place whole:
// the old file is then kept and the failure said on standard error);
// file_load_variable returns a memory_alloc block holding the whole file
// and its length (null and 0 on a short read). A file found nowhere is
// fatal for the two loaders.
int32_t file_load(const char *name, void *buffer, int32_t length, const char *path, int line);
int32_t file_save(const char *name, const void *buffer, int32_t length, const char *path, int line);
void *file_load_variable(const char *name, int32_t *length, const char *path, int line);

// The safe writer, through which every file the program writes goes: the
// bytes go to a temporary file beside the named one ("<name>.new"), which is
// flushed, synced to the disk and renamed over the old file only when every
// write, the sync and the close succeeded. On any failure the temporary is
// removed, the old file (if any) stays as it was, and one line on standard
// error names the file and the reason. A crash, a kill, a full disk or a
// file-size limit at any moment thus leaves the old file or the whole new
// one. The first safe write ignores SIGXFSZ, so that a file-size limit fails
// the write (EFBIG) instead of killing the program.
struct file_safe_writer {
    std::string name;      // the name given, for the message
    std::string path;      // the file, as spelled on disk
    std::string temporary; // the file being written
    int fd;           // -1 when the temporary could not be created
    int error;        // errno of the first failure; 0 while all is well
    uint64_t written; // bytes written so far
};
// Starts a file; false (and the failure said) when no temporary could be
// created: the put and end calls then do nothing and the end returns 0.
bool file_safe_begin(file_safe_writer *writer, const char *name);
void file_safe_put(file_safe_writer *writer, const void *bytes, size_t count);
// Syncs, closes and renames; 1 when the new file is in place, else 0.
int32_t file_safe_end(file_safe_writer *writer);

// Test seam of the safe writer: when set, consulted before each system call
// of a safe write. For FILE_SAFE_WRITE it gets the offset and length about
// to be written and returns how many bytes may go (fewer writes those and
// fails the write with ENOSPC); for the other steps a return of 0 fails the
// step with EIO.
enum file_safe_step { FILE_SAFE_WRITE, FILE_SAFE_SYNC, FILE_SAFE_CLOSE, FILE_SAFE_RENAME };
extern size_t (*file_safe_fault)(file_safe_step step, uint64_t offset, size_t count);

// Reads size x count bytes in pieces of at most 8192, moving the mouse
// pointer after each piece; stops at the first short piece; returns the
// bytes read.
size_t read_chunked(void *buffer, size_t size, size_t count, FILE *stream);

// Called after each piece read_chunked reads, so that the pointer keeps
// moving during long loads; null until the mouse module installs it.
extern void (*file_pointer_update)();

// Directory lists: the files of a folder of the working folder matching a
// DOS pattern, then those of the same folder under the CD root whose names
// are not listed yet (the disk copy first). Null when nothing matches.
struct dir_entry {
    char *name;
    uint32_t flags; // DIR_ENTRY_CD for a name found under the CD root only
    dir_entry *next;
};
enum : uint32_t { DIR_ENTRY_CD = 1 };
dir_entry *dir_list(const char *directory, const char *pattern);
void dir_list_free(dir_entry *list);
dir_entry *dir_list_next(const dir_entry *entry);
const char *dir_list_name(const dir_entry *entry);

// The working folder, always terminated at length - 1.
void file_get_cwd(char *buffer, int32_t length);
int32_t file_rmdir(const char *name);
// Makes a folder of the working folder when it is missing; 1 when it
// exists afterwards.
int32_t file_make_folder(const char *name);

// Copies a then b into out (of out_size bytes), always terminated, and
// returns out.
char *str_join(char *out, size_t out_size, const char *a, const char *b);

// The CD root: the first of $Z44_CD, the build's sample data folder and the
// mounted media folders that holds the marker file. A null marker leaves
// the root unset; a root that still holds the marker is kept.
void cd_find_drive(const char *marker);
// Test processes only: no CD root, as before the first cd_find_drive.
void cd_reset();
// The folder of the build's sample data (checked after $Z44_CD).
const char *cd_sample_folder();

// Read-only records of files under the CD root.
file_record *cd_file_open(const char *name, const char *path, int line);
void cd_file_close(file_record *file);
int32_t cd_file_read(file_record *file, void *buffer, int32_t length, const char *path, int line);
int32_t cd_file_check(const file_record *file);

// Thin wrappers over the standard library on a stream kept in a caller's
// record.
struct file_stream_record {
    FILE *stream;
};
int32_t file_stream_remove(const char *name);
int32_t file_stream_open_write(file_stream_record *record, const char *name);
int32_t file_stream_open_append(file_stream_record *record, const char *name);
int32_t file_stream_seek(file_stream_record *record, int32_t offset);
int32_t file_stream_close(file_stream_record *record);
int32_t file_stream_write(file_stream_record *record, const void *buffer, int32_t length);
int32_t file_stream_read(file_stream_record *record, void *buffer, int32_t length);

// Switches a disk cache; there is none to switch here. Returns 0.
int32_t disk_cache_control(int32_t on);
