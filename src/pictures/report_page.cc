// Writing the report page of a run.
#include "pictures/report_page.h"

#include "pictures/displacement_pictures.h"
#include "pictures/force_diagram.h"
#include "pictures/girder_elevation.h"
#include "pictures/html_page.h"
#include "pictures/model_section.h"
#include "pictures/value_table.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Builds the report as one HTML string. write_report_page gives HtmlPage its title and print
// frame, then writes the headings and links, the model section and one section per load case, in
// that order. Within a case, small functions turn the case's results into ValueTable objects that
// write_case hands to write_table_section, between the pictures. The ids made here tie it
// together: links, sections, tables, pictures and print parts build on the same string, caso-1 for
// index 0, so a change to its form must reach them all.
std::string case_id(size_t k) { return "caso-" + std::to_string(k + 1); }

void write_headings(XmlWriter& page, const ReportInput& in) {
  page.text_element("h1", {}, "GRELHA: " + trimmed_text(in.grid.plan.grid_name));
  page.text_element("p", {{"class", "heading"}}, "PROJETO: " + trimmed_text(in.grid.project));
  page.text_element("p", {{"class", "heading"}}, "CLIENTE: " + trimmed_text(in.grid.client));
  page.text_element("p", {{"class", "heading"}},
                    "ARQUIVO DE DADOS: " + in.source + " | LISTAGEM: " + in.listing_name);
  const Units& u = in.options.units;
  page.text_element("p", {{"class", "heading"}}, units_heading(u, "grelha-svg"));
  for (const std::string& line : identity_lines(in.identity)) {
    page.text_element("p", {{"class", "identity"}}, line);
  }
  page.open("nav");
  page.text_element("a", {{"href", "#modelo"}}, "MODELO");
  for (size_t k = 0; k < in.reports.size(); ++k) {
    page.text_element("a", {{"href", "#" + case_id(k)}}, trimmed_text(in.reports[k].case_name));
  }
  page.close();
}

// Returns three cells whatever the entry holds, because a row of the extremes table is put
// together from two such groups. The empty value is tested first, so a missing extreme shows a
// dash with no place beside it. A value found by bar gives its bar and tenth, such as BARRA 4 and
// 3/10; one found by node leaves the third cell blank.
std::vector<std::string> extreme_cells(const ExtremeEntry& e, bool by_bar) {
  if (e.value.empty()) return {"-", "", ""};
  if (!by_bar) return {e.value, "NO " + std::to_string(e.item), ""};
  return {e.value, "BARRA " + std::to_string(e.item), std::to_string(e.station) + "/10"};
}

// The row layout must match the columns: one heading cell, then three cells for the largest value
// and three for the smallest, seven in all.
ValueTable extremes_table(const CaseReport& r, const std::string& id, const Units& u) {
  ValueTable t;
  t.id = id + "-extremos";
  t.caption = "EXTREMOS";
  t.columns = {{"GRANDEZA", false}, {"MAXIMO", true}, {"ONDE", false}, {"SECAO", false},
               {"MINIMO", true},    {"ONDE", false},  {"SECAO", false}};
  for (const ExtremeRow& row : r.extremes) {
    std::vector<std::string> cells{column_heading(row.quantity.c_str(), row.unit, u)};
    for (const ExtremeEntry* e : {&row.largest, &row.smallest}) {
      for (std::string& c : extreme_cells(*e, row.by_bar)) cells.push_back(std::move(c));
    }
    t.rows.push_back(cells);
    // The note is added per quantity, and only when some of its values were left out, so these
    // notes come before the general one that closes the table.
    if (row.unprinted > 0) {
      t.notes.push_back(std::to_string(row.unprinted) + " VALORES DE " + row.quantity +
                        " IMPRESSOS COMO ASTERISCOS (NAO CABEM NO CAMPO) FICARAM FORA DA BUSCA.");
    }
  }
  t.notes.push_back(
      "SECAO: X/L A PARTIR DO NO INICIAL DA BARRA. REACAO Z: NOS APOIADOS EM Z. "
      "EMPATES: O PRIMEIRO NA ORDEM DA LISTAGEM. -: NENHUM VALOR, OU SO VALORES MENORES QUE "
      "0,1 % DO MAIOR VALOR ABSOLUTO DA GRANDEZA (RESIDUOS DO ARREDONDAMENTO).");
  return t;
}

// Draws on two sources for the same case: the sum of reactions comes from the report, the applied
// force and the percentage error from the printed listing. Without an equilibrium check in the
// listing, the last two rows give way to a note and the table keeps its single row.
ValueTable equilibrium_table(const CaseReport& r, const PrintedCase& p, const std::string& id,
                             const Units& u) {
  ValueTable t;
  t.id = id + "-equilibrio";
  t.caption = "EQUILIBRIO";
  t.columns = {{"", false}, {"VALOR", true}};
  t.rows.push_back(
      {column_heading("SOMATORIO DAS REACOES TRANSVERSAIS", Dimension::kForce, u), r.reaction_sum});
  if (p.has_equilibrium) {
    t.rows.push_back(
        {column_heading("SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES", Dimension::kForce, u),
         p.equilibrium[1]});
    t.rows.push_back({"ERRO PERCENTUAL [%]", p.equilibrium[2]});
  } else {
    t.notes.push_back(
        "NENHUMA FORCA TRANSVERSAL ATUA NESTE CARREGAMENTO: A LISTAGEM NAO FAZ A "
        "VERIFICACAO DO EQUILIBRIO.");
  }
  return t;
}

std::vector<TableColumn> force_columns(const Units& u) {
  return {{column_heading("CORTANTE", Dimension::kForce, u), true},
          {column_heading("M FLETOR", Dimension::kMoment, u), true},
          {column_heading("M TORCOR", Dimension::kMoment, u), true}};
}

// The position in the vector is the node number less one, so the rows must stay in the order of
// the vector.
ValueTable displacement_table(const PrintedCase& p, const std::string& id, const Units& u) {
  ValueTable t;
  t.id = id + "-deslocamentos";
  t.caption = "DESLOCAMENTOS NODAIS";
  t.columns = {{"NO", true},
               {column_heading("DESLOC Z", Dimension::kLength, u), true},
               {column_heading("ROTACAO X", Dimension::kRotation, u), true},
               {column_heading("ROTACAO Y", Dimension::kRotation, u), true}};
  for (size_t n = 0; n < p.displacements.size(); ++n) {
    const auto& d = p.displacements[n];
    t.rows.push_back({std::to_string(n + 1), d[0], d[1], d[2]});
  }
  return t;
}

// Both end_forces and plan.bars are indexed from zero here, unlike plan.bar(), which takes the
// printed number. The two must run in step, with at least as many bars as force entries. Each
// entry holds six values: 0 to 2 for the start node and 3 to 5 for the end node.
ValueTable end_force_table(const GridPlan& plan, const PrintedCase& p, const std::string& id,
                           const Units& u) {
  ValueTable t;
  t.id = id + "-extremidades";
  t.caption = "ESFORCOS NAS EXTREMIDADES DAS BARRAS";
  t.columns = {{"BARRA", true}, {"NO", true}};
  for (TableColumn& c : force_columns(u)) t.columns.push_back(c);
  for (size_t b = 0; b < p.end_forces.size(); ++b) {
    const auto& e = p.end_forces[b];
    const PlanBar& bar = plan.bars[b];
    t.rows.push_back({std::to_string(b + 1), std::to_string(bar.start), e[0], e[1], e[2]});
    // The bar number is left blank on the second row, which belongs to the bar above it.
    t.rows.push_back({"", std::to_string(bar.end), e[3], e[4], e[5]});
  }
  return t;
}

ValueTable resultant_table(const CaseReport& r, const std::string& id, const Units& u) {
  ValueTable t;
  t.id = id + "-resultantes";
  t.caption = "RESULTANTES NODAIS";
  t.columns = {{"NO", true},
               {column_heading("FORCA Z", Dimension::kForce, u), true},
               {column_heading("MOMENTO X", Dimension::kMoment, u), true},
               {column_heading("MOMENTO Y", Dimension::kMoment, u), true}};
  for (size_t n = 0; n < r.resultants.size(); ++n) {
    const auto& v = r.resultants[n];
    t.rows.push_back({std::to_string(n + 1), v[0], v[1], v[2]});
  }
  return t;
}

ValueTable station_table(const CaseReport& r, const std::string& id, const Units& u) {
  ValueTable t;
  t.id = id + "-ao-longo";
  t.caption = "ESFORCOS AO LONGO DAS BARRAS (TODAS AS BARRAS)";
  t.columns = {{"BARRA", true}, {"REL X/L", true}};
  for (TableColumn& c : force_columns(u)) t.columns.push_back(c);
  // Room for eleven stations a bar, 0/10 to 10/10. This only spares reallocations; the loop below
  // goes by the real size of each bar's list.
  t.rows.reserve(r.stations.size() * 11);
  for (size_t b = 0; b < r.stations.size(); ++b) {
    for (size_t k = 0; k < r.stations[b].size(); ++k) {
      const auto& v = r.stations[b][k];
      t.rows.push_back({std::to_string(b + 1), std::to_string(k) + "/10", v[0], v[1], v[2]});
    }
  }
  return t;
}

// Reads reports, printed and results at the same index k, so the three vectors must describe the
// same cases in the same order. Tables that open at once come first, then the pictures, then the
// folded tables. The section opened at the top is closed by the last statement, so an early return
// added between them would leave it open.
void write_case(HtmlPage& html, const ReportInput& in, size_t k) {
  XmlWriter& page = html.page();
  const CaseReport& r = in.reports[k];
  const PrintedCase& p = in.printed[k];
  const Units& u = in.options.units;
  const std::string id = case_id(k);
  page.open("section", {{"id", id}, {"class", "case"}});
  page.text_element("h2", {}, "CARREGAMENTO: " + trimmed_text(r.case_name));
  write_table_section(page, extremes_table(r, id, u), Fold::kOpen);
  write_table_section(page, equilibrium_table(r, p, id, u), Fold::kOpen);
  for (const ForceKindRow& force : kForceKinds) {
    html.picture(draw_force_diagram(in.grid.plan, in.results[k], force.kind, in.source, in.options),
                 id + "-" + force.letter);
  }
  const std::vector<std::string> elevations =
      draw_case_girders(in.grid.plan, in.girders, in.results[k], in.source, in.options);
  // Numbered from 1 in the order returned, as in caso-2-girder-1; an empty list adds no picture.
  for (size_t g = 0; g < elevations.size(); ++g) {
    html.picture(elevations[g], id + "-girder-" + std::to_string(g + 1));
  }
  // Worked out once and shared by the deflected shape and the colour map, so both show the same
  // displacements.
  const std::vector<double> w = printed_z_displacements(in.grid.plan, p);
  html.picture(draw_deflected_shape(in.grid.plan, w, r.case_name, in.source, in.options),
               id + "-W");
  // A plan whose bars cross away from a node, or close no region, gets the deflected shape but no
  // map.
  if (has_map(in.cells)) {
    html.picture(
        draw_displacement_map(in.grid.plan, in.cells, w, r.case_name, in.source, in.options),
        id + "-W-map");
  }
  write_table_section(page, displacement_table(p, id, u), Fold::kFolded);
  write_table_section(page, end_force_table(in.grid.plan, p, id, u), Fold::kFolded);
  write_table_section(page, resultant_table(r, id, u), Fold::kFolded);
  write_table_section(page, station_table(r, id, u), Fold::kFolded);
  page.close();
}

// Each part pairs a case's section id with the title text that section carries, so both must
// change together with write_case.
PrintFrame print_frame(const ReportInput& in) {
  PrintFrame print;
  print.paper = in.options.paper;
  print.identity = identity_lines(in.identity);
  print.footer = "GRELHA: " + trimmed_text(in.grid.plan.grid_name) + " | " + in.source;
  for (size_t k = 0; k < in.reports.size(); ++k) {
    print.parts.push_back({case_id(k), "CARREGAMENTO: " + trimmed_text(in.reports[k].case_name)});
  }
  return print;
}

}  // namespace

// The print frame is complete before any content is written, since the HtmlPage constructor takes
// it. The loop is bounded by reports alone, so printed and results must be at least as long.
// finish() comes last and yields the document.
std::string write_report_page(const ReportInput& in) {
  HtmlPage html("GRELHA: " + trimmed_text(in.grid.plan.grid_name) + " - " + in.source,
                print_frame(in));
  write_headings(html.page(), in);
  write_model_section(html, in.grid.plan, in.source, in.options);
  for (size_t k = 0; k < in.reports.size(); ++k) write_case(html, in, k);
  return html.finish();
}

}  // namespace grelha
