/* SPDX-License-Identifier: MIT */
/* Plans whose work is another library's code: the distributed plans of
 * fftdemo_mpi.h are made so. Such a plan is an fftdemo_plan like any other,
 * taken by fftdemo_transform, fftdemo_transform_many, the real calls and
 * fftdemo_plan_destroy; the C interface checks each call's arguments
 * against the sizes below, as it does for its own plans, and then calls the
 * plan's entry with the outcome, whether or not the checks failed, so that
 * every process of a distributed plan reaches the entry and all can agree
 * on it. The entry returns the call's status.
 *
 * Every name here starts with fftdemo_ or FFTDEMO_. */
#ifndef FFTDEMO_DELEGATE_H
#define FFTDEMO_DELEGATE_H

#include "fftdemo.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fftdemo_delegate {
    /* The values of one array: the reals of a real plan (0 for a complex
     * plan), and the complex values, at least 1. fftdemo_plan_size gives
     * the reals of a real plan and the complex values of a complex one. */
    size_t real_size;
    size_t complex_size;
    /* The calls, each with `status`, FFTDEMO_OK where the arguments passed
     * the checks and FFTDEMO_ERROR_ARGUMENT where they did not; a null
     * entry makes its calls FFTDEMO_ERROR_ARGUMENT, as a plan of the other
     * kind is. */
    int (*transform)(void* state, int status, fftdemo_complex* data, size_t count, size_t distance, int direction,
                     unsigned threads);
    int (*real_forward)(void* state, int status, const double* in, size_t in_distance, fftdemo_complex* out,
                        size_t out_distance, size_t count, unsigned threads);
    int (*real_inverse)(void* state, int status, const fftdemo_complex* in, size_t in_distance, double* out,
                        size_t out_distance, size_t count, unsigned threads);
    /* Called once by fftdemo_plan_destroy; may be null. */
    void (*release)(void* state);
} fftdemo_delegate;

/* Creates a plan of double precision whose calls go to `delegate`'s entries
 * with `state`, and stores it in *plan; the struct is copied. On failure
 * *plan is null and release is not called: FFTDEMO_ERROR_ARGUMENT for a
 * null `plan` or `delegate` or a complex_size of 0, FFTDEMO_ERROR_MEMORY
 * when the plan's few bytes cannot be allocated. */
FFTDEMO_EXPORT int fftdemo_plan_create_delegate(fftdemo_plan** plan, const fftdemo_delegate* delegate, void* state);

/* The entries of a plan of fftdemo_plan_create_delegate, and its state in
 * *state where `state` is not null; null for a null plan or any other. */
FFTDEMO_EXPORT const fftdemo_delegate* fftdemo_plan_delegate(const fftdemo_plan* plan, void** state);

#ifdef __cplusplus
}
#endif

#endif
