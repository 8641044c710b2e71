// Writing the tool's listing through the program's layout writer.
#include "envelope/envelope_listing.h"

#include "envelope/code_load_outputs.h"
#include "envelope/envelope_lines.h"
#include "run/layout_text.h"
#include "run/layout_writer.h"
#include "run/output_unit.h"

namespace grelha {
namespace {

// Five blanks and 75 characters, so the rules end at column 80.
constexpr LayoutText kRule = "(5X,75('-'))";
constexpr LayoutText kDoubleRule = "(5X,75('='))";

}  // namespace

// Outside the unnamed namespace, so that other source files can head their sections in the same
// way.
void listing_section(OutputUnit& out, const std::string& title) {
  write_layout(&out, "(/,/)");
  write_layout(&out, kRule);
  write_layout(&out, "(5X,A)", {title});
  write_layout(&out, kRule);
}

namespace {

// A local short name for the function above, so the sections of this file and those written
// elsewhere look the same.
void section(OutputUnit& out, const std::string& title) { listing_section(out, title); }

void write_vehicles(OutputUnit& out, const EnvelopeInput& input) {
  // Without vehicles the heading is left out too, not printed over an empty list; the lanes and
  // the definitions below do likewise.
  if (input.vehicles.empty()) return;
  section(out,
          "VEICULOS (CARGAS PARA BAIXO; LONGITUDINAL AO LONGO DA FAIXA, TRANSVERSAL A "
          "ESQUERDA)");
  for (const Vehicle& v : input.vehicles) {
    write_layout(&out, "(/,5X,'VEICULO ',A)", {v.name});
    // A vehicle may consist of uniform loads alone, and then gets no wheel table.
    if (!v.wheels.empty()) {
      write_layout(&out, "(/,5X,'RODA',6X,'LONGITUDINAL',6X,'TRANSVERSAL',12X,'CARGA')");
      for (size_t k = 0; k < v.wheels.size(); ++k) {
        const Wheel& w = v.wheels[k];
        // Wheels are numbered from 1, in the order they were read.
        write_layout(&out, "(5X,I4,7X,F11.3,6X,F11.3,6X,F11.3)",
                     {static_cast<long>(k + 1), w.along, w.across, w.load});
      }
    }
    for (const UniformLoad& u : v.uniforms) {
      write_layout(&out,
                   "(/,5X,'CARGA DISTRIBUIDA',F11.3,' POR UNIDADE DE COMPRIMENTO DE',F11.3,"
                   "' A',F11.3)",
                   {u.load, u.from, u.to});
    }
  }
}

void write_lanes(OutputUnit& out, const EnvelopeInput& input) {
  if (input.lanes.empty()) return;
  section(out, "FAIXAS");
  write_layout(&out,
               "(/,5X,'FAIXA',8X,'X INICIO',3X,'Y INICIO',3X,'DIRECAO X',2X,'DIRECAO Y',"
               "8X,'DE',9X,'A',5X,'PASSO')");
  for (const Lane& l : input.lanes) {
    // The name is padded to fill the A8 and start at the left edge of its column. The direction
    // printed is the unit one, so a lane given as 3 4 is listed as 0.600 and 0.800.
    write_layout(&out, "(5X,A8,6(F11.3),F10.3)",
                 {left(l.name, 8), l.x, l.y, l.dx, l.dy, l.from, l.to, l.step});
  }
}

void write_positions(OutputUnit& out, const EnvelopeReport& report) {
  for (const MovingLoadRun& m : report.moving) {
    // The load holds indices, not names, so report.input must be the very input these loads were
    // read into, with its vectors in the same order.
    const Vehicle& v = report.input->vehicles[m.load->vehicle];
    const Lane& l = report.input->lanes[m.load->lane];
    section(out, "CARGA MOVEL " + m.load->name + ": VEICULO " + v.name + " NA FAIXA " + l.name);
    write_layout(&out,
                 "(/,5X,'POSICAO',2X,'DISTANCIA',10X,'X',10X,'Y',3X,'RODAS NO',3X,"
                 "'RODAS',2X,'DISTRIB.',4X,'CARGA NO')");
    write_layout(&out, "(47X,'TABULEIRO',4X,'FORA',6X,'FORA',3X,'TABULEIRO')");
    for (size_t k = 0; k < m.positions.size(); ++k) {
      // position_values takes the number as printed, from 1, while the vector counts from 0.
      write_layout(&out, kPositionLine, position_values(m.positions[k], k + 1));
    }
  }
}

void write_definitions(OutputUnit& out, const EnvelopeInput& input) {
  if (!input.combinations.empty()) {
    section(out, "COMBINACOES");
    write_layout(&out, "(' ')");
    for (const Combination& c : input.combinations) {
      write_layout(&out, "(5X,A)", {combination_text(c)});
    }
  }
  if (!input.envelopes.empty()) {
    section(out, "ENVOLTORIAS");
    // A line with a single blank sets the list off from the rule of its heading.
    write_layout(&out, "(' ')");
    for (const EnvelopeSet& e : input.envelopes) {
      write_layout(&out, "(5X,A)", {envelope_text(e)});
    }
  }
}

// The first columns of the heading (15 characters) stand over the bar and
// the station, or the node and the resultant, of the lines below it.
void extremes_heading(OutputUnit& out, const std::string& title, const char* first_columns,
                      size_t width, const std::string& concurrent) {
  // A 1 in the first column is the Fortran carriage control for a new page, so each table of
  // extremes starts its own.
  write_layout(&out, "('1')");
  write_layout(&out, "(/)");
  write_layout(&out, kDoubleRule);
  write_layout(&out, "(5X,A)", {title});
  write_layout(&out, "(' ')");
  // The origin headings padded to the width of the origin columns.
  // Over the concurrent columns: the two other quantities with the largest
  // value, then with the smallest.
  write_layout(&out, "(5X,A15,7X,'MAXIMO',2X,A,8X,'MINIMO',2X,A,A)",
               {first_columns, left("ORIGEM", width), left("ORIGEM", width), concurrent});
  write_layout(&out, kDoubleRule);
}

// Writes three groups of tables for one set: the station values of the bars, one table to a
// quantity; the resultants at the supports; the displacements of the nodes. They share one
// SetLines, so their origin columns are equally wide.
void write_set(OutputUnit& out, const EnvelopeReport& report, size_t set) {
  const ResultSet& s = report.sets[set];
  // Building it goes through all the entries of the set to find the longest origin, so it is made
  // once here and not for each table.
  const SetLines lines(report, set);
  const EntryLayout& layout = report.layout;
  for (int q = 0; q < kQuantityCount; ++q) {
    extremes_heading(
        out, set_kind_title(s) + s.name + ": " + kQuantityTitles[q] + " AO LONGO DAS BARRAS",
        "BARRA   REL X/L", lines.origin_width(), concurrent_heading(kQuantityShort, q));
    for (int32_t b = 1; b <= layout.bar_count; ++b) {
      write_layout(&out, "(' ')");
      for (int k = 0; k < kStationCount; ++k) {
        // The heading puts the end of MAXIMO at column 5 + 15 + 7 + 6 = 33. The value of a bar
        // line ends there too: 5 + 4 + 5 + 2 + 3 + 14 = 33. A change to either layout has to keep
        // the two sums equal.
        write_layout(&out, lines.bar_layout(), lines.bar_values(b, static_cast<Quantity>(q), k));
      }
    }
  }
  extremes_heading(out, set_kind_title(s) + s.name + ": RESULTANTES NODAIS NOS APOIOS",
                   "  NO RESULTANTE", lines.origin_width(),
                   "   AS OUTRAS DUAS (Z X Y) COM O MAXIMO E COM O MINIMO");
  for (int32_t n = 1; n <= layout.node_count; ++n) {
    // Resultants are listed for supported nodes alone; the displacements below take in every
    // defined node.
    if (!report.plan->node(n).supported()) continue;
    write_layout(&out, "(' ')");
    for (int c = 0; c < kResultantCount; ++c) {
      // The name column makes these lines two characters longer before the value than a bar's, so
      // the first value has F12.3 in place of F14.3: 5 + 4 + 3 + 9 + 12 = 33 again.
      write_layout(&out, lines.node_layout(), lines.node_values(n, c));
    }
  }
  // The second column's title is cut to DESLOCAMEN because the first columns have 15 characters in
  // all.
  extremes_heading(out, set_kind_title(s) + s.name + ": DESLOCAMENTOS NODAIS", "  NO DESLOCAMEN",
                   lines.origin_width(), "   OS OUTROS DOIS (Z X Y) COM O MAXIMO E COM O MINIMO");
  for (int32_t n = 1; n <= layout.node_count; ++n) {
    // Node numbers run up to node_count but may have gaps, and a number without a node has no
    // line.
    if (!report.plan->node(n).defined) continue;
    write_layout(&out, "(' ')");
    for (int c = 0; c < kDisplacementCount; ++c) {
      write_layout(&out, SetLines::kDisplacementLayout, lines.displacement_values(n, c));
    }
  }
}

}  // namespace

// Gives the listing as a string by writing it to a unit of its own, so the text is the same as
// what write_envelope_listing sends to a caller's unit.
std::string envelope_listing(const EnvelopeReport& report) {
  OutputUnit out(3, "listing");
  write_envelope_listing(out, report);
  return out.contents();
}

// The order is that of the reader's needs: first what was given (vehicles, lanes, positions,
// definitions, code load models), then the extremes, whose origins refer back to it. The
// placements of the code loads and the influence surfaces close the listing.
void write_envelope_listing(OutputUnit& out, const EnvelopeReport& report) {
  write_layout(&out, "(/,5X,'GRELHA-ENVELOPE: CARGAS MOVEIS, COMBINACOES E ENVOLTORIAS',/)");
  write_layout(&out, "(5X,'ARQUIVO DE DADOS: ',A)", {report.data_file});
  write_layout(&out, "(5X,'ARQUIVO DAS CARGAS MOVEIS E COMBINACOES: ',A)", {report.input_file});
  write_layout(&out, "(5X,'GRELHA: ',A20)", {report.plan->grid_name});
  write_vehicles(out, *report.input);
  write_lanes(out, *report.input);
  write_positions(out, report);
  write_definitions(out, *report.input);
  write_code_load_models(out, report);
  // `reported` holds indices into report.sets and decides both which sets are printed and in what
  // order.
  for (size_t set : report.reported) write_set(out, report, set);
  write_code_load_placements(out, report);
  if (!report.influences.empty()) {
    section(out, "SUPERFICIES DE INFLUENCIA (CARGA UNITARIA PARA BAIXO)");
    for (const InfluenceMap& m : report.influences) {
      write_layout(&out, "(/,5X,A,': ',A)", {m.request->name, m.title});
      // For a surface the extreme comes with the point of the deck where the unit load gives it.
      // Six decimals are kept, since the effect of a single unit load can be small.
      write_layout(&out, "(5X,'MAXIMO',F14.6,' EM X =',F11.3,' Y =',F11.3)",
                   {m.largest, m.at_largest.x, m.at_largest.y});
      write_layout(&out, "(5X,'MINIMO',F14.6,' EM X =',F11.3,' Y =',F11.3)",
                   {m.smallest, m.at_smallest.x, m.at_smallest.y});
    }
  }
}

}  // namespace grelha
