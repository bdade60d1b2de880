// The first transform of a process, raced to by many threads: in each of
// many fresh processes, every thread gets the plain transcription's bits and
// the processor is asked once (the checker is first_transform_race.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

int run_checker() {
    const std::string program = std::filesystem::path(FIRST_TRANSFORM_RACE_PATH).make_preferred().string();
#ifdef _WIN32
    // cmd.exe strips the first and the last quote of a command line that has more.
    return std::system(("\"\"" + program + "\"\"").c_str());
#else
    const int status = std::system(('"' + program + '"').c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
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
