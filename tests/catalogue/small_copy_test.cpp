// CopySmall copies exactly n bytes for every n an array allows: the bytes
// behind them, in a pattern-filled destination, stay as they were.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "catalogue/small_copy.hpp"
#include "support/pattern_buffers.hpp"

namespace {

using nimbrel::catalogue::CopySmall;
using nimbrel::test::kPattern;

template <std::size_t N>
void ExpectExactCopies() {
    char source[N];
    for (std::size_t i = 0; i < N; ++i) {
        source[i] = static_cast<char>('a' + i % 26);
    }
    for (std::size_t n = 0; n <= N; ++n) {
        char destination[N];
        std::memset(destination, kPattern, N);
        CopySmall(destination, source, n);
        for (std::size_t i = 0; i < N; ++i) {
            const char want = i < n ? source[i] : static_cast<char>(kPattern);
            ASSERT_EQ(destination[i], want) << "array of " << N << ", n " << n << ", byte " << i;
        }
    }
}

TEST(CopySmall, WritesExactlyTheFirstNBytes) {
    ExpectExactCopies<12>();  // auxText
    ExpectExactCopies<40>();  // the paths
    ExpectExactCopies<64>();  // longer than the overlapping copies cover
}

}  // namespace
