/* SPDX-License-Identifier: MIT */
/* What fftdemo's library exports: the functions of its two headers,
 * fftdemo.h and transform/fft.h, and nothing else of it. A Windows DLL marks
 * them as its exports while it is built (FFTDEMO_BUILDING_DLL), and needs no
 * mark where it is used; elsewhere GCC and Clang give them default
 * visibility in a library built with hidden visibility. */
#ifndef FFTDEMO_EXPORT_H
#define FFTDEMO_EXPORT_H

#if defined(_WIN32)
#if defined(FFTDEMO_BUILDING_DLL)
#define FFTDEMO_EXPORT __declspec(dllexport)
#else
#define FFTDEMO_EXPORT
#endif
#elif defined(__GNUC__)
#define FFTDEMO_EXPORT __attribute__((visibility("default")))
#else
#define FFTDEMO_EXPORT
#endif

#endif /* FFTDEMO_EXPORT_H */
