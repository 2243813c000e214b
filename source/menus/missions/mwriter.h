// The mission writer.
#pragma once

// The loaded mission counts as unchanged (nothing to save).
void mission_mark_unchanged();
