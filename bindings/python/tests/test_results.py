# SPDX-License-Identifier: MIT
"""Every answer of the bindings against the C library's, as nimbrel_results
printed them: the raw layer byte for byte in buffers pre-filled with 0xA5,
the friendly layer field by field."""

from __future__ import annotations

import ctypes

import nimbrel
from nimbrel import _native

from conftest import DEVICE_TEXTS, PATTERN, escape, unescape


def _filled(record_type: type):
    record = record_type()
    ctypes.memset(ctypes.byref(record), PATTERN, ctypes.sizeof(record))
    return record


def _enc(text: str) -> bytes:
    return text.encode(nimbrel.DEFAULT_ENCODING, "surrogateescape")


def test_version(results):
    [[rc, *expected]] = results["version"]
    assert list(map(str, nimbrel.version())) == expected
    parts = [ctypes.c_uint8(PATTERN) for _ in range(4)]
    assert str(_native.library().Nimbrel_GetVersionInfo(*map(ctypes.byref, parts))) == rc
    assert [str(p.value) for p in parts] == expected


def test_model_list_entries_byte_for_byte(results):
    lib = _native.library()
    names = _native.NameList()
    count = ctypes.c_int32(-7)
    rc = lib.Nimbrel_EnumerateSupportingMode(ctypes.byref(names), ctypes.byref(count))
    try:
        assert [[str(rc), str(count.value)]] == results["models"]
        entries = [[str(i), _native.entry_bytes(names, i).hex(), escape(
            _native.entry_bytes(names, i).split(b"\0")[0])] for i in range(count.value)]
    finally:
        freed = lib.Nimbrel_FreeFriendlyNameList(ctypes.byref(names))
    assert [[str(freed), "set" if names else "null"]] == results["freed"]
    assert entries == results["model"]
    assert [escape(_enc(m)) for m in nimbrel.models()] == [e[2] for e in results["model"]]


def test_friendly_names_raw_and_friendly(results):
    lib = _native.library()
    assert len(results["friendly"]) > 2 * _native.MODEL_COUNT
    for text, rc, expected in results["friendly"]:
        model = unescape(text)
        buffer = ctypes.create_string_buffer(bytes([PATTERN]) * 12, 12)
        got = lib.Nimbrel_GetMappingFriendlyName(model, buffer)
        assert (str(got), buffer.raw.hex()) == (rc, expected), text
        name = nimbrel.friendly_name(model)
        if int(rc) < 0:
            assert name is None, text
        else:
            assert _enc(name) == bytes.fromhex(expected).split(b"\0")[0], text


def test_server_params_raw_by_model_and_by_friendly_name(results):
    lib = _native.library()
    for kind, function in (("params", lib.Nimbrel_GetParamForServer),
                           ("byfriendly", lib.Nimbrel_GetParamForServerByFriendlyName)):
        for text, rc, expected in results[kind]:
            record = _filled(_native.ServerParamRecord)
            got = function(unescape(text), ctypes.byref(record))
            assert (str(got), bytes(record).hex()) == (rc, expected), (kind, text)


def _param_fields(params: nimbrel.ServerParams) -> list:
    texts = [params.media_path, params.downstream_path, params.upstream_path,
             params.quad_view_path, params.camera_control_path, params.recall_path,
             params.preset_path, params.get_di_path, params.set_do_path,
             params.send_data_path]
    return ([escape(_enc(params.name))]
            + [str(v) for v in (params.camera_number, params.uart_number, params.di_number,
                                params.do_number, int(params.video_codec_mask),
                                int(params.audio_codec_mask))]
            + [escape(_enc(t)) for t in texts]
            + [str(params.aux_value1), escape(_enc(params.aux_text))]
            + [str(v) for v in (params.aux_value2, params.aux_value3, params.aux_value4,
                                params.aux_value5)])


def test_server_params_friendly(results):
    fields = {row[0]: row[1:] for row in results["paramfields"]}
    assert len(fields) >= _native.MODEL_COUNT
    for text, rc, expected in results["params"]:
        params = nimbrel.server_params(unescape(text))
        if int(rc) < 0:
            assert params is None and text not in fields, text
            continue
        assert _param_fields(params) == fields[text], text
        # raw holds the record as a zero-filled lookup leaves it: the
        # pattern-filled one's bytes wherever the library wrote.
        pattern_filled = bytes.fromhex(expected)
        assert all(r == p for r, p in zip(params.raw, pattern_filled) if p != PATTERN), text
    for text, rc, _expected in results["byfriendly"]:
        params = nimbrel.server_params_by_friendly_name(unescape(text))
        assert (params is None) == (int(rc) < 0), text


def test_data_file_path_after_each_store(results):
    lib = _native.library()
    assert len(results["datafilepath"]) >= 7
    for text, set_rc, rc, expected in results["datafilepath"]:
        path = unescape(text)
        assert str(lib.Nimbrel_SetDataFilePath(path)) == set_rc, text
        buffer = ctypes.create_string_buffer(bytes([PATTERN]) * 260, 260)
        got = lib.Nimbrel_GetDataFilePath(buffer)
        assert (str(got), buffer.raw.hex()) == (rc, expected), text
        nimbrel.data_file_path = path
        stored = nimbrel.data_file_path
        if int(rc) < 0:
            assert stored is None, text
        else:
            assert _enc(stored) == bytes.fromhex(expected).split(b"\0")[0], text


def _sys_fields(name: str, info: nimbrel.SysInfo) -> list:
    rows = [[name, "Model", escape(_enc(info.model))],
            [name, "HostName", escape(_enc(info.host_name))]]
    for i, channel in enumerate(info.channels):
        rows.append([name, "Location", str(i), escape(_enc(channel.location))])
        rows.append([name, "PTZEnabled", str(i), str(channel.ptz_enabled)])
        rows.extend([name, "Preset", str(i), str(slot), escape(_enc(preset))]
                    for slot, preset in enumerate(channel.presets) if preset)
    rows.append([name, "RTSPAccessName", escape(_enc(info.rtsp_access_name))])
    for key, value in (("CapVersion", info.cap_version), ("Event", info.event),
                       ("RTSPPort", info.rtsp_port), ("CameraNumber", info.camera_number),
                       ("UartNumber", info.uart_number), ("DINumber", info.di_number),
                       ("DONumber", info.do_number), ("VideoCodec", int(info.video_codec)),
                       ("AudioCodec", int(info.audio_codec)),
                       ("MotionDetectionMethod", info.motion_detection_method),
                       ("StreamingProtocol", int(info.streaming_protocol))):
        rows.append([name, key, str(value)])
    return rows


def test_sysinfo_raw_and_friendly_on_every_device_text(results):
    raw = {row[0]: row[1:] for row in results["sysinfo"]}
    assert sorted(raw) == sorted(p.name for p in DEVICE_TEXTS)
    lib = _native.library()
    for path in DEVICE_TEXTS:
        text = path.read_bytes()
        record = _filled(_native.SysInfoRecord)
        rc = lib.Nimbrel_ParseSysInfo(text, ctypes.byref(record))
        assert [str(rc), bytes(record).hex()] == raw[path.name], path.name

        expected = [row for row in results["sysfield"] if row[0] == path.name]
        from_bytes = nimbrel.parse_sysinfo(text)
        assert _sys_fields(path.name, from_bytes) == expected
        # A str carries the same bytes through the codec and back.
        from_str = nimbrel.parse_sysinfo(text.decode(nimbrel.DEFAULT_ENCODING, "surrogateescape"))
        assert from_str == from_bytes
