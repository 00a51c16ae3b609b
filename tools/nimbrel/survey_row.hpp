// SPDX-License-Identifier: MIT
// One row of nimbrel survey: its columns, what a device text puts in them
// (the record, the family, the line report), and the row as a line of
// JSON Lines or of CSV.  docs/survey.schema.json describes the row.
#pragma once

#include <string>

#include "json_output.hpp"

namespace nimbrel::tool {

// A row with every column null but source (already without a password).
Json EmptyRow(const std::string& source);

// Fills the columns a device text gives (host, when not empty, makes the
// RTSP address); true when the text was used whole, as check's exit status
// 0 says.
bool FillFromText(Json& row, const std::string& text, const std::string& host);

// The row as one line of JSON Lines, or of CSV (RFC 4180 quoting, CRLF);
// CsvHeader is the CSV's first line.
std::string FormatRow(const Json& fields, bool csv);
std::string CsvHeader();

}  // namespace nimbrel::tool
