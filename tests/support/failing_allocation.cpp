// SPDX-License-Identifier: MIT
// The hooks behind malloc and free for the allocation tests.
#include "failing_allocation.h"

#include <cstddef>
#include <cstring>

namespace {

bool failing = false;
// Counts down with each call let through while failing is set: from 2, two calls succeed and the
// third returns null.
unsigned allowed_before_failing = 0;
bool guarding = false;
unsigned char* last_block = nullptr;
std::size_t last_bytes = 0;

// The blocks released lately; the project's code releases one a run.
constexpr std::size_t REMEMBERED = 16;
// A ring of addresses, kept only to be compared and never dereferenced, since their blocks are
// gone.
const void* released[REMEMBERED] = {};
std::size_t release_count = 0;

}  // namespace

// With --wrap the linker binds the __real_ names to the C library's own functions, so the hooks
// don't call themselves.
extern "C" void* __real_malloc(std::size_t bytes);
extern "C" void __real_free(void* block);

extern "C" void* __wrap_malloc(std::size_t bytes) {
    if (failing) {
        if (allowed_before_failing == 0) return nullptr;
        --allowed_before_failing;
    }
    if (!guarding) return __real_malloc(bytes);
    auto* block = static_cast<unsigned char*>(__real_malloc(bytes + GuardedAllocations::GUARD));
    if (block != nullptr) std::memset(block, GuardedAllocations::PATTERN, bytes + GuardedAllocations::GUARD);
    last_block = block;
    last_bytes = bytes;
    return block;
}

extern "C" void __wrap_free(void* block) {
    // The seventeenth release since a reset lands in slot 0 again, overwriting the oldest.
    released[release_count++ % REMEMBERED] = block;
    __real_free(block);
}

FailingAllocations::FailingAllocations(unsigned allowed) {
    allowed_before_failing = allowed;
    failing = true;
}
FailingAllocations::~FailingAllocations() { failing = false; }

GuardedAllocations::GuardedAllocations() { guarding = true; }
GuardedAllocations::~GuardedAllocations() { guarding = false; }
std::size_t GuardedAllocations::last_size() const { return last_bytes; }
// Reads the block itself, so call it before the block is freed.
bool GuardedAllocations::guard_intact() const {
    if (last_block == nullptr) return false;
    for (std::size_t i = 0; i < GUARD; ++i) {
        if (last_block[last_bytes + i] != PATTERN) return false;
    }
    return true;
}

bool was_released(const void* block) {
    // Slots past the count may hold addresses from before forget_releases, which resets only the
    // count, so they are not searched.
    const std::size_t count = release_count < REMEMBERED ? release_count : REMEMBERED;
    for (std::size_t i = 0; i < count; ++i) {
        if (released[i] == block) return true;
    }
    return false;
}

void forget_releases() { release_count = 0; }
