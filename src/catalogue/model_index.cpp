// SPDX-License-Identifier: MIT
#include "catalogue/model_index.hpp"

#include <array>
#include <cstdint>

#include "data/table_text.hpp"

namespace nimbrel::catalogue {

namespace {

// Every model has at least this many characters; a name's first ones pick
// its bucket.
constexpr std::size_t kBucketKeyLength = 6;

constexpr bool EveryModelHasTheKeyCharacters() {
    for (const auto& row : data::ModelFamilyTable) {
        if (TextLength(row.model) < kBucketKeyLength) {
            return false;
        }
    }
    return true;
}
static_assert(EveryModelHasTheKeyCharacters());

// The bucket of the first six characters of a name: a multiplicative hash
// of them.  Any name a row's model begins shares those six with it, so it
// lands in the row's bucket.
constexpr unsigned kBucketBits = 7;
constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;

constexpr std::size_t BucketOf(const char* key) noexcept {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < kBucketKeyLength; ++i) {
        packed = packed << 8 | static_cast<unsigned char>(key[i]);
    }
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15U) >> (64 - kBucketBits));
}

// The rows of each bucket, in row order, laid end to end: bucket b holds
// rows[first[b]] to rows[first[b + 1] - 1].
struct Buckets {
    std::array<std::uint8_t, kBuckets + 1> first;  // data::kModelFamilyRows < 256
    std::array<std::uint8_t, data::kModelFamilyRows> rows;
};
static_assert(data::kModelFamilyRows < 256);

constexpr Buckets MakeBuckets() {
    Buckets buckets{};
    std::size_t next = 0;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        buckets.first[bucket] = static_cast<std::uint8_t>(next);
        for (std::size_t row = 0; row < data::kModelFamilyRows; ++row) {
            if (BucketOf(data::ModelFamilyTable[row].model) == bucket) {
                buckets.rows[next++] = static_cast<std::uint8_t>(row);
            }
        }
    }
    buckets.first[kBuckets] = static_cast<std::uint8_t>(next);
    return buckets;
}

constexpr Buckets kBucketsOfRows = MakeBuckets();

// A bucket's list stays short, so a late row costs what an early one does:
// the rows of one six-character prefix (KM8178 and KM8178-NWPA) and the
// few that share their bucket.
constexpr std::size_t kLongestBucket = 4;
constexpr bool BucketsAreShort() {
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        const std::size_t length =
            std::size_t{kBucketsOfRows.first[bucket + 1]} - kBucketsOfRows.first[bucket];
        if (length > kLongestBucket) {
            return false;
        }
    }
    return true;
}
static_assert(BucketsAreShort());

// The first parameter row whose name is the family of each model row.
constexpr std::array<std::uint8_t, data::kModelFamilyRows> MakeParamRowOfModel() {
    std::array<std::uint8_t, data::kModelFamilyRows> rows{};
    for (std::size_t model = 0; model < data::kModelFamilyRows; ++model) {
        std::size_t param = 0;
        while (
            param < data::kFamilyParamRows &&
            !TextEquals(data::FamilyParamTable[param].name, data::ModelFamilyTable[model].family)) {
            ++param;
        }
        rows[model] = static_cast<std::uint8_t>(param);
    }
    return rows;
}

constexpr std::array<std::uint8_t, data::kModelFamilyRows> kParamRowOfModel = MakeParamRowOfModel();

constexpr bool EveryModelHasAParamRow() {
    for (const std::uint8_t row : kParamRowOfModel) {
        if (row >= data::kFamilyParamRows) {
            return false;
        }
    }
    return true;
}
static_assert(data::kFamilyParamRows <= 255 && EveryModelHasAParamRow());

}  // namespace

std::size_t FindModelRowByPrefix(const char* name) noexcept {
    for (std::size_t i = 0; i < kBucketKeyLength; ++i) {
        if (name[i] == '\0') {
            return kNoModelRow;  // shorter than every model
        }
    }
    const std::size_t bucket = BucketOf(name);
    for (std::size_t i = kBucketsOfRows.first[bucket]; i < kBucketsOfRows.first[bucket + 1]; ++i) {
        const std::size_t row = kBucketsOfRows.rows[i];
        if (BeginsWith(name, data::ModelFamilyTable[row].model)) {
            return row;
        }
    }
    return kNoModelRow;
}

const ServerParamRecord& FamilyParamsOfModelRow(std::size_t modelRow) noexcept {
    return data::FamilyParamTable[kParamRowOfModel[modelRow]];
}

}  // namespace nimbrel::catalogue
