// SPDX-License-Identifier: MIT
// What the C side says.  NIMBREL_REFERENCE names the folder that
// scripts/check-bindings.sh writes: layout.txt (nimbrel_layout_dump),
// results.txt (nimbrel_results), exports.txt (pe_exports on
// Nimbrel.dll) and version.txt (the project version, from CMakeLists.txt).  NIMBREL_SOURCE_DIR is the source tree, for the device
// texts.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;

namespace Nimbrel.Tests
{
    static class Reference
    {
        public const byte Pattern = 0xA5;

        static string Folder(string variable)
        {
            string folder = Environment.GetEnvironmentVariable(variable);
            if (string.IsNullOrEmpty(folder))
                throw new InvalidOperationException(variable + " is not set: run scripts/check-bindings.sh");
            return folder;
        }

        static string[] Lines(string name)
        {
            return File.ReadAllLines(Path.Combine(Folder("NIMBREL_REFERENCE"), name), Encoding.ASCII);
        }

        static Dictionary<string, List<string[]>> results;

        /// <summary>results.txt: the lines of each kind, split at tabs, the kind left off.</summary>
        public static List<string[]> Results(string kind)
        {
            if (results == null)
            {
                results = new Dictionary<string, List<string[]>>();
                foreach (string line in Lines("results.txt"))
                {
                    string[] fields = line.Split('\t');
                    List<string[]> rows;
                    if (!results.TryGetValue(fields[0], out rows)) results[fields[0]] = rows = new List<string[]>();
                    rows.Add(fields.Skip(1).ToArray());
                }
            }
            List<string[]> found;
            return results.TryGetValue(kind, out found) ? found : new List<string[]>();
        }

        /// <summary>layout.txt: "RECORD SIZE" and "RECORD.FIELD OFFSET SIZE" lines.</summary>
        public static string[] Layout()
        {
            return Lines("layout.txt");
        }

        /// <summary>version.txt: the project version (CMakeLists.txt).</summary>
        public static Version ProjectVersion()
        {
            return Version.Parse(Lines("version.txt")[0]);
        }

        /// <summary>exports.txt: "ORDINAL NAME" lines.</summary>
        public static string[] Exports()
        {
            return Lines("exports.txt");
        }

        public static string[] DeviceTexts()
        {
            string source = Folder("NIMBREL_SOURCE_DIR");
            return Directory.GetFiles(Path.Combine(source, "examples", "devices"), "*.txt")
                .Concat(Directory.GetFiles(Path.Combine(source, "bindings", "c-reference", "devices"), "*.txt"))
                .OrderBy(p => p, StringComparer.Ordinal).ToArray();
        }

        public static string SourcePath(params string[] parts)
        {
            return Path.Combine(new[] { Folder("NIMBREL_SOURCE_DIR") }.Concat(parts).ToArray());
        }

        /// <summary>The bytes of a text as nimbrel_results prints it.</summary>
        public static byte[] Unescape(string text)
        {
            var bytes = new List<byte>();
            for (int i = 0; i < text.Length; ++i)
            {
                if (text[i] == '\\' && i + 3 < text.Length && text[i + 1] == 'x')
                {
                    bytes.Add(Convert.ToByte(text.Substring(i + 2, 2), 16));
                    i += 3;
                }
                else
                {
                    bytes.Add((byte)text[i]);
                }
            }
            return bytes.ToArray();
        }

        public static byte[] Terminated(byte[] text)
        {
            var bytes = new byte[text.Length + 1];
            Buffer.BlockCopy(text, 0, bytes, 0, text.Length);
            return bytes;
        }

        /// <summary>Bytes up to the first NUL, printed as nimbrel_results does.</summary>
        public static string Escape(byte[] bytes)
        {
            var text = new StringBuilder();
            foreach (byte b in bytes)
            {
                if (b == 0) break;
                if (b >= 0x20 && b < 0x7F && b != (byte)'\\') text.Append((char)b);
                else text.Append("\\x").Append(b.ToString("x2"));
            }
            return text.ToString();
        }

        /// <summary>A string of the friendly layer, back in the text encoding and printed.</summary>
        public static string Escape(string text)
        {
            return Escape(Library.TextEncoding.GetBytes(text));
        }

        public static string Hex(byte[] bytes)
        {
            var text = new StringBuilder(bytes.Length * 2);
            foreach (byte b in bytes) text.Append(b.ToString("x2"));
            return text.ToString();
        }

        public static unsafe string Hex(byte* bytes, int size)
        {
            var copy = new byte[size];
            for (int i = 0; i < size; ++i) copy[i] = bytes[i];
            return Hex(copy);
        }

        public static unsafe byte[] Bytes(ref SysInfoRecord record)
        {
            var copy = new byte[sizeof(SysInfoRecord)];
            fixed (void* start = &record)
            {
                byte* p = (byte*)start;
                for (int i = 0; i < copy.Length; ++i) copy[i] = p[i];
            }
            return copy;
        }

        public static unsafe byte[] Bytes(ref ServerParamRecord record)
        {
            var copy = new byte[sizeof(ServerParamRecord)];
            fixed (void* start = &record)
            {
                byte* p = (byte*)start;
                for (int i = 0; i < copy.Length; ++i) copy[i] = p[i];
            }
            return copy;
        }

        public static unsafe void Fill(out SysInfoRecord record)
        {
            record = new SysInfoRecord();
            fixed (SysInfoRecord* start = &record)
            {
                byte* p = (byte*)start;
                for (int i = 0; i < sizeof(SysInfoRecord); ++i) p[i] = Pattern;
            }
        }

        public static unsafe void Fill(out ServerParamRecord record)
        {
            record = new ServerParamRecord();
            fixed (ServerParamRecord* start = &record)
            {
                byte* p = (byte*)start;
                for (int i = 0; i < sizeof(ServerParamRecord); ++i) p[i] = Pattern;
            }
        }

        public static byte[] Filled(int size)
        {
            var bytes = new byte[size];
            for (int i = 0; i < size; ++i) bytes[i] = Pattern;
            return bytes;
        }
    }
}
