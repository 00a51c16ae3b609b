// SPDX-License-Identifier: MIT
// The printers over records no text produces: fields read to their end
// when unterminated, bits no token names kept, the field lists in record
// order.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "json_output.hpp"
#include "nimbrel.h"
#include "record_fields.hpp"
#include "text_output.hpp"

namespace tool_test {
namespace {

using json = nlohmann::ordered_json;
using nimbrel::tool::DeviceView;
using nimbrel::tool::TextDecoder;

constexpr unsigned char kPattern = 0x5A;  // 'Z'

// Every text field of a record filled with the pattern has no terminator:
// each is read to its field's end and no further.
TEST(ToolFields, UnterminatedTextsAreReadToTheirFieldsEnd) {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), kPattern, sizeof(SysInfoRecord));
    const TextDecoder decoder;
    const json j = json::parse(nimbrel::tool::SysInfoJson(DeviceView{record.get(), &decoder}));
    EXPECT_EQ(j.at("Model"), std::string(sizeof record->Model, 'Z'));
    EXPECT_EQ(j.at("HostName"), std::string(sizeof record->HostName, 'Z'));
    EXPECT_EQ(j.at("RTSPAccessName"), std::string(sizeof record->RTSPAccessName, 'Z'));
    EXPECT_EQ(j.at("channels").at(15).at("Location"),
              std::string(sizeof record->Location[15], 'Z'));
    EXPECT_EQ(j.at("channels").at(15).at("Preset").at(19),
              std::string(NIMBREL_PRESET_NAME_SIZE, 'Z'));
    // 0x5A5A5A5A has bits beyond every token.
    EXPECT_NE(j.at("VideoCodec").at("otherBits"), 0);
    EXPECT_EQ(j.at("VideoCodec").at("value"), 0x5A5A5A5A);
}

// The field lists name the records' fields in record order: offsets grow.
TEST(ToolFields, ListsFollowTheRecordLayout) {
    SysInfoRecord record{};
    const char* base = reinterpret_cast<const char*>(&record);
    std::ptrdiff_t last = -1;
    std::size_t count = 0;
    for (const nimbrel::tool::SysInfoField& field : nimbrel::tool::SysInfoFields()) {
        ++count;
        if (field.kind == nimbrel::tool::FieldKind::kText) {
            const std::ptrdiff_t at = field.text(record, 0, 0).data() - base;
            EXPECT_GT(at, last) << field.name;
            last = at;
        }
    }
    EXPECT_EQ(count, nimbrel::data::kSysInfoKeyRows);  // one field per key
    ServerParamRecord params{};
    const char* pbase = reinterpret_cast<const char*>(&params);
    last = -1;
    for (const nimbrel::tool::ServerParamField& field : nimbrel::tool::ServerParamFields()) {
        if (field.kind == nimbrel::tool::FieldKind::kText) {
            const std::ptrdiff_t at = field.text(params).data() - pbase;
            EXPECT_GT(at, last) << field.name;
            last = at;
        }
    }
}

}  // namespace
}  // namespace tool_test
