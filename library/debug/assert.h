// Assertion reports.
#pragma once

// Reports "ASSERT <expression> (<path>:<line>)" through fatal_plain and
// exits with 255. The expression is printed as text, whatever it holds.
void assert_fail(const char *expression, const char *path, int line);
