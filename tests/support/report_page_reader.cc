// Reading the report pages back.
#include "tests/support/report_page_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/scratch_dir.h"

namespace grelha::testing {

XmlNode parsed_page(const std::filesystem::path& path) {
  std::string text = read_file(path);
  // A missing doctype is recorded as a failure but the reading goes on. With no line end at all,
  // find gives npos, npos + 1 is 0 and nothing is erased, so the whole text is parsed.
  EXPECT_EQ(text.rfind("<!DOCTYPE html>\n", 0), 0u) << path;
  text.erase(0, text.find('\n') + 1);
  return parsed(text, path.string());
}

const XmlNode* with_id(const XmlNode& root, const std::string& id) {
  std::vector<const XmlNode*> found;
  collect(
      root, [&](const XmlNode& n) { return n.attribute("id") == id; }, found);
  // A repeated id gives null just as a missing one does, so a duplicate can't pass for a match.
  return found.size() == 1 ? found[0] : nullptr;
}

std::vector<std::vector<std::string>> table_rows(const XmlNode& root, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  const XmlNode* section = with_id(root, id);
  if (section == nullptr) return rows;
  // Only rows inside a tbody count, so headings kept outside it are left out. A missing section
  // and an empty table both give no rows.
  for (const XmlNode* body : named(*section, "tbody")) {
    for (const XmlNode& tr : body->children) {
      std::vector<std::string> cells;
      for (const XmlNode& td : tr.children) cells.push_back(td.text);
      rows.push_back(cells);
    }
  }
  // Rows written as text follow those of the tbody elements; a blank line among them gives a row
  // without cells.
  for (const XmlNode* pre : with_class(*section, "values-text")) {
    std::istringstream in(pre->text);
    for (std::string line; std::getline(in, line);) rows.push_back(words(line));
  }
  return rows;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  // Reading with >> skips runs of blanks, so no word is empty.
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

}  // namespace grelha::testing
