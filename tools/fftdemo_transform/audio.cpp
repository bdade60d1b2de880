// SPDX-License-Identifier: MIT
// Audio input through libsndfile, from the bytes in memory, so that a file
// and standard input are read alike.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// A WAV stream's sizes, which a program that writes to a pipe cannot go back
// to fill in: it leaves a placeholder for the data chunk's (sox 0x7FFFF000,
// others 0xFFFFFFFF, or 0 where the RIFF's size claims no data either). Such
// a data chunk runs to the end of the stream: its size, and the RIFF's, are
// set to what the bytes hold, so that libsndfile reads them all, rather than
// none or a truncated file. (RF64's sizes are in its ds64 chunk.)
void fill_in_stream_sizes(std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(8, 4, "WAVE") != 0) return;
    const bool big_endian = bytes.compare(0, 4, "RIFX") == 0;
    if (!big_endian && bytes.compare(0, 4, "RIFF") != 0) return;
    const auto get = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b]));
            value |= byte << (8 * (big_endian ? 3 - b : b));
        }
        return value;
    };
    const auto put = [&](std::size_t at, std::uint64_t size) {
        const auto value = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xffffffffu));
        for (std::size_t b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(value >> (8 * (big_endian ? 3 - b : b)));
    };
    const std::uint32_t riff = get(4);
    for (std::uint64_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = get(static_cast<std::size_t>(at) + 4);
        if (bytes.compare(static_cast<std::size_t>(at), 4, "data") == 0) {
            const bool placeholder = size == 0xffffffffu || size == 0x7ffff000u || (size == 0 && riff <= at);
            if (placeholder) {
                put(static_cast<std::size_t>(at) + 4, bytes.size() - (at + 8));
                put(4, bytes.size() - 8);
            }
            return;
        }
        at += 8 + std::uint64_t{size} + (size & 1);
    }
}

// Whether the file's data chunk holds fewer bytes than its header gives it.
// libsndfile then counts the frames that are there and says so only in its
// log, as "data : DECLARED (should be HELD)"; a size of 0 or 0xFFFFFFFF is
// the unknown size of a stream, not a promise.
bool truncated_data(SNDFILE* sound, std::string& error) {
    char log[8192] = {};
    sf_command(sound, SFC_GET_LOG_INFO, log, sizeof log);
    const char* line = std::strstr(log, "\ndata : ");
    unsigned long long declared = 0, held = 0;
    if (line == nullptr || std::sscanf(line, "\ndata : %llu (should be %llu)", &declared, &held) != 2) return false;
    if (declared == 0 || declared == 0xffffffffull || held >= declared) return false;
    error = "the audio is truncated: its header promises " + std::to_string(declared) + " bytes of data, and it holds " +
            std::to_string(held);
    return true;
}

// The samples of `channel` (from 1), read in blocks until libsndfile gives
// no more: the header's count of frames may be unknown (SF_COUNT_MAX, from a
// stream) or larger than the data, and sizes no buffer.
bool read_channel(SNDFILE* sound, const SF_INFO& info, unsigned channel, Samples& samples, std::string& error) {
    constexpr sf_count_t BLOCK = 4096;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<double> block(static_cast<std::size_t>(BLOCK) * channels);
    for (sf_count_t got; (got = sf_readf_double(sound, block.data(), BLOCK)) > 0;) {
        for (sf_count_t i = 0; i < got; ++i) {
            const double value = block[static_cast<std::size_t>(i) * channels + (channel - 1)];
            if (!std::isfinite(value)) {
                error = "sample " + std::to_string(samples.values.size()) + " of the audio is not finite";
                return false;
            }
            if (samples.values.size() == MAX_SAMPLES + 1) {
                error = TOO_MANY_SAMPLES;
                return false;
            }
            samples.values.push_back({value, 0.0});
        }
    }
    if (sf_error(sound) != SF_ERR_NO_ERROR) {
        error = std::string("the audio cannot be read: ") + sf_strerror(sound);
        return false;
    }
    const auto frames = static_cast<sf_count_t>(samples.values.size());
    if (info.frames != SF_COUNT_MAX && frames < info.frames) {
        error = "the audio is truncated: its header promises " + std::to_string(info.frames) + " frames, and it holds " +
                std::to_string(frames);
        return false;
    }
    return !truncated_data(sound, error);
}

}  // namespace

bool reads_audio() { return true; }

bool parse_audio(std::string& bytes, unsigned channel, Samples& samples, std::string& error, bool& is_audio) {
    fill_in_stream_sizes(bytes);
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    MemoryFile file{bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    is_audio = sound != nullptr;
    if (!is_audio) {
        error = sf_strerror(nullptr);
        return false;
    }
    bool ok = true;
    if (channel > static_cast<unsigned>(info.channels)) {
        error = "the audio has " + std::to_string(info.channels) + " channel" + (info.channels == 1 ? "" : "s") +
                ", so there is no channel " + std::to_string(channel);
        ok = false;
    } else {
        ok = read_channel(sound, info, channel, samples, error);
        samples.sample_rate = info.samplerate;
    }
    sf_close(sound);
    return ok;
}

#else

bool reads_audio() { return false; }

bool parse_audio(std::string&, unsigned, Samples&, std::string&, bool& is_audio) {
    is_audio = false;
    return false;
}

#endif

}  // namespace fftdemo_tool
