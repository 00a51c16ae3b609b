// SPDX-License-Identifier: MIT
#include "record_fields.hpp"

#include <cstdlib>

#include "nimbrel_core.hpp"

namespace nimbrel::tool {

namespace {

using R = SysInfoRecord;
using P = ServerParamRecord;

constexpr TokenKind kNoTokens = TokenKind::kVideoCodec;  // unused by fields of other kinds

#define NIMBREL_DEVICE_TEXT(field)                                           \
    SysInfoField {                                                           \
#field, FieldKind::kText, FieldScope::kDevice, kNoTokens,            \
            [](const R& r, int, int) { return FieldText(r.field); }, nullptr \
    }
#define NIMBREL_DEVICE_INTEGER(field, kind, tokens)                 \
    SysInfoField {                                                  \
#field, kind, FieldScope::kDevice, tokens, nullptr,         \
            [](const R& r, int) -> std::int32_t { return r.field; } \
    }

constexpr SysInfoField kSysInfoFields[] = {
    NIMBREL_DEVICE_TEXT(Model),
    NIMBREL_DEVICE_TEXT(HostName),
    {"Location", FieldKind::kText, FieldScope::kChannel, kNoTokens,
     [](const R& r, int channel, int) { return FieldText(r.Location[channel]); }, nullptr},
    {"PTZEnabled", FieldKind::kUnsetInteger, FieldScope::kChannel, kNoTokens, nullptr,
     [](const R& r, int channel) -> std::int32_t { return r.PTZEnabled[channel]; }},
    {"Preset", FieldKind::kText, FieldScope::kPreset, kNoTokens,
     [](const R& r, int channel, int slot) { return FieldText(r.Preset[channel][slot]); }, nullptr},
    NIMBREL_DEVICE_INTEGER(RTSPPort, FieldKind::kInteger, kNoTokens),
    NIMBREL_DEVICE_TEXT(RTSPAccessName),
    NIMBREL_DEVICE_INTEGER(CameraNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_DEVICE_INTEGER(UartNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_DEVICE_INTEGER(DINumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_DEVICE_INTEGER(DONumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_DEVICE_INTEGER(CapVersion, FieldKind::kVersion, kNoTokens),
    NIMBREL_DEVICE_INTEGER(Event, FieldKind::kUnsetInteger, kNoTokens),
    NIMBREL_DEVICE_INTEGER(MotionDetectionMethod, FieldKind::kInteger, kNoTokens),
    NIMBREL_DEVICE_INTEGER(VideoCodec, FieldKind::kTokenSet, TokenKind::kVideoCodec),
    NIMBREL_DEVICE_INTEGER(AudioCodec, FieldKind::kTokenSet, TokenKind::kAudioCodec),
    NIMBREL_DEVICE_INTEGER(StreamingProtocol, FieldKind::kTokenSet, TokenKind::kStreamingProtocol),
};

#undef NIMBREL_DEVICE_TEXT
#undef NIMBREL_DEVICE_INTEGER

#define NIMBREL_PARAM_TEXT(field)                                                                \
    ServerParamField {                                                                           \
#field, FieldKind::kText, kNoTokens, [](const P& p) { return FieldText(p.field); },      \
                                                                                         nullptr \
    }
#define NIMBREL_PARAM_INTEGER(field, kind, tokens)                                        \
    ServerParamField {                                                                    \
#field, kind, tokens, nullptr, [](const P& p) -> std::int32_t { return p.field; } \
    }

constexpr ServerParamField kServerParamFields[] = {
    NIMBREL_PARAM_TEXT(name),
    NIMBREL_PARAM_INTEGER(cameraNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(uartNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(diNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(doNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(videoCodecMask, FieldKind::kTokenSet, TokenKind::kVideoCodec),
    NIMBREL_PARAM_INTEGER(audioCodecMask, FieldKind::kTokenSet, TokenKind::kAudioCodec),
    NIMBREL_PARAM_TEXT(mediaPath),
    NIMBREL_PARAM_TEXT(downstreamPath),
    NIMBREL_PARAM_TEXT(upstreamPath),
    NIMBREL_PARAM_TEXT(quadViewPath),
    NIMBREL_PARAM_TEXT(cameraControlPath),
    NIMBREL_PARAM_TEXT(recallPath),
    NIMBREL_PARAM_TEXT(presetPath),
    NIMBREL_PARAM_TEXT(getDIPath),
    NIMBREL_PARAM_TEXT(setDOPath),
    NIMBREL_PARAM_TEXT(sendDataPath),
    NIMBREL_PARAM_INTEGER(auxValue1, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_TEXT(auxText),
    NIMBREL_PARAM_INTEGER(auxValue2, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(auxValue3, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(auxValue4, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(auxValue5, FieldKind::kInteger, kNoTokens),
};

#undef NIMBREL_PARAM_TEXT
#undef NIMBREL_PARAM_INTEGER

constexpr CountPair kCountPairs[] = {
    {"CameraNumber", "cameraNumber"},
    {"UartNumber", "uartNumber"},
    {"DINumber", "diNumber"},
    {"DONumber", "doNumber"},
};

}  // namespace

std::span<const SysInfoField> SysInfoFields() {
    return kSysInfoFields;
}

std::span<const ServerParamField> ServerParamFields() {
    return kServerParamFields;
}

std::span<const CountPair> CountPairs() {
    return kCountPairs;
}

const SysInfoField& SysInfoFieldNamed(std::string_view name) {
    for (const SysInfoField& field : kSysInfoFields) {
        if (field.name == name) {
            return field;
        }
    }
    std::abort();  // a name of kCountPairs or of the printers that the list lacks
}

bool IsPathField(const ServerParamField& field) {
    for (const core::PathFieldView& path : core::PathFields()) {
        if (path.name == field.name) {
            return true;
        }
    }
    return false;
}

const ServerParamField& ServerParamFieldNamed(std::string_view name) {
    for (const ServerParamField& field : kServerParamFields) {
        if (field.name == name) {
            return field;
        }
    }
    std::abort();
}

std::string CapVersionText(std::int32_t value) {
    const std::int32_t major = CapVersionMajor(value);
    const std::int32_t minor = CapVersionMinor(value);
    if (value < 0 || major > 99 || minor > 99) {
        return std::to_string(value) + " (the stored number)";
    }
    const auto twoDigits = [](std::int32_t part) {
        return std::string(part < 10 ? "0" : "") + std::to_string(part);
    };
    return twoDigits(major) + twoDigits(minor) + " (" + std::to_string(major) + "." +
           std::to_string(minor) + ")";
}

}  // namespace nimbrel::tool
