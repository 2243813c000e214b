// The preferences file.
#include "library/config/prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/memory.h"

prefs_node *prefs_list;
char *prefs_path;

namespace {

const char *const PREFS_PATH = "\\library\\config\\prefs";

int prefs_lower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool prefs_key_equal(const char *a, const char *b)
{
    while (*a != '\0' && prefs_lower((unsigned char)*a) == prefs_lower((unsigned char)*b)) {
        a++;
        b++;
    }
    return prefs_lower((unsigned char)*a) == prefs_lower((unsigned char)*b);
}

char *prefs_strdup(const char *text, int line)
{
    size_t len = strlen(text);
    auto *copy = static_cast<char *>(memory_alloc((uint32_t)len + 1, PREFS_PATH, line));
    if (copy != nullptr)
        memcpy(copy, text, len + 1);
    return copy;
}

// A copy of a value without CR and LF, so that it cannot add lines.
char *prefs_value_copy(const char *value, int line)
{
    size_t len = 0;
    for (const char *p = value; *p != '\0'; p++)
        if (*p != '\r' && *p != '\n')
            len++;
    auto *copy = static_cast<char *>(memory_alloc((uint32_t)len + 1, PREFS_PATH, line));
    if (copy == nullptr)
        return nullptr;
    char *out = copy;
    for (const char *p = value; *p != '\0'; p++)
        if (*p != '\r' && *p != '\n')
            *out++ = *p;
    *out = '\0';
    return copy;
}

// atoi's result as the C library forms it - strtol (which stops at the
// long range), then the low 32 bits - without atoi's undefined behaviour
// for a number out of the int range.
int32_t prefs_atoi(const char *text)
{
    return (int32_t)(uint32_t)(unsigned long)strtol(text, nullptr, 10);
}

prefs_node *prefs_find(const char *key)
{
    for (prefs_node *node = prefs_list; node != nullptr; node = node->next)
        if (prefs_key_equal(node->key, key))
            return node;
    return nullptr;
}

void prefs_free_list()
{
    while (prefs_list != nullptr) {
        prefs_node *next = prefs_list->next;
        memory_free(prefs_list->key, PREFS_PATH, 0);
        memory_free(prefs_list->value, PREFS_PATH, 0);
        memory_free(prefs_list, PREFS_PATH, 0);
        prefs_list = next;
    }
}

void prefs_push(const char *key, const char *value)
{
    auto *node = static_cast<prefs_node *>(memory_alloc(sizeof(prefs_node), PREFS_PATH, 120));
    if (node == nullptr)
        return;
    node->key = prefs_strdup(key, 121);
    node->value = prefs_value_copy(value, 122);
    if (node->key == nullptr || node->value == nullptr) {
        memory_free(node->key, PREFS_PATH, 0);
        memory_free(node->value, PREFS_PATH, 0);
        memory_free(node, PREFS_PATH, 0);
        return;
    }
    node->next = prefs_list;
    prefs_list = node;
}

// One entry of the file: a key that appears again replaces the value of
// its first row, so the later line wins and the key keeps one row.
void prefs_add_parsed(const char *key, const char *value)
{
    prefs_node *node = prefs_find(key);
    if (node == nullptr) {
        prefs_push(key, value);
        return;
    }
    char *copy = prefs_value_copy(value, 140);
    if (copy == nullptr)
        return;
    memory_free(node->value, PREFS_PATH, 0);
    node->value = copy;
}

// Walks the text entry by entry. The search for '=' does not stop at line
// ends, so a line without '=' becomes the front of the next line's key; a
// text that ends without '=' ends the parse.
void prefs_parse(char *text)
{
    char *p = text;
    while (*p != '\0') {
        char *key = p;
        char *equals = strchr(p, '=');
        if (equals == nullptr)
            return;
        *equals = '\0';
        char *value = equals + 1;
        if (*value == '\0')
            return; // an empty value at the very end of the text is dropped
        char *end = value + strcspn(value, "\r\n");
        p = end;
        while (*p == '\r' || *p == '\n')
            p++;
        *end = '\0';
        prefs_add_parsed(key, value);
    }
}

void prefs_write(const char *skip_key)
{
    if (prefs_path == nullptr)
        return;
    if (prefs_list == nullptr) {
        file_delete(prefs_path);
        return;
    }
    // The whole text is formed first and saved in one go: a failed save
    // keeps the old file (and says so) rather than leaving it cut short.
    std::string text;
    for (prefs_node *node = prefs_list; node != nullptr; node = node->next) {
        if (skip_key != nullptr && prefs_key_equal(node->key, skip_key))
            continue;
        text += node->key;
        text += '=';
        text += node->value;
        text += "\r\n";
    }
    file_save(prefs_path, text.data(), (int32_t)text.size(), PREFS_PATH, 260);
}

} // namespace

void prefs_load(const char *file_name)
{
    prefs_free_list();
    memory_free(prefs_path, PREFS_PATH, 0);
    prefs_path = nullptr;
    if (file_name != nullptr) {
        prefs_path = prefs_strdup(file_name, 40);
        if (file_exists(file_name)) {
            file_record *file = file_open(file_name, FILE_ACCESS_READ, FILE_OPEN, PREFS_PATH, 45);
            if (file != nullptr) {
                int32_t length = file_size(file);
                auto *text = static_cast<char *>(memory_alloc((uint32_t)length + 1, PREFS_PATH, 48));
                if (text != nullptr) {
                    int32_t got = file_read(file, text, length, PREFS_PATH, 50);
                    text[got < 0 ? 0 : got] = '\0';
                    file_close(file);
                    file = nullptr;
                    prefs_parse(text);
                    memory_free(text, PREFS_PATH, 0);
                }
                file_close(file);
            }
        }
    }
    exit_register(prefs_exit);
}

int32_t prefs_get_int(const char *key, int32_t *out)
{
    prefs_node *node = prefs_find(key);
    if (node == nullptr)
        return 0;
    *out = prefs_atoi(node->value);
    return 1;
}

int32_t prefs_get_float(const char *key, double *out)
{
    prefs_node *node = prefs_find(key);
    if (node == nullptr)
        return 0;
    *out = strtod(node->value, nullptr);
    return 1;
}

int32_t prefs_get_string(const char *key, char *buffer, int32_t size)
{
    prefs_node *node = prefs_find(key);
    if (node == nullptr)
        return 0;
    if (size <= 0)
        return 1;
    strncpy(buffer, node->value, (size_t)size);
    buffer[size - 1] = '\0';
    return 1;
}

void prefs_set_string(const char *key, const char *value)
{
    if (value == nullptr)
        value = "";
    char *copy = prefs_value_copy(value, 200);
    if (copy == nullptr)
        return;
    prefs_node *node = prefs_find(key);
    if (node == nullptr) {
        prefs_push(key, copy);
    } else if (strcmp(node->value, copy) != 0) {
        memory_free(node->value, PREFS_PATH, 0);
        node->value = copy;
        return;
    }
    memory_free(copy, PREFS_PATH, 0);
}

void prefs_set_int(const char *key, int32_t number)
{
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    prefs_set_string(key, text);
}

void prefs_set_float(const char *key, double number)
{
    char text[512];
    snprintf(text, sizeof text, "%f", number);
    prefs_set_string(key, text);
}

void prefs_save()
{
    prefs_write(nullptr);
}

void prefs_save_except(const char *key)
{
    prefs_write(key);
}

void prefs_exit()
{
    prefs_save();
    prefs_reset();
}

void prefs_reset()
{
    prefs_free_list();
    memory_free(prefs_path, PREFS_PATH, 0);
    prefs_path = nullptr;
}
