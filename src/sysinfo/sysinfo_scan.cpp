#include "sysinfo/sysinfo_scan.hpp"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nimbrel::sysinfo {

namespace {

constexpr std::size_t kNoEquals = SIZE_MAX;

// The byte loop from offset from on, with the "=" found so far: the whole
// scan where there are no vectors, and a text's last bytes otherwise.
LineScan ScanBytes(const char* line, std::size_t from, std::size_t equals,
                   std::size_t available) noexcept {
    std::size_t i = from;
    for (; i < available && !IsLineEnd(line[i]); ++i) {
        if (equals == kNoEquals && line[i] == '=') {
            equals = i;
        }
    }
    return {i, equals == kNoEquals ? i : equals};
}

}  // namespace

LineScan ScanLine(const char* line, const char* end) noexcept {
    const auto available = static_cast<std::size_t>(end - line);
    std::size_t i = 0;
    std::size_t equals = kNoEquals;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eq = _mm_set1_epi8('=');
    for (; i + 16 <= available; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        const auto ends = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        auto equalsSigns = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eq)));
        if (ends != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(ends));
            // Only an "=" before the line end belongs to this line.
            equalsSigns &= (std::uint32_t{1} << at) - 1;
            if (equals == kNoEquals && equalsSigns != 0) {
                equals = i + static_cast<std::size_t>(std::countr_zero(equalsSigns));
            }
            return {i + at, equals == kNoEquals ? i + at : equals};
        }
        if (equals == kNoEquals && equalsSigns != 0) {
            equals = i + static_cast<std::size_t>(std::countr_zero(equalsSigns));
        }
    }
#endif
    return ScanBytes(line, i, equals, available);
}

}  // namespace nimbrel::sysinfo
