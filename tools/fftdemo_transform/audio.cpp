// SPDX-License-Identifier: MIT
// Audio input through libsndfile, from the bytes in memory, so that a file
// and standard input are read alike.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fftdemo_transform/reading.h"

#ifdef FFTDEMO_TOOL_SNDFILE
#include <sndfile.h>
#endif

namespace fftdemo_tool {

#ifdef FFTDEMO_TOOL_SNDFILE

namespace {

// The bytes as a file that libsndfile reads.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file->position + offset : size + offset;
    if (target < 0) target = 0;
    if (target > size) target = size;
    file->position = target;
    return target;
}

sf_count_t read(void* to, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    if (count > size - file->position) count = size - file->position;
    std::memcpy(to, file->bytes.data() + file->position, static_cast<std::size_t>(count));
    file->position += count;
    return count;
}

sf_count_t write(const void*, sf_count_t, void*) { return 0; }

sf_count_t tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

bool reads_audio() { return true; }

bool parse_audio(std::string_view bytes, unsigned channel, Samples& samples, std::string& error, bool& is_audio) {
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    MemoryFile file{bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    is_audio = sound != nullptr;
    if (!is_audio) return false;
    bool ok = true;
    if (channel > static_cast<unsigned>(info.channels)) {
        error = "the audio has " + std::to_string(info.channels) + " channel" + (info.channels == 1 ? "" : "s") +
                ", so there is no channel " + std::to_string(channel);
        ok = false;
    } else {
        std::vector<double> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        const sf_count_t got = sf_readf_double(sound, frames.data(), info.frames);
        samples.values.resize(static_cast<std::size_t>(got));
        for (std::size_t i = 0; i < samples.values.size(); ++i) {
            const double value = frames[i * static_cast<std::size_t>(info.channels) + (channel - 1)];
            if (!std::isfinite(value)) {
                error = "sample " + std::to_string(i) + " of the audio is not finite";
                ok = false;
                break;
            }
            samples.values[i] = {value, 0.0};
        }
        samples.sample_rate = info.samplerate;
    }
    sf_close(sound);
    return ok;
}

#else

bool reads_audio() { return false; }

bool parse_audio(std::string_view, unsigned, Samples&, std::string&, bool& is_audio) {
    is_audio = false;
    return false;
}

#endif

}  // namespace fftdemo_tool
