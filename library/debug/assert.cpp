// Assertion reports.
#include "library/debug/assert.h"

#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/system/memory.h"

void assert_fail(const char *expression, const char *path, int line)
{
    if (expression == nullptr)
        expression = "";
    if (path == nullptr)
        path = "";
    // The size holds both texts, the fixed words of the report and 16 characters more for the line
    // number; snprintf cuts at size in any case.
    uint32_t size = (uint32_t)(strlen(expression) + strlen(path) + strlen("ASSERT  at :00000") + 16);
    char *text = static_cast<char *>(memory_alloc(size, "\\library\\debug\\assert", 28));
    if (text == nullptr)
        return;
    snprintf(text, size, "ASSERT %s (%s:%d)", expression, path, line);
    // The report is passed as text: an expression may hold '%'.
    fatal_plain("%s", text);
    // Reached only when fatal_plain returns, which it does while program_exiting.
    memory_free(text, "\\library\\debug\\assert", 28);
}
