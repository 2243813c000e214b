// Preferences: every setting of the system lives in one text file,
// "prefs.cfg", of "key=value" lines, read once at start-up into a list of
// key and value texts and written back when the program exits. Keys are
// found without regard to case; a module reading a key keeps its default
// when the key is absent.
#pragma once
#include <cstdint>

struct prefs_node {
    prefs_node *next;
    char *key;
    char *value;
};

// The entries, newest first (a file's lines therefore in reverse order).
extern prefs_node *prefs_list;
// The file name given to prefs_load.
extern char *prefs_path;

// Forgets any list held, keeps the name, reads the file when it exists (in
// the working folder or under the CD root) and registers prefs_exit on the
// exit list.
void prefs_load(const char *file_name);

// 1 with the value when the key is present, else 0 with out unchanged.
int32_t prefs_get_int(const char *key, int32_t *out);
int32_t prefs_get_float(const char *key, double *out);
// Copies at most size characters and always terminates at size - 1.
int32_t prefs_get_string(const char *key, char *buffer, int32_t size);

// Stores a value as text (null counts as ""; CR and LF are left out so that
// a value stays on its line). Values live in memory until the file is saved.
void prefs_set_string(const char *key, const char *value);
void prefs_set_int(const char *key, int32_t number);
void prefs_set_float(const char *key, double number);

// Rewrites the file from the list; an empty list deletes the file.
void prefs_save();
// Rewrites the file without the entry of one key (the list keeps it).
void prefs_save_except(const char *key);

// Exit callback: saves, then forgets every entry and the name.
void prefs_exit();
// Test processes only: every preference and the file name dropped without
// saving, as before the first prefs_load.
void prefs_reset();
