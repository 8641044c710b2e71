// BAR and BARG: bars given one by one and generated in series, with their
// lengths, direction cosines and the diagram request kept as the sign of
// the length.
#include "run/layout_text.h"
#include "geometry/geometry_commands.h"

#include <cmath>

namespace grelha {
namespace {

constexpr LayoutText kBarHeader =
    "(/,/,/,5X,75('-'),/,5X,'GERACAO DE CARACTERISTICAS',' DE BARRAS',/,/,16X,'NO',6X,'NO',"
    "27X,'COSSENO',4X,'OPCAO',/,5X,'BARRA',4X,'INIC',5X,'FIN',3X,'PROP',4X,'COMPRIMENTO',5X,"
    "'DIRETOR',5X,'DIAG',6X,'IDENT',/,5X,75('-'),/)";
constexpr LayoutText kBarEcho = "(5X,I4,5X,I4,4X,I4,5X,I2,4X,F11.3,5X,F7.4,8X,I1,7X,A4)";

// What the echo shows in place of a length and a cosine that could not be
// computed: 4-byte reals, like the values they stand for.
constexpr float kStandInLength = 99999.99f;
constexpr float kStandInCosine = 9.9999f;
constexpr float kShortestLength = 0.00001f;

void start_bar_section(GeometryState& s) {
  if (s.headers_written.bars) return;
  s.headers_written.bars = true;
  report_line(s, kBarHeader);
}

// The record's part that every bar of it shares.
struct BarData {
  int32_t prop = 0;
  int32_t opt = 0;  // diagram option: nonzero asks for the forces along the bar
};

void echo_bar(GeometryState& s, int32_t b, int64_t ni, int64_t nf, const BarData& d, float length,
              float cosine) {
  report_line(s, kBarEcho,
              {b, static_cast<long long>(ni), static_cast<long long>(nf), d.prop, length, cosine,
               d.opt, s.title});
}

bool node_usable(const GeometryTables& t, int64_t n) {
  return n > 0 && n <= t.node_count && t.node_defined(static_cast<int32_t>(n));
}

// An end node must lie in the tables and be defined already: its
// coordinates give the length now and are not looked at again.  The
// messages name the bar.
bool check_end_nodes(GeometryState& s, int32_t b, int64_t ni, int64_t nf) {
  bool usable = true;
  if (!node_usable(s.tables, ni)) {
    report_error(s, "(/,5X,'***ERRO: NO INICIAL DA BARRA ',I4,' NAO DEFINIDO***',/)", {b});
    usable = false;
  }
  if (!node_usable(s.tables, nf)) {
    report_error(s, "(/,5X,'***ERRO: NO FINAL DA BARRA ',I4,' NAO DEFINIDO***',/)", {b});
    usable = false;
  }
  return usable;
}

void check_property_number(GeometryState& s, int32_t prop) {
  if (prop <= 0 || prop > kPropertyLimit) {
    report_error(s, "(/,5X,'***ERRO: PROP NO. ',I2,' ULTRAPASSOU LIMITES DO',' PROGRAMA***',/)",
                 {prop});
  }
}

void check_redefinition(GeometryState& s, int32_t b) {
  if (s.tables.bar_defined(b)) {
    report_warning(s, "(/,5X,'ATENCAO: BARRA ',I4,' REDEFINIDA',/)", {b});
  }
}

void report_bar_out_of_range(GeometryState& s, int32_t b) {
  report_error(s, "(/,5X,'***ERRO:BARRA ',I4,' ULTRAPASSOU LIMITES DO PROGRAMA','***',/)", {b});
}

// Length and direction of bar b between two defined nodes.
//   Inputs: ni, nf within 1..node_count with their coordinates set.
//   Algorithm: dx = x(nf) - x(ni) and dy likewise, rounded to 4-byte reals
//   before they are squared; L = sqrt(dx dx + dy dy) in 4-byte reals;
//   cos = dx / L, sin = dy / L.  bar_length(b) always receives L.
//   Failure modes: L not above 0.00001, or beyond the 4-byte reals (ends
//   some 1.8E19 apart), stores nothing else (the caller reports it);
//   returns whether the bar was stored.
bool store_bar(GeometryTables& t, int32_t b, int32_t ni, int32_t nf, int32_t prop) {
  const float dx = t.node_x[nf] - t.node_x[ni];
  const float dy = t.node_y[nf] - t.node_y[ni];
  const float length = std::sqrt(dx * dx + dy * dy);
  t.bar_length[b] = length;
  if (!(length > kShortestLength) || std::isinf(length)) return false;
  t.bar_start[b] = ni;
  t.bar_end[b] = nf;
  t.bar_prop[b] = prop;
  t.bar_cos[b] = dx / length;
  t.bar_sin[b] = dy / length;
  return true;
}

// A bar that store_bar refused: of zero length, or so long that its
// stiffness would vanish from the matrix.
void report_unusable_length(GeometryState& s, int32_t b) {
  if (std::isinf(s.tables.bar_length[b])) {
    report_error(s, "(/,5X,'***ERRO: BARRA ',I4,' POSSUI COMPRIMENTO EXCESSIVO***',/)", {b});
  } else {
    report_error(s, "(/,5X,'***ERRO: BARRA ',I4,' POSSUI COMPRIMENTO NULO***',/)", {b});
  }
}

void apply_diagram_sign(GeometryState& s, int32_t b, const BarData& d) {
  if (d.opt != 0 && s.diagrams_annulled != 1) {
    s.tables.bar_length[b] = -s.tables.bar_length[b];
  }
}

// One BAR record.  Checks come in the order end nodes, property, earlier
// definition.  A bar with an unusable end node is not stored and keeps
// whatever an earlier record gave it.
void define_single_bar(GeometryState& s, int32_t b, int32_t ni, int32_t nf, const BarData& d) {
  GeometryTables& t = s.tables;
  if (b <= 0 || b > t.bar_count) {
    report_bar_out_of_range(s, b);
    echo_bar(s, b, ni, nf, d, kStandInLength, kStandInCosine);
    return;
  }
  const bool nodes_usable = check_end_nodes(s, b, ni, nf);
  check_property_number(s, d.prop);
  check_redefinition(s, b);
  if (!nodes_usable) {
    echo_bar(s, b, ni, nf, d, kStandInLength, kStandInCosine);
    return;
  }
  if (store_bar(t, b, ni, nf, d.prop)) {
    echo_bar(s, b, ni, nf, d, t.bar_length[b], t.bar_cos[b]);
  } else {
    report_unusable_length(s, b);
    echo_bar(s, b, ni, nf, d, t.bar_length[b], kStandInCosine);
  }
  apply_diagram_sign(s, b, d);
}

// One bar of a BARG series.  Here the earlier definition is checked
// first; a bar of zero length leaves the cosine 9.9999 and has no echo.
void define_generated_bar(GeometryState& s, int32_t b, int64_t ni, int64_t nf, const BarData& d) {
  GeometryTables& t = s.tables;
  if (b <= 0 || b > t.bar_count) {
    report_bar_out_of_range(s, b);
    echo_bar(s, b, ni, nf, d, kStandInLength, kStandInCosine);
    return;
  }
  check_redefinition(s, b);
  const bool nodes_usable = check_end_nodes(s, b, ni, nf);
  check_property_number(s, d.prop);
  if (!nodes_usable) {
    echo_bar(s, b, ni, nf, d, kStandInLength, kStandInCosine);
    return;
  }
  if (!store_bar(t, b, static_cast<int32_t>(ni), static_cast<int32_t>(nf), d.prop)) {
    t.bar_cos[b] = kStandInCosine;
    report_unusable_length(s, b);
    return;
  }
  echo_bar(s, b, ni, nf, d, t.bar_length[b], t.bar_cos[b]);
  apply_diagram_sign(s, b, d);
}

}  // namespace

void read_bar_section(GeometryState& s, DataSection& section) {
  start_bar_section(s);
  while (std::optional<Fields> f = section.next()) {
    define_single_bar(s, f->i(1), f->i(2), f->i(3), BarData{f->i(4), f->i(5)});
  }
}

void read_barg_section(GeometryState& s, DataSection& section) {
  start_bar_section(s);
  while (std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    const int32_t ni1 = f->i(4), niinc = f->i(5), nf1 = f->i(6), nfinc = f->i(7);
    const BarData d{f->i(8), f->i(9)};
    for (int32_t k = 1; k <= series.count; ++k) {
      // The node numbers may run far past the tables: 64 bits keep them
      // exact until the check rejects them.
      const int64_t ni = ni1 + static_cast<int64_t>(k - 1) * niinc;
      const int64_t nf = nf1 + static_cast<int64_t>(k - 1) * nfinc;
      define_generated_bar(s, series.member(k), ni, nf, d);
    }
  }
}

}  // namespace grelha
