// SPDX-License-Identifier: MIT
// The word a person most likely meant: for a misspelled command, option
// or key, the known one to suggest.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace nimbrel::tool {

// Edits (insertions, deletions, substitutions) from a to b, letters
// compared without regard to case.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The candidate nearest to word: at most two edits away (one for a word
// of three characters or fewer), or one that word begins; none when no
// candidate is that close or word is one of them.
std::optional<std::string_view> NearestWord(std::string_view word,
                                            std::span<const std::string_view> candidates);

}  // namespace nimbrel::tool
