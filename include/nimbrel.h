/* SPDX-License-Identifier: MIT */
/*
 * nimbrel.h -- public interface of the Nimbrel device-description library.
 *
 * Nimbrel tells a host application what a network video device is and how
 * to talk to it.  It parses a device's key=value system-information text
 * into a fixed record, maps a model string to a device family through
 * compiled-in tables, and hands back that family's counts, codec masks and
 * HTTP paths.  It does no I/O, starts no threads and keeps no state beyond
 * the data file path setting.
 *
 * Conventions shared by every function:
 *   - Strings are NUL-terminated 8-bit texts.  No function takes a length
 *     or a buffer size; the host provides buffers of the fixed sizes named
 *     below.  No function writes into an input string.
 *   - Every function returns a 32-bit signed result: NIMBREL_OK (0) on
 *     success, a negative NIMBREL_E_* code on failure.  A failure leaves
 *     every output byte exactly as it was.
 *   - Null pointers, unterminated strings and short buffers are the host's
 *     fault and are not detected.
 *
 * Linux builds export the nine plain names.  The 32-bit Windows DLL
 * exports them __stdcall, under decorated names (_Nimbrel_ParseSysInfo@8,
 * ...) at ordinals 1 to 9 in the order they are declared here.
 *
 * This header is valid C99 and C++.
 */
#ifndef NIMBREL_H
#define NIMBREL_H

#include <stddef.h>
#include <stdint.h>

/* NIMBREL_CALL: the calling convention of every exported function. */
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#define NIMBREL_CALL __stdcall
#else
#define NIMBREL_CALL
#endif

/* NIMBREL_EXTERN: linkage of every exported function.
 * NIMBREL_BUILDING is defined only while the library itself is compiled;
 * NIMBREL_STATIC is defined by hosts that link the static library. */
#if defined(_WIN32)
#if defined(NIMBREL_BUILDING) || defined(NIMBREL_STATIC)
#define NIMBREL_EXTERN extern
#else
#define NIMBREL_EXTERN extern __declspec(dllimport)
#endif
#elif defined(__GNUC__) && defined(NIMBREL_BUILDING)
#define NIMBREL_EXTERN extern __attribute__((visibility("default")))
#else
#define NIMBREL_EXTERN extern
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------- */
/* Result codes                                                            */

#define NIMBREL_OK 0
/* The input is not recognised, or no setting is stored. */
#define NIMBREL_E_NOT_FOUND (-1)
/* Memory ran out (0x80000002 as a 32-bit signed value). */
#define NIMBREL_E_OUT_OF_MEMORY (-0x7FFFFFFE)

/* ---------------------------------------------------------------------- */
/* Version                                                                 */

#define NIMBREL_VERSION_MAJOR 4
#define NIMBREL_VERSION_MINOR 2
#define NIMBREL_VERSION_RELEASE 0
#define NIMBREL_VERSION_BUILD 1
#define NIMBREL_VERSION_STRING "4.2.0.1"

/* ---------------------------------------------------------------------- */
/* Codec and protocol bits                                                 */
/* The same bits are used by SysInfoRecord's VideoCodec, AudioCodec and
 * StreamingProtocol sets and by ServerParamRecord's codec masks, so a
 * device's set and a family's mask compare bit for bit. */

#define NIMBREL_VIDEO_JPEG 0x1 /* "JPEG" */
#define NIMBREL_VIDEO_H263 0x2 /* "H263" */
#define NIMBREL_VIDEO_MP4V 0x4 /* "MP4V" */

#define NIMBREL_AUDIO_G722 0x100 /* "G722" */
#define NIMBREL_AUDIO_G729 0x200 /* "G729" */
#define NIMBREL_AUDIO_AAC4 0x400 /* "AAC4" */
#define NIMBREL_AUDIO_GAMR 0x800 /* "GAMR" */

#define NIMBREL_PROTOCOL_SG_JPEG_HTTP 0x1     /* "SG_JPEG_HTTP" */
#define NIMBREL_PROTOCOL_MP_MJPEG_HTTP 0x2    /* "MP_MJPEG_HTTP" */
#define NIMBREL_PROTOCOL_8072_V_HTTP 0x4      /* "8072_V_HTTP" */
#define NIMBREL_PROTOCOL_8072_AV_TCP 0x8      /* "8072_AV_TCP" */
#define NIMBREL_PROTOCOL_8072_AV_UDP 0x10     /* "8072_AV_UDP" */
#define NIMBREL_PROTOCOL_9072_AV_HTTP 0x20    /* "9072_AV_HTTP" */
#define NIMBREL_PROTOCOL_9072_AV_UDP 0x40     /* "9072_AV_UDP" */
#define NIMBREL_PROTOCOL_9072_TALK_HTTP 0x80  /* "9072_TALK_HTTP" */
#define NIMBREL_PROTOCOL_RTSP_RTP_UDP 0x100   /* "RTSP_RTP_UDP" */
#define NIMBREL_PROTOCOL_RTSP_RTP_TCP 0x200   /* "RTSP_RTP_TCP" */
#define NIMBREL_PROTOCOL_RTSP_RTP_HTTP 0x400  /* "RTSP_RTP_HTTP" */
#define NIMBREL_PROTOCOL_RTSP_RTP_MCAST 0x800 /* "RTSP_RTP_MCAST" */
#define NIMBREL_PROTOCOL_RTP_MCAST 0x1000     /* "RTP_MCAST" */

/* ---------------------------------------------------------------------- */
/* Fixed sizes                                                             */

#define NIMBREL_CHANNELS 16             /* per-channel entries of SysInfoRecord */
#define NIMBREL_PRESET_SLOTS 20         /* preset slots per channel */
#define NIMBREL_PRESET_NAME_SIZE 32     /* bytes of one preset slot */
#define NIMBREL_FRIENDLY_NAME_SIZE 12   /* 11 characters and the NUL */
#define NIMBREL_DATA_FILE_PATH_SIZE 260 /* 259 characters and the NUL */
#define NIMBREL_MODEL_COUNT 91          /* entries of a supported-model list */
#define NIMBREL_MODEL_NAME_SIZE 20      /* bytes of one supported-model entry */

/* ---------------------------------------------------------------------- */
/* SysInfoRecord: what Nimbrel_ParseSysInfo makes of a device's text.     */
/*
 * 11,208 bytes, no padding; integers are 32-bit signed, little-endian.
 * The host fills the whole record with zero bytes before parsing.  Each
 * parse first writes the defaults noted below, then stores every accepted
 * line into the field that bears its key's name.
 *
 * Texts: HostName and each Location entry receive at most 32 bytes,
 * RTSPAccessName at most 256, so with the host's zero fill they stay
 * terminated.  Model holds at most 40 characters and is terminated.  A
 * Preset slot is a fixed 32-byte field: a 32-character name fills it with
 * no terminator.  Only slots 0 to 9 of each channel are ever written.
 *
 * PTZEnabled entries, CapVersion and Event read -1 when the text did not
 * give them; CapVersion is (major << 16) + minor.
 */
typedef struct SysInfoRecord {
    char Model[41];                                                                /* offset 0 */
    char HostName[33];                                                             /* 41 */
    char Location[NIMBREL_CHANNELS][33];                                           /* 74 */
    char Preset[NIMBREL_CHANNELS][NIMBREL_PRESET_SLOTS][NIMBREL_PRESET_NAME_SIZE]; /* 602 */
    char RTSPAccessName[258];                                                      /* 10842 */
    int32_t PTZEnabled[NIMBREL_CHANNELS]; /* 11100, default -1 */
    int32_t CapVersion;                   /* 11164, default -1 */
    int32_t Event;                        /* 11168, default -1 */
    int32_t RTSPPort;                     /* 11172 */
    int32_t CameraNumber;                 /* 11176, default 1 */
    int32_t UartNumber;                   /* 11180 */
    int32_t DINumber;                     /* 11184 */
    int32_t DONumber;                     /* 11188 */
    int32_t VideoCodec;                   /* 11192, default 0; NIMBREL_VIDEO_* bits */
    int32_t AudioCodec;                   /* 11196, default 0; NIMBREL_AUDIO_* bits */
    int32_t MotionDetectionMethod;        /* 11200, default 1 */
    int32_t StreamingProtocol;            /* 11204, default 0; NIMBREL_PROTOCOL_* */
} SysInfoRecord;

/* ---------------------------------------------------------------------- */
/* ServerParamRecord: a device family's server parameters.                */
/*
 * 496 bytes, no padding; integers are 32-bit signed, little-endian.
 * A lookup writes name with the name it was given, every integer, and each
 * path and auxText up to and including its NUL; bytes behind a copied NUL
 * keep what the host had there.  An empty path means the family has none.
 */
typedef struct ServerParamRecord {
    char name[40];              /* offset 0: the friendly name looked up */
    int32_t cameraNumber;       /* 40 */
    int32_t uartNumber;         /* 44 */
    int32_t diNumber;           /* 48 */
    int32_t doNumber;           /* 52 */
    int32_t videoCodecMask;     /* 56: NIMBREL_VIDEO_* bits */
    int32_t audioCodecMask;     /* 60: NIMBREL_AUDIO_* bits */
    char mediaPath[40];         /* 64 */
    char downstreamPath[40];    /* 104 */
    char upstreamPath[40];      /* 144 */
    char quadViewPath[40];      /* 184 */
    char cameraControlPath[40]; /* 224 */
    char recallPath[40];        /* 264 */
    char presetPath[40];        /* 304 */
    char getDIPath[40];         /* 344 */
    char setDOPath[40];         /* 384 */
    char sendDataPath[40];      /* 424 */
    int32_t auxValue1;          /* 464 */
    char auxText[12];           /* 468 */
    int32_t auxValue2;          /* 480 */
    int32_t auxValue3;          /* 484 */
    int32_t auxValue4;          /* 488 */
    int32_t auxValue5;          /* 492 */
} ServerParamRecord;

/* Layout checks: the records cross the ABI and are read by offset.
 * static_assert from C++11 (Visual C++ reports its language level in
 * _MSVC_LANG, __cplusplus stays 199711L), _Static_assert from C11, and for
 * C++98 and C99 an array type whose size is negative when the check fails. */
#if defined(__cplusplus) && \
    (__cplusplus >= 201103L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201103L))
#define NIMBREL_STATIC_ASSERT(cond, tag) static_assert(cond, #tag)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define NIMBREL_STATIC_ASSERT(cond, tag) _Static_assert(cond, #tag)
#else
#define NIMBREL_STATIC_ASSERT(cond, tag) typedef char nimbrel_static_assert_##tag[(cond) ? 1 : -1]
#endif

NIMBREL_STATIC_ASSERT(sizeof(SysInfoRecord) == 11208, sysinfo_size);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, Model) == 0, si_model);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, HostName) == 41, si_host);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, Location) == 74, si_loc);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, Preset) == 602, si_preset);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, RTSPAccessName) == 10842, si_access);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, PTZEnabled) == 11100, si_ptz);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, CapVersion) == 11164, si_cap);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, Event) == 11168, si_event);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, RTSPPort) == 11172, si_port);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, CameraNumber) == 11176, si_cameras);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, UartNumber) == 11180, si_uart);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, DINumber) == 11184, si_di);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, DONumber) == 11188, si_do);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, VideoCodec) == 11192, si_video);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, AudioCodec) == 11196, si_audio);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, MotionDetectionMethod) == 11200, si_motion);
NIMBREL_STATIC_ASSERT(offsetof(SysInfoRecord, StreamingProtocol) == 11204, si_protocol);

NIMBREL_STATIC_ASSERT(sizeof(ServerParamRecord) == 496, sp_size);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, name) == 0, sp_name);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, cameraNumber) == 40, sp_cameras);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, uartNumber) == 44, sp_uart);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, diNumber) == 48, sp_di);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, doNumber) == 52, sp_do);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, videoCodecMask) == 56, sp_video);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, audioCodecMask) == 60, sp_audio);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, mediaPath) == 64, sp_media);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, downstreamPath) == 104, sp_down);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, upstreamPath) == 144, sp_up);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, quadViewPath) == 184, sp_quad);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, cameraControlPath) == 224, sp_control);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, recallPath) == 264, sp_recall);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, presetPath) == 304, sp_preset);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, getDIPath) == 344, sp_getdi);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, setDOPath) == 384, sp_setdo);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, sendDataPath) == 424, sp_send);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, auxValue1) == 464, sp_aux1);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, auxText) == 468, sp_auxtext);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, auxValue2) == 480, sp_aux2);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, auxValue3) == 484, sp_aux3);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, auxValue4) == 488, sp_aux4);
NIMBREL_STATIC_ASSERT(offsetof(ServerParamRecord, auxValue5) == 492, sp_aux5);

/* ---------------------------------------------------------------------- */
/* Functions, in the order of their Windows ordinals, 1 to 9               */

/* The historical names (Nimbrel_EnumerateSupportingMode,
 * Nimbrel_FreeFriendlyNameList, the mixed styles of the record fields)
 * stay as they are because hosts already code against them. */

/* Makes a new list of the NIMBREL_MODEL_COUNT supported model names, in
 * catalogue order (one name appears twice).  Each entry points to 20 bytes:
 * the name, its NUL and zeros.  On success stores the list in *list and
 * NIMBREL_MODEL_COUNT in *count and returns NIMBREL_OK.  When memory runs
 * out returns NIMBREL_E_OUT_OF_MEMORY, frees everything it allocated and
 * writes neither output.  The list
 * belongs to the library: release it with Nimbrel_FreeFriendlyNameList. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_EnumerateSupportingMode(char*** list, int32_t* count);

/* Releases a list made by Nimbrel_EnumerateSupportingMode and sets *list
 * to NULL.  A *list that is already NULL is left alone.  Returns
 * NIMBREL_OK. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_FreeFriendlyNameList(char*** list);

/* Copies the stored data file path and its NUL to the start of path,
 * which holds at least 260 bytes, and returns NIMBREL_OK.  Returns
 * NIMBREL_E_NOT_FOUND, writing nothing, when no path was ever stored or
 * the empty string was stored last.  Must not overlap
 * Nimbrel_SetDataFilePath. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_GetDataFilePath(char* path);

/* Derives the 11-character friendly name of a device model string into
 * nameBuffer (at least 12 bytes: the name and its NUL) and returns
 * NIMBREL_OK.  Always writes 12 bytes: under a double-byte code page a
 * lead byte that would end the name is written as a NUL, and the NUL
 * behind it too.  Returns NIMBREL_E_NOT_FOUND, writing nothing, when the
 * model is not recognised. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_GetMappingFriendlyName(const char* deviceModel,
                                                                   char* nameBuffer);

/* Derives the friendly name of deviceModel as
 * Nimbrel_GetMappingFriendlyName does and fills params as
 * Nimbrel_GetParamForServerByFriendlyName does for it.  Returns
 * NIMBREL_OK, or NIMBREL_E_NOT_FOUND with params untouched. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_GetParamForServer(const char* deviceModel,
                                                              ServerParamRecord* params);

/* Finds the family of the first catalogue model prefix that friendlyName
 * begins with and fills params with that family's parameters; params->name
 * receives friendlyName itself as passed in, a longer one cut to 39 bytes
 * (whole characters under a double-byte code page).  Returns NIMBREL_OK,
 * or NIMBREL_E_NOT_FOUND with params untouched. */
NIMBREL_EXTERN int32_t NIMBREL_CALL
Nimbrel_GetParamForServerByFriendlyName(const char* friendlyName, ServerParamRecord* params);

/* Writes the library version 4.2.0.1: one byte through each address, in
 * argument order, and nothing else.  Returns NIMBREL_OK. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_GetVersionInfo(uint8_t* major, uint8_t* minor,
                                                           uint8_t* release, uint8_t* build);

/* Parses a device's system-information text into record, which the host
 * has filled with zero bytes.  Writes the record's defaults, then reads
 * the text's lines ("Key=Value", ended by LF or CR, at most 298 characters
 * each): first every Model line, whose stored model fixes the channel
 * count, then every other known key, stored into its field.  Lines it
 * cannot use are skipped.  Nothing behind the text's first NUL is read.
 * Returns NIMBREL_OK. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_ParseSysInfo(const char* text, SysInfoRecord* record);

/* Stores a copy of path, cut to 259 characters, as the data file path.
 * The library never opens or interprets it.  Returns NIMBREL_OK.  Must not
 * overlap either data file path function on another thread. */
NIMBREL_EXTERN int32_t NIMBREL_CALL Nimbrel_SetDataFilePath(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* NIMBREL_H */
