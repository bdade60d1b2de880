// SPDX-License-Identifier: MIT
// -o: the file that `>` would write, whole or as it was, and what `>` keeps
// of it: links, modes, devices and pipes in place, limits and signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "tool_run.h"

namespace {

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


TEST_F(OutputPaths, ASymbolicLinkIsWrittenThrough) {
    write("real.csv", "old");
    fs::create_symlink("real.csv", path("link.csv"));
    const ToolRun result = transform_to(path("link.csv"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    EXPECT_EQ(read_file(path("real.csv")), EXPECTED);
    EXPECT_EQ(names(), (std::vector<std::string>{"link.csv", "real.csv"}));
}

// Links are followed as `>` follows them: a chain of 40 to the file, but
// not a loop, nor a chain of 41, which once exited 0, the loop's links
// left, and the link 40 hops down replaced by a file.
TEST_F(OutputPaths, TooManyLevelsOfLinksAreRefusedAsByTheShell) {
    const auto chain = [&](int links) {
        write("end.csv", "old");
        for (int k = 0; k < links; ++k) {
            fs::create_symlink(k + 1 == links ? "end.csv" : "link" + std::to_string(k + 1), path("link" + std::to_string(k)));
        }
    };
    chain(40);
    const ToolRun forty = transform_to(path("link0"));
    ASSERT_EQ(forty.status, 0) << forty.err;
    EXPECT_EQ(read_file(path("end.csv")), EXPECTED);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());

    chain(41);
    fs::create_symlink("loop.b", path("loop.a"));
    fs::create_symlink("loop.a", path("loop.b"));
    for (const char* name : {"link0", "loop.a"}) {
        const ToolRun refused = transform_to(path(name));
        EXPECT_EQ(refused.status, 1) << name;
        EXPECT_EQ(refused.err, "fftdemo-transform: cannot write '" + path(name) + "': Too many levels of symbolic links\n");
        // What `>` says of the same.
        EXPECT_NE(exit_status_of("echo x >" + quoted(path(name)) + " 2>/dev/null"), 0) << name;
    }
    EXPECT_TRUE(fs::is_symlink(path("link40")));
    EXPECT_EQ(read_file(path("end.csv")), "old");
    EXPECT_TRUE(fs::is_symlink(path("loop.a")) && fs::is_symlink(path("loop.b")));
}

// A new file has the mode that the umask leaves of 666, as `>` gives it.
TEST_F(OutputPaths, ANewFileHasTheModeOfTheUmask) {
    for (const auto& [mask, mode] : {std::pair{"077", fs::perms::owner_read | fs::perms::owner_write},
                                     std::pair{"022", fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read | fs::perms::others_read}}) {
        fs::remove(path("new.csv"));
        const std::string command = std::string("umask ") + mask + "; \"" FFTDEMO_TRANSFORM_PATH "\" --format csv -o " +
                                    quoted(path("new.csv")) + " <" + quoted(path("in"));
        write("in", "1\n1\n");
        ASSERT_EQ(exit_status_of(command), 0) << mask;
        EXPECT_EQ(fs::status(path("new.csv")).permissions(), mode) << "umask " << mask;
        EXPECT_EQ(read_file(path("new.csv")), EXPECTED);
    }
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
// A signal that the tool was started with ignored stays ignored: under
// nohup (SIGHUP) or `&` in a script (SIGINT) it once died of it, status 129
// or 130, with nothing written.
class IgnoredSignals : public OutputPaths, public testing::WithParamInterface<const char*> {};

TEST_P(IgnoredSignals, GoOnIgnoredAndTheFileIsWritten) {
    const std::string signal = GetParam();
    write("many.bin", as_binary(random_values(std::size_t{1} << 20, 10)));
    ASSERT_EQ(exit_status_of("( trap '' " + signal + "; \"" FFTDEMO_TRANSFORM_PATH "\" --binary --format csv -o " +
                             quoted(path("out.csv")) + " " + quoted(path("many.bin")) + " 2>/dev/null </dev/null & echo $! >" +
                             quoted(path("pid")) + "; wait $!; echo $? >" + quoted(path("status")) + " ) &"),
              0);
    for (int tries = 0; tries < 2000 && read_file(path("pid")).empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string pid = read_file(path("pid"));
    ASSERT_FALSE(pid.empty());
    // The signal, over and over while the tool runs, its handler for the
    // temporary file installed or not.
    for (int tries = 0; tries < 12000 && read_file(path("status")).empty(); ++tries) {
        exit_status_of("kill -" + signal + " " + pid + " 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(read_file(path("status")), "0\n");
    const std::string out = read_file(path("out.csv"));
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), (1 << 20) + 1);
}

INSTANTIATE_TEST_SUITE_P(Tool, IgnoredSignals, testing::Values("HUP", "INT", "QUIT", "TERM"),
                         [](const auto& info) { return std::string(info.param); });
#endif

}  // namespace
