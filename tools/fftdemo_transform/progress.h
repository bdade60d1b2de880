// SPDX-License-Identifier: MIT
// Progress of long work on standard error, where it is a terminal: a line
// that names the step and its percentage, shown once the step has taken a
// second, and cleared when it ends.
#pragma once

#include <chrono>
#include <cstddef>

namespace fftdemo_tool {

class Progress {
public:
    explicit Progress(bool to_terminal) : to_terminal_(to_terminal) {}
    ~Progress() { finish(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Starts a step of `total` units, named by `what`.
    void start(const char* what, std::size_t total);
    // `done` units of the step are done; cheap enough to call often.
    void update(std::size_t done) {
        if (to_terminal_ && ++calls_ % 4096 == 0) show(done);
    }
    // The same, for a caller that calls seldom (a chunk at a time).
    void update_now(std::size_t done) {
        if (to_terminal_) show(done);
    }
    // Ends the step, clearing its line if it showed one.
    void finish();

private:
    void show(std::size_t done);

    bool to_terminal_;
    const char* what_ = "";
    std::size_t total_ = 0;
    std::size_t calls_ = 0;
    bool shown_ = false;
    int last_percent_ = -1;
    std::chrono::steady_clock::time_point started_{};
};

}  // namespace fftdemo_tool
