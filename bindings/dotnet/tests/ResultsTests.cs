// SPDX-License-Identifier: MIT
// Every answer of the binding against the C library's, as nimbrel_results
// printed them: the raw layer byte for byte in buffers pre-filled with
// 0xA5, the friendly layer field by field.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;

namespace Nimbrel.Tests
{
    static class ResultsTests
    {
        [Test]
        static void Version()
        {
            string[] row = Reference.Results("version").Single();
            string[] expected = row.Skip(1).ToArray();
            byte major = Reference.Pattern, minor = Reference.Pattern, release = Reference.Pattern,
                 build = Reference.Pattern;
            int rc = NativeMethods.Nimbrel_GetVersionInfo(ref major, ref minor, ref release, ref build);
            Assert.Equal(row[0], rc.ToString(), "rc");
            Assert.Sequence(expected, new[] { major, minor, release, build }.Select(b => b.ToString()), "raw");
            Assert.Equal(string.Join(".", expected), Library.Version.ToString(), "Library.Version");
        }

        [Test]
        static void ModelListEntriesByteForByte()
        {
            IntPtr list = IntPtr.Zero;
            int count = -7;
            int rc = NativeMethods.Nimbrel_EnumerateSupportingMode(ref list, ref count);
            var entries = new List<string>();
            int freed;
            try
            {
                Assert.Sequence(Reference.Results("models").Single(), new[] { rc.ToString(), count.ToString() });
                for (int i = 0; i < count; ++i)
                {
                    byte[] entry = Models.EntryBytes(list, i);
                    entries.Add(i + "\t" + Reference.Hex(entry) + "\t" + Reference.Escape(entry));
                }
            }
            finally
            {
                freed = NativeMethods.Nimbrel_FreeFriendlyNameList(ref list);
            }
            Assert.Sequence(Reference.Results("freed").Single(),
                            new[] { freed.ToString(), list == IntPtr.Zero ? "null" : "set" }, "free");
            List<string[]> expected = Reference.Results("model");
            Assert.Sequence(expected.Select(e => string.Join("\t", e)), entries, "entries");
            Assert.Sequence(expected.Select(e => e[2]), Models.All().Select(Reference.Escape), "Models.All");
        }

        [Test]
        static void FriendlyNamesRawAndFriendly()
        {
            List<string[]> rows = Reference.Results("friendly");
            Assert.True(rows.Count > 2 * NativeSizes.ModelCount, "every model and the edge cases");
            foreach (string[] row in rows)
            {
                byte[] model = Reference.Unescape(row[0]);
                byte[] buffer = Reference.Filled(12);
                int rc = NativeMethods.Nimbrel_GetMappingFriendlyName(Reference.Terminated(model), buffer);
                Assert.Equal(row[1] + " " + row[2], rc + " " + Reference.Hex(buffer), row[0]);
                if (!IsText(model)) continue;
                string name = FriendlyName.Of(Library.TextEncoding.GetString(model));
                if (rc < 0) Assert.Equal(null, name, row[0]);
                else Assert.Equal(Reference.Escape(buffer), Reference.Escape(name), row[0]);
            }
        }

        // True when the bytes survive the text encoding both ways.
        static bool IsText(byte[] bytes)
        {
            string text = Library.TextEncoding.GetString(bytes);
            return Reference.Hex(Library.TextEncoding.GetBytes(text)) == Reference.Hex(bytes) &&
                   text.IndexOf('\0') < 0;
        }

        // The friendly layer's raw bytes (a zero-filled record) hold what the
        // library wrote into the pattern-filled one wherever that changed.
        static void AgreesWherePatternWasWritten(string patternFilledHex, byte[] raw, string context)
        {
            Assert.Equal(patternFilledHex.Length / 2, raw.Length, context + " raw size");
            for (int i = 0; i < raw.Length; ++i)
            {
                byte written = Convert.ToByte(patternFilledHex.Substring(2 * i, 2), 16);
                if (written != Reference.Pattern) Assert.Equal(written, raw[i], context + " raw byte " + i);
            }
        }

        [Test]
        static void ServerParamsRawByModelAndByFriendlyName()
        {
            foreach (string kind in new[] { "params", "byfriendly" })
            {
                foreach (string[] row in Reference.Results(kind))
                {
                    ServerParamRecord record;
                    Reference.Fill(out record);
                    byte[] input = Reference.Terminated(Reference.Unescape(row[0]));
                    int rc = kind == "params" ? NativeMethods.Nimbrel_GetParamForServer(input, ref record)
                                              : NativeMethods.Nimbrel_GetParamForServerByFriendlyName(input, ref record);
                    Assert.Equal(row[1] + " " + row[2], rc + " " + Reference.Hex(Reference.Bytes(ref record)),
                                 kind + " " + row[0]);
                }
            }
        }

        static IEnumerable<string> Fields(ServerParams p)
        {
            Func<string, string> e = Reference.Escape;
            return new[] {
                e(p.Name), p.CameraNumber.ToString(), p.UartNumber.ToString(), p.DINumber.ToString(),
                p.DONumber.ToString(), ((int)p.VideoCodecMask).ToString(), ((int)p.AudioCodecMask).ToString(),
                e(p.MediaPath), e(p.DownstreamPath), e(p.UpstreamPath), e(p.QuadViewPath),
                e(p.CameraControlPath), e(p.RecallPath), e(p.PresetPath), e(p.GetDIPath), e(p.SetDOPath),
                e(p.SendDataPath), p.AuxValue1.ToString(), e(p.AuxText), p.AuxValue2.ToString(),
                p.AuxValue3.ToString(), p.AuxValue4.ToString(), p.AuxValue5.ToString(),
            };
        }

        [Test]
        static void ServerParamsFriendly()
        {
            // A model that the list holds twice has two equal lines.
            var fields = Reference.Results("paramfields").GroupBy(r => r[0])
                .ToDictionary(g => g.Key, g => g.First().Skip(1).ToArray());
            Assert.True(fields.Count >= NativeSizes.ModelCount, "a hit for every catalogue model");
            int checkedRows = 0;
            foreach (string[] row in Reference.Results("params"))
            {
                byte[] model = Reference.Unescape(row[0]);
                if (!IsText(model)) continue;
                ServerParams p = ServerParams.ForModel(Library.TextEncoding.GetString(model));
                if (int.Parse(row[1]) < 0)
                {
                    Assert.True(p == null && !fields.ContainsKey(row[0]), "miss for " + row[0]);
                    continue;
                }
                Assert.Sequence(fields[row[0]], Fields(p), row[0]);
                AgreesWherePatternWasWritten(row[2], p.GetRawBytes(), row[0]);
                ++checkedRows;
            }
            foreach (string[] row in Reference.Results("byfriendly"))
            {
                byte[] name = Reference.Unescape(row[0]);
                if (!IsText(name)) continue;
                ServerParams p = ServerParams.ForFriendlyName(Library.TextEncoding.GetString(name));
                Assert.Equal(int.Parse(row[1]) < 0, p == null, "by friendly name " + row[0]);
            }
            Assert.True(checkedRows >= NativeSizes.ModelCount, "friendly hits checked");
        }

        [Test]
        static void DataFilePathAfterEachStore()
        {
            List<string[]> rows = Reference.Results("datafilepath");
            Assert.True(rows.Count >= 7, "data file paths");
            foreach (string[] row in rows)
            {
                byte[] path = Reference.Unescape(row[0]);
                Assert.Equal(row[1], NativeMethods.Nimbrel_SetDataFilePath(Reference.Terminated(path)).ToString(),
                             "set " + row[0]);
                byte[] buffer = Reference.Filled(260);
                int rc = NativeMethods.Nimbrel_GetDataFilePath(buffer);
                Assert.Equal(row[2] + " " + row[3], rc + " " + Reference.Hex(buffer), row[0]);
                if (!IsText(path)) continue;
                Library.DataFilePath = Library.TextEncoding.GetString(path);
                string stored = Library.DataFilePath;
                if (rc < 0) Assert.Equal(null, stored, row[0]);
                else Assert.Equal(Reference.Escape(buffer), Reference.Escape(stored), row[0]);
            }
        }

        static IEnumerable<string> Fields(string file, SysInfo info)
        {
            Func<string, string> e = Reference.Escape;
            yield return file + "\tModel\t" + e(info.Model);
            yield return file + "\tHostName\t" + e(info.HostName);
            for (int c = 0; c < info.Channels.Count; ++c)
            {
                SysInfoChannel channel = info.Channels[c];
                yield return file + "\tLocation\t" + c + "\t" + e(channel.Location);
                yield return file + "\tPTZEnabled\t" + c + "\t" + channel.PtzEnabled;
                for (int s = 0; s < channel.Presets.Count; ++s)
                    if (channel.Presets[s].Length > 0)
                        yield return file + "\tPreset\t" + c + "\t" + s + "\t" + e(channel.Presets[s]);
            }
            yield return file + "\tRTSPAccessName\t" + e(info.RtspAccessName);
            yield return file + "\tCapVersion\t" + info.CapVersion;
            yield return file + "\tEvent\t" + info.Event;
            yield return file + "\tRTSPPort\t" + info.RtspPort;
            yield return file + "\tCameraNumber\t" + info.CameraNumber;
            yield return file + "\tUartNumber\t" + info.UartNumber;
            yield return file + "\tDINumber\t" + info.DINumber;
            yield return file + "\tDONumber\t" + info.DONumber;
            yield return file + "\tVideoCodec\t" + (int)info.VideoCodecs;
            yield return file + "\tAudioCodec\t" + (int)info.AudioCodecs;
            yield return file + "\tMotionDetectionMethod\t" + info.MotionDetectionMethod;
            yield return file + "\tStreamingProtocol\t" + (int)info.StreamingProtocols;
        }

        [Test]
        static void SysInfoRawAndFriendlyOnEveryDeviceText()
        {
            var rows = Reference.Results("sysinfo").ToDictionary(r => r[0]);
            var raw = rows.ToDictionary(r => r.Key, r => r.Value[2]);
            string[] texts = Reference.DeviceTexts();
            Assert.Sequence(raw.Keys.OrderBy(k => k, StringComparer.Ordinal),
                            texts.Select(Path.GetFileName).OrderBy(k => k, StringComparer.Ordinal), "device texts");
            // Latin-1 maps every byte to one character and back, so the
            // friendly layer's strings can be compared byte for byte even
            // where the texts are not UTF-8.
            Library.TextEncoding = System.Text.Encoding.GetEncoding(28591);
            try
            {
                foreach (string path in texts)
                {
                    string file = Path.GetFileName(path);
                    byte[] text = File.ReadAllBytes(path);
                    SysInfoRecord record;
                    Reference.Fill(out record);
                    int rc = NativeMethods.Nimbrel_ParseSysInfo(Reference.Terminated(text), ref record);
                    Assert.Equal(rows[file][1], rc.ToString(), file + " rc");
                    Assert.Equal(raw[file], Reference.Hex(Reference.Bytes(ref record)), file + " record");

                    var expected = Reference.Results("sysfield").Where(r => r[0] == file).Select(r => string.Join("\t", r));
                    SysInfo fromBytes = SysInfo.Parse(text);
                    Assert.Sequence(expected, Fields(file, fromBytes), file);
                    SysInfo fromString = SysInfo.Parse(Library.TextEncoding.GetString(text));
                    Assert.Sequence(Fields(file, fromBytes), Fields(file, fromString), file + " from a string");
                    AgreesWherePatternWasWritten(raw[file], fromBytes.GetRawBytes(), file);
                    Assert.Equal(Reference.Hex(fromBytes.GetRawBytes()), Reference.Hex(fromString.GetRawBytes()),
                                 file + " raw bytes");
                }
            }
            finally
            {
                Library.TextEncoding = null;
            }
        }
    }
}
