/*
 * Builds one shell line that enters the folder and starts the renderer, waits for it to end, then
 * collects its exit status and the two output streams from temporary files.
 */
#include "run_renderer.h"

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

namespace {

// Within single quotes the shell leaves all but the quote itself alone, so it's closed, escaped
// and reopened: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

CommandResult RunRenderer(const std::filesystem::path& folder, const std::vector<std::string>& args,
                          const std::string& shellPrefix, const std::string& executable)
{
    // The captured output goes beside the folder, so that a test may look at
    // the folder's whole content.
    const std::string out = folder.string() + ".stdout";
    const std::string err = folder.string() + ".stderr";
    // `env` sets the locale because a prefix such as setpriv takes a program to run, and a bare
    // LC_ALL=C after it would be taken for that program.
    std::string command =
        "cd " + ShellQuote(folder.string()) + " && " + shellPrefix + " env LC_ALL=C " + ShellQuote(executable);
    for (const std::string& arg : args)
        command += " " + ShellQuote(arg);
    command += " >" + ShellQuote(out) + " 2>" + ShellQuote(err);

    const int status = std::system(command.c_str());
    CommandResult result;
    if (status != -1 && WIFEXITED(status))
        result.ExitStatus = WEXITSTATUS(status);
    result.Out = ReadWholeFile(out);
    result.Err = ReadWholeFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}
