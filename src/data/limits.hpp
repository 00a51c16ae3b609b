// SPDX-License-Identifier: MIT
// The lengths the parser, the lookups and the tools share: how long a line,
// a key, a token piece, a model and a friendly name may be, and the widths
// of the tables' text columns.  Each is written here once; the tables and
// the code that reads them take it from here, and the static_asserts below
// tie the ones the public header also states to the header's numbers.
#pragma once

#include <cstddef>

#include "nimbrel.h"

namespace nimbrel::data {

// --- The device's text -------------------------------------------------------

// Characters of the longest usable line; a line of one more or longer is
// skipped whole.  (The device's line buffer holds 300 bytes: 298
// characters, and room for the one that tells a longer line.)
inline constexpr std::size_t kMaxLineLength = 298;
// Characters of the longest key that is taken.
inline constexpr std::size_t kMaxKeyLength = 24;
// A token-list piece of more characters than kMaxTokenPieceLength before
// trimming, or of more than kMaxTokenLength after, matches no token.
inline constexpr std::size_t kMaxTokenPieceLength = 20;
inline constexpr std::size_t kMaxTokenLength = 18;
// Digits of a CapVersion value: two of major, two of minor.
inline constexpr std::size_t kMaxVersionDigits = 4;
// Preset slots a key can name: one decimal digit.
inline constexpr std::size_t kPresetSlotsNamed = 10;

// --- Widths of the tables' text columns --------------------------------------

inline constexpr std::size_t kKeyNameWidth = 24;        // SysInfoKeyTable keyName
inline constexpr std::size_t kTokenWidth = 16;          // token tables' token
inline constexpr std::size_t kSpecialPrefixWidth = 10;  // SpecialPrefixTable prefix
inline constexpr std::size_t kSpecialFamilyWidth = 7;   // SpecialPrefixTable family
inline constexpr std::size_t kModelPrefixWidth = 15;    // ModelFamilyTable model
inline constexpr std::size_t kModelFamilyWidth = 15;    // ModelFamilyTable family

// --- The catalogue -----------------------------------------------------------

// Characters of a special prefix and of the family code that replaces it.
inline constexpr std::size_t kSpecialPrefixLength = kSpecialPrefixWidth - 1;
inline constexpr std::size_t kFamilyCodeLength = kSpecialFamilyWidth - 1;
// Characters of a friendly name derived from a model string; a model string
// shorter than that has none.
inline constexpr std::size_t kFriendlyNameLength = NIMBREL_FRIENDLY_NAME_SIZE - 1;
// The buffer a lookup by model derives its friendly name into: room for any
// name the derivation writes, 11 characters and the NUL.
inline constexpr std::size_t kFriendlyNameBufferSize = 20;
// Models this long or longer are tested for a special prefix: the prefix
// and the characters of a friendly name behind its family code.
inline constexpr std::size_t kSpecialRewriteMinLength =
    kSpecialPrefixLength + kFriendlyNameLength - kFamilyCodeLength;
// Characters of a friendly name kept in ServerParamRecord::name.
inline constexpr std::size_t kRecordNameLength = sizeof(ServerParamRecord::name) - 1;
// Characters a stored Model holds, and those kept from behind a special
// prefix when it is rewritten to its family code.
inline constexpr std::size_t kModelCopyLength = sizeof(SysInfoRecord::Model) - 1;
inline constexpr std::size_t kModelTailLength = kModelCopyLength - kFamilyCodeLength;

// --- The settings ------------------------------------------------------------

// Characters of the longest data file path that is stored.
inline constexpr std::size_t kMaxDataFilePathLength = NIMBREL_DATA_FILE_PATH_SIZE - 1;

static_assert(kMaxTokenLength <= kMaxTokenPieceLength);
static_assert(kFriendlyNameBufferSize > kFriendlyNameLength);
static_assert(kSpecialRewriteMinLength == 14);
static_assert(kModelTailLength == 34);
static_assert(kModelPrefixWidth <= NIMBREL_MODEL_NAME_SIZE,
              "a supported-model entry holds every model and its NUL");

}  // namespace nimbrel::data
