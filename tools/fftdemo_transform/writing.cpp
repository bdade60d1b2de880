// SPDX-License-Identifier: MIT
// The three output forms, each written in chunks of a buffer of its own.
#include "tools/fftdemo_transform/writing.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#define FFTDEMO_TOOL_POSIX
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include "format/number_format.h"
#include "format/table_format.h"
#include "tools/fftdemo_transform/progress.h"

namespace fftdemo_tool {

namespace {

// Collects output and writes it in large chunks.
class Chunks {
public:
    explicit Chunks(std::FILE* out) : out_(out) {}
    ~Chunks() { flush(); }
    Chunks(const Chunks&) = delete;
    Chunks& operator=(const Chunks&) = delete;

    void add(std::string_view text) {
        if (size_ + text.size() > sizeof buffer_) flush();
        std::memcpy(buffer_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    void add(const char* begin, const char* end) { add(std::string_view(begin, static_cast<std::size_t>(end - begin))); }
    void flush() {
        if (size_ > 0 && !failed_) failed_ = std::fwrite(buffer_, 1, size_, out_) != size_;
        size_ = 0;
    }
    // Whether a write failed: what is left is not worth formatting, and the
    // stream's error state says why.
    bool failed() const { return failed_; }

private:
    std::FILE* out_;
    std::size_t size_ = 0;
    bool failed_ = false;
    char buffer_[1 << 16];
};

std::size_t digits_of(std::size_t number) {
    std::size_t digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// The row number in full, right-aligned in `width` columns.
void add_row_number(Chunks& out, std::size_t row, std::size_t width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    for (auto shown = static_cast<std::size_t>(end - digits); shown < width; ++shown) out.add(" ");
    out.add(digits, end);
}

void add_shortest(Chunks& out, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.add(digits, end);
}

void add_float64(Chunks& out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
    char bytes[sizeof bits];
    std::memcpy(bytes, &bits, sizeof bits);
    out.add(bytes, bytes + sizeof bytes);
}

}  // namespace

#ifdef FFTDEMO_TOOL_POSIX
namespace {

// The temporary file that a signal must not leave behind, and whether there
// is one: what the handler reads, so a plain buffer and a flag.
char pending_temporary[4096];
volatile std::sig_atomic_t temporary_pending = 0;

// Removes the temporary file, then dies of the signal as it would have.
extern "C" void remove_temporary_and_die(int signal_number) {
    if (temporary_pending != 0) unlink(pending_temporary);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void hold_temporary(const std::string& path) {
    if (path.size() >= sizeof pending_temporary) return;
    std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
    temporary_pending = 1;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal_number, remove_temporary_and_die);
}

void release_temporary() { temporary_pending = 0; }

// The file that `name` names, through any symbolic links, as `>` would
// open it; `through_descriptors` where a link leads into /proc or /dev/fd
// (/dev/stdout, /dev/fd/3), whose file only the descriptor knows.
std::string resolved(const std::string& name, bool& through_descriptors) {
    std::string path = name;
    through_descriptors = false;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        std::vector<char> text(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4095) + 1);
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) break;
        const std::string target(text.data(), static_cast<std::size_t>(length));
        const auto slash = path.rfind('/');
        path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        if (path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0) {
            through_descriptors = true;
            break;
        }
    }
    return path;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace
#endif

Destination::~Destination() {
    if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
    if (!temporary_.empty()) {
#ifdef FFTDEMO_TOOL_POSIX
        release_temporary();
#endif
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

bool Destination::open_in_place(std::string& error) {
    stream_ = std::fopen(name_.c_str(), "wb");
    if (stream_ == nullptr) {
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool Destination::open(std::string& error) {
    if (name_.empty()) {
        stream_ = stdout;
        return true;
    }
#ifdef FFTDEMO_TOOL_POSIX
    // A write past a file-size limit fails, and is reported, rather than
    // killing the program with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    bool through_descriptors = false;
    target_ = resolved(name_, through_descriptors);
    struct stat status {};
    const bool exists = stat(target_.c_str(), &status) == 0;
    // Written in place, as `>` writes: what only a descriptor knows, what is
    // not a regular file (/dev/null, a pipe, a terminal), which a rename
    // would replace with a file, and a file of several hard links, which
    // would lose the others.
    if (through_descriptors || (exists && (!S_ISREG(status.st_mode) || status.st_nlink > 1))) {
        return open_in_place(error);
    }
    if (exists && access(target_.c_str(), W_OK) != 0) {
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        return false;
    }
    // A temporary file beside the file itself, so that the rename stays on
    // one file system, with the file's mode (and, where it can, its owner).
    std::string temporary = folder_of(target_) + "/.fftdemo-transform-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        // A folder that takes no new file: `>` could still write the file.
        if (exists) return open_in_place(error);
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        return false;
    }
    temporary_ = temporary;
    hold_temporary(temporary_);
    fchmod(descriptor, exists ? (status.st_mode & 07777) : new_file_mode());
    if (exists && geteuid() == 0 && fchown(descriptor, status.st_uid, status.st_gid) != 0) {
        // The owner stays root's: the file is still written.
    }
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        close(descriptor);
        return false;
    }
    return true;
#else
    // Something that is not a regular file (NUL, a console) is written in
    // place: a rename would replace it with a file.
    std::error_code ignored;
    const auto status = std::filesystem::status(name_, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return open_in_place(error);
    target_ = name_;
    // A short name of its own beside the file, so that the rename stays on
    // one file system.
    std::random_device random;
    const std::filesystem::path folder = std::filesystem::path(name_).parent_path();
    temporary_ = (folder / (".fftdemo-transform-" + std::to_string(random()))).string();
    stream_ = std::fopen(temporary_.c_str(), "wb");
    if (stream_ == nullptr) {
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        temporary_.clear();
        return false;
    }
    return true;
#endif
}

bool Destination::commit(std::string& error) {
    const std::string what = name_.empty() ? "standard output" : "'" + name_ + "'";
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    int saved = errno;
    if (stream_ != stdout) {
        ok = std::fclose(stream_) == 0 && ok;
        if (!ok && saved == 0) saved = errno;
    }
    stream_ = nullptr;
    if (!ok) {
        error = "cannot write " + what + ": " + std::strerror(saved != 0 ? saved : EIO);
        return false;
    }
    if (!temporary_.empty()) {
        std::error_code failure;
        std::filesystem::rename(temporary_, target_, failure);
        if (failure) {
            error = "cannot write " + what + ": " + failure.message();
            return false;
        }
#ifdef FFTDEMO_TOOL_POSIX
        release_temporary();
#endif
        temporary_.clear();
    }
    return true;
}

void write_description(std::FILE* out, const Description& description, Format format) {
    if (format == Format::Binary) return;
    Chunks chunks(out);
    const std::string_view line_end = format == Format::Table ? table_format::LINE_END : "\n";
    if (description.sample_rate > 0) {
        chunks.add("# sample_rate ");
        add_shortest(chunks, description.sample_rate);
        chunks.add(line_end);
    }
    if (description.real_size > 0) {
        chunks.add("# real " + std::to_string(description.real_size));
        chunks.add(line_end);
    }
    if (description.frames > 0) {
        chunks.add("# frames " + std::to_string(description.frames) + " hop " + std::to_string(description.hop));
        chunks.add(line_end);
    }
}

void write_separator(std::FILE* out, Format format) {
    if (format == Format::Csv) std::fputs("\n", out);
}

namespace {

std::string_view csv_header(Columns columns) {
    switch (columns) {
        case Columns::Polar:
            return "index,magnitude,phase";
        case Columns::Real:
            return "index,value";
        case Columns::Complex:
            break;
    }
    return "index,re,im";
}

}  // namespace

bool write_table(std::FILE* out, const Table& table, Format format, Progress& progress, std::size_t done_before) {
    Chunks chunks(out);
    const auto values = table.values;
    const bool real = table.columns == Columns::Real;
    const bool hertz = table.row_hertz > 0;
    // The rows are checked for a failed write every so often.
    constexpr std::size_t CHECKED = 4096;
    switch (format) {
        case Format::Table: {
            chunks.add(real ? table_format::REAL_HEADER : table_format::HEADER);
            if (hertz) chunks.add("\thertz");
            chunks.add(table_format::LINE_END);
            // As wide as the largest row number, and at least two columns, as
            // fftdemo's: the columns stay put from row 0 to the last.
            const std::size_t width = std::max<std::size_t>(2, digits_of(values.empty() ? 0 : values.size() - 1));
            for (std::size_t i = 0; i < values.size() && !(i % CHECKED == 0 && chunks.failed()); ++i) {
                add_row_number(chunks, i, width);
                chunks.add(table_format::BEFORE_RE);
                chunks.add(format_fixed(values[i].re).view());
                if (!real) {
                    chunks.add(table_format::BEFORE_IM);
                    chunks.add(format_fixed(values[i].im).view());
                }
                if (hertz) {
                    chunks.add(table_format::BEFORE_IM);
                    chunks.add(format_fixed(static_cast<double>(i) * table.row_hertz).view());
                }
                chunks.add(table_format::LINE_END);
                progress.update(done_before + i);
            }
            chunks.add(table_format::LINE_END);
            break;
        }
        case Format::Csv:
            chunks.add(csv_header(table.columns));
            chunks.add(hertz ? ",hertz\n" : "\n");
            for (std::size_t i = 0; i < values.size() && !(i % CHECKED == 0 && chunks.failed()); ++i) {
                char digits[24];
                chunks.add(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
                chunks.add(",");
                add_shortest(chunks, values[i].re);
                if (!real) {
                    chunks.add(",");
                    add_shortest(chunks, values[i].im);
                }
                if (hertz) {
                    chunks.add(",");
                    add_shortest(chunks, static_cast<double>(i) * table.row_hertz);
                }
                chunks.add("\n");
                progress.update(done_before + i);
            }
            break;
        case Format::Binary:
            for (std::size_t i = 0; i < values.size() && !(i % CHECKED == 0 && chunks.failed()); ++i) {
                add_float64(chunks, values[i].re);
                if (!real) add_float64(chunks, values[i].im);
                progress.update(done_before + i);
            }
            break;
    }
    chunks.flush();
    return !chunks.failed();
}

bool write_rows(std::FILE* out, std::span<const fftdemo_complex> values, const std::vector<std::size_t>& dims, bool real,
                Format format, Progress& progress) {
    if (format == Format::Binary) return write_table(out, Table{values, real ? Columns::Real : Columns::Complex, 0}, format, progress, 0);
    Chunks chunks(out);
    const bool csv = format == Format::Csv;
    const std::string_view line_end = csv ? "\n" : table_format::LINE_END;
    const std::string_view between = csv ? "," : " ";
    chunks.add("# shape ");
    for (std::size_t a = 0; a < dims.size(); ++a) {
        if (a > 0) chunks.add(",");
        chunks.add(std::to_string(dims[a]));
    }
    chunks.add(line_end);
    const std::size_t row = dims.back();
    const auto add = [&](double value) {
        if (csv) {
            add_shortest(chunks, value);
        } else {
            chunks.add(format_fixed(value).view());
        }
    };
    for (std::size_t i = 0; i < values.size() && !(i % row == 0 && chunks.failed()); ++i) {
        if (i % row != 0) chunks.add(between);
        add(values[i].re);
        if (!real) {
            chunks.add(between);
            add(values[i].im);
        }
        if (i % row == row - 1) chunks.add(line_end);
        progress.update(i);
    }
    chunks.flush();
    return !chunks.failed();
}

}  // namespace fftdemo_tool
