// SPDX-License-Identifier: MIT
// Audio through libsndfile: a channel's samples and their rate, streams of
// unknown length, and audio that is truncated or that libsndfile cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#ifdef FFTDEMO_TOOL_SNDFILE
#include <sndfile.h>
#endif

#include "tool_run.h"

namespace {

#ifdef FFTDEMO_TOOL_SNDFILE
// A two-channel WAV file of float64 samples: the channel asked for, as real
// values, and the sample rate written for the picture.
TEST_F(ToolTest, AWavFileGivesTheEnginesBitsOfItsChannel) {
    const std::vector<fftdemo_complex> values = random_values(256, 4);
    std::vector<double> frames;
    for (const auto& v : values) {
        frames.push_back(v.re / 16);
        frames.push_back(v.im / 16);
    }
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
    SNDFILE* file = sf_open(path("two.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
    ASSERT_EQ(sf_writef_double(file, frames.data(), 256), 256);
    sf_close(file);

    std::vector<fftdemo_complex> second(256);
    for (std::size_t i = 0; i < 256; ++i) second[i] = {frames[2 * i + 1], 0.0};
    const ToolRun result = run("--channel 2 --format csv \"" + path("two.wav") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string rate = "# sample_rate 8000\n";
    ASSERT_EQ(result.out.substr(0, rate.size()), rate);
    expect_same_bits(parse_csv(result.out.substr(rate.size())), transformed(second), "channel 2");

    const ToolRun missing = run("--channel 3 \"" + path("two.wav") + "\"");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "fftdemo-transform: the audio has 2 channels, so there is no channel 3\n");
}
#endif

#ifdef FFTDEMO_TOOL_SNDFILE
// An audio file written by libsndfile, `frames` frames of one channel.
std::string audio_file(int format, std::size_t frames) {
    const std::string name = testing::TempDir() + "fftdemo_audio_" + std::to_string(format) + ".snd";
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<double> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = std::sin(0.1 * static_cast<double>(i)) / 2;
    EXPECT_EQ(sf_writef_double(file, samples.data(), static_cast<sf_count_t>(frames)), static_cast<sf_count_t>(frames));
    sf_close(file);
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(name);
    return bytes;
}

// A header that promises more frames than the data hold is read for what
// the data hold, in blocks, and said to be truncated: a FLAC header that
// claims 2^36 - 1 samples sized a buffer of them, and a WAV file cut short
// was taken silently.
TEST_F(ToolTest, AudioThatHoldsLessThanItsHeaderSaysIsTruncated) {
    std::string flac = audio_file(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 256);
    ASSERT_GT(flac.size(), 26u);
    ASSERT_EQ(flac.substr(0, 4), "fLaC");
    // STREAMINFO's 36 bits of total samples: the low half of byte 21, then 22 to 25.
    flac[21] = static_cast<char>(flac[21] | 0x0f);
    for (std::size_t i = 22; i < 26; ++i) flac[i] = static_cast<char>(0xff);
    write("huge.flac", flac);
    const ToolRun huge = run(quoted(path("huge.flac")));
    EXPECT_EQ(huge.status, 1) << huge.err;
    EXPECT_EQ(huge.err, "fftdemo-transform: the audio is truncated: its header promises 68719476735 frames, and it holds 256\n");

    const std::string wav = audio_file(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 256);
    write("cut.wav", wav.substr(0, wav.size() - 8 * 56));
    const ToolRun cut = run(quoted(path("cut.wav")));
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_EQ(cut.err, "fftdemo-transform: the audio is truncated: its header promises 2048 bytes of data, and it holds 1600\n");
}

// What starts as audio by its magic number, and which libsndfile cannot
// read, is said to be audio, with libsndfile's reason: a lone WAV header
// was taken for bad text, its message cut at the first NUL.
TEST_F(ToolTest, AudioThatLibsndfileCannotReadIsSaidToBeAudio) {
    const std::string lone = audio_file(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16).substr(0, 44);
    write("lone.wav", lone);
    const ToolRun header = run(quoted(path("lone.wav")));
    EXPECT_EQ(header.status, 1);
    EXPECT_EQ(header.err.rfind("fftdemo-transform: the audio is truncated", 0), 0u) << header.err;
    write("junk.wav", std::string("RIFF\x24\x00\x00\x00WAVEjunkjunkjunk", 24));
    const ToolRun junk = run(quoted(path("junk.wav")));
    EXPECT_EQ(junk.status, 1);
    EXPECT_EQ(junk.err.rfind("fftdemo-transform: the input is WAV audio, which libsndfile cannot read: ", 0), 0u)
        << junk.err;
    EXPECT_EQ(std::count(junk.err.begin(), junk.err.end(), '\n'), 1);
}

// A WAV stream, as a program that writes to a pipe leaves its header: the
// data chunk's size a placeholder, and the RIFF's too. It is read to its
// end, from a file and from standard input, as the same file with its sizes
// filled in: sox's 0x7FFFF000 was refused as a truncated file, and a size of
// 0 read as no samples.
TEST_F(ToolTest, AWavStreamWithPlaceholderSizesIsReadToItsEnd) {
    const std::string wav = audio_file(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1024);
    const std::size_t data = wav.find("data");
    ASSERT_NE(data, std::string::npos);
    const ToolRun whole = run("--real --format binary", wav);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto little = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        for (std::size_t b = 0; b < 4; ++b) bytes[b] = static_cast<char>(value >> (8 * b));
        return bytes;
    };
    struct Placeholder {
        const char* writer;
        std::uint32_t riff, data;
    };
    for (const Placeholder& p : {Placeholder{"sox", 0x7ffff024u, 0x7ffff000u}, Placeholder{"unknown", 0xffffffffu, 0xffffffffu},
                                 Placeholder{"zero", 0, 0}, Placeholder{"data only", 0x824, 0xffffffffu}}) {
        std::string stream = wav;
        stream.replace(4, 4, little(p.riff));
        stream.replace(data + 4, 4, little(p.data));
        write("stream.wav", stream);
        for (const std::string& from : {quoted(path("stream.wav")), std::string("-")}) {
            const ToolRun result = run("--real --format binary " + from, stream);
            ASSERT_EQ(result.status, 0) << p.writer << ", " << from << ": " << result.err;
            EXPECT_EQ(result.out, whole.out) << p.writer << ", " << from;
        }
    }
    // A size that is no placeholder, and more than the data, is a truncated file still.
    std::string cut = wav;
    cut.replace(data + 4, 4, little(4096));
    const ToolRun truncated = run("--real -", cut);
    EXPECT_EQ(truncated.status, 1);
    EXPECT_EQ(truncated.err, "fftdemo-transform: the audio is truncated: its header promises 4096 bytes of data, and it holds 2048\n");
}

// A FLAC stream of unknown length, as a pipe gives it, is read to its end.
TEST_F(ToolTest, AudioOfUnknownLengthIsReadToItsEnd) {
    std::string flac = audio_file(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 256);
    // Total samples 0: unknown, as an encoder writing to a pipe leaves it.
    flac[21] = static_cast<char>(flac[21] & 0xf0);
    for (std::size_t i = 22; i < 26; ++i) flac[i] = 0;
    write("stream.flac", flac);
    const ToolRun result = run("--format csv \"" + path("stream.flac") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string rate = "# sample_rate 8000\n";
    ASSERT_EQ(result.out.substr(0, rate.size()), rate);
    EXPECT_EQ(parse_csv(result.out.substr(rate.size())).size(), 256u);
}
#endif

}  // namespace
