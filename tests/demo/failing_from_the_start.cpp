// SPDX-License-Identifier: MIT
// Makes every allocation of the project's code fail for the whole life of the
// process: linked into a copy of fftdemo that cannot allocate its table.
#include "failing_allocation.h"

namespace {

const FailingAllocations failing_from_the_start;

}  // namespace
