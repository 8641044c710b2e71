// Loading statistics and the end-of-consistency box of a case.  A node
// counts as loaded only through a nodal-load record; a bar through a bar
// load or a temperature, not through its self weight.
#include "loading/loading_statistics.h"

namespace grelha {

void report_loading_statistics(LoadingState& state) {
  state.loaded_node_count = 0;
  for (int32_t n = 1; n <= state.node_count; ++n) {
    state.loaded_node_count += state.tables.node_loaded[static_cast<size_t>(n - 1)];
  }
  const int32_t unloaded_nodes = state.node_count - state.loaded_node_count;
  state.loaded_bar_count = 0;
  for (int32_t n = 1; n <= state.bar_count; ++n) {
    if (state.bar(n).bar_prop < 0) ++state.loaded_bar_count;
  }
  const int32_t unloaded_bars = state.bar_count - state.loaded_bar_count;

  write_layout(state.report,
               "(/,/,/,/,5X,75('-'),/,5X,'ESTATISTICA DOS DADOS DO ','CARREGAMENTO      ',"
               "/,5X,75('-'),/,/,5X,'NUMERO DE NOS CARREGADOS',47('.'),I4,/,5X,'NUMERO "
               "DE NOS DESCARREGADOS',44('.'),I4,/,5X,'NUMERO DE BARRAS CARREGADAS "
               "(EXCETO PESO PROPRIO) ',21('.'),I4,/,5X,'NUMERO DE BARRAS DESCARREGADAS "
               "(EXCETO PESO PROPRIO) ',18('.'),I4,/,5X,'SOMATORIO DAS FORCAS "
               "TRANSVERSAIS ATUANTES',20('.'),F13.3)",
               {state.loaded_node_count, unloaded_nodes, state.loaded_bar_count, unloaded_bars,
                state.tables.transverse_load_sum});
  write_layout(state.report,
               "(/,/,/,5X,48('-'),/,5X,'I FIM DA CONSISTENCIA DE DADOS DO',"
               "' CARREGAMENTO I',/,5X,'I',46X,'I',/,5X,'I  ACONTECERAM: ',I3,"
               "' ERROS E ',I3,' ADVERTENCIAS   I',/,5X,48('-'),/,/,/,/)",
               {state.error_count, state.load_warning_count});
}

}  // namespace grelha
