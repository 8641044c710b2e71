// Writing the page of the envelopes.
#include "envelope/envelope_page.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "envelope/envelope_lines.h"
#include "pictures/force_extremes.h"
#include "pictures/force_kind.h"
#include "pictures/html_page.h"
#include "pictures/model_section.h"
#include "pictures/run_identity.h"
#include "pictures/value_table.h"
#include "run/version.h"
#include "run_files/printed_fields.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// The ids of the full tables of a set, by quantity.
constexpr const char* kQuantityIds[kQuantityCount] = {"cortante", "fletor", "torcor"};

// Ids count from 1 while k counts from 0, so the first reported set is "conjunto-1". The links at
// the top, the section itself and the parts of the print frame all take the id from here, and the
// set's tables and pictures add their own suffix to it, so a change here moves them all together.
std::string set_id(size_t k) { return "conjunto-" + std::to_string(k + 1); }

// Keeps only the last component of a path, so the headings, the identity and the print footer show
// a name without its directories.
std::string file_name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The tool's run: its version, now, and the two files it read as they are.
RunIdentity envelope_identity(const EnvelopeReport& report) {
  RunIdentity id;
  id.program = std::string("GRELHA-ENVELOPE ") + kVersion;
  id.date = utc_date_now();
  // The pair holds the path by reference, so report must outlive the loop, as it does here. The
  // order of the two entries is the order in which the files are listed in the identity.
  for (const auto& [role, path] :
       {std::pair<const char*, const std::string&>{"DADOS", report.data_file},
        {"CARGAS MOVEIS", report.input_file}}) {
    // A file that gives no digest still gets its entry, with its role, its name and an empty
    // digest, so the page is written all the same.
    const std::optional<FileDigest> d = digest_file(path);
    id.files.push_back({role, file_name(path), d ? *d : FileDigest{}});
  }
  return id;
}

void write_headings(XmlWriter& page, const EnvelopeReport& report, const RunIdentity& identity,
                    const std::string& listing_name) {
  page.text_element("h1", {}, "GRELHA: " + trimmed_text(report.plan->grid_name));
  page.text_element("p", {{"class", "heading"}},
                    "GRELHA-ENVELOPE: CARGAS MOVEIS, COMBINACOES E ENVOLTORIAS");
  page.text_element("p", {{"class", "heading"}},
                    "ARQUIVO DE DADOS: " + file_name(report.data_file) +
                        " | ARQUIVO DAS CARGAS MOVEIS E COMBINACOES: " +
                        file_name(report.input_file) + " | LISTAGEM: " + listing_name);
  page.text_element("p", {{"class", "heading"}},
                    units_heading(report.options.units, "grelha-envelope"));
  for (const std::string& line : identity_lines(identity)) {
    page.text_element("p", {{"class", "identity"}}, line);
  }
  page.open("nav");
  page.text_element("a", {{"href", "#modelo"}}, "MODELO");
  // The same test as the early return of write_moving_loads: the link and its section are written
  // together or not at all.
  if (!report.moving.empty()) page.text_element("a", {{"href", "#cargas-moveis"}}, "CARGAS MOVEIS");
  // k is the place of the set on the page and gives the id; report.reported[k] is its index in
  // report.sets and gives the name. The two differ as soon as a set is left out of the reported
  // ones, so they must not be exchanged.
  for (size_t k = 0; k < report.reported.size(); ++k) {
    page.text_element("a", {{"href", "#" + set_id(k)}}, report.sets[report.reported[k]].name);
  }
  page.close();
}

// k serves only to number the table's id from 1; the data come from m, whose load refers to its
// vehicle and lane by index into the input's lists.
ValueTable positions_table(const EnvelopeReport& report, const MovingLoadRun& m, size_t k) {
  const Units& u = report.options.units;
  ValueTable t;
  t.id = "carga-movel-" + std::to_string(k + 1);
  t.caption = "CARGA MOVEL " + m.load->name + ": VEICULO " +
              report.input->vehicles[m.load->vehicle].name + " NA FAIXA " +
              report.input->lanes[m.load->lane].name;
  t.columns = {{"POSICAO", true},
               {column_heading("DISTANCIA", Dimension::kLength, u), true},
               {column_heading("X", Dimension::kLength, u), true},
               {column_heading("Y", Dimension::kLength, u), true},
               {"RODAS NO TABULEIRO", true},
               {"RODAS FORA", true},
               {column_heading("DISTRIB. FORA", Dimension::kLength, u), true},
               {column_heading("CARGA NO TABULEIRO", Dimension::kForce, u), true}};
  // Each row is a listing line cut into its fields, so the columns above must stand in the order
  // of the fields of kPositionLine. Positions are numbered from 1, as p + 1.
  const FieldPrinter line(kPositionLine);
  for (size_t p = 0; p < m.positions.size(); ++p) {
    t.rows.push_back(line(position_values(m.positions[p], p + 1)));
  }
  t.notes.push_back(
      "X, Y: O PONTO DE REFERENCIA DO VEICULO. FORA: DEIXADO DE FORA, FORA DO "
      "TABULEIRO.");
  return t;
}

void write_moving_loads(HtmlPage& html, const EnvelopeReport& report) {
  // Leaves before the section is opened, so a run without moving loads gets neither an empty
  // section nor a heading.
  if (report.moving.empty()) return;
  XmlWriter& page = html.page();
  page.open("section", {{"id", "cargas-moveis"}});
  page.text_element("h2", {}, "CARGAS MOVEIS");
  for (size_t k = 0; k < report.moving.size(); ++k) {
    write_table_section(page, positions_table(report, report.moving[k], k), Fold::kFolded);
  }
  page.close();
}

// The largest of the largest values and the smallest of the smallest over
// some entries, the first in the listing's order kept on a tie.
struct ExtremeSearch {
  // False until the first offer; until then the values below are mere zeros and the items are 0,
  // which is no bar or node, as both count from 1.
  bool any = false;
  float high = 0.0f, low = 0.0f;
  int32_t high_item = 0, low_item = 0;  // the bar or the node
  // The station of each extreme; for nodes the callers offer -1, and it is then not printed.
  int high_station = 0, low_station = 0;

  // The two extremes are sought independently, so one entry may give both. The comparisons are
  // strict, so the order of the calls settles ties: with 5.0 offered at bar 1, station 10, and
  // again at bar 2, station 0, bar 1 stays.
  void offer(const ResultSet& s, size_t entry, int32_t item, int station) {
    if (!any || s.largest[entry] > high) {
      high = s.largest[entry];
      high_item = item;
      high_station = station;
    }
    if (!any || s.smallest[entry] < low) {
      low = s.smallest[entry];
      low_item = item;
      low_station = station;
    }
    // Set only after both tests, so the first offer fills both extremes. Set between them, it
    // would leave low at its initial 0.0 whenever all the values are positive: from 3 and 7 the
    // smallest would come out as 0.
    any = true;
  }
};

// Value, place, station and origin of the largest, then of the smallest,
// each from the listing's line of its place.
std::vector<std::string> extreme_cells(const ExtremeSearch& e, const FieldPrinter& line,
                                       const std::vector<Value>& high_line,
                                       const std::vector<Value>& low_line, const char* place,
                                       bool stations) {
  // Ten cells, as in the full case below: value, place, station and origin of the largest (0 to
  // 3), the same of the smallest (4 to 7), then the concurrent values of each (8 and 9). It must
  // come before the printing, since the callers pass empty lines when nothing was offered.
  if (!e.any) return {"-", "", "", "", "-", "", "", "", "", ""};
  const std::vector<std::string> high = line(high_line);
  const std::vector<std::string> low = line(low_line);
  // Fields of a listing line: 2 and 3 are the largest value and its origin, 4 and 5 the smallest
  // and its origin, 6 and 7 go with the largest, 8 and 9 with the smallest. Each of the two lines
  // also holds the other extreme of its own place, which is not that of the whole search, so only
  // its own half is used.
  std::vector<std::string> cells{high[2],
                                 place + std::to_string(e.high_item),
                                 stations ? station_text(e.high_station) : "",
                                 high[3],
                                 low[4],
                                 place + std::to_string(e.low_item),
                                 stations ? station_text(e.low_station) : "",
                                 low[5],
                                 high[6] + " / " + high[7],
                                 low[8] + " / " + low[9]};
  // A residue beside the other extreme is none, as in grelha-svg's table:
  // its value, place, station, origin and concurrent values left out.
  const double magnitude =
      std::max(std::fabs(static_cast<double>(e.high)), std::fabs(static_cast<double>(e.low)));
  // For each extreme, the first of its four neighbouring cells and the cell of its concurrent
  // values: 0 to 3 with 8, and 4 to 7 with 9. A change in the order of the cells above must be
  // made here too.
  const struct {
    float value;
    size_t first, concurrent;
  } entries[] = {{e.high, 0, 8}, {e.low, 4, 9}};
  for (const auto& entry : entries) {
    // Judged on the raw values, not on the printed text. With a largest of 250 and a smallest of
    // -0.1 the magnitude is 250, and by the 0,1 % of the table's note the limit is 0.25, so the
    // smallest becomes "-" and the largest stays.
    if (!negligible(static_cast<double>(entry.value), magnitude)) continue;
    cells[entry.first] = "-";
    for (size_t k = entry.first + 1; k < entry.first + 4; ++k) cells[k].clear();
    cells[entry.concurrent].clear();
  }
  return cells;
}

// A short name without its leading blanks.
std::string trimmed(const char* name) {
  std::string t = name;
  // The name must hold at least one character that is not a blank; the search would otherwise find
  // no position and substr would throw.
  return t.substr(t.find_first_not_of(' '));
}

// Three blocks of rows, for bars, supports and displacements, work alike: an ExtremeSearch over
// the raw results finds the places, lines gives the listing's values there, and extreme_cells cuts
// them into ten cells. With the heading of the row in front they fill the eleven columns.
ValueTable extremes_table(const EnvelopeReport& report, size_t set, const SetLines& lines,
                          const std::string& id) {
  const Units& u = report.options.units;
  const ResultSet& s = report.sets[set];
  const EntryLayout& layout = report.layout;
  ValueTable t;
  t.id = id + "-extremos";
  t.caption = "EXTREMOS";
  t.columns = {{"GRANDEZA", false},     {"MAXIMO", true},       {"ONDE", false},
               {"SECAO", false},        {"ORIGEM", false},      {"MINIMO", true},
               {"ONDE", false},         {"SECAO", false},       {"ORIGEM", false},
               {"COM O MAXIMO", false}, {"COM O MINIMO", false}};
  // Each block has a printer for its own layout, but extreme_cells reads the same field numbers
  // from all three, so the layouts must keep their values and origins in the same fields.
  const FieldPrinter bar_line(lines.bar_layout());
  for (int q = 0; q < kQuantityCount; ++q) {
    const auto quantity = static_cast<Quantity>(q);
    ExtremeSearch e;
    // Bars outside, stations inside: this order decides which place is named on a tie, and the
    // table's note promises the first in the listing's order.
    for (int32_t b = 1; b <= layout.bar_count; ++b) {
      for (int k = 0; k < kStationCount; ++k) e.offer(s, layout.bar(b, quantity, k), b, k);
    }
    std::vector<std::string> row{column_heading(kQuantityTitles[q], kQuantityUnits[q], u)};
    // Both lines are asked for before extreme_cells can look at e.any, so the test is needed here
    // as well: without an offer the item is 0, and there is no bar 0 to read.
    const auto at = [&](int32_t b, int k) {
      return e.any ? lines.bar_values(b, quantity, k) : std::vector<Value>{};
    };
    for (std::string& c : extreme_cells(e, bar_line, at(e.high_item, e.high_station),
                                        at(e.low_item, e.low_station), "BARRA ", true)) {
      row.push_back(std::move(c));
    }
    t.rows.push_back(std::move(row));
  }
  const FieldPrinter node_line(lines.node_layout());
  for (int c = 0; c < kResultantCount; ++c) {
    ExtremeSearch e;
    for (int32_t n = 1; n <= layout.node_count; ++n) {
      // Only held directions take part, springs included, since the test excludes kFree alone. A
      // node may thus count for the force and not for a moment; when no node is held in a
      // direction, its row shows dashes.
      if (report.plan->node(n).support[static_cast<size_t>(c)] == Support::kFree) continue;
      e.offer(s, layout.node(n, c), n, -1);
    }
    const std::string name = std::string("REACAO ") + kResultantNames[c];
    std::vector<std::string> row{column_heading(name.c_str(), kResultantUnits[c], u)};
    const auto at = [&](int32_t n) {
      return e.any ? lines.node_values(n, c) : std::vector<Value>{};
    };
    for (std::string& cell :
         extreme_cells(e, node_line, at(e.high_item), at(e.low_item), "NO ", false)) {
      row.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  const FieldPrinter displacement_line(SetLines::kDisplacementLayout);
  for (int c = 0; c < kDisplacementCount; ++c) {
    ExtremeSearch e;
    for (int32_t n = 1; n <= layout.node_count; ++n) {
      // Numbers from 1 to node_count may include nodes that were not defined; they have no
      // displacement to offer and would otherwise compete for the extremes.
      if (report.plan->node(n).defined) e.offer(s, layout.displacement(n, c), n, -1);
    }
    std::vector<std::string> row{column_heading(kDisplacementNames[c], kDisplacementUnits[c], u)};
    const auto at = [&](int32_t n) {
      return e.any ? lines.displacement_values(n, c) : std::vector<Value>{};
    };
    for (std::string& cell :
         extreme_cells(e, displacement_line, at(e.high_item), at(e.low_item), "NO ", false)) {
      row.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  t.notes.push_back(
      "SECAO: X/L A PARTIR DO NO INICIAL DA BARRA. REACOES: NOS APOIOS, NAS "
      "DIRECOES FIXAS OU EM MOLA. DESLOCAMENTOS: EM TODOS OS NOS. EMPATES: O PRIMEIRO NA "
      "ORDEM DA LISTAGEM. -: NENHUM VALOR, OU SO MENORES QUE 0,1 % DO MAIOR VALOR ABSOLUTO DA "
      "GRANDEZA.");
  t.notes.push_back(
      "ORIGEM: O CASO, A CARGA MOVEL@POSICAO OU A COMBINACAO (COM AS POSICOES DE "
      "SUAS CARGAS MOVEIS) QUE DA O VALOR.");
  t.notes.push_back(
      "COM O MAXIMO, COM O MINIMO: AS OUTRAS DUAS GRANDEZAS DA SECAO (CORTANTE, M FLETOR, "
      "M TORCOR), DO APOIO (FORCA Z, MOMENTO X, MOMENTO Y) OU DO NO (DESLOC Z, ROTACAO X, "
      "ROTACAO Y) NA MESMA POSICAO E COMBINACAO.");
  return t;
}

// The listing's section of one quantity along the bars, line by line.
ValueTable bars_table(const EnvelopeReport& report, const SetLines& lines, const std::string& id,
                      int q) {
  const Units& u = report.options.units;
  const auto quantity = static_cast<Quantity>(q);
  ValueTable t;
  t.id = id + "-" + kQuantityIds[q];
  t.caption = std::string(kQuantityTitles[q]) + " AO LONGO DAS BARRAS";
  const std::string maximum = column_heading("MAXIMO", kQuantityUnits[q], u);
  const std::string minimum = column_heading("MINIMO", kQuantityUnits[q], u);
  // Six fixed columns, then the four of the loop below, stand for the ten fields of a bar line in
  // their order; the rows are taken over whole, so a column cannot be moved alone.
  t.columns = {{"BARRA", true},   {"REL X/L", true}, {maximum, true},
               {"ORIGEM", false}, {minimum, true},   {"ORIGEM", false}};
  // The concurrent values: the two other forces with the largest, then
  // with the smallest.
  for (const char* extreme : {"COM O MAXIMO: ", "COM O MINIMO: "}) {
    for (int w = 0; w < kQuantityCount; ++w) {
      // The quantity of the table is left out and the others keep their order. For the shear table
      // (q = 0) that gives bending moment and torque, first with the maximum and then with the
      // minimum.
      if (w == q) continue;
      t.columns.push_back(
          {column_heading((extreme + trimmed(kQuantityShort[w])).c_str(), kQuantityUnits[w], u),
           true});
    }
  }
  const FieldPrinter line(lines.bar_layout());
  t.rows.reserve(static_cast<size_t>(report.layout.bar_count) * kStationCount);
  for (int32_t b = 1; b <= report.layout.bar_count; ++b) {
    for (int k = 0; k < kStationCount; ++k) {
      std::vector<std::string> f = line(lines.bar_values(b, quantity, k));
      // The field holds the station in tenths of the bar; the suffix makes the fraction the
      // heading announces, so a 3 reads "3/10".
      f[1] += "/10";
      t.rows.push_back(std::move(f));
    }
  }
  return t;
}

// The listing's lines of the values of the nodes: three a node, each
// named with its unit; the two others of the node after the origins.
struct NodeTable {
  const char* suffix;
  const char* caption;
  const char* value_heading;
  const char* first_other;
  const char* second_other;
  // Must point to at least three entries, one for each value of a node, as nodes_table indexes it
  // by the number of the value.
  const Dimension* units;
  // Chooses the nodes: the supported ones if true, all the defined ones if false.
  bool supported_only;
  // Chooses both the line layout and the values printed through it; the two must always change
  // together.
  bool displacements;
  // Null when the table has no note.
  const char* note;
};

// The values go to the members by position, so a member added or moved in NodeTable must be
// followed here and in the table below.
constexpr NodeTable kSupportsTable{"-apoios",    "RESULTANTES NODAIS NOS APOIOS",
                                   "RESULTANTE", "1A OUTRA",
                                   "2A OUTRA",   kResultantUnits,
                                   true,         false,
                                   nullptr};
constexpr NodeTable kDisplacementsTable{
    "-deslocamentos",
    "DESLOCAMENTOS NODAIS",
    "DESLOCAMENTO",
    "1O OUTRO",
    "2O OUTRO",
    kDisplacementUnits,
    false,
    true,
    "DESLOCAMENTO Z E ROTACOES EM X E Y DE CADA NO; OS OUTROS DOIS NA ORDEM Z X Y, NA MESMA "
    "POSICAO E COMBINACAO."};

// The two tables of nodes share this code, and kind carries all their differences. As in
// bars_table, ten columns take the ten fields of a line, unpicked.
ValueTable nodes_table(const EnvelopeReport& report, const SetLines& lines, const std::string& id,
                       const NodeTable& kind) {
  const Units& u = report.options.units;
  ValueTable t;
  t.id = id + kind.suffix;
  t.caption = kind.caption;
  t.columns = {{"NO", true},
               {kind.value_heading, false},
               {"MAXIMO", true},
               {"ORIGEM", false},
               {"MINIMO", true},
               {"ORIGEM", false},
               {std::string("COM O MAXIMO: ") + kind.first_other, true},
               {kind.second_other, true},
               {std::string("COM O MINIMO: ") + kind.first_other, true},
               {kind.second_other, true}};
  const FieldPrinter line(kind.displacements ? SetLines::kDisplacementLayout : lines.node_layout());
  for (int32_t n = 1; n <= report.layout.node_count; ++n) {
    const PlanNode& node = report.plan->node(n);
    if (kind.supported_only ? !node.supported() : !node.defined) continue;
    for (int c = 0; c < 3; ++c) {
      std::vector<std::string> f =
          line(kind.displacements ? lines.displacement_values(n, c) : lines.node_values(n, c));
      // The unit changes from row to row, forces beside moments or displacements beside rotations,
      // so it is put after the name in each row and not in the column headings.
      f[1] += u.bracketed(kind.units[c]);
      t.rows.push_back(std::move(f));
    }
  }
  if (kind.note) t.notes.push_back(kind.note);
  return t;
}

// A set knows only its name, so its definition is sought by name in the input: combinations,
// envelopes, moving loads, then load models. The first match wins, so the order matters if two
// lists share a name. Without a match the text is empty, and so is the paragraph write_set makes
// of it.
std::string definition(const EnvelopeReport& report, const ResultSet& s) {
  for (const Combination& c : report.input->combinations) {
    if (c.name == s.name) return "COMBINACAO " + combination_text(c);
  }
  for (const EnvelopeSet& e : report.input->envelopes) {
    if (e.name == s.name) return "ENVOLTORIA " + envelope_text(e);
  }
  for (const MovingLoad& m : report.input->moving_loads) {
    if (m.name == s.name) {
            return "CARGA MOVEL " + m.name + ": VEICULO " + report.input->vehicles[m.vehicle].name +
             " NA FAIXA " + report.input->lanes[m.lane].name;
    }
  }
  for (const LoadModel& m : report.input->traffic.models) {
    if (m.name == s.name) return "MODELO DE CARGA " + m.name + ": " + m.table().title;
  }
  return "";
}

// k is the place of the set on the page; pictures must follow the order of kForceKinds, because
// the letter in each picture's id is taken from there. girders may be empty, and then no elevation
// is written.
void write_set(HtmlPage& html, const EnvelopeReport& report, size_t k, const SetPictures& pictures,
               const std::vector<std::string>& girders) {
  XmlWriter& page = html.page();
  const size_t set = report.reported[k];
  const ResultSet& s = report.sets[set];
  const std::string id = set_id(k);
  // One source of lines for the whole section: the extremes and the full tables take their values
  // from it, so the same place reads alike in both.
  const SetLines lines(report, set);
  page.open("section", {{"id", id}, {"class", "set"}});
  page.text_element("h2", {}, set_kind_title(s) + s.name);
  page.text_element("p", {{"class", "heading"}}, definition(report, s));
  write_table_section(page, extremes_table(report, set, lines, id), Fold::kOpen);
  for (size_t f = 0; f < pictures.size(); ++f) {
    html.picture(pictures[f], id + "-" + kForceKinds[f].letter);
  }
  for (size_t g = 0; g < girders.size(); ++g) {
    html.picture(girders[g], id + "-girder-" + std::to_string(g + 1));
  }
  for (int q = 0; q < kQuantityCount; ++q) {
    write_table_section(page, bars_table(report, lines, id, q), Fold::kFolded);
  }
  write_table_section(page, nodes_table(report, lines, id, kSupportsTable), Fold::kFolded);
  write_table_section(page, nodes_table(report, lines, id, kDisplacementsTable), Fold::kFolded);
  page.close();
}

}  // namespace

// Puts the parts together in a fixed order: the print frame first, as HtmlPage takes it when it is
// made, then headings, model, moving loads, sets and influence surfaces. pictures needs one entry
// for each reported set, as it is indexed without a test; girders may be shorter or empty.
std::string write_envelope_page(const EnvelopeReport& report, const std::string& listing_name,
                                const std::vector<SetPictures>& pictures,
                                const std::vector<std::vector<std::string>>& girders) {
  // Made once and used for both the headings and the print frame, so the two show the same time
  // and digests.
  const RunIdentity identity = envelope_identity(report);
  PrintFrame print;
  print.paper = report.options.paper;
  print.identity = identity_lines(identity);
  print.footer = "GRELHA: " + trimmed_text(report.plan->grid_name) + " | " +
                 file_name(report.data_file) + " | " + file_name(report.input_file);
  for (size_t k = 0; k < report.reported.size(); ++k) {
    const ResultSet& s = report.sets[report.reported[k]];
    // The id and the title must be those write_set gives the section and its heading.
    print.parts.push_back({set_id(k), set_kind_title(s) + s.name});
  }
  for (size_t k = 0; k < report.influences.size(); ++k) {
    print.parts.push_back({"influencia-" + std::to_string(k + 1),
                           "SUPERFICIE DE INFLUENCIA " + report.influences[k].request->name});
  }
  HtmlPage html("GRELHA-ENVELOPE: " + trimmed_text(report.plan->grid_name) + " - " +
                    file_name(report.input_file),
                print);
  write_headings(html.page(), report, identity, listing_name);
  write_model_section(html, *report.plan, file_name(report.data_file), report.options);
  write_moving_loads(html, report);
  for (size_t k = 0; k < report.reported.size(); ++k) {
    write_set(html, report, k, pictures[k],
              k < girders.size() ? girders[k] : std::vector<std::string>{});
  }
  for (size_t k = 0; k < report.influences.size(); ++k) {
    const InfluenceMap& m = report.influences[k];
    XmlWriter& page = html.page();
    // Built exactly as in the print frame's parts above; the two must be changed together.
    const std::string id = "influencia-" + std::to_string(k + 1);
    page.open("section", {{"id", id}});
    page.text_element("h2", {}, "SUPERFICIE DE INFLUENCIA " + m.request->name);
    page.text_element("p", {}, m.title);
    // Unlike the pictures of the sets, which arrive already drawn, this one is drawn here while
    // the page is being written.
    html.picture(draw_influence(m, *report.plan, report.options, file_name(report.data_file)),
                 id + "-figura");
    page.close();
  }
  return html.finish();
}

}  // namespace grelha
