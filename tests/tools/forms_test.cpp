// SPDX-License-Identifier: MIT
// The tool's input and output forms: every text spelling, raw float64 and
// the table form give the engine's bits, and the way back gives the input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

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


#ifdef __linux__
// The processor of an ELF program, e_machine (its bytes as the file holds
// them, which is enough to tell two apart).
std::string elf_machine(const std::string& program) {
    const std::string head = read_file(program).substr(0, 20);
    return head.size() == 20 && head.compare(0, 4, "\x7f" "ELF") == 0 ? head.substr(18, 2) + head.substr(4, 2) : "";
}

// Text takes memory as its values come, not for the most that any input
// may hold: under an address-space limit, as batch schedulers set, of a
// few times the input, 2^20 samples (21 MB) were "out of memory".
TEST_F(ToolTest, TextTakesMemoryAsItsValuesCome) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any limit";
#endif
    // A tool of another processor runs under an emulator (qemu-user), whose
    // own memory the limit counts too.
    if (elf_machine(FFTDEMO_TRANSFORM_PATH) != elf_machine("/bin/sh")) {
        GTEST_SKIP() << "the tool is another processor's, run by an emulator";
    }
    const auto limited = [&](const std::string& arguments) {
        return exit_status_of("ulimit -v 262144; \"" FFTDEMO_TRANSFORM_PATH "\" " + arguments + " >/dev/null 2>" +
                              quoted(path("err")));
    };
    std::string text;
    for (const fftdemo_complex& v : random_values(std::size_t{1} << 19, 11)) text += shortest(v.re) + "\n" + shortest(v.im) + "\n";
    write("long.txt", text);
    EXPECT_EQ(limited("--format binary -o " + quoted(path("out.bin")) + " " + quoted(path("long.txt"))), 0)
        << read_file(path("err"));
    EXPECT_EQ(read_file(path("out.bin")).size(), std::size_t{16} << 20);
}
#endif

}  // namespace
