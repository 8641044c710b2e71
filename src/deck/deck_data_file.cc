// Writing the generated data file section by section, each record by the
// layout of the program's keyword table that reads it back.
#include "deck/deck_data_file.h"

#include <algorithm>
#include <cstdio>

#include "deck/record_series.h"
#include "geometry/geometry_keywords.h"
#include "loading/load_case.h"
#include "run/card_writer.h"
#include "run/check.h"
#include "run/version.h"

namespace grelha {
namespace {

// Turns a finished deck model into the text of a data file. deck_data_text passes one DataWriter
// through the section writers in file order, and the writer collects the text and puts in a
// keyword line whenever the section changes. Bars, restraints, hinges and loads are first
// described as SeriesItems; find_series groups them, and a group of several becomes one generating
// record while a lone item gets a plain one. Model indices count from 0 and file numbers from 1,
// number() making the step.
constexpr double kSelfWeight = -1.0;  // the acceleration that gives a bar's own weight

// Records, each section opened by its keyword when the keyword changes.
class DataWriter {
 public:
  void line(const std::string& text) { text_ += text + "\n"; }
  void open(const std::string& keyword) {
    // Consecutive records of one section share a single keyword line; title, by contrast, writes
    // its line unconditionally.
    if (section_ != keyword) title(keyword);
  }
  void title(const std::string& keyword) {
    std::string t = keyword;
    // Only the printed line loses its trailing blanks, "BAR " becoming BAR. section_ keeps the
    // padded form, because open compares it with the padded keyword of the next record.
    t.erase(t.find_last_not_of(' ') + 1);
    line(t);
    section_ = keyword;
  }
  // A data record of a geometry section or of a load command, by the
  // layout of the program's keyword table.
  void record(const GeometryKeyword& row, std::vector<CardValue> values) {
    open(std::string(row.text));
    // The blank text fills the first field of the layout, so callers list only the values that
    // follow it.
    values.insert(values.begin(), CardValue::of_text(""));
    line(card_record(row.layout, values));
  }
  void record(const LoadCommand& row, std::vector<CardValue> values) {
    open(row.keyword);
    values.insert(values.begin(), CardValue::of_text(""));
    line(card_record(row.layout, values));
  }
  // After a load case's name, which is no section: its first command opens one.
  void no_section() { section_.clear(); }
  // Moves the text out, so this is the last call on a writer.
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  std::string section_;
};

// The keyword is passed with its padding, as in "NO  ". The check asks for a reading routine as
// well as a row, which ties each record written to a section the program can read.
const GeometryKeyword& geometry(const char* keyword) {
  const GeometryKeyword* row = find_geometry_keyword(keyword);
  GRELHA_CHECK(row != nullptr && row->read_section != nullptr, "no geometry section of that name");
  return *row;
}

const LoadCommand& load_command(const char* keyword) {
  const LoadCommand* row = find_load_command(keyword);
  GRELHA_CHECK(row != nullptr && row->run != nullptr, "no load command of that name");
  return *row;
}

// Seven significant digits without trailing zeros, for the notes only: 30.0 gives 30 and 12345678
// gives 1.234568e+07.
std::string figure(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", v);
  return buffer;
}

long number(size_t index) { return static_cast<long>(index) + 1; }

void write_notes(DataWriter& w, const DeckModel& m, const std::string& deck_name) {
  const DeckMesh& mesh = m.mesh;
  w.line(std::string("OPTE grelha-deck ") + kVersion + ": generated from " + deck_name +
         " (records OPTE are notes, which grelha skips)");
  // The band width follows from the largest difference at three equations a node: a difference of
  // 7 gives 3 x (7 + 1) = 24.
  w.line("OPTE " + std::string(mesh.kind == MeshKind::kOblique ? "oblique" : "orthogonal") +
         " mesh, skew " + figure(m.input.skew) + " degrees; " + std::to_string(mesh.nodes.size()) +
         " nodes numbered " + (mesh.numbered_along ? "along the deck" : "across the deck") + ", " +
         std::to_string(mesh.bars.size()) + " bars; band width " +
         std::to_string(3 * (mesh.largest_difference + 1)));
  for (const DeckCase& c : m.cases) {
    std::string note = "OPTE load case " + c.name + ": " + figure(c.total) + " downwards in all";
    if (!c.self_weight.empty()) note += " (" + c.self_weight + ")";
    w.line(note);
  }
}

void write_headings(DataWriter& w, const DeckInput& deck, const std::string& deck_name) {
  // Only the last extension is cut, and a name without a dot is kept whole, since rfind then
  // returns npos. "ponte.v2.txt" ends up as PONTE.V2.
  std::string stem = deck_name.substr(0, deck_name.rfind('.'));
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const std::string project =
      deck.project.empty() ? "GERADO POR GRELHA-DECK DE " + deck_name : deck.project;
  // The three headings have a fixed order, and an empty client still gets its line.
  w.line(card_record("(A60)", {CardValue::of_text(project)}));
  w.line(card_record("(A60)", {CardValue::of_text(deck.client)}));
  w.line(
      card_record("(A20)", {CardValue::of_text(deck.grid_name.empty() ? stem : deck.grid_name)}));
}

// The rows of the numbering: consecutive nodes on one transverse line (or
// on one line along the deck).
std::vector<NodeRow> node_rows(const DeckMesh& mesh) {
  std::vector<NodeRow> rows;
  for (size_t n = 0; n < mesh.nodes.size(); ++n) {
    const MeshNode& node = mesh.nodes[n];
    // A row ends where the line or station differs from that of the node before, so the nodes must
    // already be in numbering order. The first node is never "same", which guarantees a row for
    // rows.back(). With 5 nodes at each station, rows begin at nodes 1, 6 and 11.
    const bool same = n > 0 && (mesh.numbered_along ? mesh.nodes[n - 1].line == node.line
                                                    : mesh.nodes[n - 1].station == node.station);
    if (!same) rows.push_back({number(n), {}});
    rows.back().at.push_back(node.at);
  }
  return rows;
}

void write_nodes(DataWriter& w, const DeckMesh& mesh) {
  for (const NodeCommand& c : node_commands(node_rows(mesh), mesh.tolerance())) {
    switch (c.kind) {
      case NodeCommand::Kind::kNode:
        w.record(geometry("NO  "), {c.first, c.from.x, c.from.y});
        break;
      case NodeCommand::Kind::kLine:
        w.record(geometry("NOGL"),
                 {c.first, c.last, c.increment, c.from.x, c.from.y, c.to.x, c.to.y});
        break;
      case NodeCommand::Kind::kPlane:
        // A plane takes two consecutive records of one layout: the first row with the increment
        // along it, then the last row with the increment between rows.
        w.record(geometry("NOGP"),
                 {c.first, c.last, c.increment, c.from.x, c.from.y, c.to.x, c.to.y});
        w.record(geometry("NOGP"), {c.last_row_first, c.last_node, c.row_increment, c.last_from.x,
                                    c.last_from.y, c.last_to.x, c.last_to.y});
        break;
    }
  }
}

void write_bars(DataWriter& w, const DeckMesh& mesh) {
  std::vector<SeriesItem> items;
  for (size_t b = 0; b < mesh.bars.size(); ++b) {
    const MeshBar& bar = mesh.bars[b];
    // Start and end nodes go in as numbers because a BARG record gives a step for each. Property
    // and diagram go in as text because the record states them once for the whole series.
    items.push_back({number(b),
                     {number(bar.start), number(bar.end)},
                     card_record("(2I5)", {long{bar.property}, bar.diagram ? 1L : 0L})});
  }
  for (const MemberSeries& s : find_series(items)) {
    const MeshBar& bar = mesh.bars[s.first];
    const long option = bar.diagram ? 1 : 0;
    if (s.count == 1) {
      w.record(geometry("BAR "),
               {number(s.first), number(bar.start), number(bar.end), long{bar.property}, option});
      continue;
    }
    // The steps are taken from the first two members. Converting to long before subtracting lets a
    // falling numbering give a negative step, 10 to 8 giving -2. Bars 1 to 3 joining nodes 1-2,
    // 2-3 and 3-4 give 1, 3, 1, then 1, 1 for the start and 2, 1 for the end.
    const MeshBar& next = mesh.bars[s.members[1]];
    w.record(
        geometry("BARG"),
        {number(s.first), number(s.members.back()), s.increment, number(bar.start),
         static_cast<long>(next.start) - static_cast<long>(bar.start), number(bar.end),
         static_cast<long>(next.end) - static_cast<long>(bar.end), long{bar.property}, option});
  }
}

void write_properties(DataWriter& w, const DeckModel& m) {
  // Properties are numbered by their place in the vector, from 1. write_bars prints bar.property
  // unchanged, so that field must already count from 1, whereas s.material counts from 0.
  for (size_t p = 0; p < m.properties.size(); ++p) {
    const PropertySet& s = m.properties[p];
    w.record(geometry("PROP"), {number(p), number(s.material), static_cast<double>(s.area),
                                static_cast<double>(s.inertia), static_cast<double>(s.torsion),
                                static_cast<double>(s.height)});
  }
  for (size_t k = 0; k < m.input.materials.size(); ++k) {
    const Material& mat = m.input.materials[k];
    w.record(geometry("MATL"), {number(k), mat.e, mat.g, mat.weight, mat.thermal});
  }
}

void write_restraints(DataWriter& w, const DeckModel& m) {
  std::vector<SeriesItem> items;
  for (const NodeRestraint& r : m.restraints) {
    const auto& c = r.codes;
    const auto& k = r.springs;
    // All codes and springs go into the text, since a RESG record holds one set of them, taken
    // from the first member, for every node of the series.
    items.push_back(
        {number(r.node),
         {},
         card_record("(3I5,3F10.0)", {long{c[0]}, long{c[1]}, long{c[2]}, k[0], k[1], k[2]})});
  }
  for (const MemberSeries& s : find_series(items)) {
    // There is one item per restraint, in the same order, so a position in items is also a
    // position in m.restraints.
    const NodeRestraint& r = m.restraints[s.first];
    const auto& c = r.codes;
    const auto& k = r.springs;
    if (s.count == 1) {
      w.record(geometry("RES "),
               {number(r.node), long{c[0]}, long{c[1]}, long{c[2]}, k[0], k[1], k[2]});
    } else {
      w.record(geometry("RESG"),
               {number(r.node), number(m.restraints[s.members.back()].node), s.increment,
                long{c[0]}, long{c[1]}, long{c[2]}, k[0], k[1], k[2]});
    }
  }
}

void write_hinges(DataWriter& w, const DeckMesh& mesh) {
  std::vector<SeriesItem> items;
  for (size_t b = 0; b < mesh.bars.size(); ++b) {
    if (mesh.bars[b].hinged) items.push_back({number(b), {}, ""});
  }
  for (const MemberSeries& s : find_series(items)) {
    // Here items holds hinged bars only, so s.first is a position in items and not a bar index.
    // Hinged bars 4, 8 and 12 sit at positions 0 to 2 and give the record 4, 12, 4, 1, 1.
    const long first = items[s.first].number;
    if (s.count == 1) {
      w.record(geometry("ROT "), {first, 1L, 1L});
    } else {
      w.record(geometry("ROTG"), {first, items[s.members.back()].number, s.increment, 1L, 1L});
    }
  }
}

void write_case(DataWriter& w, const DeckCase& c) {
  w.line(c.name);
  w.no_section();
  std::vector<SeriesItem> weighed;
  for (size_t b : c.weighed) weighed.push_back({number(b), {}, ""});
  for (const MemberSeries& s : find_series(weighed)) {
    const long first = weighed[s.first].number;
    if (s.count == 1) {
      w.record(load_command("ACE "), {first, kSelfWeight});
    } else {
      w.record(load_command("ACEG"),
               {first, weighed[s.members.back()].number, s.increment, kSelfWeight});
    }
  }
  std::vector<SeriesItem> loads;
  for (const BarLoad& l : c.loads) {
    loads.push_back(
        {number(l.bar), {}, card_record("(3F10.0)", {l.p, l.length_ratio, l.start_ratio})});
  }
  for (const MemberSeries& s : find_series(loads)) {
    const BarLoad& l = c.loads[s.first];
    // Ratios slightly outside the bar are brought to its ends, 1.0000002 being written as 1. The
    // grouping above was made with the values before this step.
    const double length = std::clamp(l.length_ratio, 0.0, 1.0);
    const double start = std::clamp(l.start_ratio, 0.0, 1.0);
    if (s.count == 1) {
      w.record(load_command("CBR "), {number(l.bar), 1L, l.p, length, start});
    } else {
      w.record(load_command("CBRG"), {number(l.bar), number(c.loads[s.members.back()].bar),
                                      s.increment, 1L, l.p, length, start});
    }
  }
  // Closes the case even when it has neither weighed bars nor loads.
  w.title("FIMC");
}

}  // namespace

std::string deck_data_text(const DeckModel& m, const std::string& deck_name) {
  DataWriter w;
  write_notes(w, m, deck_name);
  write_headings(w, m.input, deck_name);
  write_nodes(w, m.mesh);
  write_bars(w, m.mesh);
  write_properties(w, m);
  write_restraints(w, m);
  write_hinges(w, m.mesh);
  w.title("FIMG");
  for (const DeckCase& c : m.cases) write_case(w, c);
  w.title("FIME");
  return w.take();
}

}  // namespace grelha
