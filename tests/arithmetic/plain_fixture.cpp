// SPDX-License-Identifier: MIT
// An object with multiplies and adds, none fused, and names that look like
// fused instructions, for the test of the build's check for fused
// multiply-adds: it must pass.
extern "C" {

double vfmadd231pd(double a, double b, double c) { return a * b + c; }

void fixture_products(double* out, const double* a, const double* b, int n) {
    for (int i = 0; i + 1 < n; i += 2) {
        out[i] = a[i] * b[i] - a[i + 1] * b[i + 1];
        out[i + 1] = a[i] * b[i + 1] + a[i + 1] * b[i];
    }
}

}
