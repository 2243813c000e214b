// The simulator's start-up.
#pragma once
#include <cstdint>

// The "Product Language" preference: 1 English, 2 American English,
// 3 French, 4 German, 5 Spanish, 6 Italian.
extern int32_t product_language;
