# SPDX-License-Identifier: MIT
"""The friendly layer's own behaviour: misses, bytes that are not UTF-8,
argument checks, the model list's release, the data file path property and
where the library is looked for."""

from __future__ import annotations

import ctypes
import dataclasses
import os

import pytest

import nimbrel
from nimbrel import _native

from conftest import ROOT, reference_file

BYTES_TEXT = (ROOT / "bindings" / "c-reference" / "devices" / "bytes.txt").read_bytes()


@pytest.mark.parametrize("model", ["", "QB2169-ABC", "qb2169-abcd", "QB5105-ABCD", "ZZ9999-ABCD"])
def test_unknown_models_give_none(model):
    assert nimbrel.friendly_name(model) is None
    assert nimbrel.server_params(model) is None


@pytest.mark.parametrize("name", ["", "KM817X", "RW81xx"])
def test_unknown_friendly_names_give_none(name):
    assert nimbrel.server_params_by_friendly_name(name) is None


def test_known_model_values_and_flags():
    params = nimbrel.server_params("QB2169-ABCD-EF")
    assert params is not None
    assert (params.name, params.camera_number, params.media_path) == ("QB2169-ABCD", 1, "/live.sdp")
    assert params.video_codec_mask == nimbrel.VideoCodec.MP4V
    assert params.audio_codec_mask == nimbrel.AudioCodec.AAC4 | nimbrel.AudioCodec.GAMR
    assert nimbrel.server_params_by_friendly_name("QB2169").name == "QB2169"
    assert nimbrel.friendly_name(b"KM5075-4G-ABCDEF") == "KM5475-ABCD"


def test_sysinfo_values_flags_and_channels():
    info = nimbrel.parse_sysinfo((ROOT / "examples" / "devices" / "video-server.txt").read_text())
    assert info.model == "KM5475-VS04"
    assert len(info.channels) == 16
    assert [c.location for c in info.channels[:4]] == ["Gate", "Loading bay", "Warehouse", "Yard"]
    assert [c.ptz_enabled for c in info.channels[:5]] == [1, 0, 0, 1, -1]
    assert info.channels[0].presets[:2] == ["Gate closed", "Gate open"]
    assert len(info.channels[0].presets) == 20
    assert info.video_codec is nimbrel.VideoCodec.JPEG
    assert info.streaming_protocol == (nimbrel.StreamingProtocol.SG_JPEG_HTTP
                                       | nimbrel.StreamingProtocol.MP_MJPEG_HTTP)
    assert len(info.raw) == 11208
    with pytest.raises(dataclasses.FrozenInstanceError):
        info.model = "other"  # type: ignore[misc]


def test_bytes_that_are_not_utf8_are_kept():
    info = nimbrel.parse_sysinfo(BYTES_TEXT)
    # surrogateescape: each byte that does not decode comes back as itself.
    assert info.host_name.encode("utf-8", "surrogateescape") == b"caf\xe9-\xff\xfe"
    assert info.channels[0].location.encode("utf-8", "surrogateescape") == b"Entr\xe9e \x82\xa0 north"
    assert info.channels[0].presets[2] == "\u00e9t\u00e9"  # valid UTF-8 decodes as such
    assert info.raw[41:41 + 8] == b"caf\xe9-\xff\xfe\0"
    # A stated codec decodes every field with it.
    latin = nimbrel.parse_sysinfo(BYTES_TEXT, encoding="latin-1")
    assert latin.host_name == "caf\u00e9-\u00ff\u00fe"
    assert latin.rtsp_access_name == "\u00e9\u00e8/stream"
    assert nimbrel.parse_sysinfo(BYTES_TEXT.decode("latin-1"), encoding="latin-1") == latin
    # A 32-character preset fills its slot with no terminator and is whole.
    assert info.channels[0].presets[0] == "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"


def test_text_is_read_up_to_its_first_nul():
    cut = nimbrel.parse_sysinfo(b"Model=QB2169-ABCD\nHostName=a\0\nHostName=b\n")
    assert (cut.model, cut.host_name) == ("QB2169-ABCD", "a")
    assert nimbrel.parse_sysinfo("") == nimbrel.parse_sysinfo(b"")


@pytest.mark.parametrize("call", [nimbrel.friendly_name, nimbrel.server_params,
                                  nimbrel.server_params_by_friendly_name,
                                  nimbrel.set_data_file_path])
def test_short_strings_refuse_nul_and_other_types(call):
    with pytest.raises(ValueError):
        call("QB2169-ABCD\0-EF")
    with pytest.raises(TypeError):
        call(2169)


def _counting_free(monkeypatch):
    lib = _native.library()
    real_free = lib.Nimbrel_FreeFriendlyNameList
    freed = []

    def free(names_pointer):
        rc = real_free(names_pointer)
        freed.append(bool(ctypes.cast(names_pointer, ctypes.POINTER(_native.NameList)).contents))
        return rc

    monkeypatch.setattr(lib, "Nimbrel_FreeFriendlyNameList", free)
    return freed


def test_model_list_is_released_when_reading_it_fails(monkeypatch):
    freed = _counting_free(monkeypatch)
    real_entry = _native.entry_bytes

    def failing_entry(names, index):
        if index == 40:
            raise RuntimeError("reading entry 40 failed")
        return real_entry(names, index)

    monkeypatch.setattr(_native, "entry_bytes", failing_entry)
    with pytest.raises(RuntimeError, match="entry 40"):
        nimbrel.models()
    assert freed == [False]  # released once, the pointer set to null


def test_model_list_released_once_on_success_and_not_made_when_memory_runs_out(monkeypatch):
    freed = _counting_free(monkeypatch)
    names = nimbrel.models()
    # MODEL_COUNT, the number the binding states, is the library's count.
    assert (len(names), names[0], names[7], names[-1]) == (
        _native.MODEL_COUNT,
        "KM5475",
        "KM8178-NWPA",
        "QB2168",
    )
    assert names[41] == names[45] == "QB41x6"
    assert freed == [False]

    lib = _native.library()
    monkeypatch.setattr(lib, "Nimbrel_EnumerateSupportingMode",
                        lambda names, count: _native.E_OUT_OF_MEMORY)
    with pytest.raises(MemoryError):
        nimbrel.models()
    assert freed == [False]  # nothing to release


def test_data_file_path_property():
    nimbrel.data_file_path = "first/a-much-longer-path-of-forty-chars.dat"
    nimbrel.data_file_path = "short.dat"
    assert nimbrel.data_file_path == "short.dat"
    assert nimbrel.get_data_file_path() == "short.dat"
    # Letters that run a..z over and over, so the cut shows which 259 stay.
    long_path = "".join(chr(ord("a") + i % 26) for i in range(300))
    nimbrel.data_file_path = long_path
    assert nimbrel.data_file_path == long_path[:259]
    nimbrel.data_file_path = b"caf\xe9.dat"
    assert nimbrel.data_file_path.encode("utf-8", "surrogateescape") == b"caf\xe9.dat"
    assert nimbrel.get_data_file_path(encoding="latin-1") == "caf\u00e9.dat"
    nimbrel.data_file_path = ""
    assert nimbrel.data_file_path is None


def test_version_tuple_is_the_project_version():
    written = reference_file("version.txt").read_text("ascii").strip()
    assert nimbrel.version() == tuple(int(part) for part in written.split("."))


def test_library_named_by_the_environment_is_the_only_candidate(monkeypatch, tmp_path):
    missing = str(tmp_path / "no-such-library.so")
    monkeypatch.setenv("NIMBREL_LIBRARY", missing)
    assert _native.library_candidates() == [missing]
    with pytest.raises(OSError):
        _native.Library(missing)


def test_library_next_to_the_package_comes_before_the_system_path(monkeypatch, tmp_path):
    # The library under test: NIMBREL_LIBRARY's file, or the one an
    # installed wheel holds beside the package.
    loaded = _native.library().path
    monkeypatch.delenv("NIMBREL_LIBRARY", raising=False)
    name = _native.library_file_names()[0]
    (tmp_path / name).symlink_to(os.path.abspath(loaded))
    monkeypatch.setattr(_native, "__file__", str(tmp_path / "_native.py"))
    candidates = _native.library_candidates()
    assert candidates[0] == str(tmp_path / name)
    assert candidates[1:len(_native.library_file_names()) + 1] == _native.library_file_names()
    assert _native.Library(candidates[0]).Nimbrel_SetDataFilePath(b"x") == 0


def test_installed_package_and_its_library_are_the_ones_tested():
    """The release stage installs the wheel into a virtual environment and
    names it in NIMBREL_INSTALLED_IN: the package imported, and the library
    it loaded, must both come from there, not from the source tree or the
    system."""
    where = os.environ.get("NIMBREL_INSTALLED_IN")
    if not where:
        pytest.skip("NIMBREL_INSTALLED_IN is set only against an installed wheel")
    root = os.path.realpath(where) + os.sep
    assert os.path.realpath(nimbrel.__file__).startswith(root), nimbrel.__file__
    loaded = os.path.realpath(_native.library().path)
    assert loaded.startswith(root), loaded
    assert os.path.dirname(loaded) == os.path.dirname(os.path.realpath(nimbrel.__file__))
