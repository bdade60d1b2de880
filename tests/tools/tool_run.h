// SPDX-License-Identifier: MIT
// fftdemo-transform run as a process, as its tests run it: a folder of the
// test's own, the tool's status and streams, and the engine's own results
// and the tool's forms to compare them with, bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "process.h"
#include "test_output.h"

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

// A path in double quotes, for the shell's command line.
inline std::string quoted(const std::string& path) {
    std::string text = "\"";
    text += path;
    text += '"';
    return text;
}

inline std::vector<fftdemo_complex> random_values(std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<fftdemo_complex> values(n);
    for (auto& v : values) v = {value(random), value(random)};
    return values;
}

inline std::string shortest(double x) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
}

// The engine's transform of the values, as the tool should give it.
inline std::vector<fftdemo_complex> transformed(std::vector<fftdemo_complex> values, int direction = FFTDEMO_FORWARD) {
    fftdemo_plan* plan = nullptr;
    EXPECT_EQ(fftdemo_plan_create(&plan, values.size()), FFTDEMO_OK);
    EXPECT_EQ(fftdemo_transform(plan, values.data(), direction), FFTDEMO_OK);
    fftdemo_plan_destroy(plan);
    return values;
}

// The values of the tool's CSV output: its header, then index,re,im rows.
inline std::vector<fftdemo_complex> parse_csv(const std::string& text) {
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
inline std::string little_endian(const double* values, std::size_t count) {
    std::string bytes(count * sizeof(double), '\0');
    for (std::size_t k = 0; k < count; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[k], sizeof bits);
        for (std::size_t b = 0; b < sizeof bits; ++b) bytes[k * sizeof bits + b] = static_cast<char>(bits >> (8 * b));
    }
    return bytes;
}

inline std::vector<double> doubles_of(const std::string& bytes) {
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

inline std::string as_binary(const std::vector<fftdemo_complex>& values) {
    return little_endian(&values.data()->re, 2 * values.size());
}

inline std::vector<fftdemo_complex> from_binary(const std::string& bytes) {
    const std::vector<double> parts = doubles_of(bytes);
    std::vector<fftdemo_complex> values(parts.size() / 2);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = {parts[2 * k], parts[2 * k + 1]};
    return values;
}

inline void expect_same_bits(const std::vector<fftdemo_complex>& actual, const std::vector<fftdemo_complex>& expected,
                      const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(std::memcmp(&actual[i], &expected[i], sizeof actual[i]), 0)
            << what << ": value " << i << " is " << actual[i].re << " " << actual[i].im << ", not " << expected[i].re
            << " " << expected[i].im;
    }
}

inline std::string reals_as_binary(const std::vector<double>& values) { return little_endian(values.data(), values.size()); }

inline std::vector<double> random_reals(std::size_t n, unsigned seed) {
    std::vector<double> reals;
    for (const fftdemo_complex& v : random_values((n + 1) / 2, seed)) reals.insert(reals.end(), {v.re, v.im});
    reals.resize(n);
    return reals;
}


