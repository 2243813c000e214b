// Tests that read or write files run in a fresh folder of their own, so that
// tests running side by side never see each other's files. Each test is its
// own process, so changing its working folder touches nothing else.
#pragma once
#include <string>

// Makes a new empty folder under the system's temporary folder, makes it the
// working folder and returns its path. The folder goes, with everything in
// it, when the test's process ends.
std::string test_enter_temp_dir();
