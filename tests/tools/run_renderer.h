#pragma once
// Running the built ondulix-render in a test's temporary folder.
#include <string>
#include <vector>

#include "tests/support/test_files.h"

struct CommandResult {
    int ExitStatus = -1; // -1 when the program did not exit normally (a crash)
    std::string Out;
    std::string Err;
};

// Runs the built ondulix-render in `dir` with the C locale and the given
// arguments, each passed as one word.
CommandResult RunRenderer(const TempDir& dir, const std::vector<std::string>& args);
