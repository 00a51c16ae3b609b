// SPDX-License-Identifier: MIT
// The defaults of the record a device's text is parsed into.  The token
// tables whose bits give VideoCodec, AudioCodec and StreamingProtocol are
// data/token_tables.hpp.
#pragma once

#include "nimbrel.h"

namespace nimbrel::sysinfo {

// Writes the defaults every parse starts from: PTZEnabled entries,
// CapVersion and Event -1; CameraNumber and MotionDetectionMethod 1; the
// three token sets 0.  Nothing else is written.
void InitSysInfoRecord(SysInfoRecord& record) noexcept;

}  // namespace nimbrel::sysinfo
