// SPDX-License-Identifier: MIT
// The output file: standard output, or a file written through a temporary
// file beside it and a rename, so that a file is either whole or as it was.
// The file is the one that `>` would write: through symbolic links (and, as
// `>`, not through a loop of them or a chain of more than 40), with its mode
// kept, a new one with the mode that the umask leaves; what is not a regular
// file (/dev/null, a pipe, /dev/stdout), or a file of several hard links,
// is written in place, and a file that `>` could not write is refused. A
// signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes
// the temporary file first, unless the program was started with it ignored
// (nohup, `&` in a script), which it stays; a write past a file-size limit
// fails as an error.
#pragma once

#include <cstdio>
#include <string>

namespace fftdemo_tool {

// Where the output goes: standard output, or a temporary file that commit()
// renames to the file asked for. Nothing is left behind unless commit()
// succeeds.
class Destination {
public:
    explicit Destination(std::string name) : name_(std::move(name)) {}
    ~Destination();
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    // Opens the stream; false, with `error` set, when it cannot.
    bool open(std::string& error);
    std::FILE* stream() const { return stream_; }
    // Flushes and closes the stream and renames the file into place; false,
    // with `error` set, when any of that, or any write before, failed.
    bool commit(std::string& error);

private:
    bool open_in_place(std::string& error);

    std::string name_;
    std::string target_;  // the file that the name resolves to
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

}  // namespace fftdemo_tool
