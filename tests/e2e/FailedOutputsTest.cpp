// Output the system refuses (a full disk, a missing or impossible folder) and command lines that would
// quietly do something else: the run says so on one "gridmill:" line and exits non-zero, and an output that
// cannot even be created stops it before it plays.

#include "support/RunExecutable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::RunGridmill;
using testing_support::TempDir;

struct OutputCase {
    const char* name;
    std::string arguments;
    int status;
    const char* line;
    // The run never began: nothing was played before the failure was found.
    bool stoppedAtStart;
    std::string stdoutFile = "";
};

TEST(FailedOutputsTest, EachRefusedOutputOrBadValueEndsTheRunWithItsReason) {
    TempDir dir;
    const std::string file = dir.Write("a-file", "x").string();
    const std::string headless = "--headless --frames 5 --data-dir " + (dir.Path() / "data").string();
    const OutputCase cases[] = {
        {"a report on a full disk", headless + " --report /dev/full", 1,
         "gridmill: cannot write the report /dev/full: No space left on device", false},
        {"a screenshot on a full disk", headless + " --screenshot /dev/full", 1,
         "gridmill: cannot write the screenshot /dev/full: No space left on device", false},
        {"a report in a missing folder", headless + " --report " + (dir.Path() / "none/r.json").string(), 1,
         "gridmill: cannot write the report", true},
        {"a screenshot under a file", headless + " --screenshot " + file + "/s.png", 1,
         "gridmill: cannot write the screenshot", true},
        {"standard output on a full disk", headless, 1, "gridmill: cannot write the standard output", false,
         "/dev/full"},
        {"an empty data folder", "--headless --frames 5 --data-dir ''", 2,
         "gridmill: --data-dir needs a non-empty value", true},
        {"an option taken for a file name", "--headless --report --frames 5", 2,
         "gridmill: --report needs a value, got the option \"--frames\"", true},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Outcome run = RunGridmill(c.arguments, dir.Path(), c.stdoutFile);
        EXPECT_FALSE(run.signalled) << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        std::vector<std::string> lines = run.GridmillLines();
        EXPECT_EQ(lines.size(), 1u) << run.err;
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.starts_with(c.line)) << line;
        }
        if (c.stoppedAtStart) {
            EXPECT_EQ(run.out.find("\"frames\""), std::string::npos) << "no run report: " << run.out;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none")) << "no folder made on the way";
}

TEST(FailedOutputsTest, AWritableReportIsWrittenWhole) {
    TempDir dir;
    std::filesystem::path report = dir.Path() / "r.json";
    testing_support::Outcome run = RunGridmill(
        "--headless --frames 5 --data-dir " + (dir.Path() / "data").string() + " --report " + report.string(),
        dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string written = testing_support::ReadWholeFile(report);
    EXPECT_TRUE(written.starts_with("{\"cubes_cut\":") && written.ends_with("}\n")) << written;
}

} // namespace
