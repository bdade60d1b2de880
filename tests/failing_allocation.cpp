/*
 * Makes malloc return null while a flag is up; FailingAllocations raises it when constructed and
 * lowers it when destroyed.
 */
#include "failing_allocation.h"

#include <cstddef>

namespace {

bool failing = false;

}  // namespace

extern "C" void* __real_malloc(std::size_t bytes);

extern "C" void* __wrap_malloc(std::size_t bytes) {
    return failing ? nullptr : __real_malloc(bytes);
}

FailingAllocations::FailingAllocations() { failing = true; }
FailingAllocations::~FailingAllocations() { failing = false; }
