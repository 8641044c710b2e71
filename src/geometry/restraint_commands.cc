// RES and RESG: the restraint codes of the three directions of a node
// (0 free, 1 fixed, 2 spring) and the spring constants that come with a
// code 2.
#include "run/layout_text.h"
#include "geometry/geometry_commands.h"

#include <array>

namespace grelha {
namespace {

// The constant of a fixed direction of a node that has springs.
constexpr float kRigidSpring = 1.0e37f;
constexpr LayoutText kCodeEcho = "(4X,I4,15X,I1,16X,I1,16X,I1,18X,A4)";

void start_restraint_section(GeometryState& s) {
  if (s.headers_written.restraints) return;
  s.headers_written.restraints = true;
  report_line(s,
              "(/,/,/,5X,75('-'),/,5X,'GERACAO DE RESTRICOES NODAIS',/,/,5X,'NO',13X,"
              "'RESTR Z',10X,'RESTR X',10X,'RESTR Y',14X,'IDENT',/,5X,75('-'),/)");
}

struct RestraintData {
  std::array<int32_t, 3> codes{};  // Z, X, Y
  std::array<float, 3> springs{};  // Z, X, Y
};

// RES asks only whether the Z code was set; RESG whether any code was.
enum class RedefinitionTest { kZCode, kAnyCode };

bool restrained_before(const std::array<int32_t, 3>& codes, RedefinitionTest test) {
  if (test == RedefinitionTest::kZCode) return codes[0] != UNDEFINED_INT;
  return codes[0] != UNDEFINED_INT || codes[1] != UNDEFINED_INT || codes[2] != UNDEFINED_INT;
}

void echo_codes(GeometryState& s, int32_t n, const std::array<int32_t, 3>& c) {
  report_line(s, kCodeEcho, {n, c[0], c[1], c[2], s.title});
}

// One record applied to one node: all three codes replaced; the three
// constants replaced only by a record with a code 2, a fixed direction's
// constant then being the rigid one.
void restrain_node(GeometryState& s, int32_t n, const RestraintData& d, RedefinitionTest test) {
  GeometryTables& t = s.tables;
  if (n < 1) {
    report_error(s, "(/,5X,'***ERRO:NO ',I4,' ULTRAPASSOU LIMITES DO PROGRAMA***',/)", {n});
    echo_codes(s, n, d.codes);
    return;
  }
  if (n > t.node_count) {
    report_error(s, "(/,5X,'***ERRO: NO ',I4,' NAO DEFINIDO***',/)", {n});
    echo_codes(s, n, d.codes);
    return;
  }
  if (restrained_before(t.node_restraint[n], test)) {
    report_warning(s, "(/,5X,'ATENCAO: NO',I4,' COM RESTRICAO REDEFINIDA',/)", {n});
  }
  t.node_restraint[n] = d.codes;
  const bool has_spring = d.codes[0] == 2 || d.codes[1] == 2 || d.codes[2] == 2;
  if (!has_spring) {
    echo_codes(s, n, d.codes);
    return;
  }
  std::array<float, 3>& springs = t.node_spring[n];
  for (size_t k = 0; k < 3; ++k) {
    springs[k] = d.codes[k] == 1 ? kRigidSpring : d.springs[k];
  }
  report_line(s, "(4X,I4,9X,E10.5,7X,E10.5,7X,E10.5,15X,A4)",
              {n, springs[0], springs[1], springs[2], s.title});
}

}  // namespace

void read_res_section(GeometryState& s, DataSection& section) {
  start_restraint_section(s);
  while (std::optional<Fields> f = section.next()) {
    const RestraintData d{{f->i(2), f->i(3), f->i(4)}, {f->r(5), f->r(6), f->r(7)}};
    restrain_node(s, f->i(1), d, RedefinitionTest::kZCode);
  }
}

void read_resg_section(GeometryState& s, DataSection& section) {
  start_restraint_section(s);
  while (std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    const RestraintData d{{f->i(4), f->i(5), f->i(6)}, {f->r(7), f->r(8), f->r(9)}};
    for (int32_t k = 1; k <= series.count; ++k) {
      restrain_node(s, series.member(k), d, RedefinitionTest::kAnyCode);
    }
  }
}

}  // namespace grelha
