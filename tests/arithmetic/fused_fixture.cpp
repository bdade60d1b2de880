// SPDX-License-Identifier: MIT
// Objects for the test of the build's check for fused multiply-adds: two
// functions that hold one each, written as instructions (FMA3's vfmadd and
// the vfmaddsub that GCC forms from a complex product), and one that holds
// a plain multiply and add. x86-64's only.
extern "C" {

void fixture_multiply_add() { __asm__ volatile("vfmadd231pd %%ymm0, %%ymm1, %%ymm2" ::: "xmm2"); }

void fixture_multiply_add_subtract() { __asm__ volatile("vfmaddsub231pd %%ymm0, %%ymm1, %%ymm2" ::: "xmm2"); }

double fixture_plain(double a, double b, double c) { return a * b + c; }

}
