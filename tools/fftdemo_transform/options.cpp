// SPDX-License-Identifier: MIT
// The command line, option by option; a value may follow its option as the
// next argument or after '='.
#include "tools/fftdemo_transform/options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "tools/fftdemo_transform/reading.h"

namespace fftdemo_tool {

namespace {

template <typename Number>
bool parse_unsigned(std::string_view text, Number& value) {
    // from_chars takes no leading blank or '+', and reports a number too large for the type. It
    // stops at the first character that is no digit, so the end is compared too: "12x" is refused,
    // though value then already holds 12. Callers must not use value after false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A rate above 0 whose reciprocal, the time of a sample, is finite too.
bool parse_rate(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the test for a finite value. The sign is tested
    // before the division, so 1 / value never divides by zero; 1e-310 is refused because its
    // reciprocal exceeds the largest double.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0 &&
           std::isfinite(1 / value);
}

// The options that only turn something on, and what each turns on.
struct Flag {
    std::string_view name;
    // A pointer to a member, so that the table can name a field before there is any Options
    // object; parse_options applies it to its own.
    bool Options::*member;
};
// A new option without a value needs a row here, its member in Options and its line in
// usage_text(); one with a value needs a branch in parse_options. Two names may share a member, as
// --help and -h do.
constexpr Flag FLAGS[] = {
    {"--help", &Options::help},       {"-h", &Options::help},         {"--version", &Options::version},
    {"--timings", &Options::timings}, {"--binary", &Options::binary_input}, {"--pad", &Options::pad},
    {"--inverse", &Options::inverse}, {"--polar", &Options::polar},    {"--all", &Options::all},
    {"--real", &Options::real},
};

// The largest frame: the tool's largest transform.
constexpr std::size_t MAX_FRAME = MAX_SAMPLES;

// Two or three powers of two separated by commas, their product at most
// the largest frame.
bool parse_shape(std::string_view text, std::vector<std::size_t>& shape) {
    // An earlier --shape on the same command line may have left its dims here; the last one
    // counts.
    shape.clear();
    std::size_t total = 1;
    while (true) {
        const std::size_t comma = text.find(',');
        std::size_t dim = 0;
        // With no comma left, substr takes all the rest. An empty piece, as in "4,,8" or after the
        // last comma of "4,", fails in parse_unsigned. The bound is tested by division so that the
        // product cannot overflow, and total is never 0 because a dim of 0 is refused first.
        // "480,640" takes total from 1 to 480 to 307200.
        if (!parse_unsigned(text.substr(0, comma), dim) || dim == 0 || dim > MAX_FRAME / total) {
            return false;
        }
        total *= dim;
        shape.push_back(dim);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // The number of dims needs its own test, as dims of 1 do not raise the product: "1,1,1,1" gets
    // this far and is refused, as is a lone "8".
    return shape.size() == 2 || shape.size() == 3;
}

// The option that contradicts another, with the line that says so; empty
// where they all agree.
std::string conflict_of(const Options& options, bool hop_given) {
    // The order of the tests decides which conflict is reported when there are several. They see
    // the finished options, so the order of the arguments does not matter. They also apply beside
    // --help and --version, which main looks at only after parsing has succeeded.
    if (options.binary_input && options.channel_given) return "--channel is for audio files, not --binary input";
    if (options.all && options.polar) return "--all prints the polar form already; --polar is for one table";
    if (hop_given && options.frame_size == 0) return "--hop needs --frames, the length of each frame";
    if (options.inverse && options.window != Window::None) return "--window is for the forward transform";
    if (options.inverse && options.frame_size != 0) return "--frames is for the forward transform";
    if (options.all && options.frame_size != 0) return "--all is for one transform, not --frames";
    if (!options.shape.empty()) {
        if (options.frame_size != 0) return "--shape is one array, not --frames";
        if (options.all || options.polar) return "--shape writes the spectrum alone, not --all or --polar";
        if (options.pad) return "--shape takes the whole array, which --pad cannot make";
        if (options.window != Window::None) return "--window is for signals, not --shape";
        if (options.inverse && !options.binary_input) return "--shape --inverse reads raw float64 pairs (--binary)";
    }
    // The length is 0 unless --length was given. With --shape the last dim already gives N, so a
    // second figure is refused.
    if (options.length != 0 && (!options.real || !options.inverse || !options.shape.empty())) {
        return "--length is for --real --inverse of one signal (--shape gives an array's)";
    }
    // --window and --frames need no test here, as both were refused above for every inverse
    // transform.
    if (options.real && options.inverse) {
        if (options.all) return "--all with --real is for the forward transform";
        if (options.polar) return "--real --inverse writes real samples, which have no polar form";
        if (options.pad) return "--real --inverse takes the N/2 + 1 values of a spectrum, which --pad cannot make";
    }
    return {};
}

bool Options::*flag_named(std::string_view name) {
    // A null member pointer means that the name is no flag; a pointer to a real member, even the
    // first, never compares equal to null.
    for (const Flag& flag : FLAGS) {
        if (flag.name == name) return flag.member;
    }
    return nullptr;
}

}  // namespace

const char* usage_text() {
    // One literal, joined from adjacent strings, so the pointer stays valid for the whole run.
    // main prints it on standard output for --help, and on standard error when the input would be
    // typed at a terminal. The text is not derived from the parser: defaults, limits and names
    // that change there have to be changed here by hand.
    return "usage: fftdemo-transform [options] [FILE]\n"
           "Transforms the samples of FILE, or of standard input, with fftdemo's engine and prints the result.\n"
           "Input: one sample a line, 're' or 're im', separated by blanks or a comma; blank lines and\n"
           "lines starting with '#' are skipped. Audio files (WAV, FLAC, Ogg, ...) are read where the\n"
           "program was built with libsndfile.\n"
           "  --binary            read raw little-endian float64 pairs (re, im), or single reals with --real\n"
           "  --type T            float64 (default) or float32: the type of raw input and output, and the\n"
           "                      precision of the transform (float32: the engine's single precision)\n"
           "  --channel N         the channel of an audio file, from 1 (default 1)\n"
           "  --pad               zero-pad to the next power of two, or, with --frames, the last samples\n"
           "                      to one more frame\n"
           "  --inverse           the inverse transform (divided by N)\n"
           "  --real              real samples (one a line) to the N/2 + 1 bins of their one-sided spectrum,\n"
           "                      with their frequency in hertz where the sample rate is known; with\n"
           "                      --inverse, those N/2 + 1 values back to N real samples\n"
           "  --length N          the N real samples of --real --inverse (default 2 (values - 1), as\n"
           "                      numpy's irfft; an odd N has (N + 1) / 2 values)\n"
           "  --window W          hann, hamming or blackman: multiply each frame by it first\n"
           "  --frames N          cut the signal into frames of N samples, one table each\n"
           "  --hop H             the samples from one frame's start to the next (default N)\n"
           "  --shape R,C[,D]     one 2-D or 3-D array: text rows of its last dim's values a line (or raw\n"
           "                      float64 with --binary), written as rows of its spectrum (--real: numpy's\n"
           "                      rfftn layout, the last dim halved and one more)\n"
           "  --polar             print magnitude and phase instead of re and im\n"
           "  --all               print the signal, the spectrum and the polar form, as fftdemo does\n"
           "  --threads N         threads for the transform (default 1; 0: one per processor)\n"
           "  --format F          table (default), csv (index,re,im) or binary (raw, of --type)\n"
           "  --sample-rate HZ    the sample rate, written for the picture tool\n"
           "  -o, --output FILE   write to FILE, as > would, whole or not at all\n"
           "  --timings           say on standard error how long reading, transforming and writing took\n"
           "  -h, --help, --version\n"
           "  -                   standard input, as with no FILE; after --, FILE may start with '-'\n"
           "Exit status: 0 done, 1 bad input or a file that cannot be read or written, 2 a usage error.\n";
}

// One pass from left to right fills the options, so a repeated option keeps its last value; what
// depends on several options together waits until the loop is over. Whenever the result is empty,
// `error` says why. No file is opened here.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options options;
    bool hop_given = false;
    bool input_given = false;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // After "--" each argument is a file name, whatever it starts with.
        if (options_ended) {
            if (input_given) {
                error = "only one input file, not also '" + std::string(arg) + "'";
                return std::nullopt;
            }
            options.input = std::string(arg);
            input_given = true;
            continue;
        }
        std::string_view value;
        bool has_inline_value = false;
        // Only long options are split, at the first '=': "--output=a=b" has the value "a=b", a
        // file named "a=b" stays whole, and "-o=x" ends as an unknown option. The size test keeps
        // "--" itself out.
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            if (const auto equals = arg.find('='); equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
                arg = arg.substr(0, equals);
                has_inline_value = true;
            }
        }
        // The value of an option that takes one.
        auto take_value = [&]() -> bool {
            // An empty inline value, as in "--window=", counts as given; the check of the option
            // then refuses it.
            if (has_inline_value) return true;
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            // This moves the loop's own index past the value, so it may run only once for an
            // option. The next argument is taken even if it starts with '-': "--hop --pad" is
            // reported as a bad number.
            value = argv[++i];
            return true;
        };

        if (bool Options::*flag = flag_named(arg)) {
            if (has_inline_value) {
                error = "option " + std::string(arg) + " takes no value";
                return std::nullopt;
            }
            options.*flag = true;
        } else if (arg == "--channel") {
            if (!take_value()) return std::nullopt;
            if (!parse_unsigned(value, options.channel) || options.channel == 0) {
                error = "--channel needs a channel number from 1, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            // Kept apart from the number because asking for the default channel still counts as
            // asking: conflict_of and read_samples refuse --channel where the input is not audio.
            options.channel_given = true;
        } else if (arg == "--threads") {
            if (!take_value()) return std::nullopt;
            // Unlike the other counts, 0 is a valid value here.
            if (!parse_unsigned(value, options.threads) || options.threads > MAX_THREADS) {
                error = "--threads needs a number of threads from 0 (one per processor) to " +
                        std::to_string(MAX_THREADS) + ", not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--window") {
            if (!take_value()) return std::nullopt;
            // The names are matched exactly, in lower case. Window::None has no name: it is what
            // leaving out --window gives.
            if (value == "hann") {
                options.window = Window::Hann;
            } else if (value == "hamming") {
                options.window = Window::Hamming;
            } else if (value == "blackman") {
                options.window = Window::Blackman;
            } else {
                error = "--window is hann, hamming or blackman, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!take_value()) return std::nullopt;
            // 0 is refused because a frame size of 0 stands for no --frames, which is how frame()
            // chooses between one transform and many.
            if (!parse_unsigned(value, options.frame_size) || options.frame_size == 0 ||
                options.frame_size > MAX_FRAME) {
                error = "--frames needs a frame length from 1 to 2^27 samples, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--length") {
            if (!take_value()) return std::nullopt;
            // 0 is what real_size_of reads as not given, and it then takes 2 (values - 1). The
            // option settles an ambiguity: 5 values belong to N = 8 by default, but to N = 9 as
            // well, since 9 / 2 + 1 is also 5.
            if (!parse_unsigned(value, options.length) || options.length == 0 || options.length > MAX_FRAME) {
                error = "--length needs a number of real samples from 1 to 2^27, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--hop") {
            if (!take_value()) return std::nullopt;
            // The number of frames is found by dividing by the hop, so 0 must not get through; it
            // also marks the hop as not given until the end of this function.
            if (!parse_unsigned(value, options.hop) || options.hop == 0 || options.hop > MAX_FRAME) {
                error = "--hop needs a number of samples from 1 to 2^27, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            hop_given = true;
        } else if (arg == "--shape") {
            if (!take_value()) return std::nullopt;
            if (!parse_shape(value, options.shape)) {
                error = "--shape needs 2 or 3 dims from 1, such as 480,640 or 8,16,32, their product at most 2^27, "
                        "not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--sample-rate") {
            if (!take_value()) return std::nullopt;
            // Only a rate above 0 is stored, as run takes any other to mean that none was given
            // and uses the rate that came with the samples.
            if (!parse_rate(value, options.sample_rate)) {
                error = "--sample-rate needs a rate in hertz above 0 whose reciprocal is finite, not '" +
                        std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--format") {
            if (!take_value()) return std::nullopt;
            if (value == "table") {
                options.format = Format::Table;
            } else if (value == "csv") {
                options.format = Format::Csv;
            } else if (value == "binary") {
                options.format = Format::Binary;
            } else {
                error = "--format is table, csv or binary, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--type") {
            if (!take_value()) return std::nullopt;
            if (value == "float64") {
                options.type = SampleType::Float64;
            } else if (value == "float32") {
                options.type = SampleType::Float32;
            } else {
                error = "--type is float64 or float32, not '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "-o" || arg == "--output") {
            // take_value is not used here, so that the message can ask for a file name.
            if (!has_inline_value) {
                if (i + 1 >= argc) {
                    error = "option " + std::string(arg) + " needs a file name";
                    return std::nullopt;
                }
                value = argv[++i];
            }
            // An empty output name stands for standard output, so one given by the user, perhaps
            // from an unset shell variable, is an error rather than a silent change of
            // destination.
            if (value.empty()) {
                error = "option " + std::string(arg) + " needs a file name, not an empty one";
                return std::nullopt;
            }
            options.output = std::string(value);
        } else if (arg == "--" && !options_ended) {
            options_ended = true;
        } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            // input_given is tested rather than the name, so that an empty argument counts as a
            // file too.
            if (input_given) {
                error = "only one input file, not also '" + std::string(arg) + "'";
                return std::nullopt;
            }
            options.input = std::string(arg);
            input_given = true;
        }
    }
    // An empty result means no conflict, and also clears `error` for the caller.
    error = conflict_of(options, hop_given);
    if (!error.empty()) return std::nullopt;
    // This waits for the end because --hop may come before or after --frames. Frames of 1024
    // without --hop get a hop of 1024, each starting where the last one ends; without --frames the
    // hop stays 0.
    if (options.frame_size != 0 && options.hop == 0) options.hop = options.frame_size;
    return options;
}

}  // namespace fftdemo_tool
