#include "catalogue/model_index.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace nimbrel::catalogue {

namespace {

// Every model has at least this many characters, and these are indexed.
constexpr std::size_t kIndexedCharacters = 6;

constexpr bool EveryModelHasTheIndexedCharacters() {
    for (const auto& row : ModelFamilyTable) {
        if (TextLength(row.model) < kIndexedCharacters) {
            return false;
        }
    }
    return true;
}
static_assert(EveryModelHasTheIndexedCharacters());

// A set of model rows, bit r of word r / 64 standing for row r.
struct RowSet {
    std::uint64_t words[2];
};
static_assert(kModelFamilyRows <= 64 * std::size(RowSet{}.words));

// For each of the first six places and each byte, the rows whose model has
// that byte there.  A name's candidates are the rows its six bytes share.
using PlaceIndex = std::array<std::array<RowSet, 256>, kIndexedCharacters>;

constexpr PlaceIndex MakePlaceIndex() {
    PlaceIndex index{};
    for (std::size_t row = 0; row < kModelFamilyRows; ++row) {
        for (std::size_t place = 0; place < kIndexedCharacters; ++place) {
            const auto byte = static_cast<unsigned char>(ModelFamilyTable[row].model[place]);
            index[place][byte].words[row / 64] |= std::uint64_t{1} << (row % 64);
        }
    }
    return index;
}

constexpr PlaceIndex kRowsByPlace = MakePlaceIndex();
// No model holds a NUL in its first six places, so a shorter name has no
// candidate.
static_assert(kRowsByPlace[0][0].words[0] == 0 && kRowsByPlace[0][0].words[1] == 0);

// The first parameter row whose name is the family of each model row.
constexpr std::array<std::uint8_t, kModelFamilyRows> MakeParamRowOfModel() {
    std::array<std::uint8_t, kModelFamilyRows> rows{};
    for (std::size_t model = 0; model < kModelFamilyRows; ++model) {
        std::size_t param = 0;
        while (param < kFamilyParamRows &&
               !TextEquals(FamilyParamTable[param].name, ModelFamilyTable[model].family)) {
            ++param;
        }
        rows[model] = static_cast<std::uint8_t>(param);
    }
    return rows;
}

constexpr std::array<std::uint8_t, kModelFamilyRows> kParamRowOfModel = MakeParamRowOfModel();

constexpr bool EveryModelHasAParamRow() {
    for (const std::uint8_t row : kParamRowOfModel) {
        if (row >= kFamilyParamRows) {
            return false;
        }
    }
    return true;
}
static_assert(kFamilyParamRows <= 255 && EveryModelHasAParamRow());

}  // namespace

std::size_t FindModelRow(const char* name) noexcept {
    RowSet candidates{{~std::uint64_t{0}, ~std::uint64_t{0}}};
    for (std::size_t place = 0; place < kIndexedCharacters; ++place) {
        const auto byte = static_cast<unsigned char>(name[place]);
        if (byte == 0) {
            return kNoModelRow;  // shorter than every model
        }
        const RowSet& rows = kRowsByPlace[place][byte];
        candidates.words[0] &= rows.words[0];
        candidates.words[1] &= rows.words[1];
    }
    // The six places match; the rest of each candidate's model decides.
    const char* rest = name + kIndexedCharacters;
    for (std::size_t word = 0; word < std::size(candidates.words); ++word) {
        for (std::uint64_t bits = candidates.words[word]; bits != 0; bits &= bits - 1) {
            const std::size_t row = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            if (BeginsWith(rest, ModelFamilyTable[row].model + kIndexedCharacters)) {
                return row;
            }
        }
    }
    return kNoModelRow;
}

const ServerParamRecord& FamilyParamsOfModelRow(std::size_t modelRow) noexcept {
    return FamilyParamTable[kParamRowOfModel[modelRow]];
}

}  // namespace nimbrel::catalogue
