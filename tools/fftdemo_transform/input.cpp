// SPDX-License-Identifier: MIT
// The input's form, from the options and the input's first bytes, and its
// parser.
#include "tools/fftdemo_transform/input.h"

#include <string>

#include "tools/fftdemo_transform/progress.h"

namespace fftdemo_tool {

bool read_samples(const Options& options, Samples& samples, std::string& error, Progress& progress) {
    Source source;
    if (!source.open(options.input, error)) return false;
    // Enough of the start to know audio by its magic number.
    std::string bytes;
    constexpr std::size_t HEAD = 64;
    while (bytes.size() < HEAD && source.read(bytes, HEAD - bytes.size(), error)) {
    }
    if (!error.empty()) return false;
    const char* format = options.binary_input ? nullptr : audio_format_of(bytes);
    const bool spectrum_in = options.real && options.inverse;
    if (format != nullptr && !options.shape.empty()) {
        error = std::string("--shape reads text rows or raw float64, and the input is ") + format + " audio";
        return false;
    }
    if (format != nullptr && spectrum_in) {
        error = std::string("--real --inverse reads the N/2 + 1 values of a spectrum, and the input is ") + format +
                " audio";
        return false;
    }
    if (format != nullptr) {
        if (!source.read_all(bytes, error)) return false;
        bool is_audio = false;
        const bool ok = reads_audio() && parse_audio(bytes, options.channel, samples, error, is_audio);
        if (is_audio) return ok;
        // Audio by its magic number that libsndfile did not read is no text.
        error = std::string("the input is ") + format + " audio, " +
                (reads_audio() ? "which libsndfile cannot read: " + error
                               : std::string("which this build does not read (built without libsndfile)"));
        return false;
    }
    if (options.channel_given && !options.binary_input) {
        error = reads_audio() ? "--channel is for audio input, and the input is not audio that libsndfile reads"
                              : "--channel is for audio input, which this build does not read (built without libsndfile)";
        return false;
    }
    // The values grow as they are read, twice as large each time that they
    // are moved: a reservation for the most that an input may hold took 2 GiB
    // of address space, which a batch scheduler's limit refuses, and one from
    // the input's size would take 8 bytes for every byte of it, comments and
    // all.
    // Progress where the size is known: a regular file's.
    const std::size_t total = static_cast<std::size_t>(source.size());
    if (total > 0) progress.start("reading", total);
    std::size_t done = 0;
    auto parse = [&](auto& parser) {
        do {
            if (!parser.feed(bytes, error)) return false;
            done += bytes.size();
            if (total > 0) progress.update_now(done);
            bytes.clear();
        } while (source.read(bytes, std::size_t{1} << 16, error));
        if (!error.empty()) return false;
        progress.finish();
        return parser.finish(error);
    };
    if (options.binary_input) {
        BinaryParser parser(samples.values, options.real && !spectrum_in, options.type);
        return parse(parser);
    }
    if (!options.shape.empty()) {
        RowParser parser(samples.values, options.shape.back(), options.type);
        return parse(parser);
    }
    TextParser parser(samples.values, options.real && !spectrum_in, options.type);
    return parse(parser);
}

}  // namespace fftdemo_tool
