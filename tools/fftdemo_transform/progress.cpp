// SPDX-License-Identifier: MIT
#include "tools/fftdemo_transform/progress.h"

#include <cstdio>

namespace fftdemo_tool {

// Rewrites one line on standard error with a step's percentage: start resets the step, show prints
// when the percentage changes, and finish erases the line.
void Progress::start(const char* what, std::size_t total) {
    finish();
    what_ = what;
    // A total of 0 becomes 1, so that show does not divide by zero.
    total_ = total == 0 ? 1 : total;
    calls_ = 0;
    last_percent_ = -1;
    started_ = std::chrono::steady_clock::now();
}

void Progress::show(std::size_t done) {
    if (!shown_ && std::chrono::steady_clock::now() - started_ < std::chrono::seconds(1)) return;
    const int percent = static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total_));
    if (percent == last_percent_) return;
    last_percent_ = percent;
    shown_ = true;
    std::fprintf(stderr, "\rfftdemo-transform: %s %3d%%", what_, percent);
    std::fflush(stderr);
}

void Progress::finish() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
    shown_ = false;
}

}  // namespace fftdemo_tool
