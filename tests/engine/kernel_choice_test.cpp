// SPDX-License-Identifier: MIT
// The choice of a kernel: FFTDEMO_KERNEL names the kernel in use where this
// processor runs it, and the default otherwise; fftdemo_kernels lists the
// runnable ones, the default first. Each case runs a fresh process, since a
// process chooses once.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel_plans.h"
#include "process.h"

namespace {

struct Choice {
    std::string in_use;
    std::string runs;
};

// What kernel_choice prints with FFTDEMO_KERNEL set to `name` (unset where
// null).
Choice choice_with(const char* name) {
    // A file of each test's own: ctest runs the tests at once.
    const std::string output = testing::TempDir() + "kernel_choice_" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    const std::string setting = name == nullptr ? "env -u FFTDEMO_KERNEL " : "env FFTDEMO_KERNEL='" + std::string(name) + "' ";
    EXPECT_EQ(exit_status_of(setting + "'" KERNEL_CHOICE_PATH "' > '" + output + "'"), 0);
    std::FILE* file = std::fopen(output.c_str(), "r");
    char in_use[256] = {};
    char runs[1024] = {};
    if (file == nullptr || std::fscanf(file, "in use: %255s\nruns: %1023s", in_use, runs) != 2) {
        ADD_FAILURE() << "kernel_choice printed no choice";
    }
    if (file != nullptr) std::fclose(file);
    std::remove(output.c_str());
    return {in_use, runs};
}

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream stream(list);
    for (std::string name; std::getline(stream, name, ',');) names.push_back(name);
    return names;
}

TEST(KernelChoice, TheEnvironmentNamesAnyKernelThatRunsHere) {
    for (const Kernel* kernel : runnable_kernels()) {
        EXPECT_EQ(choice_with(kernel->name).in_use, kernel->name);
    }
}

TEST(KernelChoice, AnotherNameGivesTheDefault) {
    const std::string expected = transform_kernels::default_kernel().name;
    EXPECT_EQ(choice_with(nullptr).in_use, expected);
    for (const char* name : {"", "none", "AVX", "avx ", "portable,avx"}) {
        EXPECT_EQ(choice_with(name).in_use, expected) << "FFTDEMO_KERNEL='" << name << "'";
    }
    for (const Kernel* kernel : transform_kernels::all_kernels()) {
        if (!kernel->runs_here()) {
            EXPECT_EQ(choice_with(kernel->name).in_use, expected) << kernel->name;
        }
    }
}

TEST(KernelChoice, TheListIsTheRunnableKernelsTheDefaultFirst) {
    const std::vector<std::string> listed = split(choice_with("portable").runs);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), transform_kernels::default_kernel().name);
    std::set<std::string> expected;
    for (const Kernel* kernel : runnable_kernels()) expected.insert(kernel->name);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), expected.size()) << "each kernel once";
}

}  // namespace
