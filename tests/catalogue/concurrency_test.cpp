// SPDX-License-Identifier: MIT
// Lookups, friendly names and model lists on several threads at once: each
// call gets exactly the result and bytes that a lone call gets.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/expected_catalogue.hpp"
#include "nimbrel.h"
#include "support/pattern_buffers.hpp"
#include "support/threads.hpp"

namespace nimbrel::test {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 300;

// Models that reach different families, some that reach none.
const char* const kModels[] = {
    "QB2169-ABCD",
    "KM5075-4G-ABCD",
    "QB5075-1H-NWPA",
    "QB8169-DKRE-01",
    "RW81X8-ABCD",
    "QB2072-ABCD",
    "QB41x6-ABCD-EF",
    "HL9072-ABCD",
    "QB2169",
    "qb2169-abcd",
    "KM8178-ABCD",
    "QB81x5-MVSO",
    "",
    "GL91x5-0000",
    "KM5471-ABCD",
};
constexpr std::size_t kModelCount = sizeof kModels / sizeof kModels[0];

struct Outcome {
    std::int32_t rc = 0;
    std::array<unsigned char, sizeof(ServerParamRecord)> record{};
    std::array<unsigned char, 16> name{};
};

enum class Call { kByModel, kByFriendlyName, kFriendlyName };

Outcome RunOnce(Call call, const char* input) {
    Outcome o;
    o.record.fill(kPattern);
    o.name.fill(kPattern);
    auto* params = reinterpret_cast<ServerParamRecord*>(o.record.data());
    switch (call) {
        case Call::kByModel: o.rc = Nimbrel_GetParamForServer(input, params); break;
        case Call::kByFriendlyName:
            o.rc = Nimbrel_GetParamForServerByFriendlyName(input, params);
            break;
        case Call::kFriendlyName:
            o.rc = Nimbrel_GetMappingFriendlyName(input, reinterpret_cast<char*>(o.name.data()));
            break;
    }
    return o;
}

bool Same(const Outcome& a, const Outcome& b) {
    return a.rc == b.rc && a.record == b.record && a.name == b.name;
}

TEST(ConcurrencyLookups, EachThreadGetsWhatALoneCallGets) {
    constexpr Call kCalls[] = {Call::kByModel, Call::kByFriendlyName, Call::kFriendlyName};
    // What lone calls give, before any thread starts.
    std::vector<std::array<Outcome, 3>> expected(kModelCount);
    for (std::size_t m = 0; m < kModelCount; ++m) {
        for (std::size_t c = 0; c < 3; ++c) {
            expected[m][c] = RunOnce(kCalls[c], kModels[m]);
        }
    }

    std::atomic<int> mismatches{0};
    std::vector<std::string> firstMismatch(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            // Each thread walks the models from a different start, so that
            // different models run at the same moment.
            const auto m = static_cast<std::size_t>(round + t * 5) % kModelCount;
            const auto c = static_cast<std::size_t>(round + t) % 3;
            const Outcome got = RunOnce(kCalls[c], kModels[m]);
            if (!Same(got, expected[m][c])) {
                if (mismatches.fetch_add(1) == 0) {
                    firstMismatch[static_cast<std::size_t>(t)] =
                        "call " + std::to_string(c) + " of \"" + kModels[m] + "\"";
                }
            }
        }
    });
    std::string where;
    for (const auto& s : firstMismatch) {
        where += s;
    }
    EXPECT_EQ(mismatches.load(), 0) << "first: " << where;
}

TEST(ConcurrencyModelLists, ListsMadeAndFreedAtOnceAreWhole) {
    std::atomic<int> failures{0};
    RunTogether(kThreads, [&](int) {
        for (int round = 0; round < kRounds / 3; ++round) {
            char** list = nullptr;
            std::int32_t count = 0;
            if (Nimbrel_EnumerateSupportingMode(&list, &count) != NIMBREL_OK ||
                static_cast<std::size_t>(count) != kExpectedModelCount) {
                failures.fetch_add(1);
                continue;
            }
            for (std::size_t i = 0; i < kExpectedModelCount; ++i) {
                unsigned char entry[20] = {};
                std::memcpy(entry, kExpectedModels[i].model, std::strlen(kExpectedModels[i].model));
                if (std::memcmp(entry, list[i], sizeof entry) != 0) {
                    failures.fetch_add(1);
                }
            }
            if (Nimbrel_FreeFriendlyNameList(&list) != NIMBREL_OK || list != nullptr) {
                failures.fetch_add(1);
            }
        }
    });
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace nimbrel::test
