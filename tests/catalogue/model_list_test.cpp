// SPDX-License-Identifier: MIT
// The supported-model list: its zero-padded entries, one a model row, in catalogue order,
// separate lists, release, and running out of memory at each allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "catalogue/expected_catalogue.hpp"
#include "catalogue/model_list.hpp"
#include "nimbrel.h"
#include "support/byte_compare.hpp"
#include "support/pattern_buffers.hpp"

namespace nimbrel::test {
namespace {

constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kAllocationsPerList = kExpectedModelCount + 1;  // the array and each entry

// Each entry holds its row's model, its NUL and zeros up to byte 20.
::testing::AssertionResult HoldsTheCatalogue(char** list) {
    for (std::size_t i = 0; i < kExpectedModelCount; ++i) {
        if (list[i] == nullptr) {
            return ::testing::AssertionFailure() << "entry " << i << " is null";
        }
        unsigned char expected[kEntrySize] = {};
        std::memcpy(expected, kExpectedModels[i].model, std::strlen(kExpectedModels[i].model));
        auto same = BytesEqual(expected, list[i], kEntrySize);
        if (!same) {
            return same << "\n  entry " << i << ", expected \"" << kExpectedModels[i].model << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

// Pattern-filled host variables, so that an unwritten output is visible.
struct HostOutputs {
    char** list;
    std::int32_t count;
    HostOutputs() {
        std::memset(&list, kPattern, sizeof list);
        std::memset(&count, kPattern, sizeof count);
    }
    bool Untouched() const {
        return AllBytesAre(&list, sizeof list, kPattern) &&
               AllBytesAre(&count, sizeof count, kPattern);
    }
};

TEST(ModelList, HoldsEveryModelInOrder) {
    HostOutputs out;
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&out.list, &out.count), NIMBREL_OK);
    ASSERT_EQ(static_cast<std::size_t>(out.count), kExpectedModelCount);
    ASSERT_NE(out.list, nullptr);
    char** list = out.list;
    EXPECT_TRUE(HoldsTheCatalogue(list));

    EXPECT_STREQ(list[0], "KM5475");
    EXPECT_STREQ(list[7], "KM8178-NWPA");
    EXPECT_STREQ(list[27], "RW81x8");
    EXPECT_STREQ(list[29], "RW81X8");
    EXPECT_STREQ(list[41], "QB41x6");
    EXPECT_STREQ(list[45], "QB41x6");
    EXPECT_NE(list[41], list[45]) << "each entry has a buffer of its own";
    EXPECT_STREQ(list[90], "QB2168");

    EXPECT_EQ(Nimbrel_FreeFriendlyNameList(&list), NIMBREL_OK);
    EXPECT_EQ(list, nullptr);
}

TEST(ModelList, TwoListsAreDistinctAndIndependent) {
    char** first = nullptr;
    char** second = nullptr;
    std::int32_t count1 = 0;
    std::int32_t count2 = 0;
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&first, &count1), NIMBREL_OK);
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&second, &count2), NIMBREL_OK);
    EXPECT_EQ(static_cast<std::size_t>(count1), kExpectedModelCount);
    EXPECT_EQ(static_cast<std::size_t>(count2), kExpectedModelCount);
    ASSERT_NE(first, second);
    for (std::size_t i = 0; i < kExpectedModelCount; ++i) {
        for (std::size_t j = 0; j < kExpectedModelCount; ++j) {
            ASSERT_NE(first[i], second[j]) << "entries " << i << " and " << j << " are shared";
        }
    }
    // Writing into one list does not show in the other.
    first[3][0] = 'Z';
    EXPECT_STREQ(second[3], "KM5175");
    first[3][0] = 'K';

    EXPECT_EQ(Nimbrel_FreeFriendlyNameList(&first), NIMBREL_OK);
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(HoldsTheCatalogue(second));
    EXPECT_EQ(Nimbrel_FreeFriendlyNameList(&second), NIMBREL_OK);
    EXPECT_EQ(second, nullptr);
}

TEST(ModelList, FreeingANullVariableDoesNothing) {
    char** list = nullptr;
    EXPECT_EQ(Nimbrel_FreeFriendlyNameList(&list), NIMBREL_OK);
    EXPECT_EQ(list, nullptr);
    // The usual way to get there: a second release through the same variable.
    std::int32_t count = 0;
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&list, &count), NIMBREL_OK);
    EXPECT_EQ(Nimbrel_FreeFriendlyNameList(&list), NIMBREL_OK);
    EXPECT_EQ(Nimbrel_FreeFriendlyNameList(&list), NIMBREL_OK);
    EXPECT_EQ(list, nullptr);
}

// An allocator that records every block, fills each with the pattern so
// that the list must clear what it hands out, and fails on request.
struct Tracker {
    std::size_t calls = 0;          // allocation requests, failed ones included
    std::size_t failAt = SIZE_MAX;  // index of the request that fails
    std::size_t releases = 0;
    std::size_t unknownReleases = 0;  // releases of blocks that are not live
    std::map<void*, std::size_t> live;
};

Tracker g_tracker;

void* TrackedAllocate(std::size_t size) noexcept {
    const std::size_t index = g_tracker.calls++;
    if (index == g_tracker.failAt) {
        return nullptr;
    }
    void* block = std::malloc(size);
    if (block != nullptr) {
        std::memset(block, kPattern, size);
        g_tracker.live[block] = size;
    }
    return block;
}

void TrackedRelease(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    ++g_tracker.releases;
    const auto it = g_tracker.live.find(block);
    if (it == g_tracker.live.end()) {
        ++g_tracker.unknownReleases;
        return;
    }
    g_tracker.live.erase(it);
    std::free(block);
}

constexpr catalogue::ListAllocator kTrackedAllocator{TrackedAllocate, TrackedRelease};

class ModelListAllocation : public ::testing::Test {
protected:
    void SetUp() override { g_tracker = Tracker{}; }
    void TearDown() override {
        for (const auto& [block, size] : g_tracker.live) {
            std::free(block);
        }
        g_tracker = Tracker{};
    }
};

TEST_F(ModelListAllocation, SuccessTakesOneArrayAndOneBlockPerEntry) {
    HostOutputs out;
    ASSERT_EQ(catalogue::MakeModelList(&out.list, &out.count, kTrackedAllocator), NIMBREL_OK);
    EXPECT_EQ(g_tracker.calls, kAllocationsPerList);
    ASSERT_EQ(g_tracker.live.size(), kAllocationsPerList);
    ASSERT_EQ(g_tracker.live.count(out.list), 1U);
    EXPECT_GE(g_tracker.live[out.list], kExpectedModelCount * sizeof(char*));
    for (std::size_t i = 0; i < kExpectedModelCount; ++i) {
        ASSERT_EQ(g_tracker.live.count(out.list[i]), 1U) << "entry " << i;
        EXPECT_EQ(g_tracker.live[out.list[i]], kEntrySize) << "entry " << i;
    }
    EXPECT_EQ(static_cast<std::size_t>(out.count), kExpectedModelCount);
    EXPECT_TRUE(HoldsTheCatalogue(out.list));

    EXPECT_EQ(catalogue::ReleaseModelList(&out.list, kTrackedAllocator), NIMBREL_OK);
    EXPECT_EQ(out.list, nullptr);
    EXPECT_TRUE(g_tracker.live.empty()) << g_tracker.live.size() << " blocks still live";
    EXPECT_EQ(g_tracker.releases, kAllocationsPerList);
    EXPECT_EQ(g_tracker.unknownReleases, 0U);
}

TEST_F(ModelListAllocation, ReleasingANullVariableReleasesNothing) {
    char** list = nullptr;
    EXPECT_EQ(catalogue::ReleaseModelList(&list, kTrackedAllocator), NIMBREL_OK);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(g_tracker.releases, 0U);
}

// Each of the 92 allocations fails in turn: the call reports out of
// memory, writes neither output, stops at the failure and releases every
// block it got.
TEST_F(ModelListAllocation, EachFailureReleasesEverythingAndWritesNothing) {
    EXPECT_EQ(NIMBREL_E_OUT_OF_MEMORY, static_cast<std::int32_t>(0x80000002U));
    for (std::size_t failAt = 0; failAt < kAllocationsPerList; ++failAt) {
        SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
        g_tracker = Tracker{};
        g_tracker.failAt = failAt;
        HostOutputs out;

        EXPECT_EQ(catalogue::MakeModelList(&out.list, &out.count, kTrackedAllocator),
                  NIMBREL_E_OUT_OF_MEMORY);
        EXPECT_TRUE(out.Untouched());
        EXPECT_EQ(g_tracker.calls, failAt + 1) << "allocation went on after the failure";
        EXPECT_TRUE(g_tracker.live.empty()) << g_tracker.live.size() << " blocks leaked";
        EXPECT_EQ(g_tracker.releases, failAt);
        EXPECT_EQ(g_tracker.unknownReleases, 0U);
        for (const auto& [block, size] : g_tracker.live) {
            std::free(block);
        }
        g_tracker.live.clear();
    }
}

}  // namespace
}  // namespace nimbrel::test
