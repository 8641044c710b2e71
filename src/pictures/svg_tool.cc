// grelha-svg [options] DATAFILE: the plan of the grid and, per load case,
// the diagrams of bending moment, shear and torque; or the report of the
// run as one page; its command line and outputs on the kit.
#include "pictures/svg_tool.h"

#include <filesystem>
#include <optional>

#include "kit/option_table.h"
#include "kit/tool_outputs.h"
#include "loading/side_file_names.h"
#include "pictures/case_report.h"
#include "pictures/displacement_pictures.h"
#include "pictures/force_diagram.h"
#include "pictures/girder_elevation.h"
#include "pictures/grid_picture.h"
#include "pictures/report_page.h"
#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/listing_name.h"
#include "run_files/grid_plan_reading.h"
#include "run_files/listing_results.h"
#include "run_files/manifest_check.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

const ToolCommand kSvgCommand{
    "grelha-svg",
    "[options] DATAFILE",
    "",
    "",
    "Draws the grid of a grelha data file and the forces of each of its load\n"
    "cases as SVG pictures, or writes the report of the run as one HTML page.\n"
    "The grid is read by grelha's own geometry code; the forces come from the\n"
    "side files (CASE.REA, CASE.PLO) that a finished run of grelha left in the\n"
    "directory of the data file, and the report takes the displacements, the\n"
    "end forces and the equilibrium check from the run's listing (NAME.L).\n"
    "Where the run left its manifest (NAME.MAN), the files are checked against\n"
    "it first, and the side files are those it names (NAME-CASE.REA after a run\n"
    "with --case-prefix).\n"
    "\n"
    "Writes into DIR (default: the current directory), NAME being the data file\n"
    "name without its extension and CASE the case's part of the side files'\n"
    "names:\n"
    "  NAME-grid.svg      the plan to scale: node and bar numbers, supports,\n"
    "                     hinges, one stroke per property set, axes and scale\n"
    "  NAME-CASE-M.svg    bending moment along the bars, reactions at the supports\n"
    "  NAME-CASE-V.svg    shear\n"
    "  NAME-CASE-T.svg    torque\n"
    "  NAME-CASE-W.svg    the deflected shape (oblique view)\n"
    "  NAME-CASE-W-map.svg  the colour map of the Z displacement (a grid of cells)\n"
    "  NAME-CASE-girder-K.svg  with --girders: girder K in elevation\n"
    "or, with --html, only\n"
    "  NAME.html          the run's identity, the model, and per load case the\n"
    "                     extremes, the reactions against the applied load, the\n"
    "                     pictures and the full result tables (folded); one file,\n"
    "                     no network, that prints on A4 (or Letter) sheets\n",
    {
        {"--out", "DIR", "a directory", "write into DIR (created when missing)"},
        {"--html", nullptr, nullptr, "write the report page instead of the pictures"},
        {"--units", "FORCE,LENGTH", "a force and a length such as kN,m",
         "the units of the data (e.g. kN,m), printed in the\n"
         "titles, legends and tables; without it no unit is\n"
         "claimed"},
        {"--bars", "WHICH", "all, x, y or prop=SETS",
         "the bars the diagrams draw: all (default), x or y\n"
         "(the bars along X or along Y), or prop=1,2 (the bars\n"
         "of those property sets); the others stay as thin axes"},
        {"--girders", "LINES", "auto or lines of bars such as 1-5/6-10",
         "also draw the girders in elevation (M, V and T\n"
         "along each): auto, the lines of collinear bars along\n"
         "the longer side, or the lines of the bars named\n"
         "(1-5/6-10: two girders)"},
        {"--paper", "SIZE", "a4 or letter",
         "the sheets the report page prints on: a4 (default)\n"
         "or letter"},
    },
    "Exit status:\n"
    "  0  every file was written\n"
    "  2  the data file has geometry errors or changed since the run, a side file\n"
    "     or the listing is missing, changed, written by another model's run, left\n"
    "     by a run that stopped early or does not match the grid, an option is\n"
    "     wrong, or a file cannot be written (then none is); a line on standard\n"
    "     error names it\n",
};

struct Arguments {
  bool html = false;
  std::optional<GirderChoice> girders;
  std::string data_file;
  std::string out_dir = ".";
  PictureOptions options;
};

// The arguments of a run, from the options read by the table.
Arguments arguments_of(const ParsedCommand& command) {
  Arguments a;
  std::string problem;
  a.html = command.has("--html");
  if (const std::string* out = command.value("--out")) a.out_dir = *out;
  if (const std::string* units = command.value("--units")) {
    const std::optional<Units> u = parse_units(*units, problem);
    if (!u) throw UsageError(problem);
    a.options.units = *u;
  }
  if (const std::string* bars = command.value("--bars")) {
    const std::optional<BarSelection> s = parse_bar_selection(*bars, problem);
    if (!s) throw UsageError(problem);
    a.options.bars = *s;
  }
  if (const std::string* girders = command.value("--girders")) {
    a.girders = parse_girders(*girders, problem);
    if (!a.girders) throw UsageError(problem);
  }
  if (const std::string* paper = command.value("--paper")) {
    const std::optional<Paper> p = parse_paper(*paper, problem);
    if (!p) throw UsageError(problem);
    a.options.paper = *p;
  }
  if (command.operands.empty() || command.operands[0].empty()) {
    throw UsageError("no data file given");
  }
  if (command.operands.size() > 1) {
    throw UsageError("more than one data file: '" + command.operands[0] + "' and '" +
                     command.operands[1] + "'");
  }
  a.data_file = command.operands[0];
  return a;
}

// The listing of the run, beside the data file.
fs::path listing_path(const std::string& data_file) {
  const fs::path data_path(data_file);
  return data_path.parent_path() /
         trimmed_name(listing_file_name(platform::narrow_name(data_path.filename())));
}

// The grid of the data file, the side files of its cases as its run named
// them, and what else the run left.
struct CheckedRun {
  GridReading grid;
  std::vector<CaseSideFiles> side_files;  // per case, file order
  std::optional<Manifest> manifest;       // none: the run left none
  // The listing is the run's, in its file: the displacements come from it.
  bool listing_read = false;
  std::vector<Girder> girders;  // with --girders
};

// The grid of the data file, checked: no geometry errors, no two cases
// sharing their side files, a bar selection that fits it; and the manifest
// of its run.
CheckedRun checked_run(const Arguments& a) {
  GridReading grid = read_grid(a.data_file);
  if (grid.error_count > 0) {
    fatal(kDataUnit, a.data_file, 0,
          "the geometry has " + std::to_string(grid.error_count) +
              (grid.error_count == 1 ? " error" : " errors") +
              "; run grelha on it with consistency reports to see them");
  }
  // Two cases with the same side files: the analysis refuses such a run,
  // and its side files hold one case only.
  std::vector<std::string> rea_names;
  for (size_t k = 0; k < grid.case_names.size(); ++k) {
    const std::string rea = side_file_name(grid.case_names[k], kReaExtension);
    for (size_t j = 0; j < rea_names.size(); ++j) {
      if (platform::same_file_name(rea_names[j], rea)) {
        fatal(kDataUnit, a.data_file, 0,
              "load cases " + std::to_string(j + 1) + " and " + std::to_string(k + 1) +
                  " share the side files " + trimmed_name(rea) + " and " +
                  trimmed_name(side_file_name(grid.case_names[k], kPloExtension)));
      }
    }
    rea_names.push_back(rea);
  }
  // The side files (and the listing, for the report) those of the run
  // that the manifest records.
  std::vector<CaseSideFiles> names = side_files_of_cases(a.data_file, grid.case_names);
  std::vector<SideFile> side_files;
  for (const CaseSideFiles& f : names) {
    side_files.push_back({f.rea, kReaUnit});
    side_files.push_back({f.plo, kPloUnit});
  }
  // The report needs the listing; the pictures take the displacements
  // from it where the run wrote it to its file.
  const std::string listing = platform::narrow_name(listing_path(a.data_file));
  std::optional<Manifest> manifest = check_files_against_manifest(
      a.data_file, side_files, a.html ? std::optional<std::string>(listing) : std::nullopt);
  bool listing_read = a.html;
  if (!a.html) {
    listing_read = manifest ? manifest->listing.has_value() : fs::is_regular_file(listing);
    if (manifest && listing_read) check_listing_against_manifest(*manifest, a.data_file, listing);
  }
  const std::string problem = selection_problem(a.options.bars, grid.plan);
  if (!problem.empty()) throw FatalError(problem);
  std::vector<Girder> girders =
      a.girders ? chosen_girders(grid.plan, *a.girders) : std::vector<Girder>{};
  return {std::move(grid), std::move(names), std::move(manifest), listing_read, std::move(girders)};
}

// The results of every case as the listing prints them.
std::vector<PrintedCase> printed_cases(const Arguments& a, const GridReading& grid) {
  return read_listing_results(listing_path(a.data_file), grid.case_names, grid.plan.grid_name,
                              grid.plan.node_count(), grid.plan.bar_count());
}

// The results of every case from its side files.
std::vector<CaseResults> case_results(const Arguments& a, const CheckedRun& run) {
  const fs::path side_dir = fs::path(a.data_file).parent_path();  // empty: the current one
  std::vector<CaseResults> results;
  for (size_t k = 0; k < run.grid.case_names.size(); ++k) {
    results.push_back(
        read_case_results(side_dir, run.grid.case_names[k], run.side_files[k], run.grid.plan));
  }
  return results;
}

// The displacements of every case for the pictures, from the listing
// where the run wrote it; a note for the pictures left out.
std::vector<PrintedCase> printed_for_pictures(const Arguments& a, const CheckedRun& run,
                                              std::vector<std::string>& notes) {
  if (!run.listing_read) {
    notes.push_back("the run wrote no listing file " +
                    platform::narrow_name(listing_path(a.data_file)) +
                    " (its listing went to the screen): the deflected shapes and the maps of "
                    "the displacements, which come from it, are not drawn");
    return {};
  }
  if (run.manifest) return printed_cases(a, run.grid);
  // Without a manifest the listing file may be of another run, or empty:
  // the pictures of the forces do not need it.
  try {
    return printed_cases(a, run.grid);
  } catch (const FatalError& e) {
    notes.push_back(std::string(e.what()) +
                    ": the deflected shapes and the maps of the displacements are not drawn");
  }
  return {};
}

// Every picture of the data file, or a fatal failure before any is
// written; a note for the pictures left out.
std::vector<ToolOutput> draw_pictures(const Arguments& a, const CheckedRun& run,
                                      std::vector<std::string>& notes) {
  const GridReading& grid = run.grid;
  const fs::path data_path(a.data_file);
  const std::string source = platform::narrow_name(data_path.filename());
  const std::string name = platform::narrow_name(data_path.stem());
  std::vector<ToolOutput> pictures;
  pictures.push_back({name + "-grid.svg", draw_grid_picture(grid.plan, source, a.options)});
  // The side files first: a run that stopped early is told by them.
  const std::vector<CaseResults> all = case_results(a, run);
  const std::vector<PrintedCase> printed = printed_for_pictures(a, run, notes);
  const PlanCells cells = printed.empty() ? PlanCells{} : find_plan_cells(grid.plan);
  for (size_t k = 0; k < grid.case_names.size(); ++k) {
    const CaseResults& results = all[k];
    const std::string prefix = name + "-" + results.base_name + "-";
    for (const ForceKindRow& force : kForceKinds) {
      pictures.push_back({prefix + force.letter + ".svg",
                          draw_force_diagram(grid.plan, results, force.kind, source, a.options)});
    }
    const std::vector<std::string> elevations =
        draw_case_girders(grid.plan, run.girders, results, source, a.options);
    for (size_t g = 0; g < elevations.size(); ++g) {
      pictures.push_back({prefix + "girder-" + std::to_string(g + 1) + ".svg", elevations[g]});
    }
    if (printed.empty()) continue;
    const std::vector<double> w = printed_z_displacements(grid.plan, printed[k]);
    pictures.push_back({prefix + "W.svg",
                        draw_deflected_shape(grid.plan, w, results.case_name, source, a.options)});
    if (!has_map(cells)) continue;  // no cell the bars close: no map
    pictures.push_back(
        {prefix + "W-map.svg",
         draw_displacement_map(grid.plan, cells, w, results.case_name, source, a.options)});
  }
  return pictures;
}

// The report page of the run, from its side files and its listing.
ToolOutput write_report(const Arguments& a, const CheckedRun& run) {
  const GridReading& grid = run.grid;
  const fs::path data_path(a.data_file);
  const fs::path listing = listing_path(a.data_file);
  const std::string data_name = platform::narrow_name(data_path.filename());
  const std::string listing_name = platform::narrow_name(listing.filename());
  const std::vector<CaseResults> results = case_results(a, run);
  const std::vector<PrintedCase> printed = printed_cases(a, grid);
  std::vector<CaseReport> reports;
  for (size_t k = 0; k < results.size(); ++k) {
    reports.push_back(
        make_case_report(grid.plan, results[k], printed[k], platform::narrow_name(listing)));
  }
  const RunIdentity identity = run_identity(run.manifest, a.data_file);
  const PlanCells cells = find_plan_cells(grid.plan);
  const ReportInput in{grid,    data_name, listing_name, identity,    results,
                       printed, reports,   cells,        run.girders, a.options};
  return {platform::narrow_name(data_path.stem()) + ".html", write_report_page(in)};
}

}  // namespace

int run_svg_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_tool_command(kSvgCommand, args, out, err, [&](const ParsedCommand& command) {
    const Arguments a = arguments_of(command);
    std::vector<std::string> notes;
    const std::optional<std::string> failure = catch_fatal([&] {
      const CheckedRun run = checked_run(a);
      const std::vector<ToolOutput> outputs =
          a.html ? std::vector<ToolOutput>{write_report(a, run)} : draw_pictures(a, run, notes);
      write_tool_outputs(a.out_dir, outputs, {a.data_file});
    });
    if (failure) return report_fatal(err, kSvgCommand.program, *failure);
    for (const std::string& note : notes) err << kSvgCommand.program << ": " << note << "\n";
    return 0;
  });
}

}  // namespace grelha
