// Start-up options: the words of the "VORNGS" environment variable, then the
// program's command line, each word "-X" or "/X" with its value right after
// the letter (the rest of the word is ignored):
//   -C digit 0-3   the display kind handed to gfx_init
//   -J number      the joystick's raw value cap, the number x 100
//   -L letter      the product language: A American, E English, F French,
//                  G German, I Italian; always written as "Product Language"
//   -Q number      throttle reversal, the number mod 2
//   -V 1 or 2      the display's page flipping off (1) or on (2)
// Other words and letters are ignored. Numbers are read as the C library's
// atoi reads them (0 when no digit comes first); a number that does not fit
// 32 bits, or a -J whose hundredfold does not, leaves its setting alone.
#pragma once
#include <cstdint>

enum : int32_t { CMNDLINE_ENV_WORDS = 127 };

// Walks the arguments after the first (the program).
void cmndline_parse(int32_t argc, char **argv);
// Splits the variable's text at white space into at most 127 words (the rest
// are ignored) and parses them; an empty or missing variable does nothing.
void cmndline_from_env(const char *variable);

// The decimal number at the start of text as atoi takes it (leading white
// space, a sign, digits up to the first other character; 0 without digits).
// False when the number does not fit 32 bits.
bool cmndline_number(const char *text, int32_t *value);
