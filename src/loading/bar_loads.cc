// CBR and CBRG.  The tests of a record are independent (each failed test is
// one error); the bar is marked as loaded even when a test fails, and no
// action is computed once the case has an error.
#include "loading/bar_loads.h"

#include <cstdlib>

#include "loading/fixed_end_actions.h"

namespace grelha {
namespace {

void write_bar_load_heading(LoadingState& state) {
  if (state.headings.bar_loads) return;
  write_layout(state.report,
               "(/,/,/,5X,75('-'),/,5X,'GERACAO DE CARGAS',' EM BARRAS',/,/,"
               "5X,'BARRA',5X,'TIPO',6X,'INTENSIDADE',8X,'REL C/L',8X,"
               "'REL I/L',9X,'IDENT',/,5X,75('-'),/)");
  state.headings.bar_loads = true;
}

// The temperature action needs the section of the bar, which a bar-load
// record does not give (with zero section values it would divide 0 by 0):
// type 4 belongs to TPT and TPTG only.
void check_type(LoadingState& state, int32_t bar, int32_t type) {
  if (type == kTemperature) {
    report_error(state,
                 "(/,5X,'***ERRO: TIPO DE CARGA 4 NAO PODE SER ESPECIFICADO "
                 "NA BARRA ',I4,'***',/)",
                 {bar});
  }
}

}  // namespace

void process_bar_load(LoadingState& state, int32_t bar, int32_t type, float p, float r, float s) {
  if (!state.bar_defined(bar)) {
    report_error(state, "(/,5X,'***ERRO: BARRA ',I4,' NAO DEFINIDA***',/)", {bar});
  }
  if (r > 1.0f) {
    report_error(state, "(/,5X,'***ERRO:RAZAO C/L MAIOR QUE 1.0 NA BARRA ',I4,'***',/)", {bar});
  }
  // A negative loaded length would put the load off the bar (behind the
  // support of a cantilever).
  if (r < 0.0f) {
    report_error(state, "(/,5X,'***ERRO: RAZAO C/L MENOR QUE ZERO NA BARRA ',I4,'***',/)", {bar});
  }
  if (s > 1.0f || s < 0.0f) {
    report_error(state,
                 "(/,5X,'***ERRO: RAZAO I/L MENOR QUE ZERO OU MAIOR QUE 1 ',"
                 "'NA BARRA ',I4,'***',/)",
                 {bar});
  }
  if (r + s > 1.001f) {
    report_error(state,
                 "(/,5X,'***ERRO: DISTRIBUICAO DA CARGA EXCEDE LIMITE ',"
                 "'FISICO DA BARRA ',I4,'***',/)",
                 {bar});
  }
  check_type(state, bar, type);
  write_layout(state.report, "(5X,I4,8X,I2,6X,F11.4,2(6X,F9.3),10X,A4)",
               {bar, type, p, r, s, state.keyword});
  if (!state.bar_defined(bar)) return;
  BarRecord& record = state.bar(bar);
  record.bar_prop = -std::abs(record.bar_prop);
  if (state.error_count == 0) {
    add_bar_load(bar, type, p, r, s, 0.0f, 0.0f, 0.0f, 0.0f, state.model.bars, state.tables);
  }
}

void bar_load_command(LoadingState& state, DataSection& section) {
  write_bar_load_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    process_bar_load(state, f->i(1), f->i(2), f->r(3), f->r(4), f->r(5));
  }
}

void generated_bar_load_command(LoadingState& state, DataSection& section) {
  write_bar_load_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    for (int32_t k = 1; k <= series.count; ++k) {
      process_bar_load(state, series.member(k), f->i(4), f->r(5), f->r(6), f->r(7));
    }
  }
}

}  // namespace grelha
