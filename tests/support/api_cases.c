/* SPDX-License-Identifier: MIT */
/* The shared cases of api_cases.h. */
#include "api_cases.h"

const uint8_t kNimbrelVersionBytes[4] = {NIMBREL_VERSION_MAJOR, NIMBREL_VERSION_MINOR,
                                         NIMBREL_VERSION_RELEASE, NIMBREL_VERSION_BUILD};

const NimbrelNameCase kNimbrelNameCases[] = {
    {"QB2169-ABCD", NIMBREL_OK, "QB2169-ABCD"},    {"QB2169-ABCD-EF", NIMBREL_OK, "QB2169-ABCD"},
    {"KM5075-4G-ABCD", NIMBREL_OK, "KM5475-ABCD"}, {"KM5075-4G-ABCDEF", NIMBREL_OK, "KM5475-ABCD"},
    {"QB5075-1H-NWPA", NIMBREL_OK, "KM8178-NWPA"}, {"QB8169-DKRE-01", NIMBREL_OK, "QB8169-DKRE"},
    {"QB51x5-ABCD", NIMBREL_OK, "QB51x5-ABCD"},    {"QB2169-ABC", NIMBREL_E_NOT_FOUND, NULL},
    {"KM5075-4G-ABC", NIMBREL_E_NOT_FOUND, NULL},  {"qb2169-abcd", NIMBREL_E_NOT_FOUND, NULL},
    {"QB5105-ABCD", NIMBREL_E_NOT_FOUND, NULL},    {"", NIMBREL_E_NOT_FOUND, NULL},
};
const size_t kNimbrelNameCaseCount = sizeof kNimbrelNameCases / sizeof kNimbrelNameCases[0];

const NimbrelFamily kNimbrelFamilyKM5475 = {
    4,
    2,
    4,
    2,
    1,
    0,
    {"/cgi-bin/video.jpg", "", "", "/cgi-bin/quad.cgi", "/cgi-bin/control.cgi",
     "/cgi-bin/recall.cgi", "/cgi-bin/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi",
     "/cgi-bin/senddata.cgi"},
    1,
    "2",
    2,
    0,
    2,
    3};
const NimbrelFamily kNimbrelFamilyKM817X = {
    1,
    1,
    1,
    1,
    2,
    768,
    {"/cgi-bin/video.vam", "", "", "", "/cgi-bin/camctrl.cgi", "/cgi-bin/recall.cgi",
     "/setup/preset.cgi", "/setup/getdi.cgi", "/setup/setdo.cgi", "/cgi-bin/senddata.cgi"},
    3,
    "0",
    0,
    1,
    3,
    2};
const NimbrelFamily kNimbrelFamilyQB8159 = {
    1,
    0,
    1,
    2,
    2,
    256,
    {"/cgi-bin/video.vam", "", "", "", "", "", "", "/cgi-bin/getdi.cgi", "/cgi-bin/setdo.cgi", ""},
    3,
    "0",
    0,
    1,
    3,
    0};
const NimbrelFamily kNimbrelFamilyQB2169 = {
    1, 0, 0, 0, 4, 3072, {"/live.sdp", "", "", "", "", "", "", "", "", ""}, 3, "0", 0, 1, 3, 0};

const size_t kNimbrelPathOffsets[10] = {
    offsetof(ServerParamRecord, mediaPath),         offsetof(ServerParamRecord, downstreamPath),
    offsetof(ServerParamRecord, upstreamPath),      offsetof(ServerParamRecord, quadViewPath),
    offsetof(ServerParamRecord, cameraControlPath), offsetof(ServerParamRecord, recallPath),
    offsetof(ServerParamRecord, presetPath),        offsetof(ServerParamRecord, getDIPath),
    offsetof(ServerParamRecord, setDOPath),         offsetof(ServerParamRecord, sendDataPath)};

const NimbrelParamCase kNimbrelParamCases[] = {
    {1, "QB2169-ABCD", NIMBREL_OK, "QB2169-ABCD", &kNimbrelFamilyQB2169},
    {1, "QB2169", NIMBREL_OK, "QB2169", &kNimbrelFamilyQB2169},
    {0, "KM5075-4G-ABCD", NIMBREL_OK, "KM5475-ABCD", &kNimbrelFamilyKM5475},
    {0, "QB8169-DKRE-01", NIMBREL_OK, "QB8169-DKRE", &kNimbrelFamilyQB8159},
    {0, "QB5075-1H-NWPA", NIMBREL_OK, "KM8178-NWPA", &kNimbrelFamilyKM817X},
    /* A name longer than the field keeps its first 39 characters. */
    {1, "QB2169-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", NIMBREL_OK,
     "QB2169-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", &kNimbrelFamilyQB2169},
    {0, "QB2169", NIMBREL_E_NOT_FOUND, "", NULL},
    {0, "qb2169-abcd", NIMBREL_E_NOT_FOUND, "", NULL},
    {1, "KM817X", NIMBREL_E_NOT_FOUND, "", NULL},
    {1, "QB8159", NIMBREL_E_NOT_FOUND, "", NULL},
    {1, "", NIMBREL_E_NOT_FOUND, "", NULL},
};
const size_t kNimbrelParamCaseCount = sizeof kNimbrelParamCases / sizeof kNimbrelParamCases[0];

#define NIMBREL_PTZ(channel) (offsetof(SysInfoRecord, PTZEnabled) + 4 * (channel))
#define NIMBREL_INT(field, v) \
    { offsetof(SysInfoRecord, field), 4, NULL, (v) }

const NimbrelFieldWrite kNimbrelDefaultWrites[] = {
    {NIMBREL_PTZ(0), 4, NULL, -1},     {NIMBREL_PTZ(1), 4, NULL, -1},
    {NIMBREL_PTZ(2), 4, NULL, -1},     {NIMBREL_PTZ(3), 4, NULL, -1},
    {NIMBREL_PTZ(4), 4, NULL, -1},     {NIMBREL_PTZ(5), 4, NULL, -1},
    {NIMBREL_PTZ(6), 4, NULL, -1},     {NIMBREL_PTZ(7), 4, NULL, -1},
    {NIMBREL_PTZ(8), 4, NULL, -1},     {NIMBREL_PTZ(9), 4, NULL, -1},
    {NIMBREL_PTZ(10), 4, NULL, -1},    {NIMBREL_PTZ(11), 4, NULL, -1},
    {NIMBREL_PTZ(12), 4, NULL, -1},    {NIMBREL_PTZ(13), 4, NULL, -1},
    {NIMBREL_PTZ(14), 4, NULL, -1},    {NIMBREL_PTZ(15), 4, NULL, -1},
    NIMBREL_INT(CapVersion, -1),       NIMBREL_INT(Event, -1),
    NIMBREL_INT(CameraNumber, 1),      NIMBREL_INT(VideoCodec, 0),
    NIMBREL_INT(AudioCodec, 0),        NIMBREL_INT(MotionDetectionMethod, 1),
    NIMBREL_INT(StreamingProtocol, 0),
};
const size_t kNimbrelDefaultWriteCount =
    sizeof kNimbrelDefaultWrites / sizeof kNimbrelDefaultWrites[0];

/* camera.txt: one channel, MPEG-4 video, AAC and AMR audio, four RTSP modes. */
const NimbrelFieldWrite kNimbrelCameraWrites[] = {
    {offsetof(SysInfoRecord, Model), 40, "QB2169-NV01", 0},
    {offsetof(SysInfoRecord, HostName), 32, "lobby-cam", 0},
    {offsetof(SysInfoRecord, Location), 32, "Main lobby, north wall", 0},
    {offsetof(SysInfoRecord, RTSPAccessName), 256, "live.sdp", 0},
    {NIMBREL_PTZ(0), 4, NULL, 0},
    NIMBREL_INT(CapVersion, 0x00010002),
    NIMBREL_INT(Event, 3),
    NIMBREL_INT(RTSPPort, 554),
    NIMBREL_INT(CameraNumber, 1),
    NIMBREL_INT(UartNumber, 0),
    NIMBREL_INT(DINumber, 0),
    NIMBREL_INT(DONumber, 0),
    NIMBREL_INT(VideoCodec, NIMBREL_VIDEO_MP4V),
    NIMBREL_INT(AudioCodec, NIMBREL_AUDIO_AAC4 | NIMBREL_AUDIO_GAMR),
    NIMBREL_INT(MotionDetectionMethod, 2),
    NIMBREL_INT(StreamingProtocol, NIMBREL_PROTOCOL_RTSP_RTP_UDP | NIMBREL_PROTOCOL_RTSP_RTP_TCP |
                                       NIMBREL_PROTOCOL_RTSP_RTP_HTTP |
                                       NIMBREL_PROTOCOL_RTSP_RTP_MCAST),
};
const size_t kNimbrelCameraWriteCount =
    sizeof kNimbrelCameraWrites / sizeof kNimbrelCameraWrites[0];
