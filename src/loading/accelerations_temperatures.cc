// ACE, ACEG, TPT and TPTG.  A self weight is a uniform load that does not
// mark its bar as loaded; a temperature marks it.  Neither acts once the
// case has an error.
#include "loading/accelerations_temperatures.h"

#include <cstdlib>

#include "run/layout_text.h"
#include "loading/fixed_end_actions.h"
#include "run/check.h"

namespace grelha {
namespace {

constexpr LayoutText kUndefinedBar = "(/,5X,'***ERRO: BARRA ',I4,' NAO DEFINIDA***',/)";

void write_acceleration_heading(LoadingState& state) {
  if (state.headings.accelerations) return;
  write_layout(state.report,
               "(/,/,/,5X,75('-'),/,5X,'GERACAO DE ACELERACOES EM BARRAS',/,/,"
               "5X,'BARRA',25X,'ACELERACAO Z',28X,'IDENT',/,5X,75('-'),/)");
  state.headings.accelerations = true;
}

void write_temperature_heading(LoadingState& state) {
  if (state.headings.temperatures) return;
  write_layout(state.report,
               "(/,/,/,5X,75('-'),/,5X,'GERACAO DE TEMPERATURAS EM BARRAS',/,"
               "/,5X,'BARRA',15X,'TEMP INF',17X,'TEMP SUP',17X,'IDENT',/,5X,"
               "75('-'),/)");
  state.headings.temperatures = true;
}

// Table positions of the bar's property set and of its material; the
// geometry phase has checked that both are defined.
size_t property_slot(LoadingState& state, int32_t bar) {
  const int32_t p = std::abs(state.bar(bar).bar_prop);
  GRELHA_CHECK(p >= 1 && p <= kPropertyLimit, "bar property set outside the property table");
  return static_cast<size_t>(p - 1);
}
size_t material_slot(const LoadingState& state, size_t property) {
  const int32_t m = state.model.header.prop_material[property];
  GRELHA_CHECK(m >= 1 && m <= kMaterialLimit, "property material outside the material table");
  return static_cast<size_t>(m - 1);
}

}  // namespace

void process_acceleration(LoadingState& state, int32_t bar, float acceleration) {
  if (!state.bar_defined(bar)) report_error(state, kUndefinedBar, {bar});
  write_layout(state.report, "(5X,I4,28X,F10.2,29X,A4)", {bar, acceleration, state.keyword});
  if (!state.bar_defined(bar)) return;
  const GeometryHeader& h = state.model.header;
  const size_t p = property_slot(state, bar);
  const size_t m = material_slot(state, p);
  const float q = (acceleration * h.mat_unit_weight[m]) * h.prop_area[p];
  if (state.error_count == 0) {
    add_bar_load(bar, kUniformForce, q, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, state.model.bars,
                 state.tables);
  }
}

void process_temperature(LoadingState& state, int32_t bar, float lower, float upper) {
  if (!state.bar_defined(bar)) {
    report_error(state, kUndefinedBar, {bar});
  } else if (state.model.header.prop_height[property_slot(state, bar)] == 0.0f) {
    // The end moments divide by the section height: a zero height would
    // carry infinite or undefined moments into the solution.
    report_error(state, "(/,5X,'***ERRO: ALTURA NULA NA PROPRIEDADE ',I2,' DA BARRA ',I4,'***',/)",
                 {static_cast<int32_t>(property_slot(state, bar) + 1), bar});
  }
  write_layout(state.report, "(5X,I4,15X,F9.2,16X,F9.2,18X,A4)",
               {bar, lower, upper, state.keyword});
  if (!state.bar_defined(bar)) return;
  const GeometryHeader& h = state.model.header;
  const size_t p = property_slot(state, bar);
  const size_t m = material_slot(state, p);
  state.bar(bar).bar_prop = -static_cast<int32_t>(p + 1);
  if (state.error_count == 0) {
    add_bar_load(bar, kTemperature, lower, upper, 0.0f, h.prop_bending_inertia[p],
                 h.mat_long_modulus[m], h.mat_thermal_coeff[m], h.prop_height[p], state.model.bars,
                 state.tables);
  }
}

void acceleration_command(LoadingState& state, DataSection& section) {
  write_acceleration_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    process_acceleration(state, f->i(1), f->r(2));
  }
}

void generated_acceleration_command(LoadingState& state, DataSection& section) {
  write_acceleration_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    for (int32_t k = 1; k <= series.count; ++k) {
      process_acceleration(state, series.member(k), f->r(4));
    }
  }
}

void temperature_command(LoadingState& state, DataSection& section) {
  write_temperature_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    process_temperature(state, f->i(1), f->r(2), f->r(3));
  }
}

void generated_temperature_command(LoadingState& state, DataSection& section) {
  write_temperature_heading(state);
  while (const std::optional<Fields> f = section.next()) {
    const Series series(f->i(1), f->i(2), f->i(3));
    for (int32_t k = 1; k <= series.count; ++k) {
      process_temperature(state, series.member(k), f->r(4), f->r(5));
    }
  }
  // "FIM " ends the data records of TPTG only and is no keyword: the next
  // keyword record follows it.
  if (section.next_keyword() == "FIM ") section.read_keyword_after_end();
}

}  // namespace grelha
