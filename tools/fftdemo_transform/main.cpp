// SPDX-License-Identifier: MIT
// fftdemo-transform: the transform of the user's own samples, read from a
// file or standard input, with fftdemo's engine through its C interface.
// Every input is read and checked before anything is written, so that bad
// input leaves no output behind.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // libstdc++ of mingw-w64 may have defined it
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "fftdemo.h"
#include "tools/fftdemo_transform/options.h"
#include "tools/fftdemo_transform/progress.h"
#include "tools/fftdemo_transform/reading.h"
#include "tools/fftdemo_transform/writing.h"

namespace {

using namespace fftdemo_tool;

constexpr std::size_t MAX_LOG2 = 27;
constexpr int BAD_INPUT = 1;
constexpr int USAGE_ERROR = 2;

int report_failure(const std::string& message) {
    std::fprintf(stderr, "fftdemo-transform: %s\n", message.c_str());
    return BAD_INPUT;
}

bool is_power_of_two(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Whether the stream is a terminal that someone types at or reads. On
// Windows only a console counts: the C runtime's _isatty also says yes for
// the NUL device and other character devices.
bool is_terminal(std::FILE* stream) {
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// The samples of the input, in whichever form it is: audio by its magic
// number, read whole for libsndfile; raw float64 with --binary, and text
// otherwise, each parsed a chunk at a time as it is read.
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
    // Room for the most samples an input may hold, where the address space
    // has it: the values are never moved, and the pages that no sample
    // reaches are never touched. (A reservation from the input's size would
    // take 8 bytes for every byte of it, comments and all.)
    if constexpr (sizeof(void*) >= 8) samples.values.reserve(MAX_SAMPLES + 1);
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
        BinaryParser parser(samples.values);
        return parse(parser);
    }
    TextParser parser(samples.values);
    return parse(parser);
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int run(const Options& options) {
    const bool terminal = is_terminal(stderr);
    Progress progress(terminal);
    // A failure's line starts a line of its own, not the progress line's end.
    const auto fail = [&progress](const std::string& message) {
        progress.finish();
        return report_failure(message);
    };
    Samples samples;
    std::string error;
    auto started = Clock::now();
    if (!read_samples(options, samples, error, progress)) return fail(error);
    const double reading = seconds_since(started);
    std::vector<fftdemo_complex>& values = samples.values;
    if (values.empty()) return fail("the input holds no samples");

    const std::size_t count = values.size();
    std::size_t size = 1;
    while (size < count && size < (std::size_t{1} << MAX_LOG2)) size *= 2;
    if (count > (std::size_t{1} << MAX_LOG2)) {
        return fail("the input holds " + std::to_string(count) + " samples, more than 2^27 (134217728)");
    }
    if (!is_power_of_two(count)) {
        if (!options.pad) {
            return fail("the input holds " + std::to_string(count) + " samples, which is not a power of two; --pad pads it with zeros to " +
                        std::to_string(size));
        }
        std::fprintf(stderr, "fftdemo-transform: padded the %zu samples with %zu zero%s to %zu\n", count, size - count,
                     size - count == 1 ? "" : "s", size);
        values.resize(size, fftdemo_complex{0.0, 0.0});
    }

    fftdemo_plan* plan = nullptr;
    const int status = fftdemo_plan_create(&plan, size);
    if (status != FFTDEMO_OK) return fail(fftdemo_status_text(status));
    std::vector<fftdemo_complex> signal;
    if (options.all) signal = values;
    // A transform of millions of points takes long enough to be told of.
    const bool tell_transforming = terminal && size >= (std::size_t{1} << 23);
    if (tell_transforming) std::fprintf(stderr, "fftdemo-transform: transforming\r");
    started = Clock::now();
    fftdemo_transform_many(plan, values.data(), 1, size, options.inverse ? FFTDEMO_INVERSE : FFTDEMO_FORWARD,
                           options.threads);
    if (tell_transforming) std::fprintf(stderr, "\r\033[K");
    const double transforming = seconds_since(started);
    fftdemo_plan_destroy(plan);

    started = Clock::now();
    Destination destination(options.output);
    if (!destination.open(error)) return fail(error);
    std::FILE* out = destination.stream();
    const double sample_rate = options.sample_rate > 0 ? options.sample_rate : samples.sample_rate;
    write_sample_rate(out, sample_rate, options.format);
    // One figure of progress for all that is written.
    progress.start("writing", (options.all ? 3 : 1) * values.size());
    if (options.all) {
        // A write that fails stops the rest; commit() reports it.
        bool written = write_values(out, signal, options.format, progress, Columns::Complex, 0);
        if (written) {
            write_separator(out, options.format);
            written = write_values(out, values, options.format, progress, Columns::Complex, values.size());
        }
        if (written) {
            write_separator(out, options.format);
            fftdemo_to_polar(values.data(), values.size());
            write_values(out, values, options.format, progress, Columns::Polar, 2 * values.size());
        }
    } else {
        if (options.polar) fftdemo_to_polar(values.data(), values.size());
        write_values(out, values, options.format, progress, options.polar ? Columns::Polar : Columns::Complex, 0);
    }
    progress.finish();
    if (!destination.commit(error)) return fail(error);
    if (options.timings) {
        std::fprintf(stderr, "fftdemo-transform: read %.6f s, transform %.6f s, write %.6f s\n", reading, transforming,
                     seconds_since(started));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string error;
    const auto options = parse_options(argc, argv, error);
    if (!options) {
        // One line, as the manual says: what is wrong, and where to look.
        std::fprintf(stderr, "fftdemo-transform: %s (see fftdemo-transform --help)\n", error.c_str());
        return USAGE_ERROR;
    }
    if (options->help || options->version) {
        if (options->help) {
            std::fputs(usage_text(), stdout);
        } else {
            std::printf("fftdemo-transform %s (engine kernel %s%s)\n", fftdemo_version(), fftdemo_kernel(),
                        reads_audio() ? ", audio through libsndfile" : "");
        }
        // A closed or full standard output is a failure, as for any output.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            std::fprintf(stderr, "fftdemo-transform: cannot write standard output: %s\n", std::strerror(errno));
            return BAD_INPUT;
        }
        return 0;
    }
    if (options->format == Format::Binary && options->output.empty() && is_terminal(stdout)) {
        std::fputs("fftdemo-transform: --format binary writes raw bytes, which a terminal would show as noise; "
                   "send them to a file (-o) or a pipe (see fftdemo-transform --help)\n",
                   stderr);
        return USAGE_ERROR;
    }
    if ((options->input.empty() || options->input == "-") && is_terminal(stdin)) {
        // Nothing is piped in: say how to use it rather than wait for typing.
        std::fputs(usage_text(), stderr);
        return USAGE_ERROR;
    }
    try {
        return run(*options);
    } catch (const std::bad_alloc&) {
        // Its temporary output file, if any, is gone with the stack.
        std::fputs("fftdemo-transform: out of memory\n", stderr);
        return BAD_INPUT;
    }
}
