#pragma once
// Running the built ondulix-render, as a user would from a shell.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

struct CommandResult {
    int ExitStatus = -1; // -1 when the program did not exit normally (a crash)
    std::string Out;
    std::string Err;
};

// Runs the built ondulix-render (or a copy of it, `executable`) in `folder`
// with the C locale and the given arguments, each passed as one word.
// `shellPrefix` comes first on the shell's line: a command of its own ending
// in ";" ("ulimit -f 40;"), or one that runs the renderer ("setpriv ...").
CommandResult RunRenderer(const std::filesystem::path& folder, const std::vector<std::string>& args,
                          const std::string& shellPrefix = "", const std::string& executable = ONDULIX_RENDER_PATH);
inline CommandResult RunRenderer(const TempDir& dir, const std::vector<std::string>& args)
{
    return RunRenderer(dir.Path(), args);
}
