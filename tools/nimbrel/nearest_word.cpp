// SPDX-License-Identifier: MIT
#include "nearest_word.hpp"

#include <algorithm>
#include <vector>

namespace nimbrel::tool {

namespace {

// Finds the word in a list that lies closest to a given one. NearestWord rejects an exact match,
// then measures each candidate with EditDistance, which folds letters through Lower; only when
// none is near enough does it look for a single candidate that the word begins.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row stands in for the full table: after pass i, row[j] is the distance from the first i
    // characters of a to the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
            // The old row[j], overwritten above, is the next column's diagonal.
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string_view> NearestWord(std::string_view word,
                                            std::span<const std::string_view> candidates) {
    // Case counts here, so "model" against "Model" goes on and is found at distance 0.
    if (std::find(candidates.begin(), candidates.end(), word) != candidates.end()) {
        return std::nullopt;
    }
    const std::size_t limit = word.size() <= 3 ? 1 : 2;
    std::optional<std::string_view> best;
    std::size_t bestDistance = limit + 1;
    for (const std::string_view candidate : candidates) {
        const std::size_t distance = EditDistance(word, candidate);
        // Strictly less, so the earliest of equally near candidates wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    if (best) {
        return best;
    }
    // An abbreviation: the one candidate the word begins.
    const std::string_view bare = word.substr(word.find_first_not_of('-') == std::string_view::npos
                                                  ? word.size()
                                                  : word.find_first_not_of('-'));
    // Leading dashes don't count: "--v" is too short to complete.
    if (bare.size() >= 2) {
        for (const std::string_view candidate : candidates) {
            if (candidate.size() > word.size() && candidate.substr(0, word.size()) == word) {
                if (best) {
                    return std::nullopt;  // more than one: no guess
                }
                best = candidate;
            }
        }
    }
    return best;
}

}  // namespace nimbrel::tool
