// Writing the model section of a report page.
#include "pictures/model_section.h"

#include "geometry/geometry_reports.h"
#include "pictures/grid_picture.h"
#include "pictures/value_table.h"
#include "run_files/printed_fields.h"

namespace grelha {
namespace {

// One pass over the nodes and one over the bars give the totals that need counting. Hinges are
// counted by bar end, so a single bar hinged at both ends adds 2.
ValueTable counts_table(const GridPlan& plan) {
  int supports = 0, hinges = 0;
  for (const PlanNode& n : plan.nodes) supports += n.supported() ? 1 : 0;
  for (const PlanBar& b : plan.bars) hinges += (b.hinge_start ? 1 : 0) + (b.hinge_end ? 1 : 0);
  ValueTable t;
  t.id = "contagens";
  t.caption = "CONTAGENS";
  for (const char* c : {"NOS", "BARRAS", "APOIOS", "ROTULAS", "PROPRIEDADES", "MATERIAIS"}) {
    t.columns.push_back({c, true});
  }
  // The cells match the headings above by position, so a new count has to go into both lists at
  // the same place.
  t.rows.push_back({std::to_string(plan.defined_node_count()), std::to_string(plan.bar_count()),
                    std::to_string(supports), std::to_string(hinges),
                    std::to_string(plan.properties.size()), std::to_string(plan.materials.size())});
  t.notes.push_back(
      "APOIOS: NOS COM ALGUMA DIRECAO FIXA OU EM MOLA; ROTULAS: EXTREMIDADES DE "
      "BARRA ROTULADAS.");
  return t;
}

// Only the dimensional columns go through column_heading; PROP and MAT are plain numbers and carry
// no unit.
ValueTable property_table(const GridPlan& plan, const Units& u) {
  ValueTable t;
  t.id = "propriedades";
  t.caption = "PROPRIEDADES DAS BARRAS";
  t.columns = {{"PROP", true},
               {"MAT", true},
               {column_heading("AREA", Dimension::kArea, u), true},
               {column_heading("I FLEXAO", Dimension::kInertia, u), true},
               {column_heading("I TORCAO", Dimension::kInertia, u), true},
               {column_heading("ALTURA", Dimension::kLength, u), true}};
  const FieldPrinter line(kPropertyLine);
  for (size_t p = 0; p < plan.properties.size(); ++p) {
    const PlanProperty& prop = plan.properties[p];
    // Bars refer to property sets by numbers that start at 1, so the set at index 0 is printed as
    // PROP 1.
    t.rows.push_back(line({static_cast<int>(p + 1), prop.material, prop.area, prop.bending_inertia,
                           prop.torsion_inertia, prop.height}));
  }
  return t;
}

ValueTable material_table(const GridPlan& plan, const Units& u) {
  ValueTable t;
  t.id = "materiais";
  t.caption = "PROPRIEDADES DOS MATERIAIS";
  // COEF TERM keeps a bare heading even when units are given.
  t.columns = {{"MAT", true},
               {column_heading("MOD LONG", Dimension::kModulus, u), true},
               {column_heading("MOD TRANS", Dimension::kModulus, u), true},
               {column_heading("PESO ESP", Dimension::kUnitWeight, u), true},
               {"COEF TERM", true}};
  const FieldPrinter line(kMaterialLine);
  for (size_t m = 0; m < plan.materials.size(); ++m) {
    const PlanMaterial& mat = plan.materials[m];
    t.rows.push_back(line({static_cast<int>(m + 1), mat.long_modulus, mat.shear_modulus,
                           mat.unit_weight, mat.thermal_coeff}));
  }
  return t;
}

}  // namespace

// Nothing is put between the two parts here, so any space before the bracket has to come from
// bracketed().
std::string column_heading(const char* text, Dimension q, const Units& units) {
  return std::string(text) + units.bracketed(q);
}

// With kN and m this gives "UNIDADES: kN, m". In the other branch the std::string around the
// literal is needed, as two C strings cannot be joined with +.
std::string units_heading(const Units& units, const char* tool) {
  return units.given()
             ? "UNIDADES: " + units.force + ", " + units.length
             : std::string("UNIDADES: NAO INFORMADAS (") + tool + " --units FORCA,COMPRIMENTO)";
}

void write_model_section(HtmlPage& html, const GridPlan& plan, const std::string& source,
                         const PictureOptions& options) {
  // This is a reference to the page's own writer, so the picture and the tables land inside the
  // section opened here. The section must be closed before returning, because HtmlPage::finish
  // closes only the body and html elements.
  XmlWriter& page = html.page();
  page.open("section", {{"id", "modelo"}});
  page.text_element("h2", {}, "MODELO");
  html.picture(draw_grid_picture(plan, source, options), "modelo-grelha");
  write_table_section(page, counts_table(plan), Fold::kOpen);
  write_table_section(page, property_table(plan, options.units), Fold::kOpen);
  write_table_section(page, material_table(plan, options.units), Fold::kOpen);
  page.close();
}

}  // namespace grelha
