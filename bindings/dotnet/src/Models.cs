// SPDX-License-Identifier: MIT
// Friendly names and the list of supported models.
using System;
using System.Collections.Generic;
using System.Collections.ObjectModel;
using System.Runtime.InteropServices;

namespace Nimbrel
{
    public static class FriendlyName
    {
        /// <summary>The 11-character friendly name of a device model, or null
        /// when the model is not recognised.</summary>
        public static string Of(string model)
        {
            byte[] buffer = new byte[NativeSizes.FriendlyNameSize];
            if (NativeMethods.Nimbrel_GetMappingFriendlyName(Text.Encode(model, "model"), buffer) < 0)
                return null;
            return Text.Decode(buffer, 0, buffer.Length);
        }
    }

    public static class Models
    {
        internal delegate int Enumerate(ref IntPtr list, ref int count);
        internal delegate int Free(ref IntPtr list);

        /// <summary>The NativeSizes.ModelCount supported model names in catalogue order (one
        /// appears twice).  The library's list is released whatever happens
        /// while it is read.</summary>
        public static IReadOnlyList<string> All()
        {
            return Collect(NativeMethods.Nimbrel_EnumerateSupportingMode,
                           NativeMethods.Nimbrel_FreeFriendlyNameList, EntryBytes);
        }

        /// <summary>The 20 bytes of entry index of a list from the library.</summary>
        public static byte[] EntryBytes(IntPtr list, int index)
        {
            IntPtr entry = Marshal.ReadIntPtr(list, index * IntPtr.Size);
            byte[] bytes = new byte[NativeSizes.ModelNameSize];
            Marshal.Copy(entry, bytes, 0, bytes.Length);
            return bytes;
        }

        internal static IReadOnlyList<string> Collect(Enumerate enumerate, Free free,
                                                      Func<IntPtr, int, byte[]> entryBytes)
        {
            IntPtr list = IntPtr.Zero;
            int count = 0;
            int rc = enumerate(ref list, ref count);
            if (rc == NativeResult.OutOfMemory)
                throw new OutOfMemoryException("the library ran out of memory listing the models");
            if (rc < 0)
                throw new InvalidOperationException("listing the models failed with " + rc);
            try
            {
                var names = new List<string>(count);
                for (int i = 0; i < count; ++i)
                {
                    byte[] entry = entryBytes(list, i);
                    names.Add(Text.Decode(entry, 0, entry.Length));
                }
                return new ReadOnlyCollection<string>(names);
            }
            finally
            {
                free(ref list);
            }
        }
    }
}
