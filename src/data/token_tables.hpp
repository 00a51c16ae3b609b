// SPDX-License-Identifier: MIT
// The token tables whose bits give the record's VideoCodec, AudioCodec and
// StreamingProtocol sets, and the catalogue's codec masks: the one place
// where a token's name meets its bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "data/limits.hpp"
#include "data/table_text.hpp"
#include "nimbrel.h"

namespace nimbrel::data {

struct TokenRow {
    char token[kTokenWidth];
    std::int32_t bitValue;
};

inline constexpr TokenRow VideoCodecTokens[] = {
    {"JPEG", NIMBREL_VIDEO_JPEG},  // 0
    {"H263", NIMBREL_VIDEO_H263},  // 1
    {"MP4V", NIMBREL_VIDEO_MP4V},  // 2
};

inline constexpr TokenRow AudioCodecTokens[] = {
    {"G722", NIMBREL_AUDIO_G722},  // 0
    {"G729", NIMBREL_AUDIO_G729},  // 1
    {"GAMR", NIMBREL_AUDIO_GAMR},  // 2
    {"AAC4", NIMBREL_AUDIO_AAC4},  // 3
};

inline constexpr TokenRow StreamingProtocolTokens[] = {
    {"SG_JPEG_HTTP", NIMBREL_PROTOCOL_SG_JPEG_HTTP},      // 0
    {"MP_MJPEG_HTTP", NIMBREL_PROTOCOL_MP_MJPEG_HTTP},    // 1
    {"8072_V_HTTP", NIMBREL_PROTOCOL_8072_V_HTTP},        // 2
    {"8072_AV_TCP", NIMBREL_PROTOCOL_8072_AV_TCP},        // 3
    {"8072_AV_UDP", NIMBREL_PROTOCOL_8072_AV_UDP},        // 4
    {"9072_AV_HTTP", NIMBREL_PROTOCOL_9072_AV_HTTP},      // 5
    {"9072_AV_UDP", NIMBREL_PROTOCOL_9072_AV_UDP},        // 6
    {"9072_TALK_HTTP", NIMBREL_PROTOCOL_9072_TALK_HTTP},  // 7
    {"RTSP_RTP_UDP", NIMBREL_PROTOCOL_RTSP_RTP_UDP},      // 8
    {"RTSP_RTP_TCP", NIMBREL_PROTOCOL_RTSP_RTP_TCP},      // 9
    {"RTSP_RTP_HTTP", NIMBREL_PROTOCOL_RTSP_RTP_HTTP},    // 10
    {"RTSP_RTP_MCAST", NIMBREL_PROTOCOL_RTSP_RTP_MCAST},  // 11
    {"RTP_MCAST", NIMBREL_PROTOCOL_RTP_MCAST},            // 12
};

// A token table as a range the parser and the tools walk, with the rows of
// each token length (bit i for row i), so that a piece is compared only
// with the tokens as long as it is.
struct TokenTable {
    std::span<const TokenRow> rows;
    std::uint16_t rowsOfLength[kTokenWidth];
};

template <std::size_t N>
constexpr TokenTable MakeTokenTable(const TokenRow (&rows)[N]) {
    static_assert(N <= 16, "a row set is 16 bits");
    TokenTable table{rows, {}};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t length = TextLength(rows[i].token);
        table.rowsOfLength[length] =
            static_cast<std::uint16_t>(table.rowsOfLength[length] | 1U << i);
    }
    return table;
}

inline constexpr TokenTable kVideoCodecTokens = MakeTokenTable(VideoCodecTokens);
inline constexpr TokenTable kAudioCodecTokens = MakeTokenTable(AudioCodecTokens);
inline constexpr TokenTable kStreamingProtocolTokens = MakeTokenTable(StreamingProtocolTokens);

namespace detail {

// Every bit value of a table is a distinct power of two, so a set of
// tokens is a plain bit set.
constexpr bool BitsAreDistinctPowersOfTwo(const TokenTable& table) {
    std::int32_t seen = 0;
    for (const TokenRow& row : table.rows) {
        const std::int32_t bit = row.bitValue;
        if (bit <= 0 || (bit & (bit - 1)) != 0 || (seen & bit) != 0) {
            return false;
        }
        seen |= bit;
    }
    return true;
}

// Every token has a character, and the longest fits the characters a
// trimmed piece may have.
constexpr bool TokensFitPieces(const TokenTable& table) {
    for (const TokenRow& row : table.rows) {
        const std::size_t n = TextLength(row.token);
        if (n == 0 || n > kMaxTokenLength) {
            return false;
        }
    }
    return true;
}

}  // namespace detail

static_assert(std::size(VideoCodecTokens) == 3 && std::size(AudioCodecTokens) == 4 &&
              std::size(StreamingProtocolTokens) == 13);
static_assert(detail::BitsAreDistinctPowersOfTwo(kVideoCodecTokens) &&
              detail::BitsAreDistinctPowersOfTwo(kAudioCodecTokens) &&
              detail::BitsAreDistinctPowersOfTwo(kStreamingProtocolTokens));
static_assert(detail::TokensFitPieces(kVideoCodecTokens) &&
              detail::TokensFitPieces(kAudioCodecTokens) &&
              detail::TokensFitPieces(kStreamingProtocolTokens));

}  // namespace nimbrel::data
