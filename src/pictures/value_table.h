// A table of values for a page of the reports: a caption, the column
// headings and rows of texts already printed as the listing prints them,
// written as one section of the page.  The run report writes its model,
// extremes and full result tables with it; the envelopes of the
// combinations tool can write theirs the same way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pictures/xml_writer.h"

namespace grelha {

struct TableColumn {
  std::string heading;  // with its unit, when one is claimed
  bool numeric = true;  // right-aligned
};

struct ValueTable {
  std::string id;  // the section's id in the page, for links
  std::string caption;
  std::vector<TableColumn> columns;
  std::vector<std::vector<std::string>> rows;  // one text per column
  std::vector<std::string> notes;              // lines under the table
};

// Above this many rows a table is written as fixed-width text, which a
// browser takes in at once, where as many elements would take seconds.
inline constexpr size_t kTextTableRows = 3000;

enum class Fold { kOpen, kFolded };

// The table in a <section>, or folded in a <details> that opens on demand
// with the caption and the number of rows as its summary.
void write_table_section(XmlWriter& page, const ValueTable& table, Fold fold);

}  // namespace grelha
