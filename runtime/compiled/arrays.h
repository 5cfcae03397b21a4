// Arrays of the compiled program: dimensioned by DIM (error 10 when already dimensioned, 9
// when a bound is wrong) or by their first use (0, or the OPTION BASE, to 10 in every
// dimension), and indexed with a check of every subscript (error 9). Program thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

struct BasicString;

// The element kinds; their sizes in bytes.
enum : int32_t { ARRAY_INTEGER = 2, ARRAY_LONG = 4, ARRAY_SINGLE = 5, ARRAY_DOUBLE = 8, ARRAY_STRING = 9 };
// Elements of raw bytes (records, the characters of fixed-length strings): ARRAY_BYTES plus
// the element's size in bytes; they start as zero bytes.
constexpr int32_t ARRAY_BYTES = 0x10000;
constexpr int32_t ARRAY_DIMENSIONS_MAX = 60;

struct BasicArray {
  int32_t kind;              // ARRAY_*, fixed by the program's declaration
  int32_t dimensions = 0;    // 0 until dimensioned
  uint8_t* data = nullptr;   // the elements, the first subscript varying fastest
  int64_t count = 0;         // elements
  int32_t lower[ARRAY_DIMENSIONS_MAX] = {};
  int32_t extent[ARRAY_DIMENSIONS_MAX] = {};  // elements per dimension
};

// OPTION BASE: the lower bound of a dimension DIM gives only the upper bound of, and of an
// array dimensioned by its first use.
void array_base_set(int32_t base);

// DIM: `dimensions` pairs of bounds. The elements are 0 or empty strings. Memory that
// cannot be had is error 7 (Out of memory).
void array_dim(BasicArray& a, int32_t dimensions, const int32_t* lower, const int32_t* upper);

// CLEAR, and ERASE of a dynamic array: gives the array's elements back; the next use
// dimensions it anew.
void array_erase(BasicArray& a);
// ERASE of a static array: every element 0 or empty, the bounds kept.
void array_clear(BasicArray& a);
// LBOUND (`upper` 0) and UBOUND (1) of a dimension from 1. An array not dimensioned yet that
// its first use would dimension (`implicit_dimensions` subscripts, 0 for one that only a DIM
// or REDIM dimensions) has the bounds that use would give it. A dimension it does not have,
// or an array not dimensioned, is error 9.
int32_t array_bound(const BasicArray& a, int32_t dimension, int32_t upper, int32_t implicit_dimensions);

// The element at the subscripts, dimensioning an array used before any DIM. A wrong
// subscript raises error 9 and gives a spare element of the array's kind, so that the
// statement, which does nothing more, may still name it.
void* array_element_slow(BasicArray& a, int32_t count, const int32_t* subscripts);

template <class T>
inline T& array_at(BasicArray& a, int32_t i) {
  const auto k = uint32_t(i - a.lower[0]);
  if (a.dimensions != 1 || k >= uint32_t(a.extent[0])) [[unlikely]]
    return *static_cast<T*>(array_element_slow(a, 1, &i));
  return reinterpret_cast<T*>(a.data)[k];
}

template <class T>
inline T& array_at(BasicArray& a, int32_t i, int32_t j) {
  const auto k = uint32_t(i - a.lower[0]);
  const auto l = uint32_t(j - a.lower[1]);
  if (a.dimensions != 2 || k >= uint32_t(a.extent[0]) || l >= uint32_t(a.extent[1])) [[unlikely]] {
    const int32_t s[2] = {i, j};
    return *static_cast<T*>(array_element_slow(a, 2, s));
  }
  return reinterpret_cast<T*>(a.data)[int64_t(l) * a.extent[0] + k];
}

template <class T>
inline T& array_at(BasicArray& a, int32_t i, int32_t j, int32_t m) {
  const int32_t s[3] = {i, j, m};
  return *static_cast<T*>(array_element_slow(a, 3, s));
}

template <class T>
inline T& array_at_n(BasicArray& a, std::initializer_list<int32_t> subscripts) {
  return *static_cast<T*>(array_element_slow(a, int32_t(subscripts.size()), subscripts.begin()));
}
