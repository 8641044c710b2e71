// Tests only: the report pages of grelha-svg and grelha-envelope read back
// by the XML reader: the page parsed, an element found by its id, and the
// rows of a table of values as texts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/xml_reader.h"

namespace grelha::testing {

// The page parsed (its first line, the doctype, is not XML), with a test
// failure when it is malformed or has no doctype.
XmlNode parsed_page(const std::filesystem::path& path);

// The one element of the id, or null when there is none or more than one.
const XmlNode* with_id(const XmlNode& root, const std::string& id);

// The rows of the table inside the element of the id, as texts; a table
// written as text gives its lines split at blanks.
std::vector<std::vector<std::string>> table_rows(const XmlNode& root, const std::string& id);

// The blank-separated words of a line.
std::vector<std::string> words(const std::string& line);

}  // namespace grelha::testing
