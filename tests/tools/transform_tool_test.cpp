// SPDX-License-Identifier: MIT
// fftdemo-transform run as a process: its results against the engine's own
// transform of the same values, bit for bit, in every input and output form;
// the way back within a few ulps; and a table of bad inputs and command
// lines, each with its one line, its exit status and no output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#ifdef FFTDEMO_TOOL_SNDFILE
#include <sndfile.h>
#endif

#include "fftdemo.h"
#include "process.h"
#include "test_output.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// A directory of the test's own, removed at its end.
class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fftdemo_tool_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // The tool with `arguments`, its standard input from the file `input`
    // (none: an empty file).
    ToolRun run(const std::string& arguments, const std::string& input = "") const {
        const std::string in = path("stdin");
        if (!fs::exists(in) || input.empty()) write("stdin", "");
        if (!input.empty()) write("stdin", input);
        std::ostringstream command;
        command << '"' << fs::path(FFTDEMO_TRANSFORM_PATH).make_preferred().string() << "\" " << arguments << " <\""
                << in << "\" >\"" << path("stdout") << "\" 2>\"" << path("stderr") << '"';
        const int status = exit_status_of(command.str());
        std::string err = read_file(path("stderr"));
#ifdef _WIN32
        // Standard error is a text stream there: its lines end in CR LF.
        err.erase(std::remove(err.begin(), err.end(), '\r'), err.end());
#endif
        return {status, read_file(path("stdout")), err};
    }

    fs::path dir_;
};

std::vector<fftdemo_complex> random_values(std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<fftdemo_complex> values(n);
    for (auto& v : values) v = {value(random), value(random)};
    return values;
}

std::string shortest(double x) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
}

// The engine's transform of the values, as the tool should give it.
std::vector<fftdemo_complex> transformed(std::vector<fftdemo_complex> values, int direction = FFTDEMO_FORWARD) {
    fftdemo_plan* plan = nullptr;
    EXPECT_EQ(fftdemo_plan_create(&plan, values.size()), FFTDEMO_OK);
    EXPECT_EQ(fftdemo_transform(plan, values.data(), direction), FFTDEMO_OK);
    fftdemo_plan_destroy(plan);
    return values;
}

// The values of the tool's CSV output: its header, then index,re,im rows.
std::vector<fftdemo_complex> parse_csv(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::vector<fftdemo_complex> values;
    std::getline(lines, line);
    EXPECT_EQ(line, "index,re,im");
    while (std::getline(lines, line) && !line.empty()) {
        const auto first = line.find(','), second = line.find(',', first + 1);
        EXPECT_EQ(std::stoul(line.substr(0, first)), values.size()) << line;
        fftdemo_complex v{};
        std::from_chars(line.data() + first + 1, line.data() + second, v.re);
        std::from_chars(line.data() + second + 1, line.data() + line.size(), v.im);
        values.push_back(v);
    }
    return values;
}

// Doubles as the tool's binary form has them, little-endian on every
// machine, and back.
std::string little_endian(const double* values, std::size_t count) {
    std::string bytes(count * sizeof(double), '\0');
    for (std::size_t k = 0; k < count; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[k], sizeof bits);
        for (std::size_t b = 0; b < sizeof bits; ++b) bytes[k * sizeof bits + b] = static_cast<char>(bits >> (8 * b));
    }
    return bytes;
}

std::vector<double> doubles_of(const std::string& bytes) {
    std::vector<double> values(bytes.size() / sizeof(double));
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::uint64_t bits = 0;
        for (std::size_t b = 0; b < sizeof bits; ++b) {
            bits |= std::uint64_t{static_cast<unsigned char>(bytes[k * sizeof bits + b])} << (8 * b);
        }
        std::memcpy(&values[k], &bits, sizeof bits);
    }
    return values;
}

std::string as_binary(const std::vector<fftdemo_complex>& values) {
    return little_endian(&values.data()->re, 2 * values.size());
}

std::vector<fftdemo_complex> from_binary(const std::string& bytes) {
    const std::vector<double> parts = doubles_of(bytes);
    std::vector<fftdemo_complex> values(parts.size() / 2);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = {parts[2 * k], parts[2 * k + 1]};
    return values;
}

void expect_same_bits(const std::vector<fftdemo_complex>& actual, const std::vector<fftdemo_complex>& expected,
                      const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(std::memcmp(&actual[i], &expected[i], sizeof actual[i]), 0)
            << what << ": value " << i << " is " << actual[i].re << " " << actual[i].im << ", not " << expected[i].re
            << " " << expected[i].im;
    }
}

// Each text form of the same 64 values gives the engine's bits.
TEST_F(ToolTest, EveryTextFormGivesTheEnginesBits) {
    const std::vector<fftdemo_complex> values = random_values(64, 1);
    std::vector<fftdemo_complex> reals = values;
    for (auto& v : reals) v.im = 0;
    struct Form {
        const char* name;
        std::string text;
        const std::vector<fftdemo_complex>* values;
    };
    std::string blanks, comma, tabs_and_signs, only_re, commented;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string re = shortest(values[i].re), im = shortest(values[i].im);
        blanks += re + " " + im + "\n";
        comma += re + "," + im + "\r\n";
        tabs_and_signs += "\t" + (values[i].re >= 0 ? "+" + re : re) + " ,\t" + im + "  \n";
        only_re += re + "\n";
        commented += (i % 8 == 0 ? "# block " + std::to_string(i) + "\n\n   \n" : "") + "  " + re + "   " + im + "\n";
    }
    for (const Form& form : {Form{"blanks", blanks, &values}, Form{"comma and CR LF", comma, &values},
                             Form{"tabs, signs and a spaced comma", tabs_and_signs, &values},
                             Form{"real parts alone", only_re, &reals}, Form{"comments and blank lines", commented, &values}}) {
        const ToolRun result = run("--format csv", form.text);
        ASSERT_EQ(result.status, 0) << form.name << ": " << result.err;
        EXPECT_EQ(result.err, "") << form.name;
        expect_same_bits(parse_csv(result.out), transformed(*form.values), form.name);
    }
}

// CSV names the columns of the polar form for what they hold.
TEST_F(ToolTest, ThePolarFormsCsvNamesItsColumns) {
    const ToolRun polar = run("--polar --format csv", "1\n1\n");
    ASSERT_EQ(polar.status, 0) << polar.err;
    EXPECT_EQ(polar.out, "index,magnitude,phase\n0,2,0\n1,0,1.5707963267948966\n");
    const ToolRun all = run("--all --format csv", "1\n1\n");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "index,re,im\n0,1,0\n1,1,0\n\nindex,re,im\n0,2,0\n1,0,0\n\nindex,magnitude,phase\n0,2,0\n1,0,1.5707963267948966\n");
}

// The last line is a sample whether or not a line end follows it.
TEST_F(ToolTest, ALastLineWithoutALineEndIsASample) {
    for (const char* text : {"1\n2\n3\n4", "1\r\n2\r\n3\r\n4 0.5", "1\n2\n3\n# four\n4\r"}) {
        const ToolRun result = run("--format binary", text);
        ASSERT_EQ(result.status, 0) << text << ": " << result.err;
        const double last_im = std::strstr(text, "0.5") != nullptr ? 0.5 : 0.0;
        expect_same_bits(from_binary(result.out), transformed({{1, 0}, {2, 0}, {3, 0}, {4, last_im}}), text);
    }
}

// Numbers too small for a double are zeros of their sign, as strtod and
// numpy read them; the smallest subnormals stay what they are.
TEST_F(ToolTest, NumbersThatUnderflowAreZerosOfTheirSign) {
    const std::vector<std::pair<const char*, std::vector<fftdemo_complex>>> cases = {
        {"1e-400 -1e-400\n-1e-999,0\n", {{0.0, -0.0}, {-0.0, 0.0}}},
        {"2.4703282292062327e-324\n-2.4703282292062328e-324\n", {{0.0, 0.0}, {-4.9406564584124654e-324, 0.0}}},
        {"5e-324 -1e-310\n1e-400\n", {{4.9406564584124654e-324, -1e-310}, {0.0, 0.0}}},
    };
    for (const auto& [text, values] : cases) {
        const ToolRun result = run("--format binary", text);
        ASSERT_EQ(result.status, 0) << text << ": " << result.err;
        expect_same_bits(from_binary(result.out), transformed(values), text);
    }
}

TEST_F(ToolTest, BinaryInAndOutGiveTheEnginesBitsOnAnyNumberOfThreads) {
    const std::vector<fftdemo_complex> values = random_values(1 << 18, 2);
    write("in.bin", as_binary(values));
    for (const char* threads : {"1", "4", "0"}) {
        const ToolRun result = run("--binary --format binary --inverse --threads " + std::string(threads) + " \"" +
                               path("in.bin") + "\"");
        ASSERT_EQ(result.status, 0) << result.err;
        expect_same_bits(from_binary(result.out), transformed(values, FFTDEMO_INVERSE),
                         std::string("threads ") + threads);
    }
}

TEST_F(ToolTest, ForwardThenInverseGivesTheInputBack) {
    const std::vector<fftdemo_complex> values = random_values(4096, 3);
    write("in.bin", as_binary(values));
    ASSERT_EQ(run("--binary --format binary -o \"" + path("spectrum.bin") + "\" \"" + path("in.bin") + "\"").status, 0);
    const ToolRun back = run("--binary --inverse --format binary \"" + path("spectrum.bin") + "\"");
    ASSERT_EQ(back.status, 0) << back.err;
    const std::vector<fftdemo_complex> result = from_binary(back.out);
    ASSERT_EQ(result.size(), values.size());
    const double tolerance = 8 * 12 * 10.0 * std::numeric_limits<double>::epsilon();  // a few ulps of 10, log2 N
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(result[i].re, values[i].re, tolerance) << i;
        EXPECT_NEAR(result[i].im, values[i].im, tolerance) << i;
    }
}

std::string reals_as_binary(const std::vector<double>& values) { return little_endian(values.data(), values.size()); }

std::vector<double> random_reals(std::size_t n, unsigned seed) {
    std::vector<double> reals;
    for (const fftdemo_complex& v : random_values((n + 1) / 2, seed)) reals.insert(reals.end(), {v.re, v.im});
    reals.resize(n);
    return reals;
}

// The engine's real transform of each frame alone: the window's weights
// applied first, where there are any.
std::vector<fftdemo_complex> real_spectra(const std::vector<double>& signal, std::size_t size, std::size_t hop,
                                          std::size_t frames, const std::vector<double>& weights = {}) {
    fftdemo_plan* plan = nullptr;
    EXPECT_EQ(fftdemo_plan_create_real(&plan, size), FFTDEMO_OK);
    std::vector<fftdemo_complex> spectra;
    for (std::size_t f = 0; f < frames; ++f) {
        std::vector<double> frame(size, 0.0);
        for (std::size_t n = 0; n < size && f * hop + n < signal.size(); ++n) {
            frame[n] = signal[f * hop + n] * (weights.empty() ? 1.0 : weights[n]);
        }
        std::vector<fftdemo_complex> spectrum(size / 2 + 1);
        EXPECT_EQ(fftdemo_real_forward(plan, frame.data(), spectrum.data()), FFTDEMO_OK);
        spectra.insert(spectra.end(), spectrum.begin(), spectrum.end());
    }
    fftdemo_plan_destroy(plan);
    return spectra;
}

// Real samples give the engine's real transform, one frame or many, on any
// number of threads; the spectrum goes back to the samples' bits that the
// engine's inverse gives.
TEST_F(ToolTest, RealSamplesGiveTheEnginesRealTransformFrameByFrame) {
    const std::vector<double> signal = random_reals(5000, 4);
    write("in.bin", reals_as_binary(signal));
    struct Case {
        const char* arguments;
        std::size_t size, hop, frames;
    };
    for (const Case& c : {Case{"--pad", 8192, 8192, 1}, Case{"--frames 1024", 1024, 1024, 4},
                          Case{"--frames 256 --hop 100 --pad", 256, 100, 49}, Case{"--frames 4096 --hop 1", 4096, 1, 905}}) {
        for (const char* threads : {"1", "7"}) {
            const std::string what = std::string(c.arguments) + " --threads " + threads;
            const ToolRun result =
                run("--real --binary --format binary " + what + " \"" + path("in.bin") + "\"");
            ASSERT_EQ(result.status, 0) << result.err;
            expect_same_bits(from_binary(result.out), real_spectra(signal, c.size, c.hop, c.frames), what);
        }
    }
    const ToolRun spectrum = run("--real --binary --format binary --frames 4096 \"" + path("in.bin") + "\"");
    write("spectrum.bin", spectrum.out);
    const ToolRun back = run("--real --inverse --binary --format binary \"" + path("spectrum.bin") + "\"");
    ASSERT_EQ(back.status, 0) << back.err;
    fftdemo_plan* plan = nullptr;
    ASSERT_EQ(fftdemo_plan_create_real(&plan, 4096), FFTDEMO_OK);
    std::vector<double> expected(4096);
    fftdemo_real_inverse(plan, from_binary(spectrum.out).data(), expected.data());
    fftdemo_plan_destroy(plan);
    ASSERT_EQ(back.out, reals_as_binary(expected));
}

// A frame's samples are multiplied by the window's weights, each computed
// from its angle as the tool's documentation writes it; the result is the
// engine's transform of those products.
TEST_F(ToolTest, AWindowWeighsEachFrameBeforeItsTransform) {
    const std::vector<double> signal = random_reals(64, 5);
    write("in.bin", reals_as_binary(signal));
    const std::size_t size = 16;
    std::vector<double> hann(size);
    for (std::size_t n = 0; n < size; ++n) {
        hann[n] = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(n) / static_cast<double>(size));
    }
    const ToolRun result = run("--real --binary --format binary --window hann --frames 16 --hop 8 \"" + path("in.bin") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    expect_same_bits(from_binary(result.out), real_spectra(signal, size, 8, 7, hann), "hann");
}

// What --frames and --pad tell: the zeros padded, or the samples left out.
TEST_F(ToolTest, FramesSayWhatTheyPadOrLeaveOut) {
    EXPECT_EQ(run("--frames 4 --hop 3", "1\n2\n3\n4\n5\n6\n7\n8\n").err,
              "fftdemo-transform: the last 1 samples fill no whole frame and are left out; --pad pads them with zeros "
              "to one more frame\n");
    EXPECT_EQ(run("--frames 4 --hop 3 --pad", "1\n2\n3\n4\n5\n6\n7\n8\n").err,
              "fftdemo-transform: padded the last frame with 2 zeros\n");
    const ToolRun csv = run("--real --frames 2 --sample-rate 8 --format csv", "1\n2\n3\n4\n");
    EXPECT_EQ(csv.out,
              "# sample_rate 8\n# real 2\n# frames 2 hop 2\nindex,re,im,hertz\n0,3,0,0\n1,-1,0,4\n\n"
              "index,re,im,hertz\n0,7,0,0\n1,-1,0,4\n");
    const ToolRun back = run("--real --inverse", "3\n-1\n");
    EXPECT_EQ(back.out, "  no.   real\r\n 0      1.00000000\r\n 1      2.00000000\r\n\r\n");
}

// --shape: text rows and raw float64 give the engine's grid transform, bit
// for bit, written as rows.
TEST_F(ToolTest, AShapeGivesTheEnginesGridTransform) {
    const std::vector<std::size_t> dims{8, 4, 16};
    const std::size_t n = 8 * 4 * 16, bins = 8 * 4 * 9;
    const std::vector<double> reals = random_reals(n, 6);
    std::string text;
    for (std::size_t k = 0; k < n; ++k) text += shortest(reals[k]) + (k % 16 == 15 ? "\n" : " ");
    write("rows.txt", text);
    write("reals.bin", reals_as_binary(reals));
    std::vector<fftdemo_complex> values(n);
    for (std::size_t k = 0; k < n; ++k) values[k] = {reals[k], 0.0};
    fftdemo_plan *complex = nullptr, *real = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd(&complex, 3, dims.data()), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create_nd_real(&real, 3, dims.data()), FFTDEMO_OK);
    std::vector<fftdemo_complex> spectrum = values, half(bins);
    fftdemo_transform(complex, spectrum.data(), FFTDEMO_FORWARD);
    fftdemo_real_forward(real, reals.data(), half.data());
    for (const char* input : {"rows.txt", "reals.bin"}) {
        const bool binary = std::string(input) == "reals.bin";
        if (!binary) {
            const ToolRun rows = run("--shape 8,4,16 --format binary \"" + path(input) + "\"");
            ASSERT_EQ(rows.status, 0) << rows.err;
            expect_same_bits(from_binary(rows.out), spectrum, "complex, text rows");
        }
        const ToolRun result = run(std::string("--real --shape 8,4,16 --format binary --threads 3 ") +
                                   (binary ? "--binary " : "") + "\"" + path(input) + "\"");
        ASSERT_EQ(result.status, 0) << result.err;
        expect_same_bits(from_binary(result.out), half, std::string("real, ") + input);
    }
    write("half.bin", as_binary(half));
    const ToolRun back = run("--real --inverse --binary --shape 8,4,16 --format binary \"" + path("half.bin") + "\"");
    ASSERT_EQ(back.status, 0) << back.err;
    std::vector<double> expected(n);
    fftdemo_real_inverse(real, half.data(), expected.data());
    EXPECT_EQ(back.out, reals_as_binary(expected));
    fftdemo_plan_destroy(complex);
    fftdemo_plan_destroy(real);
    // The text form: the shape, then a row a line.
    EXPECT_EQ(run("--shape 2,2 --format csv", "1 2\n3,4\n").out, "# shape 2,2\n10,0,-2,0\n-4,0,0,0\n");
}

#ifdef __linux__
// An output that is not a regular file is written in place, not replaced
// by a rename: a pipe stays a pipe, and the reader gets every byte.
TEST_F(ToolTest, AnOutputThatIsNotARegularFileIsWrittenInPlace) {
    const std::string pipe = path("pipe");
    ASSERT_EQ(exit_status_of("mkfifo \"" + pipe + "\""), 0);
    // The reader gives up after 20 s, should nothing ever open the pipe to write.
    const std::string command = "( timeout 20 cat \"" + pipe + "\" >\"" + path("read") + "\" 2>/dev/null </dev/null & ) ; \"" +
                                std::string(FFTDEMO_TRANSFORM_PATH) + "\" --format csv -o \"" + pipe + "\" <\"" +
                                path("in") + "\"";
    write("in", "1\n1\n");
    ASSERT_EQ(exit_status_of(command), 0);
    EXPECT_TRUE(fs::is_fifo(pipe));
    for (int tries = 0; tries < 100 && read_file(path("read")).size() < 20; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(read_file(path("read")), "index,re,im\n0,2,0\n1,0,0\n");
    // in, pipe and read: no temporary file beside the pipe.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}
#endif

#ifndef _WIN32
// -o writes the file that `>` would write, and keeps what `>` keeps.
class OutputPaths : public ToolTest {
protected:
    static constexpr const char* EXPECTED = "index,re,im\n0,2,0\n1,0,0\n";
    ToolRun transform_to(const std::string& output) { return run("--format csv -o \"" + output + "\"", "1\n1\n"); }
    // The names in the test's folder but the tool's standard streams.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdin" && name != "stdout" && name != "stderr") found.push_back(name);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

// An input longer than any valid one is refused before it is read: a
// sparse file of 100 GB once asked for its memory.
TEST_F(ToolTest, AFileLongerThanAnyInputIsRefusedAtOnce) {
    { std::ofstream(path("sparse")); }
    fs::resize_file(path("sparse"), std::uintmax_t{100} << 30);
    const ToolRun result = run("\"" + path("sparse") + "\"");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "fftdemo-transform: '" + path("sparse") +
                              "' is longer than any input of at most 2^27 samples (8589934656 bytes)\n");
}

TEST_F(OutputPaths, ASymbolicLinkIsWrittenThrough) {
    write("real.csv", "old");
    fs::create_symlink("real.csv", path("link.csv"));
    const ToolRun result = transform_to(path("link.csv"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    EXPECT_EQ(read_file(path("real.csv")), EXPECTED);
    EXPECT_EQ(names(), (std::vector<std::string>{"link.csv", "real.csv"}));
}

// The temporary file's name is short whatever the file's: names of 232 to
// 250 characters once made it pass NAME_MAX.
TEST_F(OutputPaths, ALongNameIsWritten) {
    for (std::size_t length : {232u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".csv";
        const ToolRun result = transform_to(path(name));
        ASSERT_EQ(result.status, 0) << length << ": " << result.err;
        EXPECT_EQ(read_file(path(name)), EXPECTED);
    }
}

TEST_F(OutputPaths, TheFilesModeIsKept) {
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        write("out.csv", "old");
        fs::permissions(path("out.csv"), mode);
        const ToolRun result = transform_to(path("out.csv"));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(fs::status(path("out.csv")).permissions(), mode);
        EXPECT_EQ(read_file(path("out.csv")), EXPECTED);
    }
}

TEST_F(OutputPaths, EveryHardLinkSeesTheNewContent) {
    write("one.csv", "old");
    fs::create_hard_link(path("one.csv"), path("two.csv"));
    const ToolRun result = transform_to(path("two.csv"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(path("one.csv")), EXPECTED);
    EXPECT_EQ(fs::hard_link_count(path("one.csv")), 2u);
}

TEST_F(OutputPaths, StandardOutputByItsNameReachesWhereStandardOutputGoes) {
    const ToolRun result = transform_to("/dev/stdout");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, EXPECTED);
    EXPECT_TRUE(fs::is_symlink("/dev/stdout") || fs::is_character_file("/dev/stdout"));
}

TEST_F(OutputPaths, AFileThatCannotBeWrittenIsRefusedAndKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes a read-only file, as > does";
    write("ro.csv", "old");
    fs::permissions(path("ro.csv"), fs::perms::owner_read);
    const ToolRun result = transform_to(path("ro.csv"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "fftdemo-transform: cannot write '" + path("ro.csv") + "': Permission denied\n");
    EXPECT_EQ(read_file(path("ro.csv")), "old");
}

// A failed write is status 1 and one line, for a device in place as for a
// file: it was once status 0.
TEST_F(OutputPaths, AFullDeviceIsAnError) {
    for (const char* format : {"table", "csv", "binary"}) {
        const ToolRun result = run(std::string("--all --format ") + format + " -o /dev/full", "1\n2\n3\n4\n");
        EXPECT_EQ(result.status, 1) << format;
        EXPECT_EQ(result.err, "fftdemo-transform: cannot write '/dev/full': No space left on device\n") << format;
    }
}

// A write past the file-size limit fails with one line and status 1, the
// old file as it was and no temporary file left.
TEST_F(OutputPaths, AFileSizeLimitIsAnErrorThatLeavesNothingBehind) {
    write("big.csv", "old");
    std::string many;
    for (int i = 0; i < 65536; ++i) many += "1\n";
    write("many", many);
    const std::string command = "ulimit -f 8; \"" + std::string(FFTDEMO_TRANSFORM_PATH) + "\" -o \"" + path("big.csv") +
                                "\" \"" + path("many") + "\" 2>\"" + path("stderr") + "\"";
    EXPECT_EQ(exit_status_of(command), 1);
    EXPECT_EQ(read_file(path("stderr")), "fftdemo-transform: cannot write '" + path("big.csv") + "': File too large\n");
    EXPECT_EQ(read_file(path("big.csv")), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"big.csv", "many"}));
}

// A signal that ends the tool while it writes removes its temporary file.
TEST_F(OutputPaths, ASignalLeavesNoTemporaryFile) {
    write("many.bin", as_binary(random_values(std::size_t{1} << 21, 9)));
    // In the background: the test waits for the temporary file to appear,
    // then ends the tool, which is still writing some 70 MB of table.
    ASSERT_EQ(exit_status_of("( \"" + std::string(FFTDEMO_TRANSFORM_PATH) + "\" --binary -o \"" + path("out.txt") +
                             "\" \"" + path("many.bin") + "\" 2>/dev/null </dev/null & echo $! >\"" + path("pid") + "\" )"),
              0);
    const std::string pid = read_file(path("pid"));
    auto temporary_there = [&] {
        for (const std::string& name : names()) {
            if (name.rfind(".fftdemo-transform-", 0) == 0) return true;
        }
        return false;
    };
    // Up to a minute: under an emulator on a busy machine, reading and
    // transforming the input before the file appears took over 10 s.
    bool seen = false;
    for (int tries = 0; tries < 12000 && !(seen = temporary_there()); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(seen) << "the tool wrote no temporary file";
    EXPECT_EQ(exit_status_of("kill -TERM " + pid), 0) << "the tool had ended before the signal";
    for (int tries = 0; tries < 6000 && temporary_there(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(temporary_there());
    EXPECT_FALSE(fs::exists(path("out.txt")));
}
#endif

TEST_F(ToolTest, PaddingSaysSoAndTransformsThePaddedSignal) {
    const ToolRun result = run("--pad --format csv", "1\n2\n3\n4\n5\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "fftdemo-transform: padded the 5 samples with 3 zeros to 8\n");
    expect_same_bits(parse_csv(result.out),
                     transformed({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 0}, {0, 0}, {0, 0}}), "padded");
}

// The table form is fftdemo's: its header, its columns, CR LF; the row
// number in full.
// fftdemo's columns, the row number in full and right-aligned as wide as
// the largest, so that the columns stay put at rows 10, 100 and 1000 (they
// shifted there); a table of up to 100 rows is fftdemo's exactly.
TEST_F(ToolTest, TablesHaveTheDemosColumnsAndRowNumbersAsWideAsTheLargest) {
    for (const int rows : {32, 128, 2048}) {
        std::string input;
        for (int i = 0; i < rows; ++i) input += std::to_string(i % 3) + "\n";
        const ToolRun result = run("--all", input);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string header = "  no.   real\timaginary\r\n";
        std::size_t tables = 0;
        for (std::size_t at = result.out.find(header); at != std::string::npos; at = result.out.find(header, at + 1)) {
            ++tables;
        }
        EXPECT_EQ(tables, 3u);
        const std::string pad(rows <= 100 ? 0 : rows <= 1000 ? 1 : 2, ' ');
        const std::string first_row = pad + " 0      0.00000000     0.00000000\r\n";
        EXPECT_EQ(result.out.substr(0, header.size() + first_row.size()), header + first_row) << rows;
        EXPECT_NE(result.out.find("\r\n" + std::to_string(rows - 1) + "      "), std::string::npos) << rows;
        // Every row of the first table has its first value's point in one column.
        std::istringstream lines(result.out);
        std::string line;
        std::getline(lines, line);
        std::size_t point = std::string::npos;
        for (int row = 0; row < rows && std::getline(lines, line); ++row) {
            if (point == std::string::npos) point = line.find('.');
            EXPECT_EQ(line.find('.'), point) << rows << " rows, row " << row << ": " << line;
        }
        EXPECT_EQ(result.out.substr(result.out.size() - 4), "\r\n\r\n");
    }
}

#ifdef FFTDEMO_TOOL_SNDFILE
// A two-channel WAV file of float64 samples: the channel asked for, as real
// values, and the sample rate written for the picture.
TEST_F(ToolTest, AWavFileGivesTheEnginesBitsOfItsChannel) {
    const std::vector<fftdemo_complex> values = random_values(256, 4);
    std::vector<double> frames;
    for (const auto& v : values) {
        frames.push_back(v.re / 16);
        frames.push_back(v.im / 16);
    }
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
    SNDFILE* file = sf_open(path("two.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
    ASSERT_EQ(sf_writef_double(file, frames.data(), 256), 256);
    sf_close(file);

    std::vector<fftdemo_complex> second(256);
    for (std::size_t i = 0; i < 256; ++i) second[i] = {frames[2 * i + 1], 0.0};
    const ToolRun result = run("--channel 2 --format csv \"" + path("two.wav") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string rate = "# sample_rate 8000\n";
    ASSERT_EQ(result.out.substr(0, rate.size()), rate);
    expect_same_bits(parse_csv(result.out.substr(rate.size())), transformed(second), "channel 2");

    const ToolRun missing = run("--channel 3 \"" + path("two.wav") + "\"");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "fftdemo-transform: the audio has 2 channels, so there is no channel 3\n");
}
#endif

#ifdef FFTDEMO_TOOL_SNDFILE
// An audio file written by libsndfile, `frames` frames of one channel.
std::string audio_file(int format, std::size_t frames) {
    const std::string name = testing::TempDir() + "fftdemo_audio_" + std::to_string(format) + ".snd";
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<double> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = std::sin(0.1 * static_cast<double>(i)) / 2;
    EXPECT_EQ(sf_writef_double(file, samples.data(), static_cast<sf_count_t>(frames)), static_cast<sf_count_t>(frames));
    sf_close(file);
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(name);
    return bytes;
}

// A header that promises more frames than the data hold is read for what
// the data hold, in blocks, and said to be truncated: a FLAC header that
// claims 2^36 - 1 samples sized a buffer of them, and a WAV file cut short
// was taken silently.
TEST_F(ToolTest, AudioThatHoldsLessThanItsHeaderSaysIsTruncated) {
    std::string flac = audio_file(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 256);
    ASSERT_GT(flac.size(), 26u);
    ASSERT_EQ(flac.substr(0, 4), "fLaC");
    // STREAMINFO's 36 bits of total samples: the low half of byte 21, then 22 to 25.
    flac[21] = static_cast<char>(flac[21] | 0x0f);
    for (std::size_t i = 22; i < 26; ++i) flac[i] = static_cast<char>(0xff);
    write("huge.flac", flac);
    const ToolRun huge = run("\"" + path("huge.flac") + "\"");
    EXPECT_EQ(huge.status, 1) << huge.err;
    EXPECT_EQ(huge.err, "fftdemo-transform: the audio is truncated: its header promises 68719476735 frames, and it holds 256\n");

    const std::string wav = audio_file(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 256);
    write("cut.wav", wav.substr(0, wav.size() - 8 * 56));
    const ToolRun cut = run("\"" + path("cut.wav") + "\"");
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_EQ(cut.err, "fftdemo-transform: the audio is truncated: its header promises 2048 bytes of data, and it holds 1600\n");
}

// What starts as audio by its magic number, and which libsndfile cannot
// read, is said to be audio, with libsndfile's reason: a lone WAV header
// was taken for bad text, its message cut at the first NUL.
TEST_F(ToolTest, AudioThatLibsndfileCannotReadIsSaidToBeAudio) {
    const std::string lone = audio_file(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16).substr(0, 44);
    write("lone.wav", lone);
    const ToolRun header = run("\"" + path("lone.wav") + "\"");
    EXPECT_EQ(header.status, 1);
    EXPECT_EQ(header.err.rfind("fftdemo-transform: the audio is truncated", 0), 0u) << header.err;
    write("junk.wav", std::string("RIFF\x24\x00\x00\x00WAVEjunkjunkjunk", 24));
    const ToolRun junk = run("\"" + path("junk.wav") + "\"");
    EXPECT_EQ(junk.status, 1);
    EXPECT_EQ(junk.err.rfind("fftdemo-transform: the input is WAV audio, which libsndfile cannot read: ", 0), 0u)
        << junk.err;
    EXPECT_EQ(std::count(junk.err.begin(), junk.err.end(), '\n'), 1);
}

// A FLAC stream of unknown length, as a pipe gives it, is read to its end.
TEST_F(ToolTest, AudioOfUnknownLengthIsReadToItsEnd) {
    std::string flac = audio_file(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 256);
    // Total samples 0: unknown, as an encoder writing to a pipe leaves it.
    flac[21] = static_cast<char>(flac[21] & 0xf0);
    for (std::size_t i = 22; i < 26; ++i) flac[i] = 0;
    write("stream.flac", flac);
    const ToolRun result = run("--format csv \"" + path("stream.flac") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string rate = "# sample_rate 8000\n";
    ASSERT_EQ(result.out.substr(0, rate.size()), rate);
    EXPECT_EQ(parse_csv(result.out.substr(rate.size())).size(), 256u);
}
#endif

// Bad input: one line on standard error, status 1, and no output file, nor
// any temporary file beside where it would be.
struct BadInput {
    const char* name;
    const char* arguments;
    std::string input;
    const char* message;
};
void PrintTo(const BadInput& c, std::ostream* os) { *os << '"' << c.arguments << '"'; }

#ifdef FFTDEMO_TOOL_SNDFILE
constexpr const char* CHANNEL_OF_TEXT = "--channel is for audio input, and the input is not audio that libsndfile reads";
#else
constexpr const char* CHANNEL_OF_TEXT =
    "--channel is for audio input, which this build does not read (built without libsndfile)";
#endif

class BadInputs : public ToolTest, public testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, SayWhatIsWrongInOneLineAndWriteNothing) {
    const BadInput& bad = GetParam();
    write("input", bad.input);
    const std::string output = path("out") + "/result.csv";
    fs::create_directories(path("out"));
    const ToolRun result = run(std::string(bad.arguments) + " -o \"" + output + "\" \"" + path("input") + "\"");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err, std::string("fftdemo-transform: ") + bad.message + "\n");
    EXPECT_TRUE(fs::is_empty(path("out"))) << "something was written";
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Tool, BadInputs,
    testing::Values(
        BadInput{"a_word", "", "1\n2\nthree\n4\n", "line 3 is not one or two numbers: 'three'"},
        BadInput{"three_numbers", "", "# x\n1 2 3\n", "line 2 is not one or two numbers: '1 2 3'"},
        BadInput{"a_trailing_comma", "", "1,\n", "line 1 is not one or two numbers: '1,'"},
        BadInput{"two_commas", "", "1,,2\n", "line 1 is not one or two numbers: '1,,2'"},
        BadInput{"not_a_power_of_two", "", "1\n2\n3\n",
                 "the input holds 3 samples, which is not a power of two; --pad pads it with zeros to 4"},
        BadInput{"infinity", "", "1\ninf\n", "line 2 holds a value that is not finite: 'inf'"},
        BadInput{"nan", "", "1 nan\n2\n", "line 1 holds a value that is not finite: '1 nan'"},
        BadInput{"too_large", "", "1e999\n2\n", "line 1 holds a value that is not finite: '1e999'"},
        BadInput{"empty", "", "", "the input holds no samples"},
        BadInput{"comments_only", "", "# nothing\n\n", "the input holds no samples"},
        BadInput{"truncated_binary", "--binary", std::string(20, '\0'),
                 "the binary input is truncated: its 20 bytes are not whole pairs of float64 (16 bytes each)"},
        BadInput{"channel_of_text", "--channel 2", "1\n2\n", CHANNEL_OF_TEXT},
        BadInput{"two_numbers_of_real_samples", "--real", "1\n2 3\n",
                 "line 2 holds two numbers, and --real takes one real sample a line: '2 3'"},
        BadInput{"truncated_real_binary", "--real --binary", std::string(12, '\0'),
                 "the binary input is truncated: its 12 bytes are not whole float64 reals (8 bytes each)"},
        BadInput{"a_spectrum_of_no_power_of_two", "--real --inverse", "1\n2\n3\n4\n",
                 "--real --inverse takes the N/2 + 1 values of the spectrum of N real samples, N a power of two, and "
                 "the input holds 4"},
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
    const std::string missing = path("missing");
    const ToolRun result = run(std::string(1, '"').append(missing).append(1, '"'));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind(std::string("fftdemo-transform: cannot read '").append(missing).append("': "), 0), 0u)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

// A command line that the tool cannot take: status 2, and one line that
// says what is wrong and where to look.
struct BadCommand {
    const char* name;
    const char* arguments;
    const char* message;
};
void PrintTo(const BadCommand& c, std::ostream* os) { *os << '"' << c.arguments << '"'; }

class BadCommands : public ToolTest, public testing::WithParamInterface<BadCommand> {};

TEST_P(BadCommands, AreUsageErrors) {
    const BadCommand& bad = GetParam();
    const ToolRun result = run(bad.arguments, "1\n");
    EXPECT_EQ(result.status, 2);
    // One line, as the manual says: it once held a second.
    EXPECT_EQ(result.err, std::string("fftdemo-transform: ") + bad.message + " (see fftdemo-transform --help)\n");
    EXPECT_EQ(result.out, "");
}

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
                    BadCommand{"frames_not_a_power_of_two", "--frames 1000",
                               "--frames needs a frame length that is a power of two from 1 to 2^27, not '1000'"},
                    BadCommand{"hop_zero", "--frames 8 --hop 0", "--hop needs a number of samples from 1 to 2^27, not '0'"},
                    BadCommand{"hop_without_frames", "--hop 4", "--hop needs --frames, the length of each frame"},
                    BadCommand{"frames_of_the_inverse", "--inverse --frames 8", "--frames is for the forward transform"},
                    BadCommand{"frames_and_all", "--all --frames 8", "--all is for one transform, not --frames"},
                    BadCommand{"real_inverse_all", "--real --inverse --all", "--all with --real is for the forward transform"},
                    BadCommand{"real_inverse_polar", "--real --inverse --polar",
                               "--real --inverse writes real samples, which have no polar form"},
                    BadCommand{"shape_of_one_dim", "--shape 64",
                               "--shape needs 2 or 3 dims, each a power of two, such as 64,64 or 8,16,32, their "
                               "product at most 2^27, not '64'"},
                    BadCommand{"shape_not_a_power_of_two", "--shape 6,8",
                               "--shape needs 2 or 3 dims, each a power of two, such as 64,64 or 8,16,32, their "
                               "product at most 2^27, not '6,8'"},
                    BadCommand{"shape_too_large", "--shape 65536,65536",
                               "--shape needs 2 or 3 dims, each a power of two, such as 64,64 or 8,16,32, their "
                               "product at most 2^27, not '65536,65536'"},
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
    if (!fs::exists("/usr/bin/script") || !fs::exists("/usr/bin/timeout")) GTEST_SKIP() << "no script(1) or timeout(1)";
    write("in", "1\n1\n");
    const std::string command = "/usr/bin/timeout 20 /usr/bin/script -qec '\"" + std::string(FFTDEMO_TRANSFORM_PATH) +
                                "\" --format binary \"" + path("in") + "\"' /dev/null </dev/null >\"" + path("typed") +
                                "\" 2>&1";
    EXPECT_EQ(exit_status_of(command), 2);
    EXPECT_NE(read_file(path("typed")).find("--format binary writes raw bytes"), std::string::npos);
}

TEST_F(ToolTest, ATerminalForInputGetsTheUsageAndNoWait) {
    if (!fs::exists("/usr/bin/script") || !fs::exists("/usr/bin/timeout")) GTEST_SKIP() << "no script(1) or timeout(1)";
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
    for (const char* option : {"-h, --help", "-o, --output FILE", "\n  -   "}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const ToolRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind(std::string("fftdemo-transform ") + fftdemo_version() + " (engine kernel ", 0), 0u);
}

#ifndef _WIN32
// Help and version to a full or closed standard output fail, with one line.
TEST_F(ToolTest, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* option : {"--help", "--version"}) {
        std::string command = "\"" FFTDEMO_TRANSFORM_PATH "\" ";
        command.append(option).append(" >/dev/full 2>\"").append(path("err")).append("\"");
        EXPECT_EQ(exit_status_of(command), 1) << option;
        EXPECT_EQ(read_file(path("err")), "fftdemo-transform: cannot write standard output: No space left on device\n")
            << option;
    }
}

// `--` ends the options, so that a file may start with '-'; --output is -o.
TEST_F(ToolTest, DoubleDashAndTheLongOutputOption) {
    write("-dashed", "1\n1\n");
    const std::string command = "cd \"" + dir_.string() + "\" && \"" + std::string(FFTDEMO_TRANSFORM_PATH) +
                                "\" --format csv --output=out.csv -- -dashed";
    ASSERT_EQ(exit_status_of(command), 0);
    EXPECT_EQ(read_file(path("out.csv")), "index,re,im\n0,2,0\n1,0,0\n");
}
#endif

}  // namespace
