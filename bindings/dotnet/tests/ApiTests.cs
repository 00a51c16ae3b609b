// SPDX-License-Identifier: MIT
// The friendly layer's own behaviour: misses, flags, code pages, argument
// checks, the model list's release and the data file path.
using System;
using System.IO;
using System.Linq;
using System.Text;

namespace Nimbrel.Tests
{
    static class ApiTests
    {
        [Test]
        static void MissesGiveNull()
        {
            foreach (string model in new[] { "", "QB2169-ABC", "qb2169-abcd", "QB5105-ABCD", "ZZ9999-ABCD" })
            {
                Assert.Equal(null, FriendlyName.Of(model), "friendly name of " + model);
                Assert.True(ServerParams.ForModel(model) == null, "no parameters for " + model);
            }
            foreach (string name in new[] { "", "KM817X", "RW81xx" })
                Assert.True(ServerParams.ForFriendlyName(name) == null, "no parameters for " + name);
        }

        [Test]
        static void KnownModelValuesAndFlags()
        {
            ServerParams p = ServerParams.ForModel("QB2169-ABCD-EF");
            Assert.Equal("QB2169-ABCD", p.Name);
            Assert.Equal(1, p.CameraNumber);
            Assert.Equal("/live.sdp", p.MediaPath);
            Assert.Equal(VideoCodecs.MP4V, p.VideoCodecMask);
            Assert.Equal(AudioCodecs.AAC4 | AudioCodecs.GAMR, p.AudioCodecMask);
            Assert.Equal("QB2169", ServerParams.ForFriendlyName("QB2169").Name);
            Assert.Equal("KM5475-ABCD", FriendlyName.Of("KM5075-4G-ABCDEF"));
        }

        [Test]
        static void SysInfoValuesFlagsAndChannels()
        {
            SysInfo info = SysInfo.Parse(File.ReadAllText(Reference.SourcePath("examples", "devices", "video-server.txt")));
            Assert.Equal("KM5475-VS04", info.Model);
            Assert.Equal(16, info.Channels.Count);
            Assert.Sequence(new[] { "Gate", "Loading bay", "Warehouse", "Yard" },
                            info.Channels.Take(4).Select(c => c.Location));
            Assert.Sequence(new[] { 1, 0, 0, 1, -1 }, info.Channels.Take(5).Select(c => c.PtzEnabled));
            Assert.Sequence(new[] { "Gate closed", "Gate open" }, info.Channels[0].Presets.Take(2));
            Assert.Equal(20, info.Channels[0].Presets.Count);
            Assert.Equal(VideoCodecs.JPEG, info.VideoCodecs);
            Assert.Equal(StreamingProtocols.SG_JPEG_HTTP | StreamingProtocols.MP_MJPEG_HTTP, info.StreamingProtocols);
        }

        [Test]
        static void CodePageDecidesHowBytesAboveAsciiRead()
        {
            byte[] text = File.ReadAllBytes(Reference.SourcePath("bindings", "c-reference", "devices", "bytes.txt"));
            Assert.Equal("utf-8", Library.TextEncoding.WebName, "default off Windows");
            SysInfo utf8 = SysInfo.Parse(text);
            Assert.Equal("\u00e9t\u00e9", utf8.Channels[0].Presets[2], "valid UTF-8");
            Assert.Equal("caf\ufffd-\ufffd\ufffd", utf8.HostName, "invalid UTF-8 reads as U+FFFD");
            Assert.Equal("636166e92dfffe00", Reference.Hex(utf8.GetRawBytes().Skip(41).Take(8).ToArray()),
                         "the raw record keeps the bytes");
            Library.TextEncoding = Encoding.GetEncoding(28591);
            try
            {
                SysInfo latin = SysInfo.Parse(text);
                Assert.Equal("caf\u00e9-\u00ff\u00fe", latin.HostName);
                Assert.Equal("\u00e9\u00e8/stream", latin.RtspAccessName);
                Assert.Equal("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", latin.Channels[0].Presets[0], "32 characters, no NUL");
                Assert.Equal(latin.HostName, SysInfo.Parse(Encoding.GetEncoding(28591).GetString(text)).HostName);
                Library.DataFilePath = "caf\u00e9.dat";
                Library.TextEncoding = null;
                Assert.Equal("caf\ufffd.dat", Library.DataFilePath, "stored as one Latin-1 byte");
            }
            finally
            {
                Library.TextEncoding = null;
            }
        }

        [Test]
        static void TextIsReadUpToItsFirstNul()
        {
            SysInfo cut = SysInfo.Parse("Model=QB2169-ABCD\nHostName=a\0\nHostName=b\n");
            Assert.Equal("QB2169-ABCD", cut.Model);
            Assert.Equal("a", cut.HostName);
            Assert.Equal(-1, SysInfo.Parse(new byte[0]).CapVersion, "empty text: defaults");
        }

        [Test]
        static void ArgumentsAreChecked()
        {
            Assert.Throws<ArgumentException>(() => FriendlyName.Of("QB2169-ABCD\0-EF"), "NUL in a model");
            Assert.Throws<ArgumentException>(() => ServerParams.ForModel("QB2169\0"), "NUL in a model");
            Assert.Throws<ArgumentException>(() => Library.DataFilePath = "a\0b", "NUL in a path");
            Assert.Throws<ArgumentNullException>(() => ServerParams.ForFriendlyName(null), "null name");
            Assert.Throws<ArgumentNullException>(() => SysInfo.Parse((string)null), "null text");
            // The raw layer refuses what would make the library read or
            // write past an array.
            Assert.Throws<ArgumentException>(
                () => NativeMethods.Nimbrel_SetDataFilePath(Encoding.ASCII.GetBytes("no terminator")), "no NUL");
            Assert.Throws<ArgumentException>(
                () => NativeMethods.Nimbrel_GetMappingFriendlyName(new byte[] { 65, 0 }, new byte[11]), "short buffer");
            Assert.Throws<ArgumentException>(() => NativeMethods.Nimbrel_GetDataFilePath(new byte[259]), "short buffer");
        }

        [Test]
        static void ModelListIsReleasedWhenReadingItFails()
        {
            int freed = 0;
            IntPtr afterFree = new IntPtr(1);
            Models.Free free = (ref IntPtr list) =>
            {
                int rc = NativeMethods.Nimbrel_FreeFriendlyNameList(ref list);
                ++freed;
                afterFree = list;
                return rc;
            };
            Func<IntPtr, int, byte[]> failing = (list, index) =>
            {
                if (index == 40) throw new IOException("reading entry 40 failed");
                return Models.EntryBytes(list, index);
            };
            var thrown = Assert.Throws<IOException>(
                () => Models.Collect(NativeMethods.Nimbrel_EnumerateSupportingMode, free, failing), "failing read");
            Assert.Equal("reading entry 40 failed", thrown.Message);
            Assert.Equal(1, freed, "released once");
            Assert.Equal(IntPtr.Zero, afterFree, "list pointer after release");

            freed = 0;
            var names = Models.Collect(NativeMethods.Nimbrel_EnumerateSupportingMode, free, Models.EntryBytes);
            Assert.Equal(1, freed, "released once on success");
            Assert.Equal(NativeSizes.ModelCount, names.Count, "NativeSizes.ModelCount is the library's count");
            Assert.Sequence(new[] { "KM5475", "KM8178-NWPA", "QB2168" }, new[] { names[0], names[7], names[names.Count - 1] });
            Assert.Equal(names[41], names[45], "the name that appears twice");

            freed = 0;
            Models.Enumerate outOfMemory = (ref IntPtr list, ref int count) => NativeResult.OutOfMemory;
            Assert.Throws<OutOfMemoryException>(() => Models.Collect(outOfMemory, free, Models.EntryBytes), "no memory");
            Assert.Equal(0, freed, "nothing to release");
        }

        [Test]
        static void DataFilePathProperty()
        {
            Library.DataFilePath = "first/a-much-longer-path-of-forty-chars.dat";
            Library.DataFilePath = "short.dat";
            Assert.Equal("short.dat", Library.DataFilePath);
            Library.DataFilePath = new string('p', 300);
            Assert.Equal(new string('p', 259), Library.DataFilePath, "cut to 259");
            Library.DataFilePath = "";
            Assert.Equal(null, Library.DataFilePath, "empty: none stored");
        }

        [Test]
        static void VersionIsTheProjectVersion()
        {
            Assert.Equal(Reference.ProjectVersion(), Library.Version);
        }
    }
}
