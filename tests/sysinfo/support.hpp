// Helpers shared by the parser tests: memory that ends at an inaccessible
// page, parsing into pattern-filled records, expected record images built
// field by field, byte-for-byte comparison and a lossless text dump.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "nimbrel.h"

namespace sysinfo_test {

// Fill for bytes that must stay untouched.
inline constexpr unsigned char kPattern = 0xA5;

// Copy lengths the parser writes into each text field.
inline constexpr std::size_t kModelCopy = 40;
inline constexpr std::size_t kHostNameCopy = 32;
inline constexpr std::size_t kLocationCopy = 32;
inline constexpr std::size_t kPresetCopy = 32;
inline constexpr std::size_t kAccessNameCopy = 256;

// Usable bytes between two inaccessible pages.  A block placed at Back()
// ends exactly where the trailing inaccessible page begins; Front() starts
// right behind the leading one.  Any access outside faults.
class GuardedPages {
public:
    explicit GuardedPages(std::size_t size);
    ~GuardedPages();
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;

    unsigned char* Front() const { return usable_; }
    unsigned char* Back(std::size_t size) const { return usable_ + usableSize_ - size; }

    // Makes the usable bytes read-only: a write to them faults too.
    void MakeReadOnly();

private:
    unsigned char* base_ = nullptr;
    unsigned char* usable_ = nullptr;
    std::size_t usableSize_ = 0;
    std::size_t totalSize_ = 0;
};

// A read-only copy of text whose terminating NUL is the last byte before
// an inaccessible page, so that reading one byte past it, or writing to
// it at all, faults.  Bytes of text behind an embedded NUL are copied too.
class GuardedText {
public:
    explicit GuardedText(std::string_view text);
    const char* c_str() const { return text_; }

private:
    GuardedPages pages_;
    char* text_;
};

// Where a guarded record sits: right after an inaccessible page, or
// ending right before one.
enum class Placement { kFront, kBack };

// A record whose 11,208 bytes are all fill.
SysInfoRecord FilledRecord(unsigned char fill);

// Writes the defaults of every parse into r.
void ApplyDefaults(SysInfoRecord& r);

// fill with the defaults of every parse written over it: PTZEnabled all
// -1, CapVersion and Event -1, CameraNumber and MotionDetectionMethod 1,
// the three token sets 0.
SysInfoRecord DefaultsOver(unsigned char fill);

// Parses text, copied so that its NUL is the last byte before an
// inaccessible page, into a record pre-filled with fill that sits at
// placement next to an inaccessible page.  Expects the result 0.
SysInfoRecord ParseText(std::string_view text, unsigned char fill,
                        Placement placement = Placement::kBack);

// The same with the record holding initial before the call.
SysInfoRecord ParseOver(std::string_view text, const SysInfoRecord& initial,
                        Placement placement = Placement::kBack);

// Writes bytes, then zero bytes up to copyLength, to the start of field.
// Fails the test when bytes is longer than copyLength or copyLength
// longer than the field.
void PutText(char* field, std::size_t fieldSize, std::size_t copyLength, std::string_view bytes);

void SetModel(SysInfoRecord& r, std::string_view bytes);
void SetHostName(SysInfoRecord& r, std::string_view bytes);
void SetLocation(SysInfoRecord& r, int channel, std::string_view bytes);
void SetPreset(SysInfoRecord& r, int channel, int slot, std::string_view bytes);
void SetAccessName(SysInfoRecord& r, std::string_view bytes);

// Success when both records are equal byte for byte; otherwise names the
// first differing bytes by field.
::testing::AssertionResult SameBytes(const SysInfoRecord& actual, const SysInfoRecord& expected);

using Change = std::function<void(SysInfoRecord&)>;

// Parses text over a zero fill and over the pattern, and expects each
// record to equal the defaults over its fill with change applied.
void ExpectParse(std::string_view text, const Change& change);

// The field and byte that offset falls on, e.g. "Preset[3][1] byte 7".
std::string FieldAt(std::size_t offset);

// Printable ASCII as is, '"' and '\' escaped, every other byte as \xNN.
std::string Escape(std::string_view bytes);

// Every field of the record, one a line.  A text shows its bytes without
// the zero bytes that end the field, so a remnant behind a NUL shows as
// \x00 followed by the remnant.
std::string DumpRecord(const SysInfoRecord& r);

// n characters that never repeat within 36 places, starting at offset
// seed in the cycle, so that a cut or a shift shows.
std::string Distinct(std::size_t n, std::size_t seed = 0);

// The bytes of a file, unchanged; fails the test when it cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace sysinfo_test
