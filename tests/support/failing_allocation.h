// A test binary linked with -Wl,--wrap=malloc,--wrap=free sends every call to
// malloc and free from the project's own code through hooks: malloc can be
// told to fail, and free remembers what it released.
#pragma once

// While one of these lives, those calls to malloc return null.
class FailingAllocations {
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// Whether the project's code has passed `block` to free since the last
// call to forget_releases.
bool was_released(const void* block);
void forget_releases();
