#include "support/record_fields.hpp"

#include <iterator>

#include "nimbrel.h"

namespace nimbrel::test {

namespace {

struct Field {
    const char* name;
    std::size_t offset;
    std::size_t size;
};

std::string Byte(std::size_t i) {
    return " byte " + std::to_string(i);
}

std::string Index(std::size_t i) {
    return "[" + std::to_string(i) + "]";
}

// The 32-bit integers that follow PTZEnabled, in record order.
constexpr const char* kSysInfoIntegers[] = {
    "CapVersion",        "Event",    "RTSPPort",   "CameraNumber", "UartNumber",
    "DINumber",          "DONumber", "VideoCodec", "AudioCodec",   "MotionDetectionMethod",
    "StreamingProtocol",
};

using Params = ServerParamRecord;

constexpr Field kServerParamFields[] = {
    {"name", offsetof(Params, name), sizeof(Params::name)},
    {"cameraNumber", offsetof(Params, cameraNumber), sizeof(Params::cameraNumber)},
    {"uartNumber", offsetof(Params, uartNumber), sizeof(Params::uartNumber)},
    {"diNumber", offsetof(Params, diNumber), sizeof(Params::diNumber)},
    {"doNumber", offsetof(Params, doNumber), sizeof(Params::doNumber)},
    {"videoCodecMask", offsetof(Params, videoCodecMask), sizeof(Params::videoCodecMask)},
    {"audioCodecMask", offsetof(Params, audioCodecMask), sizeof(Params::audioCodecMask)},
    {"mediaPath", offsetof(Params, mediaPath), sizeof(Params::mediaPath)},
    {"downstreamPath", offsetof(Params, downstreamPath), sizeof(Params::downstreamPath)},
    {"upstreamPath", offsetof(Params, upstreamPath), sizeof(Params::upstreamPath)},
    {"quadViewPath", offsetof(Params, quadViewPath), sizeof(Params::quadViewPath)},
    {"cameraControlPath", offsetof(Params, cameraControlPath), sizeof(Params::cameraControlPath)},
    {"recallPath", offsetof(Params, recallPath), sizeof(Params::recallPath)},
    {"presetPath", offsetof(Params, presetPath), sizeof(Params::presetPath)},
    {"getDIPath", offsetof(Params, getDIPath), sizeof(Params::getDIPath)},
    {"setDOPath", offsetof(Params, setDOPath), sizeof(Params::setDOPath)},
    {"sendDataPath", offsetof(Params, sendDataPath), sizeof(Params::sendDataPath)},
    {"auxValue1", offsetof(Params, auxValue1), sizeof(Params::auxValue1)},
    {"auxText", offsetof(Params, auxText), sizeof(Params::auxText)},
    {"auxValue2", offsetof(Params, auxValue2), sizeof(Params::auxValue2)},
    {"auxValue3", offsetof(Params, auxValue3), sizeof(Params::auxValue3)},
    {"auxValue4", offsetof(Params, auxValue4), sizeof(Params::auxValue4)},
    {"auxValue5", offsetof(Params, auxValue5), sizeof(Params::auxValue5)},
};

}  // namespace

std::string SysInfoFieldAt(std::size_t offset) {
    constexpr std::size_t kHostName = offsetof(SysInfoRecord, HostName);
    constexpr std::size_t kLocation = offsetof(SysInfoRecord, Location);
    constexpr std::size_t kPreset = offsetof(SysInfoRecord, Preset);
    constexpr std::size_t kAccessName = offsetof(SysInfoRecord, RTSPAccessName);
    constexpr std::size_t kPtz = offsetof(SysInfoRecord, PTZEnabled);
    constexpr std::size_t kLocationSize = sizeof(SysInfoRecord::Location[0]);
    constexpr std::size_t kSlotSize = sizeof(SysInfoRecord::Preset[0][0]);
    constexpr std::size_t kChannelPresets = sizeof(SysInfoRecord::Preset[0]);
    constexpr std::size_t kPtzSize = sizeof(SysInfoRecord::PTZEnabled[0]);
    constexpr std::size_t kIntegers = offsetof(SysInfoRecord, CapVersion);
    static_assert(offsetof(SysInfoRecord, StreamingProtocol) ==
                  kIntegers + 4 * (std::size(kSysInfoIntegers) - 1));

    if (offset < kHostName) {
        return "Model" + Byte(offset);
    }
    if (offset < kLocation) {
        return "HostName" + Byte(offset - kHostName);
    }
    if (offset < kPreset) {
        const std::size_t o = offset - kLocation;
        return "Location" + Index(o / kLocationSize) + Byte(o % kLocationSize);
    }
    if (offset < kAccessName) {
        const std::size_t o = offset - kPreset;
        return "Preset" + Index(o / kChannelPresets) + Index(o % kChannelPresets / kSlotSize) +
               Byte(o % kSlotSize);
    }
    if (offset < kPtz) {
        return "RTSPAccessName" + Byte(offset - kAccessName);
    }
    if (offset < kIntegers) {
        return "PTZEnabled" + Index((offset - kPtz) / kPtzSize) + Byte((offset - kPtz) % kPtzSize);
    }
    const std::size_t integer = (offset - kIntegers) / 4;
    if (integer < std::size(kSysInfoIntegers)) {
        return kSysInfoIntegers[integer] + Byte((offset - kIntegers) % 4);
    }
    return "beyond the record";
}

std::string ServerParamFieldAt(std::size_t offset) {
    for (const Field& field : kServerParamFields) {
        if (offset >= field.offset && offset < field.offset + field.size) {
            return field.name + Byte(offset - field.offset);
        }
    }
    return "beyond the record";
}

}  // namespace nimbrel::test
