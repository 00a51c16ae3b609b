#include "catalogue/family_baseline.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace nimbrel::test {

namespace {

constexpr std::size_t kFieldCount = sizeof kRecordFields / sizeof kRecordFields[0];

std::string Trim(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) {
        --end;
    }
    return std::string(s.substr(begin, end - begin));
}

std::string BaselinePath() {
    return std::string(NIMBREL_TEST_BASELINE_DIR) + "/family_params.txt";
}

// Reads the file into canonical lines, each tagged with its line number.
struct NumberedLine {
    int number;
    std::string text;
};

bool ReadCanonical(std::vector<NumberedLine>& out, std::string& error) {
    std::ifstream in(BaselinePath());
    if (!in) {
        error = "cannot open " + BaselinePath();
        return false;
    }
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line.front() == '[') {
            out.push_back({number, line});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(number) + ": no '=' in \"" + line + "\"";
            return false;
        }
        const std::string key = Trim(std::string_view(line).substr(0, eq));
        const std::string value = Trim(std::string_view(line).substr(eq + 1));
        out.push_back({number, value.empty() ? key + " =" : key + " = " + value});
    }
    return true;
}

bool ParseInt32(const std::string& text, std::int32_t& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    value = static_cast<std::int32_t>(v);
    return true;
}

bool Load(std::vector<FamilyBaseline>& families, std::string& error) {
    std::vector<NumberedLine> lines;
    if (!ReadCanonical(lines, error)) {
        return false;
    }
    std::size_t i = 0;
    while (i < lines.size()) {
        const NumberedLine& header = lines[i++];
        const std::string where = "line " + std::to_string(header.number) + ": ";
        if (header.text.size() < 3 || header.text.front() != '[' || header.text.back() != ']') {
            error = where + "expected a [family] line, got \"" + header.text + "\"";
            return false;
        }
        FamilyBaseline family{header.text.substr(1, header.text.size() - 2), {}};
        if (family.family.empty() || family.family.size() >= 40) {
            error = where + "bad family code";
            return false;
        }
        for (std::size_t f = 1; f < kFieldCount; ++f, ++i) {
            const RecordField& field = kRecordFields[f];
            if (i >= lines.size() || lines[i].text.front() == '[') {
                error = where + "section ends before field " + field.key;
                return false;
            }
            const std::string& text = lines[i].text;
            const std::string at = "line " + std::to_string(lines[i].number) + ": ";
            const std::string keyPart = std::string(field.key) + " =";
            if (text.compare(0, keyPart.size(), keyPart) != 0) {
                error = at + "expected field " + field.key + ", got \"" + text + "\"";
                return false;
            }
            const std::string value =
                text.size() > keyPart.size() ? text.substr(keyPart.size() + 1) : std::string();
            std::int32_t unused = 0;
            if (field.isText ? value.size() >= field.size : !ParseInt32(value, unused)) {
                error = at + "bad value for " + field.key;
                return false;
            }
            family.values.push_back(value);
        }
        for (const auto& seen : families) {
            if (seen.family == family.family) {
                error = where + "family " + family.family + " appears twice";
                return false;
            }
        }
        families.push_back(std::move(family));
    }
    return true;
}

void PutInt32(unsigned char* record, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < 4; ++b) {
        record[offset + b] = static_cast<unsigned char>((u >> (8 * b)) & 0xFFU);
    }
}

}  // namespace

const std::vector<FamilyBaseline>& Baseline() {
    struct Loaded {
        std::vector<FamilyBaseline> families;
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        if (!Load(l.families, l.error)) {
            l.families.clear();
        }
        return l;
    }();
    if (!loaded.error.empty()) {
        ADD_FAILURE() << "baseline " << BaselinePath() << ": " << loaded.error;
    }
    return loaded.families;
}

const FamilyBaseline* FindFamily(std::string_view family) {
    for (const auto& f : Baseline()) {
        if (f.family == family) {
            return &f;
        }
    }
    ADD_FAILURE() << "family " << family << " is not in the baseline";
    return nullptr;
}

std::vector<std::string> CanonicalBaselineLines() {
    std::vector<NumberedLine> lines;
    std::string error;
    if (!ReadCanonical(lines, error)) {
        ADD_FAILURE() << error;
    }
    std::vector<std::string> out;
    for (auto& line : lines) {
        out.push_back(std::move(line.text));
    }
    return out;
}

RecordImage ExpectedImage(const FamilyBaseline& family, std::string_view name, unsigned char fill) {
    RecordImage image;
    image.fill(fill);
    std::memcpy(image.data(), name.data(), name.size());
    image[name.size()] = 0;
    for (std::size_t f = 1; f < kFieldCount; ++f) {
        const RecordField& field = kRecordFields[f];
        const std::string& value = family.values.at(f - 1);
        if (field.isText) {
            std::memcpy(image.data() + field.offset, value.data(), value.size());
            image[field.offset + value.size()] = 0;
        } else {
            std::int32_t v = 0;
            ParseInt32(value, v);
            PutInt32(image.data(), field.offset, v);
        }
    }
    return image;
}

std::vector<std::string> DumpRecord(std::string_view family, const unsigned char* record) {
    std::vector<std::string> lines;
    lines.push_back("[" + std::string(family) + "]");
    for (std::size_t f = 1; f < kFieldCount; ++f) {
        const RecordField& field = kRecordFields[f];
        std::string value;
        if (field.isText) {
            const auto* text = reinterpret_cast<const char*>(record + field.offset);
            const void* nul = std::memchr(text, 0, field.size);
            value = nul == nullptr ? std::string("<no NUL in field>")
                                   : std::string(text, static_cast<const char*>(nul));
        } else {
            value = std::to_string(ReadInt32(record, field.offset));
        }
        lines.push_back(value.empty() ? std::string(field.key) + " ="
                                      : std::string(field.key) + " = " + value);
    }
    return lines;
}

std::int32_t ReadInt32(const unsigned char* record, std::size_t offset) {
    std::uint32_t u = 0;
    for (std::size_t b = 0; b < 4; ++b) {
        u |= static_cast<std::uint32_t>(record[offset + b]) << (8 * b);
    }
    return static_cast<std::int32_t>(u);
}

}  // namespace nimbrel::test
