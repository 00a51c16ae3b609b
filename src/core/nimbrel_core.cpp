// SPDX-License-Identifier: MIT
// The core's answers, each from the function the exported entry points
// run, so the tools that ask the core see what a host would get.
#include "core/nimbrel_core.hpp"

#include <cstring>

#include "catalogue/model_index.hpp"
#include "data/table_text.hpp"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_parser.hpp"

namespace nimbrel::core {

std::int32_t ChannelCountOfModel(const char* model) noexcept {
    // The first four bytes as the parser would have stored them: the text,
    // then the zero fill.
    char field[4] = {};
    const std::size_t length = BoundedTextLength(model, sizeof field);
    if (length == 0) {
        return 0;
    }
    std::memcpy(field, model, length);
    return sysinfo::ChannelCountOfStoredModel(field);
}

std::optional<std::size_t> FindModelRowByPrefix(const char* name) noexcept {
    const std::size_t row = catalogue::FindModelRowByPrefix(name);
    if (row == catalogue::kNoModelRow) {
        return std::nullopt;
    }
    return row;
}

TextReport ExplainSysInfo(const char* text, SysInfoRecord* record, LineVisitor visit,
                          void* context) noexcept {
    return sysinfo::ExplainSysInfo(text, *record, visit, context);
}

}  // namespace nimbrel::core
