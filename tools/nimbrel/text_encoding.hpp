// SPDX-License-Identifier: MIT
// --encoding: the device's texts decoded from its code page to UTF-8, for
// the terminal and for JSON.  iconv does the work where the C library has
// it; on Windows the names map to code pages for MultiByteToWideChar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel::tool {

class TextDecoder {
public:
    // Texts are taken as they are (UTF-8, if anything).
    TextDecoder() = default;

    // A decoder from the named encoding, or nothing when the system knows
    // no such name.
    static std::optional<TextDecoder> Named(const std::string& name);

    // The name given, or "" for the default.
    const std::string& name() const { return name_; }

    // bytes in UTF-8.  A byte sequence the encoding does not define
    // becomes U+FFFD and decoding goes on behind it.  Without a name the
    // bytes are returned as they are.
    std::string Decode(std::string_view bytes) const;

private:
    std::string name_;
    bool ownUtf8_ = false;  // UTF-8, decoded by ValidUtf8 on every system
#if defined(_WIN32)
    unsigned codePage_ = 0;
#else
    std::string iconvName_;     // the converter that decodes as the code page does
    bool windows1252_ = false;  // CP1252: its five undefined bytes as Windows decodes them
#endif
};

// The length of the valid UTF-8 sequence at the start of bytes (not
// empty), or 0: no overlong form, surrogate or code point above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes);

// bytes with every byte that is not part of a valid UTF-8 sequence
// replaced by U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace nimbrel::tool
