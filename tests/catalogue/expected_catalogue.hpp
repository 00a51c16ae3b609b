// SPDX-License-Identifier: MIT
// The catalogue's model rows and special prefixes as the tests expect them,
// written out independently of the library's own tables so that a changed,
// dropped or reordered row in the library shows up as a failure.
#pragma once

#include <cstddef>
#include <iterator>

namespace nimbrel::test {

struct ExpectedModelRow {
    int row;
    const char* model;
    const char* family;
};

// Every row of the model table, in scan order.  Row 45 repeats row 41.
inline constexpr ExpectedModelRow kExpectedModels[] = {
    {0, "KM5475", "KM5475"},       {1, "KM5478", "KM5478"},       {2, "KM5471", "KM5471"},
    {3, "KM5175", "KM5175"},       {4, "QB51x5", "QB51x5"},       {5, "QB51x8", "QB51x8"},
    {6, "KM8175", "KM8175"},       {7, "KM8178-NWPA", "KM817X"},  {8, "KM8178", "KM8178"},
    {9, "KM8172", "KM8172"},       {10, "KM8171", "KM8172"},      {11, "QB8169-DKRE", "QB8159"},
    {12, "QB8160-DKRE", "QB8159"}, {13, "QB8169", "QB8169"},      {14, "QB8160", "QB8169"},
    {15, "QB8163", "QB8169"},      {16, "QB81x5-MVSO", "QB2072"}, {17, "QB81x5", "QB81x5"},
    {18, "QB81x8", "QB81x8"},      {19, "QB8197", "QB81x8"},      {20, "QB8168", "QB8168"},
    {21, "QB81x3", "QB81x8"},      {22, "QB81x4", "QB81x8"},      {23, "KM8173", "KM8178"},
    {24, "KM8174", "KM8178"},      {25, "QB8166", "QB8161"},      {26, "QB8161", "QB8161"},
    {27, "RW81x8", "RW81xx"},      {28, "RW81x1", "RW81xx"},      {29, "RW81X8", "RW81xx"},
    {30, "RW81X1", "RW81xx"},      {31, "RW81x6", "RW81xx"},      {32, "RW8166", "RW81xx"},
    {33, "RW81x3", "RW81xx"},      {34, "RW4176", "RW41x6"},      {35, "RW41x6", "RW41x6"},
    {36, "RW4146", "RW41x6"},      {37, "RW4196", "RW41x6"},      {38, "RW4166", "RW41x6"},
    {39, "QB4176", "QB41x6"},      {40, "QB41x3", "QB41x6"},      {41, "QB41x6", "QB41x6"},
    {42, "QB4146", "QB41x6"},      {43, "QB4196", "QB41x6"},      {44, "QB4166", "QB41x6"},
    {45, "QB41x6", "QB41x6"},      {46, "QB41x8", "QB41x6"},      {47, "KM9072", "QB91x6"},
    {48, "QB9072", "QB91x6"},      {49, "RW9072", "RW91x6"},      {50, "KM9172", "QB91x6"},
    {51, "KM9176", "RW91x6"},      {52, "QB91x8", "QB91x6"},      {53, "RW9176", "RW91x6"},
    {54, "RW91x6", "RW91x6"},      {55, "RW9146", "RW91x6"},      {56, "RW9196", "RW91x6"},
    {57, "RW9166", "RW91x6"},      {58, "QB9176", "QB91x6"},      {59, "QB91x6", "QB91x6"},
    {60, "QB9146", "QB91x6"},      {61, "QB9196", "QB91x6"},      {62, "QB9166", "QB91x6"},
    {63, "QB91x3", "QB91x6"},      {64, "RJ9072", "RJ91x6"},      {65, "RJ91x8", "RJ91x6"},
    {66, "RJ91x6", "RJ91x6"},      {67, "HL9072", "HL91x8"},      {68, "GL9072", "HL91x8"},
    {69, "HL91x8", "HL91x8"},      {70, "HL91x5", "HL91x8"},      {71, "HL9175", "HL91x8"},
    {72, "GL91x8", "GL91x8"},      {73, "GL91x5", "GL91x8"},      {74, "QB2072", "QB21x6"},
    {75, "QB21x6", "QB21x6"},      {76, "QB21x3", "QB21x6"},      {77, "KM2072", "KM2175"},
    {78, "KM2175", "KM2175"},      {79, "YN4362", "QB2169"},      {80, "YN4365", "QB2169"},
    {81, "YN4662", "RW2169"},      {82, "YN4665", "RW2169"},      {83, "QB2169", "QB2169"},
    {84, "QB2163", "QB2169"},      {85, "QB2160", "QB2160"},      {86, "RW2072", "RW2169"},
    {87, "RW2169", "RW2169"},      {88, "RW2163", "RW2169"},      {89, "QB2165", "QB2160"},
    {90, "QB2168", "QB2160"},
};

inline constexpr std::size_t kExpectedModelCount = std::size(kExpectedModels);

struct ExpectedSpecialPrefix {
    const char* prefix;
    const char* family;
};

// The legacy 9-character prefixes and the family codes that replace them.
inline constexpr ExpectedSpecialPrefix kExpectedSpecialPrefixes[] = {
    {"KM5075-4G", "KM5475"},
    {"QB5075-1G", "KM8175"},
    {"QB5075-1H", "KM8178"},
};

}  // namespace nimbrel::test
