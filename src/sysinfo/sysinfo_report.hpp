// SPDX-License-Identifier: MIT
// The parser's report of each line of a text, made by the very per-line
// code a parse runs (sysinfo_parser.cpp): what it took, and why not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/line_verdicts.hpp"

namespace nimbrel::sysinfo {

using data::PieceProblem;
using data::Reason;
using data::Verdict;

// A token-list piece that added nothing.
struct DroppedPiece {
    std::string_view text;  // the piece without its leading and trailing blanks
    PieceProblem problem;
};

struct LineReport {
    std::size_t number;                 // 1-based line number
    std::size_t offset;                 // byte offset of the raw line in the text
    std::size_t length;                 // bytes of the raw line, without its LF or CR
    std::string_view key;               // the trimmed key (empty when the line has no "=")
    std::optional<std::size_t> keyRow;  // its row of the key table, when one was found
    Verdict verdict;
    Reason reason;
    std::int32_t channel;  // channel index a per-channel key named (0 otherwise)
    std::int32_t preset;   // preset slot a Preset key named (0 otherwise)
    // The channel count pass 2 ran under, and the line number of the
    // Model line it came from (0 when the text has no usable Model line).
    std::int32_t channelCount;
    std::size_t modelLine;
    std::span<const DroppedPiece> dropped;  // the token-list pieces that added nothing
    std::size_t piecesUsed;                 // the token-list pieces that matched a token
    // A Model line that stored: the model as stored (a view that holds
    // during the visit only).
    std::string_view storedModel;
};

using LineVisitor = void (*)(const LineReport& line, void* context);

struct TextReport {
    std::size_t textLength;     // bytes read: the offset of the text's first NUL
    std::int32_t channelCount;  // the channel count pass 2 ran under
    std::size_t modelLine;      // the Model line it came from, 0 for none
};

}  // namespace nimbrel::sysinfo
