// SPDX-License-Identifier: MIT
// Byte-wise text helpers shared by the compiled-in tables, the parser and the
// lookups.  All are constexpr so that the tables' relations can be
// checked at compile time with the very code the lookups run.
#pragma once

#include <cstddef>

namespace nimbrel {

// Number of bytes before the NUL of s.
constexpr std::size_t TextLength(const char* s) noexcept {
    std::size_t n = 0;
    while (s[n] != '\0') {
        ++n;
    }
    return n;
}

// Number of bytes before the NUL of s, counting no further than limit.
// Never reads past s[limit - 1].
constexpr std::size_t BoundedTextLength(const char* s, std::size_t limit) noexcept {
    std::size_t n = 0;
    while (n < limit && s[n] != '\0') {
        ++n;
    }
    return n;
}

// True when the first TextLength(prefix) bytes of s equal prefix.  A text
// shorter than prefix never begins with it; s is not read past its NUL.
constexpr bool BeginsWith(const char* s, const char* prefix) noexcept {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (s[i] != prefix[i]) {
            return false;  // also stops at the NUL of a shorter s
        }
    }
    return true;
}

// True when a and b are the same string, byte for byte.
constexpr bool TextEquals(const char* a, const char* b) noexcept {
    std::size_t i = 0;
    while (a[i] != '\0' && a[i] == b[i]) {
        ++i;
    }
    return a[i] == b[i];
}

// True when every byte of the N-byte array behind its first NUL is zero,
// and the array holds a NUL at all.
template <std::size_t N>
constexpr bool IsZeroPadded(const char (&field)[N]) noexcept {
    std::size_t i = 0;
    while (i < N && field[i] != '\0') {
        ++i;
    }
    if (i == N) {
        return false;
    }
    for (; i < N; ++i) {
        if (field[i] != '\0') {
            return false;
        }
    }
    return true;
}

}  // namespace nimbrel
