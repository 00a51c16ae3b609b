// SPDX-License-Identifier: MIT
#include "text_findings.hpp"

#include <cstdio>

#include "escape.hpp"
#include "text_encoding.hpp"

namespace nimbrel::tool {

namespace {

// The bytes as upper-case hexadecimal pairs, a space between two.
std::string SpacedUpperHex(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            out += ' ';
        }
        out += HexEscapes(bytes.substr(i, 1)).substr(2);
    }
    return out;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// A wide encoding told by the start of a text: a byte order mark, or
// which of the first bytes are NUL (x: not NUL, 0: NUL) in ASCII text.
struct WideMark {
    std::string_view start;  // bytes, or a pattern of x and 0
    bool pattern;
    std::string_view encoding;
};

constexpr WideMark kWideMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), false, "UTF-32LE"},
    {std::string_view("\0\0\xFE\xFF", 4), false, "UTF-32BE"},
    {"\xFF\xFE", false, "UTF-16LE"},
    {"\xFE\xFF", false, "UTF-16BE"},
    {"x000", true, "UTF-32LE"},
    {"000x", true, "UTF-32BE"},
    {"x0x0", true, "UTF-16LE"},
    {"0x0x", true, "UTF-16BE"},
    {"x0", true, "UTF-16LE"},  // a text of two or three bytes
    {"0x", true, "UTF-16BE"},
};

bool Matches(std::string_view bytes, const WideMark& mark) {
    if (!mark.pattern) {
        return StartsWith(bytes, mark.start);
    }
    if (bytes.size() < mark.start.size() || (mark.start.size() == 2 && bytes.size() >= 4)) {
        return false;
    }
    for (std::size_t i = 0; i < mark.start.size(); ++i) {
        if ((bytes[i] == '\0') != (mark.start[i] == '0')) {
            return false;
        }
    }
    return true;
}

// UTF-16 or UTF-32 and its byte order, or "" when neither.
std::string_view WideEncoding(std::string_view bytes) {
    for (const WideMark& mark : kWideMarks) {
        if (Matches(bytes, mark)) {
            return mark.encoding;
        }
    }
    return {};
}

// The offset of the first byte that is no part of valid UTF-8, or npos.
std::size_t FirstNonUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = Utf8SequenceLength(bytes.substr(at));
        if (n == 0) {
            return at;
        }
        at += n;
    }
    return std::string_view::npos;
}

bool InRange(unsigned b, unsigned lo, unsigned hi) {
    return b >= lo && b <= hi;
}

unsigned ByteAt(std::string_view bytes, std::size_t at) {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0U;
}

// Whether every byte of 0x80 or more is part of an EUC-JP character: two
// bytes of 0xA1 to 0xFE, or 0x8E and a one-byte katakana.
bool FitsEucJp(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = ByteAt(bytes, i);
        if (b < 0x80) {
            continue;
        }
        const unsigned next = ByteAt(bytes, i + 1);
        if (!(InRange(b, 0xA1, 0xFE) && InRange(next, 0xA1, 0xFE)) &&
            !(b == 0x8E && InRange(next, 0xA1, 0xDF))) {
            return false;
        }
        ++i;
    }
    return true;
}

// Whether every byte of 0x80 or more is part of a code page 932
// character, and some pair is not an accented letter before an ASCII
// letter, as Western text has them ("M\xFCller").
bool FitsShiftJis(std::string_view bytes) {
    bool japanese = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = ByteAt(bytes, i);
        if (b < 0x80) {
            continue;
        }
        if (InRange(b, 0xA1, 0xDF)) {
            japanese = true;  // one-byte katakana
            continue;
        }
        const unsigned next = ByteAt(bytes, i + 1);
        const bool lead = InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC);
        const bool trail = InRange(next, 0x40, 0x7E) || InRange(next, 0x80, 0xFC);
        if (!lead || !trail) {
            return false;
        }
        const bool asciiLetter = InRange(next, 'A', 'Z') || InRange(next, 'a', 'z');
        japanese = japanese || InRange(b, 0x81, 0x9F) || !asciiLetter;
        ++i;
    }
    return japanese;
}

// The 8-bit encoding the bytes of 0x80 and more fit best, as --encoding
// names it.
std::string_view GuessEncoding(std::string_view bytes) {
    if (FitsEucJp(bytes)) {
        return "EUC-JP";
    }
    if (FitsShiftJis(bytes)) {
        return "SHIFT_JIS";
    }
    return "CP1252";
}

}  // namespace

std::vector<TextFinding> FindTextFindings(std::string_view bytes,
                                          const std::optional<LineSummary>& summary) {
    std::vector<TextFinding> findings;
    const std::string_view wide = WideEncoding(bytes);
    if (!wide.empty()) {
        findings.push_back(
            {wide.substr(0, 6) == "UTF-16" ? "utf16" : "utf32",
             "the text is " + std::string(wide) +
                 ": the library reads 8-bit text up to the first NUL byte; save it as ASCII or "
                 "UTF-8"});
    } else if (StartsWith(bytes, kUtf8ByteOrderMark)) {
        findings.push_back({"utf8ByteOrderMark", "the text starts with a UTF-8 byte order mark (" +
                                                     SpacedUpperHex(kUtf8ByteOrderMark) +
                                                     "): it becomes part of the first line's key; "
                                                     "save the text without it"});
    }
    const std::size_t nul = bytes.find('\0');
    if (wide.empty() && nul != std::string_view::npos &&
        bytes.find_first_not_of('\0', nul) != std::string_view::npos) {
        findings.push_back({"nulBeforeEnd", "a NUL byte at offset " + std::to_string(nul) +
                                                " ends the text for the library: the " +
                                                std::to_string(bytes.size() - nul - 1) +
                                                " bytes behind it are not read"});
    }
    const std::string_view read = bytes.substr(0, nul);
    if (const std::size_t bad = FirstNonUtf8(read); wide.empty() && bad != std::string_view::npos) {
        const std::string_view guess = GuessEncoding(read);
        char hex[8];
        (void)std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(read[bad]));
        findings.push_back(
            {"notUtf8", "the text is not UTF-8 (byte " + std::string(hex) + " at offset " +
                            std::to_string(bad) + "); it looks like " + std::string(guess) +
                            ": parse and inspect decode it with --encoding " + std::string(guess)});
    }
    if (summary) {
        if (!summary->anyLineUsed) {
            findings.push_back({"nothingUsed",
                                "no line of the text is used: the record holds only its "
                                "defaults, not values of the device"});
        }
        if (!summary->anyModelLine) {
            findings.push_back({"noModelLine",
                                "no usable line has the key Model: the channel count is 0, so "
                                "no Location, PTZEnabled or Preset line is used"});
        }
    }
    return findings;
}

std::string TextWarning(const std::vector<TextFinding>& findings, const std::string& path,
                        bool decoded) {
    for (const TextFinding& finding : findings) {
        if (finding.code == "noModelLine") {
            continue;  // a text may lack a Model on purpose; check says so
        }
        if (finding.code == "notUtf8" && decoded) {
            continue;  // --encoding was given
        }
        return "nimbrel: warning: " + finding.message + " (see: nimbrel check " +
               (path == "-" ? path : ShownPath(path)) + ")\n";
    }
    return {};
}

}  // namespace nimbrel::tool
