// fftdemo's transform engine.
//
// A complex value is two IEEE 754 doubles, `re` then `im`; arrays of them are
// contiguous and addressed by element index.
#pragma once

struct Complex {
    double re;
    double im;
};
