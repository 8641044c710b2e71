// The final geometry reports, written whether or not consistency reports
// were asked for, once the geometry has no errors.
#include "geometry/geometry_reports.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "run/files_of_run.h"
#include "run/layout_writer.h"
#include "run/run_io.h"

namespace grelha {
namespace {

// Prints the checked geometry as a run of fixed layouts: banner, nodes, bars, property sets and
// materials, each table with its heading first and then one line per entry from index 1. The
// tables are only read, except by the node report, which also normalises the restraint codes that
// the work file is later built from.
void write_banner(OutputUnit* listing, const Headings& h) {
  write_layout(listing,
               "(/,5X,'VELMAR INFORMATICA S/C LTDA',/,5X,'SISTEMA ORVAL - ANALISE DE SISTEMAS "
               "ESTRUTURAIS RETICULADOS',/,5X,'PROGRAMA MURTE4 - ANALISE DE GRELHAS - VERSAO "
               "FEV/92',/,/,5X,'PROJETO: ',60A1,/,5X,'CLIENTE: ',60A1,/,/,/,/,5X,28('='),/,5X,"
               "'GRELHA: ',A20,/,5X,28('='),/)",
               {Value::chars(h.project), Value::chars(h.client), h.grid_name});
}

void write_node_report(OutputUnit* listing, GeometryTables& t) {
  write_layout(listing,
               "(/,/,/,5X,75('='),/,5X,'COORDENADAS E RESTRICOES NODAIS',/,/,5X,'NO',9X,"
               "'COORD X',8X,'COORD Y',9X,'RESTR Z',6X,'RESTR X',6X,'RESTR Y',/,5X,75('='),/)");
  for (int32_t n = 1; n <= t.node_count; ++n) {
    // A reference, not a copy, so the reduction below stays in the table after the report.
    std::array<int32_t, 3>& codes = t.node_restraint[n];
    bool has_spring = false;
    for (int32_t& code : codes) {
      // All three codes are reduced before the line is chosen, since a spring in the last
      // direction changes how the first two are printed.
      if (code != 1 && code != 2) code = 0;
      has_spring = has_spring || code == 2;
    }
    // One spring switches the whole line from codes to constants. Codes 2, 1, 0 can print as
    // .50000E+03, .10000E+38 and .00000E+00, where the fixed direction shows as a huge stiffness.
    if (!has_spring) {
      write_layout(listing, "(4X,I4,4X,F11.3,4X,F11.3,12X,I1,12X,I1,12X,I1)",
                   {n, t.node_x[n], t.node_y[n], codes[0], codes[1], codes[2]});
    } else {
      const std::array<float, 3>& k = t.node_spring[n];
      write_layout(listing, "(4X,I4,4X,F11.3,4X,F11.3,3X,3(3X,E10.5))",
                   {n, t.node_x[n], t.node_y[n], k[0], k[1], k[2]});
    }
  }
}

// Undoes the sign marks for display only. Ends -1 and -4 with length -6.0 print as nodes 1 and 4,
// a hinge flag of 1 at each, and 6.000; the table keeps its signs.
void write_bar_report(OutputUnit* listing, const GeometryTables& t) {
  write_layout(listing,
               "(/,/,/,5X,75('='),/,5X,'CARACTERISTICAS DAS BARRAS',/,/,17X,'NO',3X,' ROT',7X,"
               "'NO',3X,' ROT',31X,'COSSENO',/,5X,'BARRA',5X,'INIC',3X,'INIC',6X,'FIN',4X,"
               "'FIN',4X,'PROP',5X,'COMPRIMENTO',7X,'DIRETOR',/,5X,75('='),/)");
  for (int32_t b = 1; b <= t.bar_count; ++b) {
    const int32_t start = t.bar_start[b], end = t.bar_end[b];
    write_layout(listing, "(6X,I4,5X,I4,6X,I1,5X,I4,6X,I1,6X,I2,5X,F11.3,7X,F7.4)",
                 {b, std::abs(start), start < 0 ? 1 : 0, std::abs(end), end < 0 ? 1 : 0,
                  t.bar_prop[b], std::fabs(t.bar_length[b]), t.bar_cos[b]});
  }
}

// The count comes from the closing of the geometry, because the fixed table also has slots for
// sets that were never defined.
void write_property_report(OutputUnit* listing, const GeometryTables& t, int32_t count) {
  write_layout(listing,
               "(/,/,/,5X,75('='),/,5X,'PROPRIEDADES DAS BARRAS',/,/,5X,'PROP',5X,'MAT',11X,"
               "'AREA',9X,'I FLEXAO',9X,'I TORCAO',8X,'ALTURA',/,5X,75('='),/)");
  for (int32_t p = 1; p <= count; ++p) {
    write_layout(listing, kPropertyLine,
                 {p, t.prop_material[p], t.prop_area[p], t.prop_bending_inertia[p],
                  t.prop_torsion_inertia[p], t.prop_height[p]});
  }
}

// Bounded by the material count for the same reason as the property report.
void write_material_report(OutputUnit* listing, const GeometryTables& t, int32_t count) {
  write_layout(listing,
               "(/,/,/,5X,75('='),/,5X,'PROPRIEDADES DOS MATERIAIS',/,/,5X,'MAT',11X,"
               "'MOD LONG',10X,'MOD TRANS',10X,'PESO ESP',7X,'COEF TERM',/,5X,75('='),/)");
  for (int32_t m = 1; m <= count; ++m) {
    write_layout(listing, kMaterialLine,
                 {m, t.mat_long_modulus[m], t.mat_shear_modulus[m], t.mat_unit_weight[m],
                  t.mat_thermal_coeff[m]});
  }
}

}  // namespace

void write_final_geometry_reports(OutputUnit& console, OutputUnit* listing, int32_t listing_unit,
                                  const Headings& headings, const GeometryCounts& counts,
                                  GeometryTables& t) {
  // With the listing on the screen, blank lines take the place of the progress line, which would
  // otherwise mix with the reports.
  if (listing_unit != kScreenUnit) {
    write_layout(&console, "('1',/,5X,'- Relatorios finais dos dados da geometria ',/)");
  } else {
    write_layout(&console, "(22(/))");
  }
  write_banner(listing, headings);
  // Takes the tables as non-const, unlike the reports after it; skipping it would leave the codes
  // unreduced for the work file.
  write_node_report(listing, t);
  write_bar_report(listing, t);
  write_property_report(listing, t, counts.property_count);
  write_material_report(listing, t, counts.material_count);
  write_layout(listing, "(/)");
}

}  // namespace grelha
