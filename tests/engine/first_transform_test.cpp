// SPDX-License-Identifier: MIT
// The first transform of a process, raced to by many threads: in each of
// many fresh processes, every thread gets the plain transcription's bits and
// the processor is asked once (the checker is first_transform_race.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process.h"

namespace {

int run_checker() {
    const std::string program = std::filesystem::path(FIRST_TRANSFORM_RACE_PATH).make_preferred().string();
    return exit_status_of('"' + program + '"');
}

TEST(FirstTransform, ThreadsThatRaceToItInFreshProcessesChooseTheKernelOnceWithTheSameBits) {
#ifdef _WIN32
    constexpr int PROCESSES = 20;  // a process takes a tenth of a second to start under Wine
#else
    constexpr int PROCESSES = 200;
#endif
    for (int process = 0; process < PROCESSES; ++process) {
        ASSERT_EQ(run_checker(), 0) << "process " << process << " of " << PROCESSES;
    }
}

}  // namespace
