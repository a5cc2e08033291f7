#include "run_renderer.h"

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

namespace {

std::string ShellQuote(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

CommandResult RunRenderer(const TempDir& dir, const std::vector<std::string>& args)
{
    const std::string out = dir.File("stdout.txt");
    const std::string err = dir.File("stderr.txt");
    std::string command = "cd " + ShellQuote(dir.Path().string()) + " && LC_ALL=C " + ShellQuote(ONDULIX_RENDER_PATH);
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
