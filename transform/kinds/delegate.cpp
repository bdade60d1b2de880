// SPDX-License-Identifier: MIT
// Plans whose calls go to another library's code (fftdemo_delegate.h): the
// C interface checks their arguments and hands the outcome to the plan's
// entries, which do the work; the kind itself knows only the sizes.
#include <new>

#include "fftdemo_delegate.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"
#include "transform/registry.h"

namespace transform_kinds {

namespace {

std::size_t delegated_complex_size(const Plan<double>& plan) { return plan.delegate->complex_size; }

constexpr Kind<double> DELEGATE = {.complex_size = delegated_complex_size};

}  // namespace

}  // namespace transform_kinds

int fftdemo_plan_create_delegate(fftdemo_plan** plan, const fftdemo_delegate* delegate, void* state) {
    if (plan == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    *plan = nullptr;
    if (delegate == nullptr || delegate->complex_size == 0) return FFTDEMO_ERROR_ARGUMENT;
    using transform_plan::Plan;
    const std::size_t at = transform_plan::to_line(sizeof(Plan<double>));
    Plan<double>* const made = transform_plan::allocate_plan<double>(
        at + sizeof(fftdemo_delegate), delegate->real_size != 0 ? delegate->real_size : delegate->complex_size,
        transform_kinds::DELEGATE, transform_kernels::chosen_kernel());
    if (made == nullptr) return FFTDEMO_ERROR_MEMORY;
    made->delegate = new (static_cast<unsigned char*>(made->memory) + at) fftdemo_delegate(*delegate);
    made->state = state;
    *plan = made;
    return FFTDEMO_OK;
}

const fftdemo_delegate* fftdemo_plan_delegate(const fftdemo_plan* plan, void** state) {
    if (plan == nullptr || plan->precision != Precision::Double) return nullptr;
    const auto& made = *static_cast<const transform_plan::Plan<double>*>(plan);
    if (made.delegate != nullptr && state != nullptr) *state = made.state;
    return made.delegate;
}
