// SPDX-License-Identifier: MIT
// Runs the built fftdemo as a process and reads what it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "case_names.h"
#include "expected_output.h"
#include "process.h"
#include "test_output.h"

namespace {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Runs fftdemo with `arguments`, its standard output going to `out_target`
// (a temporary file when empty), or with standard error going to the same
// place as standard output when `one_stream`.
ProgramRun run_fftdemo(const std::string& arguments, const std::string& out_target = "",
                       const char* program = FFTDEMO_PATH, bool one_stream = false) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("fftdemo_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto out = out_target.empty() ? (dir / "out").string() : out_target;
    const auto err = (dir / "err").string();
    std::ostringstream command;
    command << '"' << std::filesystem::path(program).make_preferred().string() << "\" "
            << arguments << " >\"" << out << '"';
    if (one_stream) {
        command << " 2>&1";
    } else {
        command << " 2>\"" << err << '"';
    }
    ProgramRun run{exit_status_of(command.str()), out_target.empty() ? read_file(out) : "", read_file(err)};
    std::filesystem::remove_all(dir);
    return run;
}

struct Arguments {
    const char* name;
    const char* text;
};

void PrintTo(const Arguments& a, std::ostream* os) { *os << '"' << a.text << '"'; }

class Program : public testing::TestWithParam<Arguments> {};

TEST_P(Program, PrintsThreeTablesAndExitsZero) {
    const ProgramRun run = run_fftdemo(GetParam().text);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = split_lines(run.out);
    EXPECT_EQ(lines.size(), 102u);  // three times a header, 32 rows and a blank line
    for (const auto& line : lines) {
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << line;
        EXPECT_EQ(line.find('\r'), line.size() - 2) << line;
    }
    EXPECT_EQ(run.out, expected_output());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutArguments, Program,
                         testing::Values(Arguments{"no_arguments", ""},
                                         Arguments{"help_option", "--help"},
                                         Arguments{"three_words", "x y 42"}),
                         ByCaseName());

// With both streams on one file, as 2>&1 makes them, the message of a failed
// allocation comes after the signal table: the buffered table is flushed
// before the message is written.
TEST(Program, AFailedAllocationIsReportedAfterTheSignalTable) {
    const ProgramRun run = run_fftdemo("", "", FFTDEMO_WITHOUT_MEMORY_PATH, true);
    EXPECT_EQ(run.status, 1);
    const std::string table = expected_signal_table();
    EXPECT_EQ(run.out.substr(0, table.size()), table);
    EXPECT_EQ(run.out.find("fftdemo: cannot allocate the twiddle table for the transform"), table.size());
}

#ifndef _WIN32
TEST(Program, AFullDiskIsReportedOnStandardError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ProgramRun run = run_fftdemo("", "/dev/full");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err, "fftdemo: cannot write standard output\n");
}
#endif

}  // namespace
