// SPDX-License-Identifier: MIT
// The arrays of the signal: their count, their window and their values.
#include "tools/fftdemo_transform/framing.h"

#include <cmath>
#include <numbers>
#include <type_traits>

#include "tools/fftdemo_transform/reading.h"

namespace fftdemo_tool {

namespace {

// The notices pass counts above 0; a count of 1 reads "1 zero".
std::string zeros(std::size_t count) { return std::to_string(count) + (count == 1 ? " zero" : " zeros"); }

// One transform of the whole signal, of its length, or with --pad padded to
// a power of two.
std::optional<Framing> whole(const Options& options, std::size_t samples, std::string&, std::string& notice) {
    std::size_t size = samples;
    if (options.pad) {
        // Doubling from 1 stops at the smallest power of two that is not below the count: 5
        // samples give 8 and a notice of 3 zeros, while 8 stay 8 with no notice.
        size = 1;
        while (size < samples) size *= 2;
        if (size != samples) {
            notice = "padded the " + std::to_string(samples) + " samples with " + zeros(size - samples) + " to " +
                     std::to_string(size);
        }
    }
    // With a single array the hop is never stepped by, as cut_into multiplies it by f = 0.
    return Framing{size, size, 1};
}

std::optional<Framing> frames(const Options& options, std::size_t samples, std::string& error, std::string& notice) {
    // parse_options has set the hop to the frame length where --hop was absent, so the division by
    // it below never meets 0.
    const std::size_t size = options.frame_size, hop = options.hop;
    const std::string of_frames = " samples, fewer than one frame of " + std::to_string(size);
    // This has to come before the count: samples - size is unsigned and would wrap round for a
    // signal shorter than a frame.
    if (samples < size) {
        if (!options.pad) {
            error = "the input holds " + std::to_string(samples) + of_frames + "; --pad pads it with zeros to one";
            return std::nullopt;
        }
        notice = "padded the " + std::to_string(samples) + " samples with " + zeros(size - samples) + " to one frame";
        return Framing{size, hop, 1};
    }
    // The first frame, and one more for each whole hop that still fits: 10 samples in frames of 4
    // every 3 start at 0, 3 and 6, with none left; every 4 they start at 0 and 4, with 2 left.
    std::size_t count = 1 + (samples - size) / hop;
    const std::size_t left = samples - ((count - 1) * hop + size);
    if (left > 0) {
        if (options.pad) {
            ++count;
            // The count is already raised here, so this is hop - left, above 0 because left is a
            // remainder by hop: 10 samples, frames of 4 every 4, make 3 frames up to 12, with 2
            // zeros.
            notice = "padded the last frame with " + zeros((count - 1) * hop + size - samples);
        } else {
            notice = "the last " + std::to_string(left) + " samples fill no whole frame and are left out; " +
                     "--pad pads them with zeros to one more frame";
        }
    }
    // As many values as the largest input, at most.
    if (count > MAX_SAMPLES / size) {
        error = "frames of " + std::to_string(size) + " every " + std::to_string(hop) + " samples make " +
                std::to_string(count) + " frames, more than 2^27 (134217728) values in all";
        return std::nullopt;
    }
    return Framing{size, hop, count};
}

// A sample times its weight: the real part alone where the arrays are real.
template <typename Value>
Value weighted(const fftdemo_complex& sample, double weight) {
    // The choice is made at compile time, since the braces of the other branch could not
    // initialise a double.
    if constexpr (std::is_same_v<Value, double>) {
        return sample.re * weight;
    } else {
        return {sample.re * weight, sample.im * weight};
    }
}

template <typename Value>
void cut_into(const std::vector<fftdemo_complex>& signal, const Framing& framing, Window window,
              std::vector<Value>& arrays) {
    const std::vector<double> weights = window_values(window, framing.size);
    // The padding is made here: every value starts as zero, and the loop below stops at the
    // signal's end, leaving the rest of the frame as it is.
    arrays.assign(framing.count * framing.size, Value{});
    for (std::size_t f = 0; f < framing.count; ++f) {
        const std::size_t start = f * framing.hop;
        for (std::size_t n = 0; n < framing.size && start + n < signal.size(); ++n) {
            arrays[f * framing.size + n] = weighted<Value>(signal[start + n], weights[n]);
        }
    }
}

}  // namespace

// A frame size of 0 means that --frames was not given; parse_options refuses a 0 from the user.
std::optional<Framing> frame(const Options& options, std::size_t samples, std::string& error, std::string& notice) {
    return options.frame_size == 0 ? whole(options, samples, error, notice) : frames(options, samples, error, notice);
}

std::vector<double> window_values(Window window, std::size_t size) {
    std::vector<double> weights(size, 1.0);
    // For one value the angle is 0, where hann would give 0.5 - 0.5 = 0 and wipe out the sample.
    if (size < 2) return weights;
    for (std::size_t n = 0; n < size; ++n) {
        // Dividing by size, not size - 1, makes the window periodic: hann of 4 is 0, 0.5, 1, 0.5,
        // without a closing 0.
        const double angle = 2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(size);
        switch (window) {
            case Window::None:
                break;
            case Window::Hann:
                weights[n] = 0.5 - 0.5 * std::cos(angle);
                break;
            case Window::Hamming:
                weights[n] = 0.54 - 0.46 * std::cos(angle);
                break;
            case Window::Blackman:
                weights[n] = (0.42 - 0.5 * std::cos(angle)) + 0.08 * std::cos(2 * angle);
                break;
        }
    }
    return weights;
}

// The overloads give other files both forms of cut_into, a template that is local to this one.
void cut(const std::vector<fftdemo_complex>& signal, const Framing& framing, Window window,
         std::vector<fftdemo_complex>& arrays) {
    cut_into(signal, framing, window, arrays);
}

void cut(const std::vector<fftdemo_complex>& signal, const Framing& framing, Window window,
         std::vector<double>& arrays) {
    cut_into(signal, framing, window, arrays);
}

}  // namespace fftdemo_tool
