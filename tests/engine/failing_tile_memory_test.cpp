// SPDX-License-Identifier: MIT
// The last pass of a large transform without the heap memory for its tiles:
// operator new fails in this test program while `failing` is set, so every
// kernel finishes its middles pair by pair, and the result must be the bits
// of the tiled pass, which runs while memory is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "kernel_plans.h"
#include "same_bits.h"
#include "test_inputs.h"
#include "transform/execute.h"

namespace {

std::atomic<bool> failing{false};
std::atomic<unsigned> refused{0};

// A block of `size` bytes at a multiple of `alignment`, the malloc block
// that holds it kept just below it, so that release() finds it on any
// platform (mingw has no posix_memalign).
void* allocate(std::size_t size, std::size_t alignment) {
    if (failing.load()) {
        refused.fetch_add(1);
        return nullptr;
    }
    alignment = std::max(alignment, alignof(std::max_align_t));
    void* const raw = std::malloc(size + alignment + sizeof(void*));
    if (raw == nullptr) return nullptr;
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*) + alignment - 1) & ~(alignment - 1);
    void* const block = reinterpret_cast<void*>(at);
    static_cast<void**>(block)[-1] = raw;
    return block;
}

void release(void* block) {
    if (block != nullptr) std::free(static_cast<void**>(block)[-1]);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = allocate(size, static_cast<std::size_t>(alignment))) return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
// The array forms too: a sanitizer's runtime has its own, which do not call
// the forms above.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, alignment, nothrow);
}
void operator delete[](void* block) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }

namespace {

TEST(FailingTileMemory, EveryKernelGivesTheBitsOfItsTiledPass) {
    // 2^17 points is the first tiled size, 2^18 the first whose tiles have
    // partners of their own; 2^20 the first of the kilobyte runs, 2^21 the
    // first whose longer tiles have partners with every kernel.
    for (unsigned log2_size : {17u, 18u, 20u, 21u}) {
        const std::size_t n = std::size_t{1} << log2_size;
        const std::vector<Complex> input = make_input(Input::Random, n, log2_size);
        for (const Kernel* kernel : runnable_kernels()) {
            const KernelPlan plan = kernel_plan(*kernel, log2_size);
            ASSERT_NE(plan, nullptr);
            for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
                std::vector<Complex> tiled = input;
                transform_execute::run(*plan, tiled.data(), direction);
                std::vector<Complex> paired = input;
                refused = 0;
                failing = true;
                transform_execute::run(*plan, paired.data(), direction);
                failing = false;
                const std::string what = std::string(kernel->name) + " kernel, N " + std::to_string(n) +
                                         ", direction " + std::to_string(direction);
                // The one-value lanes reorder without tiles, and ask for nothing.
                if (kernel->doubles.width > 1) {
                    EXPECT_GT(refused.load(), 0u) << what;
                }
                expect_same_bits(paired, tiled, what);
            }
        }
    }
}

}  // namespace
