// SPDX-License-Identifier: MIT
// A test binary linked with -Wl,--wrap=malloc,--wrap=free sends every call to
// malloc and free from the project's own code through hooks: malloc can be
// told to fail, and free remembers what it released.
#pragma once

#include <cstddef>

// While one of these lives, those calls to malloc return null: every one,
// or every one after the first `allowed`.
class FailingAllocations {
public:
    explicit FailingAllocations(unsigned allowed = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// While one of these lives, every block those calls allocate has GUARD bytes
// more after it, and the whole, block and guard, is filled with PATTERN, so
// that a test can see which bytes the project's code wrote.
class GuardedAllocations {
public:
    static constexpr unsigned char PATTERN = 0xa5;
    static constexpr std::size_t GUARD = 64;
    GuardedAllocations();
    ~GuardedAllocations();
    GuardedAllocations(const GuardedAllocations&) = delete;
    GuardedAllocations& operator=(const GuardedAllocations&) = delete;

    // The bytes asked for by the last call to malloc, and whether the guard
    // after its block still holds the pattern.
    std::size_t last_size() const;
    bool guard_intact() const;
};

// Whether the project's code has passed `block` to free since the last
// call to forget_releases.
bool was_released(const void* block);
void forget_releases();
