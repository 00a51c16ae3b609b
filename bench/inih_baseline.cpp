// SPDX-License-Identifier: MIT
// The common alternative: a host that reads the device's text with the
// INI reader from Debian's libinih and a handler written the usual way.
// The reader takes one pass, so a per-channel key's digit is read from the
// key itself.  The handler reads the library's key and token tables, so
// that it knows the same keys and stores into the same fields.
#include <ini.h>

#include <cstdlib>
#include <cstring>

#include "baselines.hpp"
#include "data/key_table.hpp"
#include "sysinfo/sysinfo_record.hpp"

namespace nimbrel::bench {

namespace {

struct State {
    SysInfoRecord* record;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value, zero-padded to the bytes the library writes for the field.
void CopyText(char* field, std::size_t copyLength, const char* value) {
    std::strncpy(field, value, copyLength);
}

std::int32_t TokenBits(const char* value, const data::TokenTable& tokens) {
    char copy[300];
    std::strncpy(copy, value, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    std::int32_t bits = 0;
    char* save = nullptr;
    for (char* piece = strtok_r(copy, ",", &save); piece != nullptr;
         piece = strtok_r(nullptr, ",", &save)) {
        while (*piece == ' ' || *piece == '\t') {
            ++piece;
        }
        std::size_t n = std::strlen(piece);
        while (n > 0 && (piece[n - 1] == ' ' || piece[n - 1] == '\t')) {
            piece[--n] = '\0';
        }
        for (const data::TokenRow& token : tokens.rows) {
            if (std::strcmp(piece, token.token) == 0) {
                bits |= token.bitValue;
            }
        }
    }
    return bits;
}

int Handle(void* user, const char* /*section*/, const char* name, const char* value) {
    SysInfoRecord& r = *static_cast<State*>(user)->record;
    for (const data::SysInfoKeyRow& key : data::SysInfoKeyTable) {
        const std::size_t n = std::strlen(key.keyName);
        if (std::strncmp(name, key.keyName, n) != 0) {
            continue;
        }
        const char* suffix = name + n;
        int channel = 0;
        int preset = 0;
        if (key.keyForm == data::KeyChannel && *suffix != '\0') {
            channel = HexValue(suffix[0]);
            if (channel < 0 || suffix[1] != '\0') {
                return 1;
            }
        } else if (key.keyForm == data::KeyChannelPreset) {
            channel = HexValue(suffix[0]);
            preset = suffix[1] == '-' ? HexValue(suffix[2]) : -1;
            if (channel < 0 || preset < 0 || preset > 9) {
                return 1;
            }
        } else if (*suffix != '\0') {
            return 1;
        }
        char* field = reinterpret_cast<char*>(&r) + key.field.offset +
                      static_cast<std::size_t>(channel) * key.field.channelStride +
                      static_cast<std::size_t>(preset) * key.field.presetStride;
        std::int32_t number = 0;
        switch (key.storeKind) {
            case data::StoreModel:
            case data::StoreText:
                CopyText(field, static_cast<std::size_t>(key.copyLength), value);
                return 1;
            case data::StoreInteger:
                number = static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
                break;
            case data::StoreVersion: {
                const long v = std::strtol(value, nullptr, 10);
                number = static_cast<std::int32_t>((v / 100) * 65536 + v % 100);
                break;
            }
            case data::StoreTokenSet:
                std::memcpy(&number, field, sizeof number);
                number |= TokenBits(value, key.tokens);
                break;
        }
        std::memcpy(field, &number, sizeof number);
        return 1;
    }
    return 1;
}

}  // namespace

int IniParse(const char* text, SysInfoRecord& record) noexcept {
    nimbrel::sysinfo::InitSysInfoRecord(record);
    State state{&record};
    return ini_parse_string(text, Handle, &state);
}

}  // namespace nimbrel::bench
