// SPDX-License-Identifier: MIT
// The output file, through the system's own calls where it is POSIX's.
#include "tools/fftdemo_transform/destination.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#define FFTDEMO_TOOL_POSIX
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace fftdemo_tool {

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

// The handler, for each ending signal but those that the program was
// started with ignored: nohup ignores SIGHUP, and `&` in a script SIGINT
// and SIGQUIT, so that the program goes on through them, as it must.
void hold_temporary(const std::string& path) {
    if (path.size() >= sizeof pending_temporary) return;
    std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
    temporary_pending = 1;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        std::signal(signal_number, remove_temporary_and_die);
    }
}

void release_temporary() { temporary_pending = 0; }

// The most symbolic links that open() follows on the way to a file, as
// Linux's MAXSYMLINKS; more, or a loop, is ELOOP.
constexpr int MOST_LINKS = 40;

bool is_link(const std::string& path) {
    struct stat link {};
    return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// The file that `name` names, through any symbolic links, as `>` would
// open it; `through_descriptors` where a link leads into /proc or /dev/fd
// (/dev/stdout, /dev/fd/3), whose file only the descriptor knows. False,
// with errno ELOOP, where more links than open() follows lead on.
bool resolve(const std::string& name, std::string& path, bool& through_descriptors) {
    path = name;
    through_descriptors = false;
    for (int hop = 0; hop < MOST_LINKS; ++hop) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
        std::vector<char> text(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4095) + 1);
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return true;
        const std::string target(text.data(), static_cast<std::size_t>(length));
        const auto slash = path.rfind('/');
        path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        if (path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0) {
            through_descriptors = true;
            return true;
        }
    }
    if (!is_link(path)) return true;
    errno = ELOOP;
    return false;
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
    if (!resolve(name_, target_, through_descriptors)) {
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        return false;
    }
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

}  // namespace fftdemo_tool
