// The table of save targets and faults, met by ondulix-render for each of its
// formats: exit status, message, and the disk as it should be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "run_renderer.h"
#include "tests/support/save_cases.h"

namespace {

using Param = std::tuple<std::size_t, std::string>;

// The parameter pairs an index into SaveCases() with a file extension, its dot included.
class RenderSaveFaults : public testing::TestWithParam<Param> {};

TEST_P(RenderSaveFaults, ExitStatusMessageAndDisk)
{
    const auto& [index, extension] = GetParam();
    SaveSandbox box;
    const SaveSetup setup = SaveCases()[index].Setup(box, extension);
    if (!setup.Skip.empty())
        GTEST_SKIP() << setup.Skip;
    // Root ignores permission bits: those cases run a copy of the renderer,
    // which any user may run, as an ordinary user.
    TempDir copy;
    std::string executable = ONDULIX_RENDER_PATH;
    std::string asUser;
    if (setup.AsNobody) {
        if (std::system("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "setpriv is needed to run the renderer as an ordinary user";
        executable = copy.File("ondulix-render");
        std::filesystem::copy_file(ONDULIX_RENDER_PATH, executable);
        // Opens the folder to other users, so that user 65534 can reach and run the copy.
        std::filesystem::permissions(copy.Path(), std::filesystem::perms(0755));
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const std::vector<std::string> drawing = {"julia", "--size", setup.Large ? "1600x1200" : "40x30", "-o"};
    // The expected bytes come from the same drawing saved without any fault in a folder of its
    // own. Only the last argument, the target path, differs between the two runs.
    TempDir reference;
    std::vector<std::string> args = drawing;
    args.push_back("picture" + extension);
    ASSERT_EQ(RunRenderer(reference, args).ExitStatus, 0);

    args.back() = setup.Path;
    // A POSIX shell counts `ulimit -f` in blocks of 512 bytes: a limit of 20480 bytes becomes
    // "ulimit -f 40;". The division rounds down, so a limit should be a multiple of 512.
    const std::string limit =
        setup.FileSizeLimit == RLIM_INFINITY ? "" : "ulimit -f " + std::to_string(setup.FileSizeLimit / 512) + ";";
    // Taken after Setup and just before the run, so that a difference in the disk can be laid to
    // the run alone.
    const auto before = box.Snapshot();
    const CommandResult run = RunRenderer(box.Path(), args, limit + asUser, executable);
    EXPECT_EQ(run.ExitStatus, setup.Cause.empty() ? 0 : 1) << run.Err;
    const std::string prefix = "ondulix-render: ";
    std::optional<std::string> error;
    // Strips the prefix and the final newline: "ondulix-render: disk full\n" has 26 characters,
    // and substr(16, 9) leaves "disk full". The prefix ends in a space, so passing both tests
    // means at least 17 characters and the length can't wrap. Output of another form is kept
    // whole, and the comparison then shows it.
    if (run.ExitStatus != 0)
        error = run.Err.starts_with(prefix) && run.Err.ends_with("\n")
                    ? run.Err.substr(prefix.size(), run.Err.size() - prefix.size() - 1)
                    : run.Err;
    ExpectSaveOutcome(box, setup, before, error, setup.Path, ReadWholeFile(reference.File("picture" + extension)));
}

std::string Name(const testing::TestParamInfo<Param>& info)
{
    // Test names may hold only letters, digits and underscores, hence substr(1) to drop the dot:
    // ".png" gives a name ending in "_png".
    return std::string(SaveCases()[std::get<0>(info.param)].Name) + "_" + std::get<1>(info.param).substr(1);
}

INSTANTIATE_TEST_SUITE_P(Targets, RenderSaveFaults,
                         testing::Combine(testing::Range(std::size_t{0}, SaveCases().size()),
                                          testing::Values(".png", ".ppm", ".jpg")),
                         Name);

} // namespace
