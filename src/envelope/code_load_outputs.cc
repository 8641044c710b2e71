// The listing's sections, the CSV tables and the pictures of the code
// traffic loads.
#include "envelope/code_load_outputs.h"

#include <cmath>
#include <filesystem>

#include "envelope/code_load_picture.h"
#include "envelope/envelope_lines.h"
#include "envelope/envelope_listing.h"
#include "platform/file_system.h"
#include "run/layout_text.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

// Turns the code load runs of a report into listing text, CSV rows and SVG pictures. The three
// public functions return at once when the report holds no code loads, and otherwise walk the runs
// in their stored order. The placements section and the CSV table share one traversal, which hands
// out an entry index good for both the run's result set and its placement summaries, so a value
// stays paired with its placement. The search must have filled both before either is written,
// while the models section needs just the input, the lattice and what the preparation settled.
void section(OutputUnit& out, const std::string& title) { listing_section(out, title); }

// A value computed for the deck in place of a default the code leaves open.
double used_value(const CodeLoadRun& run, size_t k, bool& computed) {
  // The k constants of nbr:: are positions in the NBR tables, so the model's kind is tested before
  // k is compared with them; another model's k could match one by chance. A value given in the
  // input returns early and is never marked as computed.
  const LoadModel& m = *run.model;
  computed = false;
  const bool nbr = m.kind == CodeModelKind::kTb450 || m.kind == CodeModelKind::kTb240;
  if (!nbr || m.given[k]) return m[k];
  computed = k == nbr::kLiv || k == nbr::kCiv || k == nbr::kCnf || k == nbr::kCia;
  switch (k) {
    case nbr::kLiv:
      // LIV has its own flag because it is derived from the supports just when neither CIV nor LIV
      // was given. With CIV given the span is not worked out, and the row must not claim that it
      // was.
      computed = run.liv_computed;
      return run.liv;
    case nbr::kCiv:
      return run.civ;
    case nbr::kCnf:
      return run.cnf;
    case nbr::kCia:
      return run.cia;
    default:
      return m[k];
  }
}

// The entries a placement is written for: every station of every bar,
// the resultants of the supported nodes, the displacements of the nodes.
template <typename F>
void each_entry(const EnvelopeReport& report, F f) {
  // The callback receives the kind (0 bar, 1 resultant, 2 displacement), the item, the station,
  // the component and the entry. Kind and component index the name tables below, so a new kind
  // needs a row in each. Nodes pass station 0.
  const EntryLayout& layout = report.layout;
  for (int32_t b = 1; b <= layout.bar_count; ++b) {
    for (int q = 0; q < kQuantityCount; ++q) {
      for (int k = 0; k < kStationCount; ++k)
        f(0, b, k, q, layout.bar(b, static_cast<Quantity>(q), k));
    }
  }
  for (int32_t n = 1; n <= layout.node_count; ++n) {
    // An unsupported node has no resultants to report, yet it still gets its displacements from
    // the next loop if it is defined.
    if (!report.plan->node(n).supported()) continue;
    for (int c = 0; c < kResultantCount; ++c) f(1, n, 0, c, layout.node(n, c));
  }
  for (int32_t n = 1; n <= layout.node_count; ++n) {
    if (!report.plan->node(n).defined) continue;
    for (int c = 0; c < kDisplacementCount; ++c) f(2, n, 0, c, layout.displacement(n, c));
  }
}

// A shaped strip's polygon as given and the kerbs read from it: s along
// the traffic, t across.
void write_outline(OutputUnit& out, const StripOutline& o) {
  // The vertices are printed before the kerbs derived from them, so a reader can check one against
  // the other. An empty list prints nothing.
  for (const KerbPoint& p : o.polygon) {
    write_layout(&out, "(7X,'VERTICE          X =',F11.3,'  Y =',F11.3)", {p.s, p.t});
  }
  for (const KerbPoint& p : o.kerbs.right) {
    write_layout(&out, "(7X,'MEIO-FIO DIREITO  S =',F11.3,'  T =',F11.3)", {p.s, p.t});
  }
  for (const KerbPoint& p : o.kerbs.left) {
    write_layout(&out, "(7X,'MEIO-FIO ESQUERDO S =',F11.3,'  T =',F11.3)", {p.s, p.t});
  }
}

// Rows follow the kind of each_entry and columns its component, so the order must match Quantity
// and the layout's components. The listing prints these in A9, and the longest, such as MOMENTO X,
// fill its 9 characters exactly.
constexpr const char* kShortNames[3][3] = {{"CORTANTE", "M FLETOR", "M TORCOR"},
                                           {"FORCA Z", "MOMENTO X", "MOMENTO Y"},
                                           {"DESLOC Z", "ROTACAO X", "ROTACAO Y"}};
// Same indexing as the listing's names; these words end up in the quantity column of the CSV.
constexpr const char* kCsvNames[3][3] = {{"shear", "moment", "torque"},
                                         {"force_z", "moment_x", "moment_y"},
                                         {"w", "rotation_x", "rotation_y"}};

}  // namespace

void write_code_load_models(OutputUnit& out, const EnvelopeReport& report) {
  if (report.code_loads == nullptr) return;
  const TrafficInput& t = report.input->traffic;
  const CodeLattice& lattice = *report.code_loads->lattice;
  section(out, "MODELOS DE CARGA DAS NORMAS (VALORES NAS UNIDADES DO ARQUIVO: " + t.units.force +
                   " E " + t.units.length + ")");
  const Carriageway& c = t.carriageway;
  if (c.shaped()) {
    // The widths are taken between the deck's first and last s, the same stretch on which the
    // preparation measures a shaped carriageway to lay its lanes.
    const double s0 = lattice.first_s(), s1 = lattice.last_deck_s();
    write_layout(
        &out, "(/,5X,'PISTA DE ROLAMENTO ENTRE MEIOS-FIOS',A)",
        {std::string(c.shape == StripShape::kPolygon ? " DE UM POLIGONO" : " POLIGONAIS")});
    write_layout(&out, "(5X,'LARGURA SOBRE O TABULEIRO DE',F11.3,' A',F11.3)",
                 {c.kerbs.narrowest(s0, s1), c.kerbs.widest(s0, s1)});
    write_outline(out, c);
  } else {
    write_layout(&out,
                 "(/,5X,'PISTA DE ROLAMENTO DE T =',F11.3,' A T =',F11.3,' (LARGURA',F11.3,')')",
                 {c.from, c.to, c.to - c.from});
  }
  write_layout(&out, "(5X,'DIRECAO DO TRAFEGO',2F11.6,A)",
               {c.dx, c.dy, std::string(c.one_way ? ", EM UM SENTIDO" : ", NOS DOIS SENTIDOS")});
  // Zero means that no LANES were given, so the line is left out rather than printing 0.
  if (c.lanes > 0) write_layout(&out, "(5X,'FAIXAS DE TRAFEGO MARCADAS',I4)", {c.lanes});
  write_layout(&out, "(5X,'PASSO DA MALHA DE POSICOES',F11.4,' (',I6,' X',I5,' PONTOS)')",
               {lattice.step(), lattice.rows(), lattice.columns()});
  for (const Footway& f : t.footways) {
    if (f.shaped()) {
      write_layout(&out, "(5X,'PASSEIO ',A8,' ENTRE MEIOS-FIOS',A)",
                   {left(f.name, 8), std::string(f.shape == StripShape::kPolygon ? " DE UM POLIGONO"
                                                                                 : " POLIGONAIS")});
      write_outline(out, f);
      // A shaped footway has no single pair of T limits, so the straight footway's line below is
      // skipped.
      continue;
    }
    write_layout(&out, "(5X,'PASSEIO ',A8,' DE T =',F11.3,' A T =',F11.3)",
                 {left(f.name, 8), f.from, f.to});
  }
  for (const CodeLoadRun& run : report.code_loads->runs) {
    const LoadModel& m = *run.model;
    const CodeModelTable& table = m.table();
    write_layout(&out, "(/,5X,'MODELO ',A8,': ',A)", {left(m.name, 8), std::string(table.title)});
    for (size_t k = 0; k < table.count; ++k) {
      bool computed = false;
      // The value shown is the one the search used, which for an NBR coefficient can differ from
      // the table's default.
      const double v = used_value(run, k, computed);
      // The mark has three states: computed for the deck, given in the input, or blank for a
      // default. The first two cannot meet, since used_value leaves computed false for a given
      // parameter.
      write_layout(&out, "(7X,A20,F14.4,2X,A)",
                   {std::string(table.parameters[k].key), v,
                    std::string(computed     ? "(CALCULADO) "
                                : m.given[k] ? "(DADO) "
                                             : "") +
                        table.parameters[k].meaning});
    }
    // Models laid without lanes have a count of 0 and skip this line. The remainder is the
    // carriageway's width less the lanes: 3 lanes of 3.0 on 11.0 leave 2.0.
    if (run.lanes.count > 0) {
      write_layout(&out, "(7X,'FAIXAS:',I3,' DE',F10.3,A,' RESTANTE',F10.3)",
                   {run.lanes.count, run.lanes.width,
                    std::string(run.lanes.fill ? " LADO A LADO," : ","), run.remaining});
    }
  }
}

void write_code_load_placements(OutputUnit& out, const EnvelopeReport& report) {
  if (report.code_loads == nullptr) return;
  for (const CodeLoadRun& run : report.code_loads->runs) {
    // run.set picks the result set that the search filled for this model; the largest and smallest
    // summaries of the run use the same entry numbering.
    const ResultSet& s = report.sets[run.set];
    section(out, "MODELO DE CARGA " + run.model->name +
                     ": POSICOES DOS EXTREMOS (s AO LONGO DO "
                     "TRAFEGO, t ATRAVES)");
    each_entry(report, [&](int kind, int32_t item, int k, int which, size_t entry) {
      // Two lines per entry, the maximum first, each with its own placement.
      for (int side = 0; side < 2; ++side) {
        const float value = side == 0 ? s.largest[entry] : s.smallest[entry];
        const std::string text =
            placement_text((side == 0 ? run.largest : run.smallest)[entry], run.model->kind);
        const std::string extreme = side == 0 ? "MAXIMO" : "MINIMO";
        const std::string name = kShortNames[kind][which];
        if (kind == 0) {
          // The bar's prefix takes 5 + 6 + 4 + 3 = 18 characters and the node's below takes 2 + 9
          // + 7 = 18, so the names and values line up across the kinds.
          write_layout(&out, "(5X,'BARRA',I6,I4,'/10',1X,A9,1X,A6,F14.3,2X,A)",
                       {item, k, name, extreme, value, text});
        } else if (kind == 1) {
          write_layout(&out, "(5X,'NO',I9,7X,1X,A9,1X,A6,F14.3,2X,A)",
                       {item, name, extreme, value, text});
        } else {
          // Displacements get seven decimals instead of three: a rotation of 0.00042 would
          // otherwise print as 0.000.
          write_layout(&out, "(5X,'NO',I9,7X,1X,A9,1X,A6,F14.7,2X,A)",
                       {item, name, extreme, value, text});
        }
      }
    });
  }
}

void add_code_load_outputs(const EnvelopeReport& report, const std::string& name,
                           const CsvFormat& format, std::vector<ToolOutput>& outputs) {
  if (report.code_loads == nullptr) return;
  // Just the file's name goes into the pictures, so their text does not depend on the directory
  // the data was read from.
  const std::string source =
      platform::narrow_name(std::filesystem::path(report.data_file).filename());
  for (const CodeLoadRun& run : report.code_loads->runs) {
    const ResultSet& s = report.sets[run.set];
    // The header fixes the column order; the rows built below must list their cells in the same
    // order.
    std::string csv = csv_row(
        {"item_kind", "item", "station", "quantity", "extreme", "value", "placement"}, format);
    constexpr const char* kKinds[3] = {"bar", "support", "node"};
    each_entry(report, [&](int kind, int32_t item, int k, int which, size_t entry) {
      for (int side = 0; side < 2; ++side) {
        csv += csv_row(
            {kKinds[kind], item, k, kCsvNames[kind][which], side == 0 ? "max" : "min",
             side == 0 ? s.largest[entry] : s.smallest[entry],
             placement_text((side == 0 ? run.largest : run.smallest)[entry], run.model->kind)},
            format);
      }
    });
    // The table is added before the run's pictures, and outputs is appended to, so what the caller
    // already holds stays in place.
    outputs.push_back({name + "-" + run.model->name + "-placements.csv", csv});
    // The search keeps at most one governing placement per side and none where the extreme is
    // zero, so a run adds from zero to two pictures and the max and min suffixes cannot clash.
    for (const GoverningPlacement& g : run.governing) {
      outputs.push_back(
          {name + "-" + run.model->name + "-governing-" + (g.largest ? "max" : "min") + ".svg",
           draw_governing_placement(g, run, *report.code_loads->lattice, *report.plan,
                                    report.options, source)});
    }
  }
}

}  // namespace grelha
