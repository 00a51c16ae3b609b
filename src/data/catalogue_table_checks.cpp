// SPDX-License-Identifier: MIT
// Compile-time checks of the relations the catalogue data must hold.  The
// lookups depend on them: a family code without its parameter row, or a
// model prefix hidden behind an earlier, shorter one, would silently change
// what a host gets back.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "data/catalogue_tables.hpp"
#include "data/limits.hpp"
#include "data/table_text.hpp"
#include "data/token_tables.hpp"

namespace nimbrel::data {
namespace {

constexpr std::size_t CountFamilyParamRows(const char* family) {
    std::size_t n = 0;
    for (const auto& row : FamilyParamTable) {
        n += TextEquals(row.name, family) ? 1U : 0U;
    }
    return n;
}

constexpr bool EveryModelFamilyHasOneParamRow() {
    for (const auto& row : ModelFamilyTable) {
        if (CountFamilyParamRows(row.family) != 1) {
            return false;
        }
    }
    return true;
}

constexpr bool EveryParamRowIsNamed() {
    for (const auto& params : FamilyParamTable) {
        bool named = false;
        for (const auto& row : ModelFamilyTable) {
            named = named || TextEquals(row.family, params.name);
        }
        if (!named) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t CountModelsOfLength(std::size_t length) {
    std::size_t n = 0;
    for (const auto& row : ModelFamilyTable) {
        n += TextLength(row.model) == length ? 1U : 0U;
    }
    return n;
}

constexpr bool FamilyCodesHaveSixCharacters() {
    for (const auto& row : ModelFamilyTable) {
        if (TextLength(row.family) != kFamilyCodeLength) {
            return false;
        }
    }
    for (const auto& row : SpecialPrefixTable) {
        if (TextLength(row.prefix) != kSpecialPrefixLength ||
            TextLength(row.family) != kFamilyCodeLength) {
            return false;
        }
    }
    return true;
}

// Each special family is itself a model row that maps to the same code.
constexpr bool SpecialFamiliesAreOwnModels() {
    for (const auto& special : SpecialPrefixTable) {
        bool found = false;
        for (const auto& row : ModelFamilyTable) {
            found = found || (TextEquals(row.model, special.family) &&
                              TextEquals(row.family, special.family));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// No model row begins with the first six characters of a special prefix,
// so such models are recognised through the special prefixes alone.
constexpr bool SpecialPrefixesShadowNoModel() {
    for (const auto& special : SpecialPrefixTable) {
        for (const auto& row : ModelFamilyTable) {
            bool same = true;
            for (std::size_t i = 0; i < kFamilyCodeLength; ++i) {
                same = same && row.model[i] == special.prefix[i];
            }
            if (same) {
                return false;
            }
        }
    }
    return true;
}

// Every row is reached by some name, except row 45, an exact repeat of
// row 41 that only the supported-model list shows.
constexpr bool OnlyTheRepeatedRowIsUnreachable() {
    for (std::size_t j = 0; j < kModelFamilyRows; ++j) {
        bool hidden = false;
        for (std::size_t i = 0; i < j; ++i) {
            hidden = hidden || BeginsWith(ModelFamilyTable[j].model, ModelFamilyTable[i].model);
        }
        if (hidden != (j == 45)) {
            return false;
        }
    }
    return TextEquals(ModelFamilyTable[45].model, ModelFamilyTable[41].model) &&
           TextEquals(ModelFamilyTable[45].family, ModelFamilyTable[41].family);
}

constexpr std::size_t CountFamiliesThatAreNoModel() {
    std::size_t n = 0;
    for (const auto& params : FamilyParamTable) {
        bool isModel = false;
        for (const auto& row : ModelFamilyTable) {
            isModel = isModel || TextEquals(row.model, params.name);
        }
        n += isModel ? 0U : 1U;
    }
    return n;
}

constexpr bool IsEmptyOrAbsolute(const char* path) {
    return path[0] == '\0' || path[0] == '/';
}

constexpr bool PathsMatchCounts() {
    for (const auto& p : FamilyParamTable) {
        if ((p.sendDataPath[0] != '\0') != (p.uartNumber > 0) ||
            (p.getDIPath[0] == '\0') != (p.diNumber == 0) ||
            (p.setDOPath[0] == '\0') != (p.doNumber == 0)) {
            return false;
        }
        for (const PathField& path : kPathFields) {
            if (!IsEmptyOrAbsolute(p.*path.field)) {
                return false;
            }
        }
    }
    return true;
}

constexpr std::int32_t BitsOf(const TokenTable& tokens) {
    std::int32_t bits = 0;
    for (const TokenRow& row : tokens.rows) {
        bits |= row.bitValue;
    }
    return bits;
}

// The codec masks use the bits of the device's own token tables.
constexpr bool MasksUseKnownBits() {
    constexpr std::int32_t kVideo = BitsOf(kVideoCodecTokens);
    constexpr std::int32_t kAudio = BitsOf(kAudioCodecTokens);
    for (const auto& p : FamilyParamTable) {
        if ((p.videoCodecMask & ~kVideo) != 0 || (p.audioCodecMask & ~kAudio) != 0) {
            return false;
        }
    }
    return true;
}

// Every table text is terminated inside its field and zero behind its NUL,
// so a copy of its text and NUL stays inside the field too.
constexpr bool EveryTableTextIsTerminated() {
    for (const ServerParamRecord& row : FamilyParamTable) {
        for (const PathField& path : kPathFields) {
            if (!IsZeroPadded(row.*path.field)) {
                return false;
            }
        }
        if (!IsZeroPadded(row.name) || !IsZeroPadded(row.auxText)) {
            return false;
        }
    }
    for (const ModelFamilyRow& row : ModelFamilyTable) {
        if (!IsZeroPadded(row.model) || !IsZeroPadded(row.family)) {
            return false;
        }
    }
    return true;
}

// A friendly name, a model's first kFriendlyNameLength characters, holds
// all of every model row it begins with.
constexpr bool NoModelIsLongerThanAName() {
    for (const auto& row : ModelFamilyTable) {
        if (TextLength(row.model) > kFriendlyNameLength) {
            return false;
        }
    }
    return true;
}

// kPathFields names the ten paths from mediaPath to sendDataPath, in
// record order, one field after the other.
constexpr bool PathFieldsAreTheRecordsPaths() {
    if (std::size(kPathFields) != 10 || kPathFields[0].field != &ServerParamRecord::mediaPath ||
        kPathFields[9].field != &ServerParamRecord::sendDataPath) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kPathFields); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kPathFields[i].field == kPathFields[j].field) {
                return false;
            }
        }
    }
    return true;
}

static_assert(kSpecialPrefixRows == 3);
static_assert(kModelFamilyRows == NIMBREL_MODEL_COUNT);
static_assert(kFamilyParamRows == 30);
static_assert(CountModelsOfLength(6) == 87 && CountModelsOfLength(11) == 4,
              "model prefixes have 6 or 11 characters");
static_assert(FamilyCodesHaveSixCharacters());
static_assert(EveryModelFamilyHasOneParamRow(),
              "every family code names exactly one parameter row");
static_assert(EveryParamRowIsNamed(), "every parameter row is reachable");
static_assert(SpecialFamiliesAreOwnModels());
static_assert(SpecialPrefixesShadowNoModel());
static_assert(OnlyTheRepeatedRowIsUnreachable(),
              "longer model prefixes stand before the prefixes they begin with");
static_assert(CountFamiliesThatAreNoModel() == 3,
              "KM817X, QB8159 and RW81xx are reached only through their models");
static_assert(PathsMatchCounts(),
              "serial, DI and DO paths exist exactly where the counts are not 0");
static_assert(MasksUseKnownBits());
static_assert(EveryTableTextIsTerminated());
static_assert(NoModelIsLongerThanAName());
static_assert(PathFieldsAreTheRecordsPaths());
static_assert(offsetof(ServerParamRecord, sendDataPath) - offsetof(ServerParamRecord, mediaPath) ==
                  9 * sizeof(ServerParamRecord::mediaPath),
              "the ten paths lie end to end");

}  // namespace
}  // namespace nimbrel::data
