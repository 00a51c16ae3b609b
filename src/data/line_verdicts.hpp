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

// X(name, code): a verdict of the line report and the code it is printed
// as, in the order of how much of the line's value the record lost; a
// line gets the verdict of the worst that happened to it.
#define NIMBREL_LINE_VERDICTS(X)                                                \
    X(Empty, "empty")           /* an empty line: neither used nor a fault */   \
    X(Used, "used")             /* stored as the text has it */                 \
    X(Changed, "changed")       /* stored otherwise: cut, stopped, rewritten */ \
    X(UsedInPart, "usedInPart") /* stored, but token-list pieces dropped */     \
    X(Overridden, "overridden") /* stored, then stored over by a later line */  \
    X(NotUsed, "notUsed")       /* no effect on the record; a reason says why */

// X(name, code): why a line is not used or not used as the text has it,
// and the code it is printed as.  Replaced needs the whole text: the
// parser's one report cannot know it, the tool's second run over the text
// sets it (tools/nimbrel/line_report.cpp).
#define NIMBREL_LINE_REASONS(X)                                                               \
    X(None, "")                                     /* Empty, Used and UsedInPart lines */    \
    X(NoEquals, "noEquals")                         /* the line has no "=" */                 \
    X(LineTooLong, "lineTooLong")                   /* more than kMaxLineLength characters */ \
    X(KeyUnusable, "keyUnusable")                   /* empty, or longer than kMaxKeyLength */ \
    X(UnknownKey, "unknownKey")                     /* no row of the key table begins it */   \
    X(FormNotAllowed, "formNotAllowed")             /* the row's key form rejects the key */  \
    X(BlankValue, "blankValue")                     /* the value is blanks only */            \
    X(ValueNotConverted, "valueNotConverted")       /* the field keeps its value */           \
    X(ModelTooLong, "modelTooLong")                 /* a Model value too long to store */     \
    X(NoTokenUsed, "noTokenUsed")                   /* no piece of a token list matched */    \
    X(TextCut, "textCut")                           /* Changed: cut at the copy length */     \
    X(NumberStopped, "numberStopped")               /* Changed: stopped at 2147483647 */      \
    X(ModelRewritten, "modelRewritten")             /* Changed: a special prefix rewritten */ \
    X(ModelRewrittenAndCut, "modelRewrittenAndCut") /* and the rest cut to 34 */              \
    X(ChannelBeyondCount, "channelBeyondCount")     /* Used: channel >= channel count */      \
    X(Replaced, "replaced") /* Overridden: a later line stored into the same field */

// X(name, code): why a piece of a token list added nothing.
#define NIMBREL_PIECE_PROBLEMS(X)                                                      \
    X(UnknownToken, "unknownToken")           /* no token of the table equals it */    \
    X(TooLongWithBlanks, "tooLongWithBlanks") /* more than kMaxTokenPieceLength */     \
    X(TooLong, "tooLong")                     /* more than kMaxTokenLength, trimmed */ \
    X(EmptyPiece, "empty")                    /* nothing between two commas */         \
    X(BlanksOnly, "blanksOnly")               /* blanks only */

#define NIMBREL_LINE_NAME(name, code) name,
#define NIMBREL_LINE_CODE(name, code) std::string_view(code),

enum class Verdict : std::uint8_t { NIMBREL_LINE_VERDICTS(NIMBREL_LINE_NAME) };
enum class Reason : std::uint8_t { NIMBREL_LINE_REASONS(NIMBREL_LINE_NAME) };
enum class PieceProblem : std::uint8_t { NIMBREL_PIECE_PROBLEMS(NIMBREL_LINE_NAME) };

inline constexpr std::string_view kVerdictCodes[] = {NIMBREL_LINE_VERDICTS(NIMBREL_LINE_CODE)};
inline constexpr std::string_view kReasonCodes[] = {NIMBREL_LINE_REASONS(NIMBREL_LINE_CODE)};
inline constexpr std::string_view kPieceProblemCodes[] = {
    NIMBREL_PIECE_PROBLEMS(NIMBREL_LINE_CODE)};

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
constexpr std::string_view CodeOf(PieceProblem problem) noexcept {
    return kPieceProblemCodes[static_cast<std::size_t>(problem)];
}

static_assert(kReasonCodes[static_cast<std::size_t>(Reason::None)].empty());

}  // namespace nimbrel::data
