#include "sysinfo/sysinfo_keys.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "catalogue/catalogue_tables.hpp"
#include "catalogue/table_text.hpp"

namespace nimbrel::sysinfo {

namespace {

constexpr std::size_t kModelCopyLength = sizeof(SysInfoRecord::Model) - 1;
// Characters kept from behind a special prefix in a stored model.
constexpr std::size_t kModelTailLength = kModelCopyLength - catalogue::kFamilyCodeLength;

constexpr bool NameLengthsMatchNames() {
    for (const auto& row : SysInfoKeyTable) {
        if (static_cast<std::size_t>(row.nameLength) != TextLength(row.keyName)) {
            return false;
        }
    }
    return true;
}

// No keyName begins another, so a key begins at most one row's name.
constexpr bool NoNameIsAPrefixOfAnother() {
    for (std::size_t i = 0; i < kSysInfoKeyRows; ++i) {
        for (std::size_t j = 0; j < kSysInfoKeyRows; ++j) {
            if (i != j && BeginsWith(SysInfoKeyTable[j].keyName, SysInfoKeyTable[i].keyName)) {
                return false;
            }
        }
    }
    return true;
}

// Text rows copy into fields that hold their copy length; others copy none.
constexpr bool CopyLengthsFitKinds() {
    for (const auto& row : SysInfoKeyTable) {
        const bool copies = row.storeKind == StoreText || row.storeKind == StoreModel;
        if (copies != (row.copyLength > 0)) {
            return false;
        }
    }
    return true;
}

static_assert(kSysInfoKeyRows == 17);
static_assert(NameLengthsMatchNames());
static_assert(NoNameIsAPrefixOfAnother());
static_assert(CopyLengthsFitKinds());
static_assert(SysInfoKeyTable[kModelRow].storeKind == StoreModel);
static_assert(SysInfoKeyTable[kModelRow].copyLength == kModelCopyLength);
static_assert(SysInfoKeyTable[kHostNameRow].copyLength < sizeof(SysInfoRecord::HostName));
static_assert(SysInfoKeyTable[kLocationRow].copyLength < sizeof(SysInfoRecord::Location[0]));
static_assert(SysInfoKeyTable[kRTSPAccessNameRow].copyLength + 1 <
              sizeof(SysInfoRecord::RTSPAccessName));
static_assert(SysInfoKeyTable[kPresetRow].copyLength == NIMBREL_PRESET_NAME_SIZE);
static_assert(SysInfoKeyTable[kStreamingProtocolRow].keyForm == KeyExact);

// Rows 1 to 16 by the first byte of their name: bit i stands for row i.
// Walking a byte's bits upwards visits its rows in table order, so the
// first row that matches is the one a scan of the whole table finds.
using RowMask = std::uint32_t;
static_assert(kSysInfoKeyRows <= 32);

constexpr std::array<RowMask, 256> MakeRowsByFirstByte() {
    std::array<RowMask, 256> rows{};
    for (std::size_t i = kModelRow + 1; i < kSysInfoKeyRows; ++i) {
        rows[static_cast<unsigned char>(SysInfoKeyTable[i].keyName[0])] |= RowMask{1} << i;
    }
    return rows;
}

constexpr std::array<RowMask, 256> kRowsByFirstByte = MakeRowsByFirstByte();
static_assert(kRowsByFirstByte[0] == 0);  // an empty key begins no name

// True when the first length bytes of key, which has at least that many,
// equal name's.  A loop: names are short, shorter than a call to memcmp.
bool HasPrefix(std::string_view key, const char* name, std::size_t length) noexcept {
    for (std::size_t i = 0; i < length; ++i) {
        if (key[i] != name[i]) {
            return false;
        }
    }
    return true;
}

// True when key has exactly extra characters behind its nameLength first.
bool HasSuffixLength(std::string_view key, std::size_t nameLength, std::size_t extra) noexcept {
    return key.size() == nameLength + extra;
}

}  // namespace

const SysInfoKeyRow* FindSysInfoKey(std::string_view key) noexcept {
    if (key.empty()) {
        return nullptr;
    }
    for (RowMask rows = kRowsByFirstByte[static_cast<unsigned char>(key[0])]; rows != 0;
         rows &= rows - 1) {
        const SysInfoKeyRow& row = SysInfoKeyTable[std::countr_zero(rows)];
        const auto nameLength = static_cast<std::size_t>(row.nameLength);
        if (key.size() >= nameLength && HasPrefix(key, row.keyName, nameLength)) {
            return &row;
        }
    }
    return nullptr;
}

bool CheckKeyForm(std::string_view key, const SysInfoKeyRow& row, std::int32_t channelCount,
                  KeyIndices& indices) noexcept {
    const auto n = static_cast<std::size_t>(row.nameLength);
    const char* suffix = key.data() + n;  // read only where the length shows it is there
    switch (row.keyForm) {
        case KeyExact: return HasSuffixLength(key, n, 0);
        case KeyChannel:
            if (channelCount == 1) {
                indices.channel = 0;
                return HasSuffixLength(key, n, 0);
            }
            if (channelCount >= 2 && HasSuffixLength(key, n, 1) && HexDigitValue(suffix[0]) >= 0) {
                indices.channel = HexDigitValue(suffix[0]);
                return true;
            }
            return false;
        case KeyChannelPreset:
            if (channelCount == 1 && HasSuffixLength(key, n, 1) && IsDecimalDigit(suffix[0])) {
                indices.channel = 0;
                indices.preset = suffix[0] - '0';
                return true;
            }
            if (channelCount >= 2 && HasSuffixLength(key, n, 3) && HexDigitValue(suffix[0]) >= 0 &&
                suffix[1] == '-' && IsDecimalDigit(suffix[2])) {
                indices.channel = HexDigitValue(suffix[0]);
                indices.preset = suffix[2] - '0';
                return true;
            }
            return false;
    }
    return false;
}

std::int32_t StoreModelValue(const SysInfoPair& pair, SysInfoRecord& record) noexcept {
    const char* value = pair.value;
    const std::size_t length = std::strlen(value);
    char* model = record.Model;

    const catalogue::SpecialPrefixRow* special = nullptr;
    for (const auto& row : catalogue::SpecialPrefixTable) {
        if (BeginsWith(value, row.prefix)) {
            special = &row;
            break;
        }
    }

    if (special != nullptr) {
        // Family code, then at most 34 characters from the tenth on, then
        // zeros over the rest of the first 40 bytes.
        const std::size_t tail =
            std::min(length - catalogue::kSpecialPrefixLength, kModelTailLength);
        std::memcpy(model, special->family, catalogue::kFamilyCodeLength);
        std::memcpy(model + catalogue::kFamilyCodeLength, value + catalogue::kSpecialPrefixLength,
                    tail);
        std::memset(model + catalogue::kFamilyCodeLength + tail, 0, kModelTailLength - tail);
    } else if (length <= kModelCopyLength) {
        std::memcpy(model, value, length);
        std::memset(model + length, 0, kModelCopyLength - length);
    }
    // Byte 40 is never written: the host's zero keeps the field terminated.

    const std::int32_t digit = HexDigitValue(model[3]);
    return digit >= 0 ? digit : 1;
}

}  // namespace nimbrel::sysinfo
