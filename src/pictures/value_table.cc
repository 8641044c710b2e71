// Writing a table of values into a page, as an HTML table or as text.
#include "pictures/value_table.h"

#include <algorithm>

namespace grelha {
namespace {

void write_html_table(XmlWriter& page, const ValueTable& t) {
  page.open("table", {{"class", "values"}});
  page.open("thead");
  page.open("tr");
  for (const TableColumn& c : t.columns) {
    page.text_element("th", {{"class", c.numeric ? "num" : "text"}}, c.heading);
  }
  page.close();
  page.close();
  page.open("tbody");
  for (const std::vector<std::string>& row : t.rows) {
    page.open("tr");
    for (size_t k = 0; k < row.size() && k < t.columns.size(); ++k) {
      page.text_element("td", {{"class", t.columns[k].numeric ? "num" : "text"}}, row[k]);
    }
    page.close();
  }
  page.close();
  page.close();
}

// A heading "M FLETOR [kN·m]" as two lines of a text table, the name and
// the unit, so that the unit does not widen the column.
std::vector<std::string> heading_lines(const std::string& heading) {
  const size_t unit = heading.find(" [");
  if (unit == std::string::npos) return {heading, ""};
  return {heading.substr(0, unit), heading.substr(unit + 1)};
}

// The width of a text as it shows: UTF-8 continuation bytes take no column.
size_t shown_width(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return n;
}

// The rows in columns two blanks apart, each as wide as its widest text.
void write_text_table(XmlWriter& page, const ValueTable& t) {
  std::vector<std::vector<std::string>> headings(2);
  for (const TableColumn& c : t.columns) {
    const std::vector<std::string> lines = heading_lines(c.heading);
    headings[0].push_back(lines[0]);
    headings[1].push_back(lines[1]);
  }
  std::vector<size_t> width(t.columns.size(), 0);
  for (size_t k = 0; k < t.columns.size(); ++k) {
    width[k] = std::max(shown_width(headings[0][k]), shown_width(headings[1][k]));
  }
  for (const std::vector<std::string>& row : t.rows) {
    for (size_t k = 0; k < row.size() && k < width.size(); ++k) {
      width[k] = std::max(width[k], row[k].size());
    }
  }
  const auto line = [&](const std::vector<std::string>& cells, std::string& out) {
    for (size_t k = 0; k < width.size(); ++k) {
      const std::string& cell = k < cells.size() ? cells[k] : std::string();
      const std::string pad(width[k] - std::min(width[k], shown_width(cell)), ' ');
      out += k == 0 ? "" : "  ";
      out += t.columns[k].numeric ? pad + cell : cell + pad;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
  };
  std::string head;
  line(headings[0], head);
  const bool units = std::any_of(headings[1].begin(), headings[1].end(),
                                 [](const std::string& u) { return !u.empty(); });
  if (units) line(headings[1], head);
  std::string body;
  body.reserve(t.rows.size() * (head.size() + 2));
  for (const std::vector<std::string>& row : t.rows) line(row, body);
  page.text_element("pre", {{"class", "values-head"}}, head);
  page.text_element("pre", {{"class", "values-text"}}, body);
}

void write_table_body(XmlWriter& page, const ValueTable& t) {
  if (t.rows.size() > kTextTableRows) {
    write_text_table(page, t);
  } else {
    write_html_table(page, t);
  }
  for (const std::string& note : t.notes) page.text_element("p", {{"class", "note"}}, note);
}

}  // namespace

void write_table_section(XmlWriter& page, const ValueTable& table, Fold fold) {
  if (fold == Fold::kOpen) {
    page.open("section", {{"class", "table"}, {"id", table.id}});
    page.text_element("h3", {}, table.caption);
    write_table_body(page, table);
    page.close();
    return;
  }
  page.open("details", {{"class", "table"}, {"id", table.id}});
  const size_t n = table.rows.size();
  page.text_element("summary", {},
                    table.caption + " (" + std::to_string(n) + (n == 1 ? " linha)" : " linhas)"));
  write_table_body(page, table);
  page.close();
}

}  // namespace grelha
