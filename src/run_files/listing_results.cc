// Reading the result reports back from a listing file, in the order the
// results phase writes them: per case its heading, the displacements, the
// end forces, the resultants, the equilibrium check (when there is one)
// and the forces along the bars that ask for them.
#include "run_files/listing_results.h"

#include <cstdlib>
#include <string_view>

#include "results/report_layouts.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/layout_writer.h"
#include "run/padded_name.h"
#include "run_files/printed_fields.h"

namespace grelha {
namespace {

// ListingCursor::fail appends this to every complaint, so the messages passed to it carry only
// their own part.
constexpr const char* kNotFinished = ": not the listing of a finished run of this data file";
constexpr const char* kEnded = "the listing ends in the middle of the results";

// The lines are views into `text`, which must outlive them. A final newline adds no empty line
// after it, and a last line without one is still kept: "a\n\nb" and "a\n\nb\n" both give "a", ""
// and "b".
std::vector<std::string_view> split_lines(const std::string& text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// One record of a data line's layout: the line rendered from sample values,
// and its fields.  A line fits when it has the template's length and its
// text outside the fields; the blanks just before an integer field may
// hold the digits of a number too wide for it.
class LineShape {
 public:
  LineShape(LayoutText layout, size_t record, const std::vector<Value>& sample)
      : template_(render_layout(layout, sample).at(record)),
        fields_(layout_field_columns(layout).at(record)),
        free_(template_.size(), false),
        loose_(template_.size(), false) {
    for (const FieldColumns& f : fields_) {
      // The bound on free_.size() keeps a field that reaches past the rendered line from marking
      // columns that do not exist.
      for (size_t c = f.first; c < f.first + f.width && c < free_.size(); ++c) free_[c] = true;
      if (!f.integer) continue;
      // Walks left from the field and stops at the first character of the template that is no
      // blank, so fixed text before the field is still compared.
      for (size_t c = f.first; c > 0 && template_[c - 1] == ' '; --c) loose_[c - 1] = true;
    }
  }

  bool fits(std::string_view line) const {
    // The lengths are compared first because the loop indexes the template, free_ and loose_ by
    // the columns of the line.
    if (line.size() != template_.size()) return false;
    for (size_t c = 0; c < line.size(); ++c) {
      // A field's own columns take any character, so a value printed as asterisks still fits.
      if (free_[c] || line[c] == template_[c]) continue;
      const bool digit = (line[c] >= '0' && line[c] <= '9') || line[c] == '-';
      if (!(loose_[c] && digit)) return false;
    }
    return true;
  }
  std::vector<std::string> cut(std::string_view line) const { return line_fields(line, fields_); }
  // The integer of field k with the digits that ran into the blanks before
  // it; 0 when it is no number (asterisks).
  int32_t integer(std::string_view line, size_t k) const {
    // Takes the line from its first column, not from the field's, so it works only where nothing
    // but blanks or the number's own digits stand before the field. With a field of 4 columns, "
    // 12345" gives 12345, where the cut alone would give "2345".
    const std::string text(line.substr(0, fields_[k].first + fields_[k].width));
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol must have used the text up to its end; asterisks or a blank field leave `end` short
    // of it and give 0.
    return end != nullptr && *end == '\0' ? static_cast<int32_t>(v) : 0;
  }

 private:
  // Declared first because the constructor sizes free_ and loose_ from it, and members are
  // initialised in the order of declaration.
  std::string template_;
  std::vector<FieldColumns> fields_;
  std::vector<bool> free_;   // columns of a field
  std::vector<bool> loose_;  // blanks before an integer field
};

class ListingCursor {
 public:
  ListingCursor(const std::vector<std::string_view>& lines, const std::string& path)
      : lines_(lines), path_(path) {}

  bool at_end() const { return pos_ >= lines_.size(); }
  // Past the end this gives an empty view, which looks just like a blank line; callers tell the
  // two apart with at_end() or has().
  std::string_view peek(size_t ahead = 0) const {
    return pos_ + ahead < lines_.size() ? lines_[pos_ + ahead] : std::string_view();
  }
  bool has(size_t count) const { return pos_ + count <= lines_.size(); }
  std::string_view next() {
    if (at_end()) fail(kEnded);
    return lines_[pos_++];
  }
  // Counts from 1. The position moves only after a line was accepted, so a complaint carries the
  // number of the line that did not fit.
  long record() const { return static_cast<long>(pos_) + 1; }  // of the next line
  void seek(size_t pos) { pos_ = pos; }
  size_t pos() const { return pos_; }
  [[noreturn]] void fail(const std::string& what) const {
    fatal(kListingUnit, path_, record(), what + kNotFinished);
  }
  const std::string& path() const { return path_; }

  // Every record of the heading, exactly.
  void expect(const std::vector<std::string>& records) {
    for (const std::string& r : records) {
      // Without this test a listing cut off before a blank record would pass, since peek() at the
      // end equals "".
      if (at_end()) fail(kEnded);
      if (peek() != r) fail("'" + std::string(peek()) + "' where '" + r + "' belongs");
      ++pos_;
    }
  }
  // The next line, fitting the shape; `what` names it in the complaint.
  std::string_view fitting(const LineShape& shape, const std::string& what) {
    if (at_end()) fail(kEnded);
    if (!shape.fits(peek())) fail("no line of " + what + " here");
    return lines_[pos_++];
  }

 private:
  // Both references belong to the caller and must outlive the cursor.
  const std::vector<std::string_view>& lines_;
  const std::string& path_;
  size_t pos_ = 0;
};

template <size_t N>
std::array<std::string, N> first_fields(const std::vector<std::string>& fields, size_t from) {
  std::array<std::string, N> a;
  for (size_t k = 0; k < N; ++k) a[k] = fields.at(from + k);
  return a;
}

// The sample values only give each layout something to render; the number before them picks the
// record. Both end force shapes take the same nine values because their two records belong to one
// layout: five fields in the first, four in the second.
struct Shapes {
  LineShape displacement{kDisplacementLine, 0, {0, 0.0f, 0.0f, 0.0f}};
  LineShape end_initial{kEndForcesLines, 0, {0, 0, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f}};
  LineShape end_final{kEndForcesLines, 1, {0, 0, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f}};
  LineShape resultant{kResultantLine, 0, {0, 0.0f, 0.0f, 0.0f}};
  LineShape reactions{kEquilibriumCheck, 1, {0.0f, 0.0f, 0.0f}};
  LineShape loads{kEquilibriumCheck, 2, {0.0f, 0.0f, 0.0f}};
  LineShape percent{kEquilibriumCheck, 3, {0.0f, 0.0f, 0.0f}};
  LineShape station{kStationLine, 0, {0, 0, 0.0f, 0.0f, 0.0f}};
  std::vector<std::string> displacement_heading = render_layout(kDisplacementHeading, {});
  std::vector<std::string> end_forces_heading = render_layout(kEndForcesHeading, {});
  std::vector<std::string> resultant_heading = render_layout(kResultantHeading, {});
  std::vector<std::string> stations_heading = render_layout(kStationsHeading, {});
};

// The line after the case heading of the case; fatal when the listing
// holds none from `from` on.
size_t find_case(const std::vector<std::string_view>& lines, size_t from,
                 const std::string& case_name, const std::string& grid_name,
                 const std::string& path) {
  // The name goes in with its padding, since the title line is compared whole.
  const std::vector<std::string> heading =
      render_layout(kCaseHeading, {Value::chars(case_name), grid_name});
  // The records: a blank line, a rule, the title, a rule.
  for (size_t k = from + 1; k + 1 < lines.size(); ++k) {
    if (lines[k] == heading[2] && lines[k - 1] == heading[1] && lines[k + 1] == heading[3]) {
      return k + 2;
    }
  }
  // Only the message uses the trimmed name.
  std::string name = case_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  fatal(kListingUnit, path, 0,
        "holds no results of load case " + name +
            ": the report needs the listing of a finished run in its file (answer Enter to "
            "grelha's question of the listing unit)");
}

void read_nodes(ListingCursor& c, const LineShape& shape, int32_t node_count, const char* what,
                std::vector<std::array<std::string, 3>>& out) {
  out.reserve(static_cast<size_t>(node_count));
  for (int32_t n = 1; n <= node_count; ++n) {
    const std::string_view line =
        c.fitting(shape, std::string(what) + " of node " + std::to_string(n));
    // Field 0 is the printed node number, which is skipped: node n gets index n - 1 by its place
    // in the listing.
    out.push_back(first_fields<3>(shape.cut(line), 1));
  }
}

// Each bar takes three records: the initial end, the final end and a blank line. The first line
// has the bar and node numbers before its forces, the second only the node number, hence the
// fields from 2 and from 1.
void read_end_forces(ListingCursor& c, const Shapes& s, int32_t bar_count, PrintedCase& pc) {
  pc.end_forces.reserve(static_cast<size_t>(bar_count));
  for (int32_t b = 1; b <= bar_count; ++b) {
    const std::string what = "end forces of bar " + std::to_string(b);
    const std::vector<std::string> first = s.end_initial.cut(c.fitting(s.end_initial, what));
    const std::vector<std::string> second = s.end_final.cut(c.fitting(s.end_final, what));
    c.expect({""});
    pc.end_forces.push_back({first[2], first[3], first[4], second[1], second[2], second[3]});
  }
}

void read_equilibrium(ListingCursor& c, const Shapes& s, PrintedCase& pc) {
  // The check is optional: when its blank line and reactions line are not next, nothing is
  // consumed and the forces along the bars are tried at the same place. Past this test all five
  // records are required, and a misfit is fatal.
  if (!c.has(5) || c.peek() != "" || !s.reactions.fits(c.peek(1))) return;
  c.next();
  pc.has_equilibrium = true;
  pc.equilibrium_record = c.record();
  // Of the three fields of each line only the first is kept.
  pc.equilibrium[0] = s.reactions.cut(c.fitting(s.reactions, "the sum of the reactions"))[0];
  pc.equilibrium[1] = s.loads.cut(c.fitting(s.loads, "the sum of the loads"))[0];
  pc.equilibrium[2] = s.percent.cut(c.fitting(s.percent, "the percent error"))[0];
  c.expect({""});
}

void read_stations(ListingCursor& c, const Shapes& s, PrintedCase& pc) {
  const std::vector<std::string>& heading = s.stations_heading;
  if (!c.has(heading.size())) return;
  for (size_t k = 0; k < heading.size(); ++k) {
    // The whole heading is looked at before any of it is consumed, so a case without stations
    // leaves the cursor where it was.
    if (c.peek(k) != heading[k]) return;
  }
  c.expect(heading);
  // The line between bars holds one blank, not nothing, so it is compared with " ". The first
  // block that does not match ends the case quietly; find_case then searches on from there.
  while (c.has(12) && c.peek() == " " && s.station.fits(c.peek(1))) {
    c.next();
    PrintedStations ps;
    ps.record = c.record();
    for (size_t k = 0; k < ps.values.size(); ++k) {
      const std::string_view line = c.fitting(s.station, "a station");
      // The bar number is taken from the first station line only, through integer() so that a
      // number wider than its field is read whole.
      if (k == 0) ps.bar = s.station.integer(line, 0);
      ps.values[k] = first_fields<3>(s.station.cut(line), 2);
    }
    pc.stations.push_back(ps);
  }
}

}  // namespace

// The case names must be in the order of the listing, because each search starts where the
// previous case ended; a name given twice therefore finds two successive headings. The steps for
// one case follow the order of the printed reports and share one cursor.
std::vector<PrintedCase> parse_listing_results(const std::string& text, const std::string& path,
                                               const std::vector<std::string>& case_names,
                                               const std::string& grid_name, int32_t node_count,
                                               int32_t bar_count) {
  const std::vector<std::string_view> lines = split_lines(text);
  const Shapes shapes;
  ListingCursor c(lines, path);
  std::vector<PrintedCase> cases;
  size_t from = 0;
  for (const std::string& name : case_names) {
    c.seek(find_case(lines, from, name, grid_name, path));
    PrintedCase pc;
    pc.case_name = name;
    c.expect(shapes.displacement_heading);
    read_nodes(c, shapes.displacement, node_count, "displacements", pc.displacements);
    c.expect(shapes.end_forces_heading);
    read_end_forces(c, shapes, bar_count, pc);
    c.expect(shapes.resultant_heading);
    // Taken after the heading, so it is the line of the first node's resultants.
    pc.resultants_record = c.record();
    read_nodes(c, shapes.resultant, node_count, "resultants", pc.resultants);
    read_equilibrium(c, shapes, pc);
    read_stations(c, shapes, pc);
    from = c.pos();
    cases.push_back(std::move(pc));
  }
  return cases;
}

}  // namespace grelha
