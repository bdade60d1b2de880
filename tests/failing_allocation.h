// A test binary linked with -Wl,--wrap=malloc sends every call to malloc from
// the project's own code through a hook that can be told to fail.
#pragma once

// While one of these lives, those calls return null.
class FailingAllocations {
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
