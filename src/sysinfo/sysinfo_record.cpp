// SPDX-License-Identifier: MIT
#include "sysinfo/sysinfo_record.hpp"

#include <cstdint>

namespace nimbrel::sysinfo {

void InitSysInfoRecord(SysInfoRecord& record) noexcept {
    for (std::int32_t& entry : record.PTZEnabled) {
        entry = -1;
    }
    record.CapVersion = -1;
    record.Event = -1;
    record.CameraNumber = 1;
    record.MotionDetectionMethod = 1;
    record.VideoCodec = 0;
    record.AudioCodec = 0;
    record.StreamingProtocol = 0;
}

}  // namespace nimbrel::sysinfo
