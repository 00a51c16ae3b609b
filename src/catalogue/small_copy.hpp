// Copying a few bytes whose count is known only at run time, without a
// call: the lookups copy a dozen short texts, and a call to memcpy for
// each costs more than the copy.
#pragma once

#include <cstddef>
#include <cstring>

namespace nimbrel::catalogue {

// Copies the first n bytes (n at most N) of src to dst, as memcpy does:
// two fixed-size copies that overlap in the middle cover every n from 2 to
// 32, so no byte outside [0, n) of either array is read or written.
template <std::size_t N>
void CopySmall(char (&dst)[N], const char (&src)[N], std::size_t n) noexcept {
    if constexpr (N > 32) {
        if (n > 32) {
            std::memcpy(dst, src, n);
            return;
        }
    }
    if constexpr (N >= 16) {
        if (n >= 16) {
            std::memcpy(dst, src, 16);
            std::memcpy(dst + n - 16, src + n - 16, 16);
            return;
        }
    }
    if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(dst, src, 2);
        std::memcpy(dst + n - 2, src + n - 2, 2);
    } else if (n == 1) {
        dst[0] = src[0];
    }
}

}  // namespace nimbrel::catalogue
