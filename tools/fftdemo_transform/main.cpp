// SPDX-License-Identifier: MIT
// fftdemo-transform: the transform of the user's own samples, read from a
// file or standard input, with fftdemo's engine through its C interface:
// the input read and checked whole (input.h), framed (framing.h),
// transformed (transforming.h), and only then written (writing.h, to the
// file of destination.h), so that bad input leaves no output behind.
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
#include "tools/fftdemo_transform/destination.h"
#include "tools/fftdemo_transform/framing.h"
#include "tools/fftdemo_transform/input.h"
#include "tools/fftdemo_transform/options.h"
#include "tools/fftdemo_transform/progress.h"
#include "tools/fftdemo_transform/reading.h"
#include "tools/fftdemo_transform/transforming.h"
#include "tools/fftdemo_transform/writing.h"

namespace {

using namespace fftdemo_tool;

constexpr int BAD_INPUT = 1;
constexpr int USAGE_ERROR = 2;

int report_failure(const std::string& message) {
    std::fprintf(stderr, "fftdemo-transform: %s\n", message.c_str());
    return BAD_INPUT;
}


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

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The size of the real signal whose N/2 + 1 spectrum values the input
// holds: --length, or numpy's irfft's 2 (values - 1), one for one value;
// 0 where that N has another number of values or is too long.
std::size_t real_size_of(const Options& options, std::size_t values) {
    const std::size_t size = options.length != 0 ? options.length : values == 1 ? 1 : 2 * (values - 1);
    return size / 2 + 1 == values && size <= MAX_SAMPLES ? size : 0;
}

// --shape: one array, read whole, transformed and written as rows.
int run_array(const Options& options, std::vector<fftdemo_complex>& values, Progress& progress) {
    const std::vector<std::size_t>& dims = options.shape;
    std::vector<std::size_t> out_dims = dims;
    const bool spectrum_in = options.real && options.inverse;
    if (spectrum_in) out_dims.back() = dims.back() / 2 + 1;
    const std::size_t expected = product(spectrum_in ? out_dims : dims);
    std::string error;
    if (values.size() != expected) {
        const std::vector<std::size_t>& in_dims = spectrum_in ? out_dims : dims;
        std::string shape = std::to_string(in_dims[0]);
        for (std::size_t a = 1; a < in_dims.size(); ++a) shape.append("x").append(std::to_string(in_dims[a]));
        return report_failure("the input holds " + std::to_string(values.size()) + " values, and an array of " +
                              shape + " holds " + std::to_string(expected));
    }
    std::vector<fftdemo_complex> result;
    if (!transform_array(options, values, result, error)) return report_failure(error);
    if (options.real && !options.inverse) out_dims.back() = dims.back() / 2 + 1;
    if (spectrum_in) out_dims = dims;
    Destination destination(options.output);
    if (!destination.open(error)) return report_failure(error);
    Description description;
    if (options.real && !options.inverse) description.real_size = dims.back();
    write_description(destination.stream(), description, options.format);
    progress.start("writing", result.size());
    write_rows(destination.stream(), result, out_dims, spectrum_in, options.format, options.type, progress);
    progress.finish();
    if (!destination.commit(error)) return report_failure(error);
    return 0;
}

// The framing of `count` samples that the options ask for, in `work`;
// false, with `error` set, where they frame none.
bool frame_work(const Options& options, std::size_t count, Work& work, std::string& error) {
    if (options.real && options.inverse) {
        const std::size_t size = real_size_of(options, count);
        if (size == 0) {
            error = "--real --inverse takes the N/2 + 1 values of the spectrum of N real samples (N is --length, or "
                    "2 (values - 1)), and the input holds " + std::to_string(count) +
                    (options.length != 0 ? " for --length " + std::to_string(options.length) : "");
            return false;
        }
        work.framing = {size, size, 1};
        return true;
    }
    std::string notice;
    const auto framing = frame(options, count, error, notice);
    if (!framing) return false;
    if (!notice.empty()) std::fprintf(stderr, "fftdemo-transform: %s\n", notice.c_str());
    work.framing = *framing;
    return true;
}

// The signal as it is transformed, padded and windowed, for --all.
std::vector<fftdemo_complex> shown_signal(const Options& options, const std::vector<fftdemo_complex>& values,
                                          const Framing& framing) {
    std::vector<fftdemo_complex> signal;
    if (options.real) {
        std::vector<double> reals;
        cut(values, framing, options.window, reals);
        signal = as_values(reals);
    } else {
        cut(values, framing, options.window, signal);
    }
    return signal;
}

// The tables of the result to `out`: the signal, the spectrum and the polar
// form with --all, otherwise one table a frame. False once a write failed.
bool write_tables(const Options& options, double sample_rate, Work& work, const std::vector<fftdemo_complex>& signal,
                  std::FILE* out, Progress& progress) {
    const Framing& framing = work.framing;
    const bool spectrum_out = options.real && !options.inverse;
    Description description;
    description.sample_rate = sample_rate;
    if (spectrum_out) description.real_size = framing.size;
    if (options.frame_size != 0) {
        description.frames = framing.count;
        description.hop = framing.hop;
    }
    write_description(out, description, options.format);

    std::vector<fftdemo_complex> result = options.real ? (options.inverse ? as_values(work.reals) : std::move(work.spectra))
                                                       : std::move(work.arrays);
    // A one-sided spectrum's bin k is at k * rate / N hertz.
    const double row_hertz = spectrum_out && sample_rate > 0 ? sample_rate / static_cast<double>(framing.size) : 0;
    const Columns columns = options.real && options.inverse ? Columns::Real
                            : options.polar                 ? Columns::Polar
                                                            : Columns::Complex;
    // One figure of progress for all that is written.
    progress.start("writing", signal.size() + (options.all ? 2 : 1) * result.size());
    bool written = true;
    std::size_t done = 0;
    const auto write = [&](std::span<const fftdemo_complex> rows, Columns kind, double hertz) {
        if (written && done > 0) write_separator(out, options.format);
        if (written) written = write_table(out, Table{rows, kind, hertz, options.type}, options.format, progress, done);
        done += rows.size();
    };
    if (options.all) {
        write(signal, options.real ? Columns::Real : Columns::Complex, 0);
        write(result, Columns::Complex, row_hertz);
        fftdemo_to_polar(result.data(), result.size());
        write(result, Columns::Polar, row_hertz);
    } else {
        if (options.polar) fftdemo_to_polar(result.data(), result.size());
        for (std::size_t f = 0; f < framing.count && work.rows > 0; ++f) {
            write(std::span<const fftdemo_complex>(result).subspan(f * work.rows, work.rows), columns, row_hertz);
        }
    }
    progress.finish();
    return written;
}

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
    if (values.size() > MAX_SAMPLES) {
        return fail("the input holds " + std::to_string(values.size()) + " samples, more than 2^27 (134217728)");
    }
    if (!options.shape.empty()) return run_array(options, values, progress);

    Work work;
    if (!frame_work(options, values.size(), work, error)) return fail(error);
    const std::vector<fftdemo_complex> signal = options.all ? shown_signal(options, values, work.framing)
                                                            : std::vector<fftdemo_complex>{};
    // A transform of millions of points takes long enough to be told of.
    const bool tell_transforming = terminal && work.framing.count * work.framing.size >= (std::size_t{1} << 23);
    if (tell_transforming) std::fprintf(stderr, "fftdemo-transform: transforming\r");
    started = Clock::now();
    if (!transform(options, values, work, error)) return fail(error);
    if (tell_transforming) std::fprintf(stderr, "\r\033[K");
    const double transforming = seconds_since(started);

    started = Clock::now();
    Destination destination(options.output);
    if (!destination.open(error)) return fail(error);
    const double sample_rate = options.sample_rate > 0 ? options.sample_rate : samples.sample_rate;
    write_tables(options, sample_rate, work, signal, destination.stream(), progress);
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
