// SPDX-License-Identifier: MIT
#include "text_encoding.hpp"

#include <cstdint>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace nimbrel::tool {

std::size_t Utf8SequenceLength(std::string_view bytes) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (b0 < 0x80) {
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        min = 0x80;
        code = b0 & 0x1FU;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        min = 0x800;
        code = b0 & 0x0FU;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        min = 0x10000;
        code = b0 & 0x07U;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0U) != 0x80U) {
            return 0;
        }
        code = (code << 6U) | (b & 0x3FU);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The names a user is likely to give, with the Windows code page each
// means and the iconv name that decodes it as that code page does.  Both
// builds read this one table, so that a name means the same bytes on
// Linux and on Windows: "SHIFT_JIS" is code page 932, whose 0x81 0x60 is
// U+FF5E (iconv's SHIFT_JIS makes it U+301C), and CP1252 maps its five
// undefined bytes to U+0081, U+008D, U+008F, U+0090 and U+009D as Windows
// does (iconv refuses them).  UTF-8 is decoded by the tool itself (code
// page 0 here).
struct CodePageName {
    const char* name;
    unsigned codePage;
    const char* iconvName;
};

constexpr unsigned kOwnUtf8 = 0;

constexpr CodePageName kCodePageNames[] = {
    {"SHIFT_JIS", 932, "CP932"},
    {"SHIFT-JIS", 932, "CP932"},
    {"SJIS", 932, "CP932"},
    {"CP932", 932, "CP932"},
    {"MS_KANJI", 932, "CP932"},
    {"WINDOWS-31J", 932, "CP932"},
    {"EUC-JP", 20932, "EUC-JP"},
    {"EUCJP", 20932, "EUC-JP"},
    {"CP936", 936, "CP936"},
    {"GBK", 936, "CP936"},
    {"GB2312", 936, "CP936"},
    {"EUC-CN", 936, "CP936"},
    {"CP949", 949, "CP949"},
    {"EUC-KR", 949, "CP949"},
    {"UHC", 949, "CP949"},
    {"CP950", 950, "BIG5"},
    {"BIG5", 950, "BIG5"},
    {"BIG-5", 950, "BIG5"},
    {"LATIN1", 28591, "ISO-8859-1"},
    {"ISO-8859-1", 28591, "ISO-8859-1"},
    {"ISO8859-1", 28591, "ISO-8859-1"},
    {"ISO_8859-1", 28591, "ISO-8859-1"},
    {"L1", 28591, "ISO-8859-1"},
    {"LATIN2", 28592, "ISO-8859-2"},
    {"ISO-8859-2", 28592, "ISO-8859-2"},
    {"ISO-8859-15", 28605, "ISO-8859-15"},
    {"LATIN-9", 28605, "ISO-8859-15"},
    {"KOI8-R", 20866, "KOI8-R"},
    {"CP1250", 1250, "CP1250"},
    {"CP1251", 1251, "CP1251"},
    {"CP1252", 1252, "CP1252"},
    {"WINDOWS-1250", 1250, "CP1250"},
    {"WINDOWS-1251", 1251, "CP1251"},
    {"WINDOWS-1252", 1252, "CP1252"},
    {"CP437", 437, "CP437"},
    {"CP850", 850, "CP850"},
    {"UTF-8", kOwnUtf8, ""},
    {"UTF8", kOwnUtf8, ""},
};

const CodePageName* FindCodePageName(const std::string& name) {
    const std::string upper = Upper(name);
    for (const CodePageName& entry : kCodePageNames) {
        if (upper == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

#if defined(_WIN32)

// One character of the code page at a time, as UTF-8: the longest prefix
// of one or two bytes that the code page decodes, or U+FFFD for one byte
// and on behind it; the way iconv goes on past a byte it cannot decode.
std::string DecodeCodePageByCharacter(unsigned codePage, std::string_view bytes) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        bool done = false;
        for (int length = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[at])) ? 2 : 1;
             length >= 1 && !done; --length) {
            if (at + static_cast<std::size_t>(length) > bytes.size()) {
                continue;
            }
            wchar_t wide[4];
            const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data() + at,
                                              length, wide, 4);
            if (n > 0) {
                char utf8[16];
                const int m =
                    WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
                out.append(utf8, static_cast<std::size_t>(m > 0 ? m : 0));
                at += static_cast<std::size_t>(length);
                done = true;
            }
        }
        if (!done) {
            out.append(kReplacement);
            ++at;
        }
    }
    return out;
}

// The whole text in one conversion; only a text with a byte sequence the
// code page does not define goes character by character.
std::string DecodeCodePage(unsigned codePage, std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = static_cast<int>(bytes.size());
    const int wideLength =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return DecodeCodePageByCharacter(codePage, bytes);
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                        wideLength);
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(utf8Length > 0 ? utf8Length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, out.data(), utf8Length, nullptr,
                        nullptr);
    return out;
}

#else

// What iconv_open gives for an encoding it does not know.
// NOLINTNEXTLINE(performance-no-int-to-ptr): the value iconv defines
const iconv_t kIconvFailed = reinterpret_cast<iconv_t>(-1);

// The five bytes CP1252 leaves undefined, which Windows decodes to the C1
// control characters of the same value.
bool IsUndefinedIn1252(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

#endif

}  // namespace

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t n = Utf8SequenceLength(bytes);
        if (n == 0) {
            out.append(kReplacement);
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
    }
    return out;
}

std::optional<TextDecoder> TextDecoder::Named(const std::string& name) {
    TextDecoder decoder;
    decoder.name_ = name;
    const CodePageName* known = FindCodePageName(name);
#if defined(_WIN32)
    if (known == nullptr) {
        return std::nullopt;
    }
    decoder.codePage_ = known->codePage;
    decoder.ownUtf8_ = known->codePage == kOwnUtf8;
#else
    decoder.ownUtf8_ = known != nullptr && known->codePage == kOwnUtf8;
    decoder.iconvName_ = known != nullptr ? std::string(known->iconvName) : name;
    decoder.windows1252_ = known != nullptr && known->codePage == 1252;
    if (!decoder.ownUtf8_) {
        iconv_t probe = iconv_open("UTF-8", decoder.iconvName_.c_str());
        if (probe == kIconvFailed) {
            return std::nullopt;
        }
        (void)iconv_close(probe);
    }
#endif
    return decoder;
}

std::string TextDecoder::Decode(std::string_view bytes) const {
    if (name_.empty()) {
        return std::string(bytes);
    }
    if (ownUtf8_) {
        return ValidUtf8(bytes);
    }
#if defined(_WIN32)
    return DecodeCodePage(codePage_, bytes);
#else
    std::string out;
    iconv_t cd = iconv_open("UTF-8", iconvName_.c_str());
    if (cd == kIconvFailed) {
        return ValidUtf8(bytes);
    }
    std::vector<char> in(bytes.begin(), bytes.end());
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outAt = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &inAt, &inLeft, &outAt, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outAt - buffer));
        if (done == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            if (windows1252_ && IsUndefinedIn1252(static_cast<unsigned char>(*inAt))) {
                // U+0080 to U+009F in UTF-8: C2 and the byte itself.
                out.push_back('\xC2');
                out.push_back(*inAt);
                ++inAt;
                --inLeft;
                continue;
            }
            // An invalid or incomplete sequence: one byte is replaced and
            // the conversion starts afresh behind it.
            out.append(kReplacement);
            ++inAt;
            --inLeft;
            (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    (void)iconv_close(cd);
    return out;
#endif
}

}  // namespace nimbrel::tool
