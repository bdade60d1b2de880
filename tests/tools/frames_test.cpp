// SPDX-License-Identifier: MIT
// Real samples, frames and windows: the engine's real transform of each
// frame, its window applied first, and what --frames and --pad tell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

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


}  // namespace
