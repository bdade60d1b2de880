/* SPDX-License-Identifier: MIT */
/* The floor for a whole run of fftdemo: a static C program that writes the
   same 102 lines with one call and does nothing else. */
#include <unistd.h>

#include "output_text.h"

int main(void) {
    const ssize_t size = (ssize_t)(sizeof OUTPUT_TEXT - 1);
    return write(1, OUTPUT_TEXT, (size_t)size) == size ? 0 : 1;
}
