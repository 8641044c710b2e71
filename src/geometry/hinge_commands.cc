// ROT and ROTG: hinges at bar ends, kept as the sign of the stored end
// node (negative: hinge).  Code 0 removes a hinge, 1 places one, any other
// code leaves the end as it is.
#include "geometry/geometry_commands.h"

#include <cstdlib>

namespace grelha {
namespace {

void start_hinge_section(GeometryState& s) {
  if (s.headers_written.hinges) return;
  s.headers_written.hinges = true;
  report_line(s,
              "(/,/,/,5X,75('-'),/,5X,'GERACAO DE ROTULAS EM EXTREMIDADES ','DE BARRAS',/,/,"
              "5X,'BARRA',8X,'NO INICIAL',4X,' ROTULA',6X,'NO FINAL',5X,' ROTULA',10X,"
              "'IDENT',/,5X,75('-'),/)");
}

int32_t apply_hinge_code(int32_t node, int32_t code) {
  if (code == 0) return std::abs(node);
  if (code == 1) return -std::abs(node);
  return node;
}

// One record applied to one bar; the echo shows the end nodes without
// their signs, or 0 and 0 for a bar that was not changed.
void hinge_bar(GeometryState& s, int32_t b, int32_t ci, int32_t cj) {
  GeometryTables& t = s.tables;
  int32_t shown_start = 0, shown_end = 0;
  if (b < 1 || b > t.bar_count) {
    // The one "***ERRO" of the geometry that is not counted.
    report_line(s, "(/,5X,'***ERRO:BARRA ',I4,' ULTRAPASSOU LIMITES DO PROGRAMA','***',/)", {b});
  } else if (!t.bar_defined(b)) {
    report_error(s, "(/,5X,'***ERRO: BARRA ',I4,' NAO DEFINIDA***',/)", {b});
  } else {
    if (t.bar_hinge_given[b] != UNDEFINED_INT) {
      report_warning(s, "(/,5X,'ATENCAO: BARRA ',I4,' COM VINCULOS REDEFINIDOS',/)", {b});
    }
    t.bar_hinge_given[b] = 1;
    t.bar_start[b] = apply_hinge_code(t.bar_start[b], ci);
    t.bar_end[b] = apply_hinge_code(t.bar_end[b], cj);
    shown_start = std::abs(t.bar_start[b]);
    shown_end = std::abs(t.bar_end[b]);
  }
  report_line(s, "(6X,I4,10X,I4,11X,I1,10X,I4,11X,I1,14X,A4)",
              {b, shown_start, ci, shown_end, cj, s.title});
}

}  // namespace

void read_rot_section(GeometryState& s, DataSection& section) {
  start_hinge_section(s);
  while (std::optional<Fields> f = section.next()) {
    hinge_bar(s, f->i(1), f->i(2), f->i(3));
  }
}

void read_rotg_section(GeometryState& s, DataSection& section) {
  start_hinge_section(s);
  while (std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    for (int32_t k = 1; k <= series.count; ++k) {
      hinge_bar(s, series.member(k), f->i(4), f->i(5));
    }
  }
}

}  // namespace grelha
