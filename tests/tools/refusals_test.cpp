// SPDX-License-Identifier: MIT
// What the tool refuses: bad input and bad command lines, each with its one
// line, its exit status and no output file; terminals; help and version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "tool_run.h"

namespace {

#ifndef _WIN32
// An input longer than any valid one is refused before it is read: a
// sparse file of 100 GB once asked for its memory.
TEST_F(ToolTest, AFileLongerThanAnyInputIsRefusedAtOnce) {
    { std::ofstream(path("sparse")); }
    // The braces on the line above close the new, empty file before it is resized. The constant is
    // widened first because 100 << 30 is 107374182400, which does not fit a 32-bit int. It is also
    // far above the 8589934656 bytes that the message gives as the limit.
    fs::resize_file(path("sparse"), std::uintmax_t{100} << 30);
    const ToolRun result = run(quoted(path("sparse")));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "fftdemo-transform: '" + path("sparse") +
                              "' is longer than any input of at most 2^27 samples (8589934656 bytes)\n");
}
#endif

// Bad input: one line on standard error, status 1, and no output file, nor
// any temporary file beside where it would be.
struct BadInput {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Pasted into the command line as it stands, without quotes around it, so one string can carry
    // several options with their values.
    const char* arguments;
    // A std::string and not a char pointer, because some inputs hold zero bytes and must keep
    // their full length, such as the 20 zero bytes of truncated_binary.
    std::string input;
    // Only the middle of the expected line: the test adds the "fftdemo-transform: " in front and
    // the newline at the end.
    const char* message;
};
// GoogleTest finds this overload by the argument's type and uses it to show the parameter. Without
// it the struct would be printed as a dump of its bytes. It must stay in the namespace of the
// struct to be found.
void PrintTo(const BadInput& c, std::ostream* os) { *os << '"' << c.arguments << '"'; }

#ifdef FFTDEMO_TOOL_SNDFILE
// The refusal of --channel for text input depends on how the tool was built, so the expected
// message is picked by the same macro and the channel_of_text case runs in both builds.
constexpr const char* CHANNEL_OF_TEXT = "--channel is for audio input, and the input is not audio that libsndfile reads";
#else
constexpr const char* CHANNEL_OF_TEXT =
    "--channel is for audio input, which this build does not read (built without libsndfile)";
#endif

// Joins the fixture's helpers, such as path, write and run, with GetParam, which hands each test
// its row of the table.
class BadInputs : public ToolTest, public testing::WithParamInterface<BadInput> {};

// Runs once for each row of the table below. The row's bytes go into a file, the tool is run on it
// with an output file named, and then the status, both streams and the output directory are
// checked.
TEST_P(BadInputs, SayWhatIsWrongInOneLineAndWriteNothing) {
    const BadInput& bad = GetParam();
    write("input", bad.input);
    // The output gets a directory of its own, apart from the input file, so that a single
    // emptiness check afterwards covers the result and anything else left beside it.
    const std::string output = path("out") + "/result.csv";
    // Made before the run, so that the refusal comes from the input and not from a directory that
    // does not exist.
    fs::create_directories(path("out"));
    const ToolRun result = run(std::string(bad.arguments) + " -o \"" + output + "\" \"" + path("input") + "\"");
    EXPECT_EQ(result.status, 1) << result.err;
    // Comparing the whole of standard error, newline included, also proves that nothing was
    // printed before or after the one line.
    EXPECT_EQ(result.err, std::string("fftdemo-transform: ") + bad.message + "\n");
    EXPECT_TRUE(fs::is_empty(path("out"))) << "something was written";
    EXPECT_EQ(result.out, "");
}

// Sizes sit just off a whole number of items: 20 bytes are one 16-byte pair and 4 over, 12 are one
// 8-byte real and 4 over. With --length 9 a spectrum needs 9/2 + 1 = 5 values, and 4 are given.
// 1e39 is finite as a double but above the largest float, about 3.4e38, so it is refused only
// under float32. The gzip bytes carry an explicit length of 6, since a plain literal would end at
// the first zero byte. The long line is 2 << 20 = 2097152 digits, twice the limit, and the message
// shows only its start.
INSTANTIATE_TEST_SUITE_P(
    Tool, BadInputs,
    testing::Values(
        BadInput{"a_word", "", "1\n2\nthree\n4\n", "line 3 is not one or two numbers: 'three'"},
        BadInput{"three_numbers", "", "# x\n1 2 3\n", "line 2 is not one or two numbers: '1 2 3'"},
        BadInput{"a_trailing_comma", "", "1,\n", "line 1 is not one or two numbers: '1,'"},
        BadInput{"two_commas", "", "1,,2\n", "line 1 is not one or two numbers: '1,,2'"},
        BadInput{"infinity", "", "1\ninf\n", "line 2 holds a value that is not finite: 'inf'"},
        BadInput{"nan", "", "1 nan\n2\n", "line 1 holds a value that is not finite: '1 nan'"},
        BadInput{"too_large", "", "1e999\n2\n", "line 1 holds a value that is not finite: '1e999'"},
        BadInput{"empty", "", "", "the input holds no samples"},
        BadInput{"comments_only", "", "# nothing\n\n", "the input holds no samples"},
        BadInput{"truncated_binary", "--binary", std::string(20, '\0'),
                 "the binary input is truncated: its 20 bytes are not whole pairs of float64 (16 bytes each)"},
        BadInput{"channel_of_text", "--channel 2", "1\n2\n", CHANNEL_OF_TEXT},
        BadInput{"truncated_float32", "--binary --type float32", std::string(10, '\0'),
                 "the binary input is truncated: its 10 bytes are not whole pairs of float32 (8 bytes each)"},
        BadInput{"truncated_real_float32", "--real --binary --type float32", std::string(6, '\0'),
                 "the binary input is truncated: its 6 bytes are not whole float32 reals (4 bytes each)"},
        BadInput{"float32_too_large", "--type float32", "1\n1e39\n", "line 2 holds a value that is not finite: '1e39'"},
        BadInput{"two_numbers_of_real_samples", "--real", "1\n2 3\n",
                 "line 2 holds two numbers, and --real takes one real sample a line: '2 3'"},
        BadInput{"truncated_real_binary", "--real --binary", std::string(12, '\0'),
                 "the binary input is truncated: its 12 bytes are not whole float64 reals (8 bytes each)"},
        BadInput{"a_spectrum_of_another_length", "--real --inverse --length 9", "1\n2\n3\n4\n",
                 "--real --inverse takes the N/2 + 1 values of the spectrum of N real samples (N is --length, or "
                 "2 (values - 1)), and the input holds 4 for --length 9"},
        BadInput{"a_short_row", "--shape 2,2", "1 2\n3\n", "line 2 holds 1 value, not a row of 2"},
        BadInput{"too_few_rows", "--shape 4,2", "1 2\n3 4\n",
                 "the input holds 4 values, and an array of 4x2 holds 8"},
        BadInput{"a_word_in_a_row", "--shape 2,2", "1 x\n3 4\n", "line 1 is not a row of numbers: '1 x'"},
        BadInput{"fewer_samples_than_a_frame", "--frames 8", "1\n2\n3\n",
                 "the input holds 3 samples, fewer than one frame of 8; --pad pads it with zeros to one"},
        // Bytes that are not printable are shown, not sent to the terminal.
        BadInput{"control_bytes", "", "\x1b[31m1\n", "line 1 is not one or two numbers: '\\x1b[31m1'"},
        BadInput{"gzip", "", std::string("\x1f\x8b\x08\x00\x00\x00", 6),
                 "line 1 is not one or two numbers: '\\x1f\\x8b\\x08\\x00\\x00\\x00'"},
        BadInput{"a_backslash_and_a_tab", "", "1\\\t2\n", "line 1 is not one or two numbers: '1\\\\\\t2'"},
        // Text is parsed as it is read; a line is not kept past 1 MiB.
        BadInput{"a_line_of_two_megabytes", "", "1\n" + std::string(2 << 20, '7'),
                 "line 2 is longer than 1048576 bytes: '777777777777777777777777777777777777777777777777777777777777...'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolTest, AFileThatCannotBeReadIsNamedInOneLine) {
    // No file is created under this name, so opening it must fail.
    const std::string missing = path("missing");
    // The path goes in double quotes, so that a space in the temporary directory's name does not
    // split it into two arguments.
    const ToolRun result = run(std::string(1, '"').append(missing).append(1, '"'));
    EXPECT_EQ(result.status, 1);
    // rfind with position 0 can match only at the very start, so this tests a prefix. The reason
    // that follows the colon is left out of the comparison, as its words may differ between
    // systems.
    EXPECT_EQ(result.err.rfind(std::string("fftdemo-transform: cannot read '").append(missing).append("': "), 0), 0u)
        << result.err;
    // The end of the message is not compared, so counting the newlines is what holds it to one
    // line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

// A command line that the tool cannot take: status 2, and one line that
// says what is wrong and where to look.
struct BadCommand {
    // The test's name suffix, under the same rules as in BadInput: unique, and only letters,
    // digits and underscores.
    const char* name;
    // The whole command line after the program's name. Quotes in it are for the shell: -o \"\"
    // passes an argument that is there but empty, unlike a bare -o.
    const char* arguments;
    // The text between the program's name and the closing pointer to --help, both of which the
    // test adds.
    const char* message;
};
// Shows a failing row by its arguments, as the overload for BadInput does.
void PrintTo(const BadCommand& c, std::ostream* os) { *os << '"' << c.arguments << '"'; }

// A class of its own, because a parameterized fixture has one parameter type and these rows carry
// no input.
class BadCommands : public ToolTest, public testing::WithParamInterface<BadCommand> {};

TEST_P(BadCommands, AreUsageErrors) {
    const BadCommand& bad = GetParam();
    // The second argument is standard input. One valid sample is given there, so that the refusal
    // can come only from the command line and not from missing or malformed data.
    const ToolRun result = run(bad.arguments, "1\n");
    // Status 2 marks a wrong command line, apart from the 1 that bad input gives, so scripts can
    // tell the two cases from each other.
    EXPECT_EQ(result.status, 2);
    // One line, as the manual says: it once held a second.
    EXPECT_EQ(result.err, std::string("fftdemo-transform: ") + bad.message + " (see fftdemo-transform --help)\n");
    EXPECT_EQ(result.out, "");
}

// Each message quotes the value it refuses, so a change of wording or of a limit in the tool must
// be made here as well. The values lie just outside a rule: 1e-310 is above 0 and can be held as a
// double, but its reciprocal, 1e310, is beyond the largest double, about 1.8e308. 65536,65536 has
// valid dims whose product, 2^32, is above 2^27. Several rows pair options that are valid alone,
// such as --all with --frames, and expect the message for the combination.
INSTANTIATE_TEST_SUITE_P(
    Tool, BadCommands,
    testing::Values(BadCommand{"unknown_option", "--fast", "unknown option --fast"},
                    BadCommand{"threads_not_a_number", "--threads many",
                               "--threads needs a number of threads from 0 (one per processor) to 256, not 'many'"},
                    // Once taken as 256 without a word.
                    BadCommand{"threads_too_many", "--threads 100000",
                               "--threads needs a number of threads from 0 (one per processor) to 256, not '100000'"},
                    // Once written to standard output.
                    BadCommand{"output_empty", "-o \"\"", "option -o needs a file name, not an empty one"},
                    BadCommand{"output_long_empty", "--output=", "option --output needs a file name, not an empty one"},
                    BadCommand{"output_long_without_name", "--output", "option --output needs a file name"},
                    // Once accepted, the polar table printed twice over.
                    BadCommand{"all_and_polar", "--all --polar", "--all prints the polar form already; --polar is for one table"},
                    BadCommand{"format_unknown", "--format=xml", "--format is table, csv or binary, not 'xml'"},
                    BadCommand{"format_without_value", "--format", "option --format needs a value"},
                    BadCommand{"type_unknown", "--type float16", "--type is float64 or float32, not 'float16'"},
                    BadCommand{"type_without_value", "--type", "option --type needs a value"},
                    BadCommand{"channel_zero", "--channel 0", "--channel needs a channel number from 1, not '0'"},
                    BadCommand{"sample_rate_negative", "--sample-rate -5",
                               "--sample-rate needs a rate in hertz above 0 whose reciprocal is finite, not '-5'"},
                    // Written, and then a traceback of the picture's.
                    BadCommand{"sample_rate_without_a_finite_reciprocal", "--sample-rate 1e-310",
                               "--sample-rate needs a rate in hertz above 0 whose reciprocal is finite, not '1e-310'"},
                    BadCommand{"two_files", "a b", "only one input file, not also 'b'"},
                    BadCommand{"output_without_name", "-o", "option -o needs a file name"},
                    BadCommand{"value_for_a_flag", "--inverse=yes", "option --inverse takes no value"},
                    BadCommand{"channel_of_binary", "--binary --channel 2",
                               "--channel is for audio files, not --binary input"},
                    BadCommand{"window_unknown", "--window kaiser", "--window is hann, hamming or blackman, not 'kaiser'"},
                    BadCommand{"window_of_the_inverse", "--inverse --window hann", "--window is for the forward transform"},
                    BadCommand{"frames_of_zero", "--frames 0",
                               "--frames needs a frame length from 1 to 2^27 samples, not '0'"},
                    BadCommand{"length_zero", "--real --inverse --length 0",
                               "--length needs a number of real samples from 1 to 2^27, not '0'"},
                    BadCommand{"length_of_the_forward", "--real --length 9",
                               "--length is for --real --inverse of one signal (--shape gives an array's)"},
                    BadCommand{"hop_zero", "--frames 8 --hop 0", "--hop needs a number of samples from 1 to 2^27, not '0'"},
                    BadCommand{"hop_without_frames", "--hop 4", "--hop needs --frames, the length of each frame"},
                    BadCommand{"frames_of_the_inverse", "--inverse --frames 8", "--frames is for the forward transform"},
                    BadCommand{"frames_and_all", "--all --frames 8", "--all is for one transform, not --frames"},
                    BadCommand{"real_inverse_all", "--real --inverse --all", "--all with --real is for the forward transform"},
                    BadCommand{"real_inverse_polar", "--real --inverse --polar",
                               "--real --inverse writes real samples, which have no polar form"},
                    BadCommand{"shape_of_one_dim", "--shape 64",
                               "--shape needs 2 or 3 dims from 1, such as 480,640 or 8,16,32, their product at most "
                               "2^27, not '64'"},
                    BadCommand{"shape_of_a_zero", "--shape 6,0",
                               "--shape needs 2 or 3 dims from 1, such as 480,640 or 8,16,32, their product at most "
                               "2^27, not '6,0'"},
                    BadCommand{"shape_too_large", "--shape 65536,65536",
                               "--shape needs 2 or 3 dims from 1, such as 480,640 or 8,16,32, their product at most "
                               "2^27, not '65536,65536'"},
                    BadCommand{"shape_inverse_of_text", "--shape 2,2 --inverse",
                               "--shape --inverse reads raw float64 pairs (--binary)"},
                    BadCommand{"shape_and_frames", "--shape 2,2 --frames 4", "--shape is one array, not --frames"},
                    BadCommand{"real_inverse_pad", "--real --inverse --pad",
                               "--real --inverse takes the N/2 + 1 values of a spectrum, which --pad cannot make"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef __linux__
// Standard input a terminal (script's), no file named: the usage at once,
// status 2, rather than a wait for typing.
// Raw bytes are not written to a terminal.
TEST_F(ToolTest, BinaryOutputToATerminalIsAUsageError) {
    // Without both programs a terminal cannot be set up here, so the test is skipped and not
    // failed.
    if (!fs::exists("/usr/bin/script") || !fs::exists("/usr/bin/timeout")) GTEST_SKIP() << "no script(1) or timeout(1)";
    write("in", "1\n1\n");
    // script runs the tool on a pseudo-terminal, so the tool's standard output is a terminal
    // although the test has none. Its options keep it quiet (q), return the command's own status
    // (e) and name the command (c), and its log goes to /dev/null. What the terminal shows is
    // copied to script's standard output, and so to the file "typed". The single quotes hold the
    // tool's command together as one argument, with double quotes inside for the paths.
    const std::string command = "/usr/bin/timeout 20 /usr/bin/script -qec '\"" + std::string(FFTDEMO_TRANSFORM_PATH) +
                                "\" --format binary \"" + path("in") + "\"' /dev/null </dev/null >\"" + path("typed") +
                                "\" 2>&1";
    // The tool's 2 comes back through script and timeout. A run that hangs is ended after 20
    // seconds and gives 124 instead.
    EXPECT_EQ(exit_status_of(command), 2);
    // A search and not an equality, because the terminal turns each newline into a carriage return
    // and a newline, and mixes both streams.
    EXPECT_NE(read_file(path("typed")).find("--format binary writes raw bytes"), std::string::npos);
}

TEST_F(ToolTest, ATerminalForInputGetsTheUsageAndNoWait) {
    if (!fs::exists("/usr/bin/script") || !fs::exists("/usr/bin/timeout")) GTEST_SKIP() << "no script(1) or timeout(1)";
    // No file and no option is given, so the tool's standard input is the pseudo-terminal. The
    // /dev/null here is the input of script, not of the tool.
    const std::string command = "/usr/bin/timeout 20 /usr/bin/script -qec '\"" + std::string(FFTDEMO_TRANSFORM_PATH) +
                                "\"' /dev/null </dev/null >\"" + path("typed") + "\" 2>&1";
    EXPECT_EQ(exit_status_of(command), 2);
    EXPECT_NE(read_file(path("typed")).find("usage: fftdemo-transform [options] [FILE]"), std::string::npos);
}
#endif

TEST_F(ToolTest, HelpAndVersion) {
    const ToolRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: fftdemo-transform [options] [FILE]\n", 0), 0u);
    // The leading newline in the last entry ties the lone dash to the start of a line. Without it,
    // a dash elsewhere in the help could match.
    for (const char* option : {"-h, --help", "-o, --output FILE", "\n  -   "}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const ToolRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    // Only the start is compared: the version must be the one the linked library reports, while
    // the kernel named after it may depend on the machine.
    EXPECT_EQ(version.out.rfind(std::string("fftdemo-transform ") + fftdemo_version() + " (engine kernel ", 0), 0u);
}

#ifndef _WIN32
// Help and version to a full or closed standard output fail, with one line.
TEST_F(ToolTest, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* option : {"--help", "--version"}) {
        // The path is joined to its neighbours as adjacent string literals, which works only while
        // the macro expands to a literal.
        std::string command = "\"" FFTDEMO_TRANSFORM_PATH "\" ";
        // Every write to /dev/full fails for lack of space. Short text can wait in a buffer, so
        // the error may show only when the tool flushes. The single > empties "err" on each pass,
        // so the second option is not judged by the first one's line.
        command.append(option).append(" >/dev/full 2>\"").append(path("err")).append("\"");
        EXPECT_EQ(exit_status_of(command), 1) << option;
        EXPECT_EQ(read_file(path("err")), "fftdemo-transform: cannot write standard output: No space left on device\n")
            << option;
    }
}

// `--` ends the options, so that a file may start with '-'; --output is -o.
TEST_F(ToolTest, DoubleDashAndTheLongOutputOption) {
    write("-dashed", "1\n1\n");
    // The tool runs from inside the directory so that the argument really starts with '-'. A full
    // path would start with '/' and prove nothing about the double dash. The relative out.csv
    // lands in the same directory.
    const std::string command = "cd \"" + dir_.string() + "\" && \"" + std::string(FFTDEMO_TRANSFORM_PATH) +
                                "\" --format csv --output=out.csv -- -dashed";
    ASSERT_EQ(exit_status_of(command), 0);
    // Two samples of 1 give their sum, 2, at index 0 and their difference, 0, at index 1.
    EXPECT_EQ(read_file(path("out.csv")), "index,re,im\n0,2,0\n1,0,0\n");
}
#endif

}  // namespace
