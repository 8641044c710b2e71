// The closing checks and counts of the geometry, in the order they are
// made: node scan and gap, bar scan and gap, sizes, table counts, hinge
// counts, property and material checks, statistics.
#include "geometry/geometry_closing.h"

#include <cstdlib>

#include "run/check.h"

namespace grelha {
namespace {

// Adds the fixed directions (code 1) of node n to the restraint counts.
void count_restraints(const GeometryTables& t, int32_t n, GeometryCounts& c) {
  int32_t fixed = 0;
  for (int32_t code : t.node_restraint[n]) fixed += code == 1 ? 1 : 0;
  c.restraint_count += fixed;
  if (fixed > 0) c.restrained_node_count += 1;
}

// Counts the restraints node by node and looks for a gap in the node
// numbering.  The scan stops at the first undefined node; only a gap
// followed by a defined node is an error, and only the first is reported.
void scan_nodes(GeometryState& s, GeometryCounts& c) {
  const GeometryTables& t = s.tables;
  int32_t n = 1;
  for (; n <= t.node_count && t.node_defined(n); ++n) count_restraints(t, n, c);
  for (int32_t m = n; m <= t.node_count; ++m) {
    if (t.node_defined(m)) {
      report_error(s,
                   "(/,/,/,5X,'***ERRO: DESCONTINUIDADE DE NUMERACAO ENTRE',' OS NOS ',I4,"
                   "' E ',I4,'***',/)",
                   {n - 1, m});
      return;
    }
  }
  // Undefined nodes at the end of the numbering are no error, but their
  // fixed directions still have no equation: count them, so that
  // equation_count stays the number of nonzero dof_code entries the later
  // phases number their equations by.
  for (int32_t m = n; m <= t.node_count; ++m) count_restraints(t, m, c);
}

// Finds the largest node difference of a bar, which sets the band width,
// and looks for a gap in the bar numbering (the first one is an error).  A
// bar with a fully fixed end couples no equations and takes no part in the
// band.
void scan_bars(GeometryState& s, GeometryCounts& c) {
  const GeometryTables& t = s.tables;
  int32_t b = 1;
  for (; b <= t.bar_count && t.bar_defined(b); ++b) {
    const int32_t i = std::abs(t.bar_start[b]);
    const int32_t j = std::abs(t.bar_end[b]);
    GRELHA_CHECK(i >= 1 && i <= t.node_count && j >= 1 && j <= t.node_count,
                 "bar end outside the node table");
    if (!t.node_fully_fixed(i) && !t.node_fully_fixed(j)) {
      const int32_t difference = std::abs(j - i);
      if (difference > c.max_node_difference) c.max_node_difference = difference;
    }
  }
  for (int32_t m = b; m <= t.bar_count; ++m) {
    if (t.bar_defined(m)) {
      report_error(s,
                   "(/,/,/,5X,'***ERRO: DESCONTINUIDADE DE NUMERACAO ENTRE AS',' BARRAS ',I4,"
                   "' E ',I4,'***',/)",
                   {b - 1, m});
      return;
    }
  }
}

// Counts the defined property sets and materials, and the hinges with the
// bars that carry them.
void count_tables_and_hinges(const GeometryTables& t, GeometryCounts& c) {
  for (int32_t p = 1; p <= kPropertyLimit; ++p) c.property_count += t.property_defined(p) ? 1 : 0;
  for (int32_t m = 1; m <= kMaterialLimit; ++m) c.material_count += t.material_defined(m) ? 1 : 0;
  for (int32_t b = 1; b <= t.bar_count; ++b) {
    const int32_t hinges = (t.bar_start[b] < 0 ? 1 : 0) + (t.bar_end[b] < 0 ? 1 : 0);
    c.hinge_count += hinges;
    if (hinges > 0) c.hinged_bar_count += 1;
  }
}

// Every bar must name a defined property set (the first bar that does not
// is reported and ends the check), and every property set a defined
// material (each one that does not is reported).  Bars are compared with
// property_count, so sets are
// expected to be numbered 1 to property_count.  A set inside that range
// that was never defined (a gap in the numbering) names no material: it is
// reported as an error of its own instead of looking up its material.
void check_properties_and_materials(GeometryState& s, const GeometryCounts& c) {
  const GeometryTables& t = s.tables;
  for (int32_t b = 1; b <= t.bar_count; ++b) {
    if (t.bar_prop[b] < 1 || t.bar_prop[b] > c.property_count) {
      report_error(s, "(/,/,/,/,5X,'***ERRO: PROPRIEDADE DA BARRA ',I4,' NAO DEFINIDA***',/)", {b});
      return;
    }
  }
  for (int32_t p = 1; p <= c.property_count; ++p) {
    if (!t.property_defined(p)) {
      report_error(s, "(/,/,/,5X,'***ERRO: PROPRIEDADE ',I2,' NAO DEFINIDA***',/)", {p});
      continue;
    }
    const int32_t m = t.prop_material[p];
    if (m < 1 || m > kMaterialLimit || !t.material_defined(m)) {
      report_error(s,
                   "(/,/,/,5X,'***ERRO: MATERIAL ',I2,' DA PROPRIEDADE ',I2,' NAO DEFINIDO***',/)",
                   {m, p});
    }
  }
}

void write_statistics(GeometryState& s, const std::string& grid_name, const GeometryCounts& c) {
  report_line(
      s,
      "(/,/,/,5X,75('-'),/,5X,'PARAMETROS ','GEOMETRICOS E ELASTICOS DA GRELHA:',10X,A20,/,5X,"
      "75('-'),/,/,5X,'NUMERO DE NOS.........................',33('.'),I4,/,5X,'NUMERO DE NOS "
      "COM RESTRICOES..........',33('.'),I4,/,5X,'NUMERO DE RESTRICOES NODAIS...........',"
      "33('.'),I4,/,5X,'NUMERO DE BARRAS......................',33('.'),I4,/,5X,'NUMERO DE "
      "BARRAS COM ROTULA(S)........',33('.'),I4,/,5X,'NUMERO DE ROTULAS.....................',"
      "33('.'),I4,/,5X,'NUMERO DE PROPRIEDADES DE BARRAS......',33('.'),I4,/,5X,'NUMERO DE "
      "MATERIAIS ..................',33('.'),I4,/,5X,'NUMERO DE GRAUS DE LIBERDADE..........',"
      "33('.'),I4,/,5X,'MAXIMA DIFERENCA ENTRE NUMEROS DE NOS DE BARRAS.',23('.'),I4,/,5X,"
      "'LARGURA DE BANDA DA MATRIZ DE RIGIDEZ.',33('.'),I4,/,5X,'NUMERO DE ELEMENTOS DA MATRIZ "
      "DE RIGIDEZ.',28('.'),I6,/,5X,/)",
      {grid_name, s.tables.node_count, c.restrained_node_count, c.restraint_count,
       s.tables.bar_count, c.hinged_bar_count, c.hinge_count, c.property_count, c.material_count,
       c.equation_count, c.max_node_difference, c.band_width,
       static_cast<long long>(c.stiffness_term_count)});
}

}  // namespace

GeometryCounts close_geometry(GeometryState& s, const std::string& grid_name) {
  GeometryCounts c;
  // Errors found while reading make the counts meaningless: straight to
  // the consistency box.
  if (s.error_count > 0) return c;
  scan_nodes(s, c);
  scan_bars(s, c);
  c.band_width = 3 * c.max_node_difference + 3;
  c.equation_count = 3 * s.tables.node_count - c.restraint_count;
  c.stiffness_term_count =
      static_cast<int64_t>(c.equation_count) * static_cast<int64_t>(c.band_width);
  count_tables_and_hinges(s.tables, c);
  check_properties_and_materials(s, c);
  write_statistics(s, grid_name, c);
  return c;
}

void write_consistency_box(GeometryState& s) {
  report_line(s,
              "(/,/,/,5X,45('-'),/,5X,'I FIM DA CONSISTENCIA DE DADOS DA',' GEOMETRIA I',/,5X,"
              "'I',43X,'I',/,5X,'I ACONTECERAM: ',I3,' ERROS E ',I3,' ADVERTENCIAS I',/,5X,"
              "45('-'),/)",
              {s.error_count, s.warning_count});
}

}  // namespace grelha
