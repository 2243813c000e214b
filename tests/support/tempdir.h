// Tests that read or write files run in a fresh folder of their own, so that
// tests running side by side never see each other's files. A fixture whose
// tests run many to a process goes back to the starting folder after each.
#pragma once
#include <string>

// Makes a new empty folder under the system's temporary folder, makes it the
// working folder and returns its path. The folder goes, with everything in
// it, when the test's process ends.
std::string test_enter_temp_dir();
