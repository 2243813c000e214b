// The help viewer of the manual pages.
#pragma once

void help_screen_create();
