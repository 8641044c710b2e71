// NO, NOGL and NOGP: nodes given one by one, generated along a line, and
// generated row by row over a four-sided region.
#include "run/layout_text.h"
#include "geometry/geometry_commands.h"

#include <cstdlib>

namespace grelha {
namespace {

constexpr LayoutText kNodeHeader =
    "(/,/,5X,75('-'),/,5X,'GERACAO DE COORDENADAS NODAIS',/,/,5X,'NO',19X,'COORD X',18X,"
    "'COORD Y',17X,'IDENT',/,5X,75('-'),/)";

void start_node_section(GeometryState& s) {
  if (s.headers_written.nodes) return;
  s.headers_written.nodes = true;
  report_line(s, kNodeHeader);
}

// One node, given or generated.  A number outside 1..node_count stores
// nothing: below 1 it is plainly wrong, above node_count (only a series
// running away from its last number gets there) it lies outside the
// tables.
void define_node(GeometryState& s, int32_t n, float x, float y) {
  GeometryTables& t = s.tables;
  if (n > 0 && n <= t.node_count) {
    if (t.node_defined(n)) {
      report_warning(s, "(/,5X,'ATENCAO: NO ',I4,' REDEFINIDO',/)", {n});
    }
    t.node_x[n] = x;
    t.node_y[n] = y;
  } else {
    report_error(s, "(/,5X,'***ERRO:NO ',I4,' ULTRAPASSOU LIMITES DO PROGRAMA***',/)", {n});
  }
  report_line(s, "(4X,I4,14X,F11.3,14X,F11.3,18X,A4)", {n, x, y, s.title});
}

// Position of the k-th of count nodes on a line (NOGL).
//   Inputs: the end values v1, v2 (4-byte, as read), k in 1..count.
//   Algorithm: v1 + (k - 1) x ((v2 - v1) / (count - 1)), the step divided
//   first, every intermediate in double; only the result is rounded to a
//   4-byte real.  count 1 gives v1 (no step is formed).
//   Failure modes: none; count >= 1 by construction of the series.
float along_line(float v1, float v2, int32_t k, int32_t count) {
  if (count == 1) return v1;
  const double step =
      (static_cast<double>(v2) - static_cast<double>(v1)) / static_cast<double>(count - 1);
  return static_cast<float>(static_cast<double>(v1) + static_cast<double>(k - 1) * step);
}

// The (k - 1)-th of count - 1 equal parts from a to b, the product formed
// before the division, in double; 0 when count is 1.
double part_of(double a, double b, int32_t k, int32_t count) {
  if (count == 1) return 0.0;
  return static_cast<double>(k - 1) * (b - a) / static_cast<double>(count - 1);
}

}  // namespace

void read_no_section(GeometryState& s, DataSection& section) {
  start_node_section(s);
  while (std::optional<Fields> f = section.next()) {
    define_node(s, f->i(1), f->r(2), f->r(3));
  }
}

void read_nogl_section(GeometryState& s, DataSection& section) {
  start_node_section(s);
  while (std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    const float x1 = f->r(4), y1 = f->r(5), x2 = f->r(6), y2 = f->r(7);
    for (int32_t k = 1; k <= series.count; ++k) {
      define_node(s, series.member(k), along_line(x1, x2, k, series.count),
                  along_line(y1, y2, k, series.count));
    }
  }
}

// NOGP, nodes over a four-sided region from a pair of records.
//   Inputs: first record na, nb, inc1 and the corners (x1, y1) of na and
//   (x2, y2) of the last node of the first row; second record nc, inc2
//   (its columns 1 to 4 and 10 to 14 unused) and the corners (x3, y3) of
//   nc and (x4, y4) of the last node of the last row.
//   Algorithm: c1 = |(nb - na) / inc1| + 1 nodes per row and
//   c2 = |(nc - na) / inc2| + 1 rows; node (i, j) is
//   na + (j - 1) inc2 + (i - 1) inc1, placed bilinearly: the row ends are
//   interpolated between the corner pairs, then the node along its row,
//   each fraction with the product formed before the division, in double.
//   Nodes are listed position by position (i outer), every row at each.
//   The corners belong to the last generated members whether or not the
//   increments reach nb and nc.
//   Failure modes: a zero increment is taken as 1 (as NOGL does) instead
//   of dividing by zero; numbers outside 1..node_count are reported by
//   define_node and stored nowhere.
// More members than the node table holds by this margin cannot be a grid.
constexpr int64_t kNogpMemberMargin = 100000;

void read_nogp_section(GeometryState& s, DataSection& section) {
  start_node_section(s);
  while (std::optional<Fields> first = section.next()) {
    const Fields second = section.next_unlabelled();
    const int32_t na = first->i(1), nb = first->i(2);
    const int32_t inc1 = first->i(3) == 0 ? 1 : first->i(3);
    const int32_t nc = second.i(1);
    const int32_t inc2 = second.i(3) == 0 ? 1 : second.i(3);
    const double x1 = static_cast<double>(first->r(4));
    const double y1 = static_cast<double>(first->r(5));
    const double x2 = static_cast<double>(first->r(6));
    const double y2 = static_cast<double>(first->r(7));
    const double x3 = static_cast<double>(second.r(4));
    const double y3 = static_cast<double>(second.r(5));
    const double x4 = static_cast<double>(second.r(6));
    const double y4 = static_cast<double>(second.r(7));
    const int32_t c1 = std::abs((nb - na) / inc1) + 1;  // nodes per row
    const int32_t c2 = std::abs((nc - na) / inc2) + 1;  // rows
    // A pair whose numbers run far past the table (nb or nc mistyped)
    // would echo up to 10^10 rejected nodes: one error stands for them.
    const int64_t members = static_cast<int64_t>(c1) * c2;
    if (members > static_cast<int64_t>(s.tables.node_count) + kNogpMemberMargin) {
      report_error(s,
                   "(/,5X,'***ERRO: GERACAO NOGP DE ',I11,' NOS ULTRAPASSA LIMITES DO ',"
                   "'PROGRAMA***',/)",
                   {static_cast<long long>(members)});
      continue;
    }
    for (int32_t i = 1; i <= c1; ++i) {
      for (int32_t j = 1; j <= c2; ++j) {
        const int32_t n = na + (j - 1) * inc2 + (i - 1) * inc1;
        const double xa = x1 + part_of(x1, x3, j, c2);
        const double ya = y1 + part_of(y1, y3, j, c2);
        const double xb = x2 + part_of(x2, x4, j, c2);
        const double yb = y2 + part_of(y2, y4, j, c2);
        define_node(s, n, static_cast<float>(xa + part_of(xa, xb, i, c1)),
                    static_cast<float>(ya + part_of(ya, yb, i, c1)));
      }
    }
  }
}

}  // namespace grelha
