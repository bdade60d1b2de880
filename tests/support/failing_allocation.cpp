// The hooks behind malloc and free for the allocation tests.
#include "failing_allocation.h"

#include <cstddef>

namespace {

bool failing = false;

// The blocks released lately; the project's code releases one a run.
constexpr std::size_t REMEMBERED = 16;
const void* released[REMEMBERED] = {};
std::size_t release_count = 0;

}  // namespace

extern "C" void* __real_malloc(std::size_t bytes);
extern "C" void __real_free(void* block);

extern "C" void* __wrap_malloc(std::size_t bytes) {
    return failing ? nullptr : __real_malloc(bytes);
}

extern "C" void __wrap_free(void* block) {
    released[release_count++ % REMEMBERED] = block;
    __real_free(block);
}

FailingAllocations::FailingAllocations() { failing = true; }
FailingAllocations::~FailingAllocations() { failing = false; }

bool was_released(const void* block) {
    const std::size_t count = release_count < REMEMBERED ? release_count : REMEMBERED;
    for (std::size_t i = 0; i < count; ++i) {
        if (released[i] == block) return true;
    }
    return false;
}

void forget_releases() { release_count = 0; }
