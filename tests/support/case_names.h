// SPDX-License-Identifier: MIT
// Names for the cases of parameterised tests, so that a listing reads
// "Cases/ToPolar.GivesMagnitudeAndPhase/negative_real_axis" rather than the
// bytes of a case.
#pragma once

#include <gtest/gtest.h>

#include <string>

// A case named by its own `name` field.
struct ByCaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// A whole number as a name: digits, with "minus_" before a negative one.
inline std::string number_name(long value) {
    return value < 0 ? "minus_" + std::to_string(-value) : std::to_string(value);
}
