// SPDX-License-Identifier: MIT
// The module's lists of axes, lengths, shapes and strides: a vector whose
// first few values live in the object itself, so that a call on an array of
// up to eight dims takes nothing of the heap for them (a small transform
// takes about a microsecond, and a block of the heap a few percent of it).
// Longer lists move to the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace fftdemo_python {

template <class T, std::size_t Inline = 8>
class SmallVector {
public:
    SmallVector() = default;
    explicit SmallVector(std::size_t count, const T& value = T{}) {
        for (std::size_t i = 0; i < count; ++i) push_back(value);
    }
    SmallVector(std::initializer_list<T> values) { insert(end(), values.begin(), values.end()); }
    SmallVector(const SmallVector& other) { insert(end(), other.begin(), other.end()); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            clear();
            insert(end(), other.begin(), other.end());
        }
        return *this;
    }

    void push_back(const T& value) {
        if (heap_.empty() && size_ < Inline) {
            inline_[size_++] = value;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_, inline_ + size_);
        heap_.push_back(value);
        ++size_;
    }
    template <class It>
    T* insert(T* at, It first, It last) {
        // Only at the end, which is all the module asks for.
        const std::size_t place = static_cast<std::size_t>(at - begin());
        for (; first != last; ++first) push_back(*first);
        return begin() + place;
    }
    void clear() {
        size_ = 0;
        heap_.clear();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return heap_.empty() ? inline_ : heap_.data(); }
    T* end() { return begin() + size_; }
    const T* begin() const { return heap_.empty() ? inline_ : heap_.data(); }
    const T* end() const { return begin() + size_; }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }
    T& back() { return begin()[size_ - 1]; }
    const T& back() const { return begin()[size_ - 1]; }

    bool operator==(const SmallVector& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    T inline_[Inline] = {};
    std::vector<T> heap_;
    std::size_t size_ = 0;
};

}  // namespace fftdemo_python
