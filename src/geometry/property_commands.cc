// PROP and MATL: bar property sets and materials, one entry per record,
// in the fixed tables of 120 and 10 entries.
#include "geometry/geometry_commands.h"

#include <initializer_list>

namespace grelha {
namespace {

// A section or a material with a negative area, inertia, height or
// modulus does not exist (a negative inertia bends a cantilever upwards):
// each such value is an error of its own, naming the entry.  Zero is
// accepted as it always was.
// `layout`: the message, with the entry's number.
void check_sign(GeometryState& s, int32_t number, float value, LayoutText layout) {
  if (value < 0.0f) report_error(s, layout, {number});
}

}  // namespace

void read_prop_section(GeometryState& s, DataSection& section) {
  // Every PROP section writes its header.
  report_line(s,
              "(/,/,/,5X,75('-'),/,5X,'GERACAO DE PROPRIEDADES DE BARRAS',/,/,5X,'PROP',4X,"
              "'MAT',10X,'AREA',7X,'I FLEXAO',6X,'I TORCAO',5X,'ALTURA',5X,'IDENT',/,5X,"
              "75('-'),/)");
  while (std::optional<Fields> f = section.next()) {
    const int32_t p = f->i(1), m = f->i(2);
    const float area = f->r(3), bending = f->r(4), torsion = f->r(5), height = f->r(6);
    if (p < 1 || p > kPropertyLimit) {
      report_error(
          s, "(/,5X,'***ERRO: PROPRIEDADE ',I2,' ULTRAPASSOU LIMITES ','DO PROGRAMA***',/)", {p});
    } else {
      GeometryTables& t = s.tables;
      if (m < 1 || m > kMaterialLimit) {
        // Stored all the same; the error stops the run before it is used.
        report_error(
            s, "(/,5X,'***ERRO: MATERIAL NO. ',I2,'ULTRAPASSOU LIMITES DO',' PROGRAMA***',/)", {m});
      }
      // Stored all the same, like an out-of-range material.
      check_sign(s, p, area, "(/,5X,'***ERRO: AREA NEGATIVA NA PROPRIEDADE NO. ',I2,'***',/)");
      check_sign(s, p, bending,
                 "(/,5X,'***ERRO: INERCIA A FLEXAO NEGATIVA NA PROPRIEDADE NO. ',I2,'***',/)");
      check_sign(s, p, torsion,
                 "(/,5X,'***ERRO: INERCIA A TORCAO NEGATIVA NA PROPRIEDADE NO. ',I2,'***',/)");
      check_sign(s, p, height, "(/,5X,'***ERRO: ALTURA NEGATIVA NA PROPRIEDADE NO. ',I2,'***',/)");
      if (t.property_defined(p)) {
        report_warning(s, "(/,5X,'ATENCAO: PROPRIEDADE NO. ',I2,' REDEFINIDA',/)", {p});
      }
      t.prop_material[p] = m;
      t.prop_area[p] = area;
      t.prop_bending_inertia[p] = bending;
      t.prop_torsion_inertia[p] = torsion;
      t.prop_height[p] = height;
    }
    report_line(s, "(5X,I2,7X,I2,4X,E10.5,5X,E10.5,4X,E10.5,4X,F7.2,6X,A4)",
                {p, m, area, bending, torsion, height, s.title});
  }
}

void read_matl_section(GeometryState& s, DataSection& section) {
  // Every MATL section writes its header.
  report_line(s,
              "(/,/,/,5X,75('-'),/,5X,'GERACAO DE PROPRIEDADES DE ','MATERIAIS',/,/,5X,'MAT',"
              "8X,'MOD LONG',7X,'MOD TRANS',7X,'PESO ESP',5X,'COEF TERM',6X,'IDENT',/,5X,"
              "75('-'),/)");
  while (std::optional<Fields> f = section.next()) {
    const int32_t m = f->i(1);
    const float long_modulus = f->r(2), shear_modulus = f->r(3);
    const float unit_weight = f->r(4), thermal_coeff = f->r(5);
    if (m < 1 || m > kMaterialLimit) {
      report_error(
          s, "(/,5X,'***ERRO: MATERIAL NO. ',I2,'ULTRAPASSOU LIMITES',' DO PROGRAMA***',/)", {m});
    } else {
      GeometryTables& t = s.tables;
      check_sign(s, m, long_modulus,
                 "(/,5X,'***ERRO: MODULO LONGITUDINAL NEGATIVO NO MATERIAL NO. ',I2,'***',/)");
      check_sign(s, m, shear_modulus,
                 "(/,5X,'***ERRO: MODULO TRANSVERSAL NEGATIVO NO MATERIAL NO. ',I2,'***',/)");
      if (t.material_defined(m)) {
        report_warning(s, "(/,5X,'ATENCAO: MATERIAL NO. ',I2,' REDEFINIDO',/)", {m});
      }
      t.mat_long_modulus[m] = long_modulus;
      t.mat_shear_modulus[m] = shear_modulus;
      t.mat_unit_weight[m] = unit_weight;
      t.mat_thermal_coeff[m] = thermal_coeff;
    }
    report_line(s, "(6X,I2,5X,E11.6,5X,E11.6,5X,E10.5,5X,E9.4,7X,A4)",
                {m, long_modulus, shear_modulus, unit_weight, thermal_coeff, s.title});
  }
}

}  // namespace grelha
