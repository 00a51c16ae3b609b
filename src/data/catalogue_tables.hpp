// SPDX-License-Identifier: MIT
// The device family catalogue: every model, special prefix and family the
// library knows, compiled in.  Rows are scanned from row 0 and the first
// match wins, so row order is data and must not be changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "data/limits.hpp"
#include "data/table_text.hpp"
#include "nimbrel.h"

namespace nimbrel::data {

// A legacy 9-character model prefix and the 6-character family code that
// takes its place in a friendly name or a stored model.
struct SpecialPrefixRow {
    char prefix[kSpecialPrefixWidth];
    char family[kSpecialFamilyWidth];
};

// A model prefix (6 or 11 characters) and the family it belongs to.
struct ModelFamilyRow {
    char model[kModelPrefixWidth];
    char family[kModelFamilyWidth];
};

// The tables keep one row per line, as transcribed.
// clang-format off
inline constexpr SpecialPrefixRow SpecialPrefixTable[] = {
    {"KM5075-4G", "KM5475"},  // 0
    {"QB5075-1G", "KM8175"},  // 1
    {"QB5075-1H", "KM8178"},  // 2
};

inline constexpr ModelFamilyRow ModelFamilyTable[] = {
    {"KM5475", "KM5475"}, // 0
    {"KM5478", "KM5478"}, // 1
    {"KM5471", "KM5471"}, // 2
    {"KM5175", "KM5175"}, // 3
    {"QB51x5", "QB51x5"}, // 4
    {"QB51x8", "QB51x8"}, // 5
    {"KM8175", "KM8175"}, // 6
    {"KM8178-NWPA", "KM817X"}, // 7
    {"KM8178", "KM8178"}, // 8
    {"KM8172", "KM8172"}, // 9
    {"KM8171", "KM8172"}, // 10
    {"QB8169-DKRE", "QB8159"}, // 11
    {"QB8160-DKRE", "QB8159"}, // 12
    {"QB8169", "QB8169"}, // 13
    {"QB8160", "QB8169"}, // 14
    {"QB8163", "QB8169"}, // 15
    {"QB81x5-MVSO", "QB2072"}, // 16
    {"QB81x5", "QB81x5"}, // 17
    {"QB81x8", "QB81x8"}, // 18
    {"QB8197", "QB81x8"}, // 19
    {"QB8168", "QB8168"}, // 20
    {"QB81x3", "QB81x8"}, // 21
    {"QB81x4", "QB81x8"}, // 22
    {"KM8173", "KM8178"}, // 23
    {"KM8174", "KM8178"}, // 24
    {"QB8166", "QB8161"}, // 25
    {"QB8161", "QB8161"}, // 26
    {"RW81x8", "RW81xx"}, // 27
    {"RW81x1", "RW81xx"}, // 28
    {"RW81X8", "RW81xx"}, // 29
    {"RW81X1", "RW81xx"}, // 30
    {"RW81x6", "RW81xx"}, // 31
    {"RW8166", "RW81xx"}, // 32
    {"RW81x3", "RW81xx"}, // 33
    {"RW4176", "RW41x6"}, // 34
    {"RW41x6", "RW41x6"}, // 35
    {"RW4146", "RW41x6"}, // 36
    {"RW4196", "RW41x6"}, // 37
    {"RW4166", "RW41x6"}, // 38
    {"QB4176", "QB41x6"}, // 39
    {"QB41x3", "QB41x6"}, // 40
    {"QB41x6", "QB41x6"}, // 41
    {"QB4146", "QB41x6"}, // 42
    {"QB4196", "QB41x6"}, // 43
    {"QB4166", "QB41x6"}, // 44
    {"QB41x6", "QB41x6"}, // 45
    {"QB41x8", "QB41x6"}, // 46
    {"KM9072", "QB91x6"}, // 47
    {"QB9072", "QB91x6"}, // 48
    {"RW9072", "RW91x6"}, // 49
    {"KM9172", "QB91x6"}, // 50
    {"KM9176", "RW91x6"}, // 51
    {"QB91x8", "QB91x6"}, // 52
    {"RW9176", "RW91x6"}, // 53
    {"RW91x6", "RW91x6"}, // 54
    {"RW9146", "RW91x6"}, // 55
    {"RW9196", "RW91x6"}, // 56
    {"RW9166", "RW91x6"}, // 57
    {"QB9176", "QB91x6"}, // 58
    {"QB91x6", "QB91x6"}, // 59
    {"QB9146", "QB91x6"}, // 60
    {"QB9196", "QB91x6"}, // 61
    {"QB9166", "QB91x6"}, // 62
    {"QB91x3", "QB91x6"}, // 63
    {"RJ9072", "RJ91x6"}, // 64
    {"RJ91x8", "RJ91x6"}, // 65
    {"RJ91x6", "RJ91x6"}, // 66
    {"HL9072", "HL91x8"}, // 67
    {"GL9072", "HL91x8"}, // 68
    {"HL91x8", "HL91x8"}, // 69
    {"HL91x5", "HL91x8"}, // 70
    {"HL9175", "HL91x8"}, // 71
    {"GL91x8", "GL91x8"}, // 72
    {"GL91x5", "GL91x8"}, // 73
    {"QB2072", "QB21x6"}, // 74
    {"QB21x6", "QB21x6"}, // 75
    {"QB21x3", "QB21x6"}, // 76
    {"KM2072", "KM2175"}, // 77
    {"KM2175", "KM2175"}, // 78
    {"YN4362", "QB2169"}, // 79
    {"YN4365", "QB2169"}, // 80
    {"YN4662", "RW2169"}, // 81
    {"YN4665", "RW2169"}, // 82
    {"QB2169", "QB2169"}, // 83
    {"QB2163", "QB2169"}, // 84
    {"QB2160", "QB2160"}, // 85
    {"RW2072", "RW2169"}, // 86
    {"RW2169", "RW2169"}, // 87
    {"RW2163", "RW2169"}, // 88
    {"QB2165", "QB2160"}, // 89
    {"QB2168", "QB2160"}, // 90
};

// One row per family, in the layout of the record handed to the host.
// Fields: name, cameraNumber, uartNumber, diNumber, doNumber,
// videoCodecMask, audioCodecMask, then the ten paths (media, downstream,
// upstream, quad view, camera control, recall, preset, get DI, set DO,
// send data), then auxValue1, auxText, auxValue2 to auxValue5.
inline constexpr ServerParamRecord FamilyParamTable[] = {
    // 0
    {"KM5475", 4, 2, 4, 2, 1, 0,
     "/cgi-bin/video.jpg", "", "", "/cgi-bin/quad.cgi", "/cgi-bin/control.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi", "/cgi-bin/senddata.cgi",
     1, "2", 2, 0, 2, 3},
    // 1
    {"KM5478", 4, 2, 4, 2, 1, 0,
     "/cgi-bin/video.jpg", "", "", "/cgi-bin/quad.cgi", "/cgi-bin/control.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "/cgi-bin/senddata.cgi",
     1, "2", 2, 0, 2, 3},
    // 2
    {"KM5471", 4, 2, 4, 4, 1, 0,
     "/cgi-bin/video.jpg", "", "", "/cgi-bin/videoall.jpg", "/cgi-bin/control.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "2", 3, 0, 3, 3},
    // 3
    {"KM5175", 1, 1, 1, 1, 1, 0,
     "/cgi-bin/video.jpg", "", "", "", "/cgi-bin/control.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "/cgi-bin/senddata.cgi",
     1, "2", 2, 0, 2, 3},
    // 4
    {"QB51x5", 1, 1, 1, 1, 1, 0,
     "/cgi-bin/video.jpg", "", "", "", "/cgi-bin/control.cgi",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "/cgi-bin/senddata.cgi",
     1, "2", 2, 0, 2, 0},
    // 5
    {"QB51x8", 1, 0, 1, 1, 1, 0,
     "/cgi-bin/video.jpg", "", "", "", "/cgi-bin/control.cgi",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     1, "2", 2, 0, 2, 0},
    // 6
    {"KM8175", 1, 1, 1, 1, 2, 0,
     "/cgi-bin/video.263", "", "", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "0", 0, 0, 2, 2},
    // 7
    {"KM8178", 1, 1, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/setup/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "0", 0, 1, 3, 2},
    // 8
    {"KM817X", 1, 1, 1, 1, 2, 768,
     "/cgi-bin/video.vam", "", "", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/setup/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "0", 0, 1, 3, 2},
    // 9
    {"QB81x5", 1, 1, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "/cgi-bin/camctrl.cgi",
     "", "/cgi-bin/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "0", 0, 1, 3, 0},
    // 10
    {"QB81x8", 1, 0, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
    // 11
    {"QB8168", 1, 0, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
    // 12
    {"QB8161", 1, 0, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
    // 13
    {"KM8172", 1, 0, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
    // 14
    {"QB8169", 1, 0, 0, 0, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "",
     "", "", "", "", "",
     3, "0", 0, 1, 3, 0},
    // 15
    {"QB8159", 1, 0, 1, 2, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
    // 16
    {"RW81xx", 1, 0, 1, 1, 2, 256,
     "/cgi-bin/video.vam", "", "", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/setup/ptcamera.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 5},
    // 17
    {"QB41x6", 1, 0, 1, 1, 4, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 0, 3, 0},
    // 18
    {"RW41x6", 1, 0, 1, 1, 4, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 0, 3, 5},
    // 19
    {"QB91x6", 1, 0, 1, 1, 5, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 0, 3, 0},
    // 20
    {"RW91x6", 1, 0, 1, 1, 5, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 0, 3, 5},
    // 21
    {"RJ91x6", 1, 0, 1, 1, 5, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 0, 3, 5},
    // 22
    {"HL91x8", 1, 1, 4, 1, 5, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "0", 0, 0, 3, 5},
    // 23
    {"GL91x8", 1, 0, 1, 1, 5, 1792,
     "/cgi-bin/control.cgi", "/cgi-bin/downstream.cgi", "/cgi-bin/upstream.cgi", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 0, 3, 5},
    // 24
    {"QB2072", 1, 0, 1, 1, 4, 0,
     "/live.sdp", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 2, 2, 0},
    // 25
    {"QB21x6", 1, 0, 1, 1, 4, 2048,
     "/live.sdp", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
    // 26
    {"KM2175", 1, 1, 2, 2, 4, 2048,
     "/live.sdp", "", "", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "/cgi-bin/senddata.cgi",
     3, "0", 0, 1, 3, 0},
    // 27
    {"QB2169", 1, 0, 0, 0, 4, 3072,
     "/live.sdp", "", "", "", "",
     "", "", "", "", "",
     3, "0", 0, 1, 3, 0},
    // 28
    {"RW2169", 1, 0, 0, 0, 4, 3072,
     "/live.sdp", "", "", "", "/cgi-bin/camctrl.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/admin/preset.cgi", "", "", "",
     3, "0", 0, 1, 3, 5},
    // 29
    {"QB2160", 1, 0, 1, 1, 4, 3072,
     "/live.sdp", "", "", "", "",
     "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", "",
     3, "0", 0, 1, 3, 0},
};
// clang-format on

inline constexpr std::size_t kSpecialPrefixRows = std::size(SpecialPrefixTable);
inline constexpr std::size_t kModelFamilyRows = std::size(ModelFamilyTable);
inline constexpr std::size_t kFamilyParamRows = std::size(FamilyParamTable);

// The ten HTTP path fields of ServerParamRecord, in record order, with
// their names; all have the same size.
struct PathField {
    const char* name;
    char (ServerParamRecord::*field)[sizeof(ServerParamRecord::mediaPath)];
};

inline constexpr PathField kPathFields[] = {
    {"mediaPath", &ServerParamRecord::mediaPath},
    {"downstreamPath", &ServerParamRecord::downstreamPath},
    {"upstreamPath", &ServerParamRecord::upstreamPath},
    {"quadViewPath", &ServerParamRecord::quadViewPath},
    {"cameraControlPath", &ServerParamRecord::cameraControlPath},
    {"recallPath", &ServerParamRecord::recallPath},
    {"presetPath", &ServerParamRecord::presetPath},
    {"getDIPath", &ServerParamRecord::getDIPath},
    {"setDOPath", &ServerParamRecord::setDOPath},
    {"sendDataPath", &ServerParamRecord::sendDataPath},
};

}  // namespace nimbrel::data
