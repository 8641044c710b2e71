// CNO and CNOG.  Nodal loads are applied whatever the errors of the case:
// only the bar actions stop at the first error.
#include "loading/nodal_loads.h"

namespace grelha {
namespace {

constexpr const char* kDirectionLetters = "ZXY";

void write_nodal_heading(LoadingState& state) {
  if (state.headings.nodal_loads) return;
  write_layout(state.report,
               "(/,/,/,5X,75('-'),/,5X,'GERACAO DE CARGAS NODAIS',/,/,5X,'NO',"
               "14X,'FORCA Z',10X,'MOMENTO X',10X,'MOMENTO Y',9X,'IDENT',/,5X,"
               "75('-'),/)");
  state.headings.nodal_loads = true;
}

}  // namespace

void apply_nodal_load(LoadingState& state, int32_t node, float force_z, float moment_x,
                      float moment_y) {
  float values[3] = {force_z, moment_x, moment_y};
  if (!state.node_defined(node)) {
    report_error(state, "(/,5X,'***ERRO: NO ',I4,' NAO DEFINIDO***',/)", {node});
  } else {
    for (int d = 1; d <= 3; ++d) {
      if (values[d - 1] != 0.0f && state.model.header.dof(node, d) == 0) {
        values[d - 1] = 0.0f;
        report_warning(state,
                       "(/,5X,'ATENCAO: NO ',I4,' CARREGADO EM DIRECAO DE "
                       "DESLO','CAMENTO RESTRITO (',A1,')',/,15X,'CARGA "
                       "DESCONSIDERADA',/)",
                       {node, kDirectionLetters[d - 1]});
      }
    }
    // A record whose accepted loads sum to 0 does not count its node.
    const float sum = (values[1] + values[0]) + values[2];
    if (sum != 0.0f) {
      state.tables.node_loaded[static_cast<size_t>(node - 1)] = 1;
    }
    state.tables.transverse_load_sum = state.tables.transverse_load_sum + values[0];
    for (int d = 1; d <= 3; ++d) {
      float& load = state.tables.load(node, d);
      load = load + values[d - 1];
      float& record = state.tables.direct_load_record[CaseTables::node_index(node, d)];
      record = record - values[d - 1];
    }
  }
  write_layout(state.report, "(4X,I4,1X,3(8X,F11.3),10X,A4)",
               {node, values[0], values[1], values[2], state.keyword});
}

void nodal_load_command(LoadingState& state, DataSection& section) {
  write_nodal_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    apply_nodal_load(state, f->i(1), f->r(2), f->r(3), f->r(4));
  }
}

void generated_nodal_load_command(LoadingState& state, DataSection& section) {
  write_nodal_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    // Every node gets a fresh copy of the record's loads: a component
    // dropped at a restrained node still applies at the next.
    for (int32_t k = 1; k <= series.count; ++k) {
      apply_nodal_load(state, series.member(k), f->r(4), f->r(5), f->r(6));
    }
  }
}

}  // namespace grelha
