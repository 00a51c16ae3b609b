# SPDX-License-Identifier: MIT
"""The friendly layer: Python values in, frozen dataclasses and flags out.

Texts cross the library as 8-bit strings.  ``str`` arguments are encoded,
and text fields decoded, with the codec ``encoding`` (by default the ANSI
code page, "mbcs", on Windows and UTF-8 elsewhere) and the error handler
"surrogateescape": a byte that the codec cannot decode becomes a lone
surrogate and encodes back to the same byte, so no byte is lost.  The
records' bytes are kept whole in ``raw`` as well.
"""

from __future__ import annotations

import ctypes
import enum
import sys
from dataclasses import dataclass, field
from typing import List, Optional, Tuple, Union

from . import _native

#: Codec of texts, on the way in and out, unless a call names another.
DEFAULT_ENCODING = "mbcs" if sys.platform == "win32" else "utf-8"
#: Error handler of every encode and decode: keeps bytes that do not decode.
ERRORS = "surrogateescape"

Text = Union[str, bytes]


class VideoCodec(enum.IntFlag):
    """Video codec bits of SysInfo.video_codec and ServerParams.video_codec_mask."""

    JPEG = 0x1
    H263 = 0x2
    MP4V = 0x4


class AudioCodec(enum.IntFlag):
    """Audio codec bits of SysInfo.audio_codec and ServerParams.audio_codec_mask."""

    G722 = 0x100
    G729 = 0x200
    AAC4 = 0x400
    GAMR = 0x800


class StreamingProtocol(enum.IntFlag):
    """Streaming protocol bits; a token that begins with a digit has a "P"
    in front ("8072_V_HTTP" is P8072_V_HTTP)."""

    SG_JPEG_HTTP = 0x1
    MP_MJPEG_HTTP = 0x2
    P8072_V_HTTP = 0x4
    P8072_AV_TCP = 0x8
    P8072_AV_UDP = 0x10
    P9072_AV_HTTP = 0x20
    P9072_AV_UDP = 0x40
    P9072_TALK_HTTP = 0x80
    RTSP_RTP_UDP = 0x100
    RTSP_RTP_TCP = 0x200
    RTSP_RTP_HTTP = 0x400
    RTSP_RTP_MCAST = 0x800
    RTP_MCAST = 0x1000


@dataclass(frozen=True)
class Channel:
    """One of the 16 channel entries of a device's record."""

    location: str
    #: 1 or 0 as the text gave it, -1 when it gave none.
    ptz_enabled: int
    #: All 20 preset slots; "" for an empty one.  A slot holds 32 bytes, so
    #: a 32-character name is whole.
    presets: List[str]


@dataclass(frozen=True)
class SysInfo:
    """A device's system information as Nimbrel_ParseSysInfo reads it."""

    model: str
    host_name: str
    channels: List[Channel]
    rtsp_access_name: str
    #: (major << 16) + minor, -1 when the text gave none.
    cap_version: int
    #: -1 when the text gave none.
    event: int
    rtsp_port: int
    camera_number: int
    uart_number: int
    di_number: int
    do_number: int
    video_codec: VideoCodec
    audio_codec: AudioCodec
    motion_detection_method: int
    streaming_protocol: StreamingProtocol
    #: The whole 11,208-byte record.
    raw: bytes = field(repr=False)


@dataclass(frozen=True)
class ServerParams:
    """A device family's server parameters.  An empty path means the family
    has none."""

    name: str
    camera_number: int
    uart_number: int
    di_number: int
    do_number: int
    video_codec_mask: VideoCodec
    audio_codec_mask: AudioCodec
    media_path: str
    downstream_path: str
    upstream_path: str
    quad_view_path: str
    camera_control_path: str
    recall_path: str
    preset_path: str
    get_di_path: str
    set_do_path: str
    send_data_path: str
    aux_value1: int
    aux_text: str
    aux_value2: int
    aux_value3: int
    aux_value4: int
    aux_value5: int
    #: The whole 496-byte record.
    raw: bytes = field(repr=False)


def _encode(value: Text, encoding: Optional[str], what: str, allow_nul: bool = False) -> bytes:
    if isinstance(value, str):
        data = value.encode(encoding or DEFAULT_ENCODING, ERRORS)
    elif isinstance(value, (bytes, bytearray, memoryview)):
        data = bytes(value)
    else:
        raise TypeError("%s must be str or bytes, not %s" % (what, type(value).__name__))
    if not allow_nul and b"\0" in data:
        raise ValueError("%s contains a NUL character" % what)
    return data


def _decode(field: bytes, encoding: Optional[str]) -> str:
    """A fixed-size text field up to its first NUL (or whole, without one)."""
    return bytes(field).split(b"\0", 1)[0].decode(encoding or DEFAULT_ENCODING, ERRORS)


def parse_sysinfo(text: Text, *, encoding: Optional[str] = None) -> SysInfo:
    """Parses a device's system-information text ("Key=Value" lines).  The
    library reads the text up to its first NUL, if it has one."""
    data = _encode(text, encoding, "text", allow_nul=True)
    record = _native.SysInfoRecord()
    _native.library().Nimbrel_ParseSysInfo(data, ctypes.byref(record))
    channels = [
        Channel(
            location=_decode(record.Location[i], encoding),
            ptz_enabled=record.PTZEnabled[i],
            presets=[_decode(record.Preset[i][slot], encoding)
                     for slot in range(_native.PRESET_SLOTS)],
        )
        for i in range(_native.CHANNELS)
    ]
    return SysInfo(
        model=_decode(record.Model, encoding),
        host_name=_decode(record.HostName, encoding),
        channels=channels,
        rtsp_access_name=_decode(record.RTSPAccessName, encoding),
        cap_version=record.CapVersion,
        event=record.Event,
        rtsp_port=record.RTSPPort,
        camera_number=record.CameraNumber,
        uart_number=record.UartNumber,
        di_number=record.DINumber,
        do_number=record.DONumber,
        video_codec=VideoCodec(record.VideoCodec),
        audio_codec=AudioCodec(record.AudioCodec),
        motion_detection_method=record.MotionDetectionMethod,
        streaming_protocol=StreamingProtocol(record.StreamingProtocol),
        raw=bytes(record),
    )


def _server_params(record: _native.ServerParamRecord, encoding: Optional[str]) -> ServerParams:
    return ServerParams(
        name=_decode(record.name, encoding),
        camera_number=record.cameraNumber,
        uart_number=record.uartNumber,
        di_number=record.diNumber,
        do_number=record.doNumber,
        video_codec_mask=VideoCodec(record.videoCodecMask),
        audio_codec_mask=AudioCodec(record.audioCodecMask),
        media_path=_decode(record.mediaPath, encoding),
        downstream_path=_decode(record.downstreamPath, encoding),
        upstream_path=_decode(record.upstreamPath, encoding),
        quad_view_path=_decode(record.quadViewPath, encoding),
        camera_control_path=_decode(record.cameraControlPath, encoding),
        recall_path=_decode(record.recallPath, encoding),
        preset_path=_decode(record.presetPath, encoding),
        get_di_path=_decode(record.getDIPath, encoding),
        set_do_path=_decode(record.setDOPath, encoding),
        send_data_path=_decode(record.sendDataPath, encoding),
        aux_value1=record.auxValue1,
        aux_text=_decode(record.auxText, encoding),
        aux_value2=record.auxValue2,
        aux_value3=record.auxValue3,
        aux_value4=record.auxValue4,
        aux_value5=record.auxValue5,
        raw=bytes(record),
    )


def server_params(model: Text, *, encoding: Optional[str] = None) -> Optional[ServerParams]:
    """The server parameters of a device model's family, None when the
    catalogue has none for it."""
    record = _native.ServerParamRecord()
    rc = _native.library().Nimbrel_GetParamForServer(
        _encode(model, encoding, "model"), ctypes.byref(record))
    return _server_params(record, encoding) if rc >= 0 else None


def server_params_by_friendly_name(name: Text, *,
                                   encoding: Optional[str] = None) -> Optional[ServerParams]:
    """The server parameters of the family a friendly name begins with,
    None when no catalogue model is a prefix of it."""
    record = _native.ServerParamRecord()
    rc = _native.library().Nimbrel_GetParamForServerByFriendlyName(
        _encode(name, encoding, "name"), ctypes.byref(record))
    return _server_params(record, encoding) if rc >= 0 else None


def friendly_name(model: Text, *, encoding: Optional[str] = None) -> Optional[str]:
    """The 11-character friendly name of a device model, None when the
    model is not recognised."""
    buffer = ctypes.create_string_buffer(_native.FRIENDLY_NAME_SIZE)
    rc = _native.library().Nimbrel_GetMappingFriendlyName(
        _encode(model, encoding, "model"), buffer)
    return _decode(buffer.raw, encoding) if rc >= 0 else None


def models(*, encoding: Optional[str] = None) -> List[str]:
    """The supported model names (MODEL_COUNT) in catalogue order (one appears twice).
    The library's list is released whatever happens while it is read."""
    lib = _native.library()
    names = _native.NameList()
    count = ctypes.c_int32(0)
    rc = lib.Nimbrel_EnumerateSupportingMode(ctypes.byref(names), ctypes.byref(count))
    if rc == _native.E_OUT_OF_MEMORY:
        raise MemoryError("nimbrel: the library ran out of memory listing the models")
    if rc < 0:
        raise OSError("nimbrel: listing the models failed with %d" % rc)
    try:
        return [_decode(_native.entry_bytes(names, i), encoding) for i in range(count.value)]
    finally:
        lib.Nimbrel_FreeFriendlyNameList(ctypes.byref(names))


def version() -> Tuple[int, int, int, int]:
    """The library's version, (4, 2, 0, 1)."""
    parts = [ctypes.c_uint8() for _ in range(4)]
    _native.library().Nimbrel_GetVersionInfo(*(ctypes.byref(p) for p in parts))
    return (parts[0].value, parts[1].value, parts[2].value, parts[3].value)


def get_data_file_path(*, encoding: Optional[str] = None) -> Optional[str]:
    """The stored data file path, None when none is stored (never set, or
    set to the empty string last)."""
    buffer = ctypes.create_string_buffer(_native.DATA_FILE_PATH_SIZE)
    rc = _native.library().Nimbrel_GetDataFilePath(buffer)
    return _decode(buffer.raw, encoding) if rc >= 0 else None


def set_data_file_path(path: Text, *, encoding: Optional[str] = None) -> None:
    """Stores the data file path, cut to 259 bytes.  The library only keeps
    it; it does not open it.  Not safe to call while another thread reads
    or stores the path."""
    _native.library().Nimbrel_SetDataFilePath(_encode(path, encoding, "path"))
