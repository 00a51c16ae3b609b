// The record a device's text is parsed into: its defaults and the token
// tables whose bits give VideoCodec, AudioCodec and StreamingProtocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "nimbrel.h"

namespace nimbrel::sysinfo {

struct TokenRow {
    char token[16];
    std::int32_t bitValue;
};

inline constexpr TokenRow VideoCodecTokens[] = {
    {"JPEG", NIMBREL_VIDEO_JPEG},  // 0
    {"H263", NIMBREL_VIDEO_H263},  // 1
    {"MP4V", NIMBREL_VIDEO_MP4V},  // 2
};

inline constexpr TokenRow AudioCodecTokens[] = {
    {"G722", NIMBREL_AUDIO_G722},  // 0
    {"G729", NIMBREL_AUDIO_G729},  // 1
    {"GAMR", NIMBREL_AUDIO_GAMR},  // 2
    {"AAC4", NIMBREL_AUDIO_AAC4},  // 3
};

inline constexpr TokenRow StreamingProtocolTokens[] = {
    {"SG_JPEG_HTTP", NIMBREL_PROTOCOL_SG_JPEG_HTTP},      // 0
    {"MP_MJPEG_HTTP", NIMBREL_PROTOCOL_MP_MJPEG_HTTP},    // 1
    {"8072_V_HTTP", NIMBREL_PROTOCOL_8072_V_HTTP},        // 2
    {"8072_AV_TCP", NIMBREL_PROTOCOL_8072_AV_TCP},        // 3
    {"8072_AV_UDP", NIMBREL_PROTOCOL_8072_AV_UDP},        // 4
    {"9072_AV_HTTP", NIMBREL_PROTOCOL_9072_AV_HTTP},      // 5
    {"9072_AV_UDP", NIMBREL_PROTOCOL_9072_AV_UDP},        // 6
    {"9072_TALK_HTTP", NIMBREL_PROTOCOL_9072_TALK_HTTP},  // 7
    {"RTSP_RTP_UDP", NIMBREL_PROTOCOL_RTSP_RTP_UDP},      // 8
    {"RTSP_RTP_TCP", NIMBREL_PROTOCOL_RTSP_RTP_TCP},      // 9
    {"RTSP_RTP_HTTP", NIMBREL_PROTOCOL_RTSP_RTP_HTTP},    // 10
    {"RTSP_RTP_MCAST", NIMBREL_PROTOCOL_RTSP_RTP_MCAST},  // 11
    {"RTP_MCAST", NIMBREL_PROTOCOL_RTP_MCAST},            // 12
};

// A token table as a range the parser and its host tools can walk.
struct TokenTable {
    const TokenRow* rows;
    std::size_t count;
};

inline constexpr TokenTable kVideoCodecTokens{VideoCodecTokens, std::size(VideoCodecTokens)};
inline constexpr TokenTable kAudioCodecTokens{AudioCodecTokens, std::size(AudioCodecTokens)};
inline constexpr TokenTable kStreamingProtocolTokens{StreamingProtocolTokens,
                                                     std::size(StreamingProtocolTokens)};

// Writes the defaults every parse starts from: PTZEnabled entries,
// CapVersion and Event -1; CameraNumber and MotionDetectionMethod 1; the
// three token sets 0.  Nothing else is written.
void InitSysInfoRecord(SysInfoRecord& record) noexcept;

}  // namespace nimbrel::sysinfo
