// The checked-in baseline of every family's server parameters
// (baselines/family_params.txt) and the 496-byte record images built from
// it.  The record layout is written out here by offset, not taken from the
// public header, so that both are checked against each other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::test {

inline constexpr std::size_t kRecordSize = 496;
using RecordImage = std::array<unsigned char, kRecordSize>;

struct RecordField {
    const char* key;
    std::size_t offset;
    std::size_t size;
    bool isText;
};

// Every field of the record in order, the name first.
inline constexpr RecordField kRecordFields[] = {
    {"name", 0, 40, true},
    {"cameraNumber", 40, 4, false},
    {"uartNumber", 44, 4, false},
    {"diNumber", 48, 4, false},
    {"doNumber", 52, 4, false},
    {"videoCodecMask", 56, 4, false},
    {"audioCodecMask", 60, 4, false},
    {"mediaPath", 64, 40, true},
    {"downstreamPath", 104, 40, true},
    {"upstreamPath", 144, 40, true},
    {"quadViewPath", 184, 40, true},
    {"cameraControlPath", 224, 40, true},
    {"recallPath", 264, 40, true},
    {"presetPath", 304, 40, true},
    {"getDIPath", 344, 40, true},
    {"setDOPath", 384, 40, true},
    {"sendDataPath", 424, 40, true},
    {"auxValue1", 464, 4, false},
    {"auxText", 468, 12, true},
    {"auxValue2", 480, 4, false},
    {"auxValue3", 484, 4, false},
    {"auxValue4", 488, 4, false},
    {"auxValue5", 492, 4, false},
};

// One family's section: its code and the value of every field but name, in
// the order of kRecordFields.
struct FamilyBaseline {
    std::string family;
    std::vector<std::string> values;  // kRecordFields[1..] in order
};

// The baseline file, read and checked once.  A malformed file fails the
// calling test with the line at fault and yields an empty list.
const std::vector<FamilyBaseline>& Baseline();

// The family's section, or null (and a test failure) when there is none.
const FamilyBaseline* FindFamily(std::string_view family);

// The baseline's lines without comments and blank lines, with single spaces
// around "=": the form that DumpRecord produces.
std::vector<std::string> CanonicalBaselineLines();

// The record a lookup must leave in a buffer filled with `fill`: the name
// and its NUL, every integer, every text up to and including its NUL, and
// `fill` in every other byte.
RecordImage ExpectedImage(const FamilyBaseline& family, std::string_view name, unsigned char fill);

// The record in the baseline's format: a "[family]" line, then one line per
// field but name.  A text without a NUL inside its field is shown as such.
std::vector<std::string> DumpRecord(std::string_view family, const unsigned char* record);

// Little-endian 32-bit integer at `offset`.
std::int32_t ReadInt32(const unsigned char* record, std::size_t offset);

}  // namespace nimbrel::test
