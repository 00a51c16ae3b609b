// SPDX-License-Identifier: MIT
// What the parser made of a line, for the line report: one verdict a line
// and, for a line not used, one reason.  Each list below is the one place
// a verdict or a reason is named: the enum and the code a report prints
// are both made from it, so a new reason is one more line here (and one
// text in the tool that explains it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace nimbrel::data {

// X(name, code): a verdict of the line report and the code it is printed as.
#define NIMBREL_LINE_VERDICTS(X)                                              \
    X(Empty, "empty")           /* an empty line: neither used nor a fault */ \
    X(Used, "used")             /* stored whole */                            \
    X(UsedInPart, "usedInPart") /* stored, but token-list pieces dropped */   \
    X(NotUsed, "notUsed")       /* no effect on the record; a reason says why */

// X(name, code): why a line is not used, and the code it is printed as.
#define NIMBREL_LINE_REASONS(X)                                                         \
    X(None, "")                               /* Empty, Used and UsedInPart lines */    \
    X(NoEquals, "noEquals")                   /* the line has no "=" */                 \
    X(LineTooLong, "lineTooLong")             /* more than kMaxLineLength characters */ \
    X(KeyUnusable, "keyUnusable")             /* empty, or longer than kMaxKeyLength */ \
    X(UnknownKey, "unknownKey")               /* no row of the key table begins it */   \
    X(FormNotAllowed, "formNotAllowed")       /* the row's key form rejects the key */  \
    X(BlankValue, "blankValue")               /* the value is blanks only */            \
    X(ValueNotConverted, "valueNotConverted") /* the field keeps its value */           \
    X(ModelTooLong, "modelTooLong")           /* a Model value too long to store */

#define NIMBREL_LINE_NAME(name, code) name,
#define NIMBREL_LINE_CODE(name, code) std::string_view(code),

enum class Verdict : std::uint8_t { NIMBREL_LINE_VERDICTS(NIMBREL_LINE_NAME) };
enum class Reason : std::uint8_t { NIMBREL_LINE_REASONS(NIMBREL_LINE_NAME) };

inline constexpr std::string_view kVerdictCodes[] = {NIMBREL_LINE_VERDICTS(NIMBREL_LINE_CODE)};
inline constexpr std::string_view kReasonCodes[] = {NIMBREL_LINE_REASONS(NIMBREL_LINE_CODE)};

#undef NIMBREL_LINE_NAME
#undef NIMBREL_LINE_CODE

inline constexpr std::size_t kVerdicts = std::size(kVerdictCodes);
inline constexpr std::size_t kReasons = std::size(kReasonCodes);

// The code a report prints for a verdict or a reason ("" for Reason::None).
constexpr std::string_view CodeOf(Verdict verdict) noexcept {
    return kVerdictCodes[static_cast<std::size_t>(verdict)];
}
constexpr std::string_view CodeOf(Reason reason) noexcept {
    return kReasonCodes[static_cast<std::size_t>(reason)];
}

static_assert(kReasonCodes[static_cast<std::size_t>(Reason::None)].empty());

}  // namespace nimbrel::data
