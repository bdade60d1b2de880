// SPDX-License-Identifier: MIT
// fftdemo-transform: the transform of the user's own samples, read from a
// file or standard input, with fftdemo's engine through its C interface.
// Every input is read and checked before anything is written, so that bad
// input leaves no output behind.
#include <bit>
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
        BinaryParser parser(samples.values, options.real && !spectrum_in);
        return parse(parser);
    }
    if (!options.shape.empty()) {
        RowParser parser(samples.values, options.shape.back());
        return parse(parser);
    }
    TextParser parser(samples.values, options.real && !spectrum_in);
    return parse(parser);
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The size of the real signal whose N/2 + 1 spectrum values the input
// holds, or 0 where no power of two N has that many.
std::size_t real_size_of(std::size_t values) {
    if (values == 1) return 1;
    const std::size_t size = 2 * (values - 1);
    return std::has_single_bit(size) && size <= (std::size_t{1} << MAX_LOG2) ? size : 0;
}

// What is computed: the arrays to transform, and the two sides of a real
// transform.
struct Work {
    Framing framing;
    std::vector<fftdemo_complex> arrays;  // complex arrays, transformed in place
    std::vector<double> reals;            // the real side of a real transform
    std::vector<fftdemo_complex> spectra; // the other side
    std::size_t rows = 0;                 // of each table of the result
};

// The transforms that the options ask for, of the signal; false, with
// `error` set, where they cannot be made.
bool transform(const Options& options, std::vector<fftdemo_complex>& signal, Work& work, std::string& error) {
    fftdemo_plan* plan = nullptr;
    int status = FFTDEMO_OK;
    const Framing& framing = work.framing;
    if (options.real) {
        const std::size_t size = framing.size, bins = size / 2 + 1;
        status = fftdemo_plan_create_real(&plan, size);
        if (status != FFTDEMO_OK) {
            error = fftdemo_status_text(status);
            return false;
        }
        if (options.inverse) {
            work.reals.resize(size);
            fftdemo_real_inverse_many(plan, signal.data(), bins, work.reals.data(), size, 1, options.threads);
            work.rows = size;
        } else {
            cut(signal, framing, options.window, work.reals);
            work.spectra.resize(framing.count * bins);
            fftdemo_real_forward_many(plan, work.reals.data(), size, work.spectra.data(), bins, framing.count,
                                      options.threads);
            work.rows = bins;
        }
    } else {
        status = fftdemo_plan_create(&plan, framing.size);
        if (status != FFTDEMO_OK) {
            error = fftdemo_status_text(status);
            return false;
        }
        // The signal itself is transformed where it is the one array.
        if (framing.count == 1 && options.window == Window::None) {
            signal.resize(framing.size, fftdemo_complex{0.0, 0.0});
            work.arrays.swap(signal);
        } else {
            cut(signal, framing, options.window, work.arrays);
        }
        fftdemo_transform_many(plan, work.arrays.data(), framing.count, framing.size,
                               options.inverse ? FFTDEMO_INVERSE : FFTDEMO_FORWARD, options.threads);
        work.rows = framing.size;
    }
    fftdemo_plan_destroy(plan);
    return true;
}

// Real values as complex ones with no imaginary part, which a table of
// real values writes as the real parts alone.
std::vector<fftdemo_complex> as_values(const std::vector<double>& reals) {
    std::vector<fftdemo_complex> values(reals.size());
    for (std::size_t i = 0; i < reals.size(); ++i) values[i] = {reals[i], 0.0};
    return values;
}

std::size_t product(const std::vector<std::size_t>& dims) {
    std::size_t total = 1;
    for (std::size_t d : dims) total *= d;
    return total;
}

// The array of --shape transformed, in `values`: in place where it is
// complex; otherwise into `result`, complex values or reals as values with
// no imaginary part. False, with `error` set, where it cannot be.
bool transform_array(const Options& options, std::vector<fftdemo_complex>& values,
                     std::vector<fftdemo_complex>& result, std::string& error) {
    const std::vector<std::size_t>& dims = options.shape;
    fftdemo_plan* plan = nullptr;
    int status = options.real ? fftdemo_plan_create_nd_real(&plan, dims.size(), dims.data())
                              : fftdemo_plan_create_nd(&plan, dims.size(), dims.data());
    if (status == FFTDEMO_OK) {
        const std::size_t points = product(dims), bins = points / dims.back() * (dims.back() / 2 + 1);
        if (!options.real) {
            status = fftdemo_transform_many(plan, values.data(), 1, points,
                                            options.inverse ? FFTDEMO_INVERSE : FFTDEMO_FORWARD, options.threads);
            result.swap(values);
        } else if (options.inverse) {
            std::vector<double> reals(points);
            status = fftdemo_real_inverse_many(plan, values.data(), bins, reals.data(), points, 1, options.threads);
            result = as_values(reals);
        } else {
            std::vector<double> reals(points);
            for (std::size_t k = 0; k < points; ++k) reals[k] = values[k].re;
            result.resize(bins);
            status = fftdemo_real_forward_many(plan, reals.data(), points, result.data(), bins, 1, options.threads);
        }
        fftdemo_plan_destroy(plan);
    }
    if (status != FFTDEMO_OK) error = fftdemo_status_text(status);
    return status == FFTDEMO_OK;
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
    write_rows(destination.stream(), result, out_dims, spectrum_in, options.format, progress);
    progress.finish();
    if (!destination.commit(error)) return report_failure(error);
    return 0;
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

    const std::size_t count = values.size();
    if (count > (std::size_t{1} << MAX_LOG2)) {
        return fail("the input holds " + std::to_string(count) + " samples, more than 2^27 (134217728)");
    }
    if (!options.shape.empty()) return run_array(options, values, progress);
    Work work;
    if (options.real && options.inverse) {
        const std::size_t size = real_size_of(count);
        if (size == 0) {
            return fail("--real --inverse takes the N/2 + 1 values of the spectrum of N real samples, N a power "
                        "of two, and the input holds " + std::to_string(count));
        }
        work.framing = {size, size, 1};
    } else {
        std::string notice;
        const auto framing = frame(options, count, error, notice);
        if (!framing) return fail(error);
        if (!notice.empty()) std::fprintf(stderr, "fftdemo-transform: %s\n", notice.c_str());
        work.framing = *framing;
    }
    const Framing& framing = work.framing;

    std::vector<fftdemo_complex> signal;
    if (options.all) {
        // The signal as it is transformed: padded, and windowed.
        if (options.real) {
            std::vector<double> reals;
            cut(values, framing, options.window, reals);
            signal = as_values(reals);
        } else {
            cut(values, framing, options.window, signal);
        }
    }
    // A transform of millions of points takes long enough to be told of.
    const bool tell_transforming = terminal && framing.count * framing.size >= (std::size_t{1} << 23);
    if (tell_transforming) std::fprintf(stderr, "fftdemo-transform: transforming\r");
    started = Clock::now();
    if (!transform(options, values, work, error)) return fail(error);
    if (tell_transforming) std::fprintf(stderr, "\r\033[K");
    const double transforming = seconds_since(started);

    started = Clock::now();
    Destination destination(options.output);
    if (!destination.open(error)) return fail(error);
    std::FILE* out = destination.stream();
    const double sample_rate = options.sample_rate > 0 ? options.sample_rate : samples.sample_rate;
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
        if (written) written = write_table(out, Table{rows, kind, hertz}, options.format, progress, done);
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
