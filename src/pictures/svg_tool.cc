// grelha-svg DATAFILE [--out DIR] [--html] [--units F,L] [--bars SEL]: the
// plan of the grid and, per load case, the diagrams of bending moment,
// shear and torque; or the report of the run as one page.
#include "pictures/svg_tool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "run/listing_name.h"
#include "loading/side_file_names.h"
#include "pictures/case_report.h"
#include "pictures/force_diagram.h"
#include "pictures/grid_picture.h"
#include "run_files/grid_plan_reading.h"
#include "run_files/listing_results.h"
#include "run_files/manifest_check.h"
#include "pictures/report_page.h"
#include "platform/file_system.h"
#include "run/fatal_error.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTool = "grelha-svg";

constexpr const char* kUsage =
    "Usage: grelha-svg DATAFILE [--out DIR] [--html] [--units FORCE,LENGTH] [--bars WHICH]\n"
    "\n"
    "Draws the grid of a grelha data file and the forces of each of its load\n"
    "cases as SVG pictures, or writes the report of the run as one HTML page.\n"
    "The grid is read by grelha's own geometry code; the forces come from the\n"
    "side files (CASE.REA, CASE.PLO) that a finished run of grelha left in the\n"
    "directory of the data file, and the report takes the displacements, the\n"
    "end forces and the equilibrium check from the run's listing (NAME.L).\n"
    "Where the run left its manifest (NAME.MAN), the files are checked against\n"
    "it first.\n"
    "\n"
    "Writes into DIR (default: the current directory), NAME being the data file\n"
    "name without its extension and CASE the side files' name:\n"
    "  NAME-grid.svg      the plan to scale: node and bar numbers, supports,\n"
    "                     hinges, one stroke per property set, axes and scale\n"
    "  NAME-CASE-M.svg    bending moment along the bars, reactions at the supports\n"
    "  NAME-CASE-V.svg    shear\n"
    "  NAME-CASE-T.svg    torque\n"
    "or, with --html, only\n"
    "  NAME.html          the model, and per load case the extremes, the reactions\n"
    "                     against the applied load, the three diagrams and the\n"
    "                     full result tables (folded); one file, no network\n"
    "\n"
    "Options:\n"
    "  --out DIR             write into DIR (created when missing)\n"
    "  --html                write the report page instead of the pictures\n"
    "  --units FORCE,LENGTH  the units of the data (e.g. kN,m), printed in the\n"
    "                        titles, legends and tables; without it no unit is\n"
    "                        claimed\n"
    "  --bars WHICH          the bars the diagrams draw: all (default), x or y\n"
    "                        (the bars along X or along Y), or prop=1,2 (the bars\n"
    "                        of those property sets); the others stay as thin axes\n"
    "  --help                show this text\n"
    "\n"
    "Exit status: 0 when every file was written; 2 when the data file has\n"
    "geometry errors or changed since the run, a side file or the listing is\n"
    "missing, changed, written by another model's run, left by a run that\n"
    "stopped early or does not match the grid, an option is wrong, or a file\n"
    "cannot be written (then none is).\n";

struct Arguments {
  bool help = false;
  bool html = false;
  std::string data_file;
  std::string out_dir = ".";
  PictureOptions options;
};

// The value of an option given as "--name VALUE" or "--name=VALUE", or
// nothing when args[k] is not that option.
std::optional<std::string> option_value(const std::vector<std::string>& args, size_t& k,
                                        const std::string& name, const char* wanted,
                                        std::string& problem) {
  const std::string& arg = args[k];
  if (arg == name) {
    if (k + 1 >= args.size()) {
      problem = name + " needs " + wanted;
      return std::string();
    }
    return args[++k];
  }
  if (arg.compare(0, name.size() + 1, name + "=") == 0) return arg.substr(name.size() + 1);
  return std::nullopt;
}

// Applies one option with a value; false when args[k] is none of them.
bool value_option(const std::vector<std::string>& args, size_t& k, Arguments& a,
                  std::string& problem) {
  if (auto v = option_value(args, k, "--out", "a directory", problem)) {
    if (v->empty() && problem.empty()) problem = "--out needs a directory";
    a.out_dir = *v;
    return true;
  }
  if (auto v = option_value(args, k, "--units", "a force and a length such as kN,m", problem)) {
    if (!problem.empty()) return true;
    if (auto u = parse_units(*v, problem)) a.options.units = *u;
    return true;
  }
  if (auto v = option_value(args, k, "--bars", "all, x, y or prop=SETS", problem)) {
    if (!problem.empty()) return true;
    if (auto s = parse_bar_selection(*v, problem)) a.options.bars = *s;
    return true;
  }
  return false;
}

// The arguments, or nothing with the complaint in `problem`.
std::optional<Arguments> parse_arguments(const std::vector<std::string>& args,
                                         std::string& problem) {
  Arguments a;
  bool files_only = false;
  bool have_file = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (!files_only && (arg == "--help" || arg == "-h")) {
      a.help = true;
    } else if (!files_only && arg == "--html") {
      a.html = true;
    } else if (!files_only && value_option(args, k, a, problem)) {
      if (!problem.empty()) return std::nullopt;
    } else if (!files_only && arg == "--") {
      files_only = true;
    } else if (!files_only && arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option '" + arg + "'";
      return std::nullopt;
    } else if (have_file) {
      problem = "one data file only ('" + a.data_file + "' and '" + arg + "')";
      return std::nullopt;
    } else {
      a.data_file = arg;
      have_file = true;
    }
  }
  if (a.help) return a;
  if (!have_file || a.data_file.empty()) {
    problem = "no data file given";
    return std::nullopt;
  }
  return a;
}

struct Output {
  fs::path path;
  std::string text;
};

// The listing of the run, beside the data file.
fs::path listing_path(const std::string& data_file) {
  const fs::path data_path(data_file);
  std::string name = listing_file_name(platform::narrow_name(data_path.filename()));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return data_path.parent_path() / name;
}

// The grid of the data file, checked: no geometry errors, no two cases
// sharing their side files, a bar selection that fits it.
GridReading checked_grid(const Arguments& a) {
  GridReading grid = read_grid(a.data_file);
  if (grid.error_count > 0) {
    fatal(6, a.data_file, 0,
          "the geometry has " + std::to_string(grid.error_count) +
              (grid.error_count == 1 ? " error" : " errors") +
              "; run grelha on it with consistency reports to see them");
  }
  // Two cases with the same side files: the analysis refuses such a run,
  // and its side files hold one case only.
  std::vector<std::string> rea_names;
  for (size_t k = 0; k < grid.case_names.size(); ++k) {
    const std::string rea = side_file_name(grid.case_names[k], "REA");
    for (size_t j = 0; j < rea_names.size(); ++j) {
      if (platform::same_file_name(rea_names[j], rea)) {
        fatal(6, a.data_file, 0,
              "load cases " + std::to_string(j + 1) + " and " + std::to_string(k + 1) +
                  " share the side files " + trimmed_name(rea) + " and " +
                  trimmed_name(side_file_name(grid.case_names[k], "PLO")));
      }
    }
    rea_names.push_back(rea);
  }
  // The side files (and the listing, for the report) those of the run
  // that the manifest records.
  std::vector<SideFile> side_files;
  for (const std::string& case_name : grid.case_names) {
    side_files.push_back({trimmed_name(side_file_name(case_name, "REA")), 12});
    side_files.push_back({trimmed_name(side_file_name(case_name, "PLO")), 11});
  }
  const std::optional<std::string> listing =
      a.html ? std::optional<std::string>(platform::narrow_name(listing_path(a.data_file)))
             : std::nullopt;
  check_files_against_manifest(a.data_file, side_files, listing);
  const std::string problem = selection_problem(a.options.bars, grid.plan);
  if (!problem.empty()) throw FatalError(problem);
  return grid;
}

// Every picture of the data file, or a fatal failure before any is written.
std::vector<Output> draw_pictures(const Arguments& a, const GridReading& grid) {
  const fs::path data_path(a.data_file);
  const std::string source = platform::narrow_name(data_path.filename());
  const std::string name = platform::narrow_name(data_path.stem());
  const fs::path out(a.out_dir);
  std::vector<Output> pictures;
  pictures.push_back({out / (name + "-grid.svg"), draw_grid_picture(grid.plan, source, a.options)});
  const fs::path side_dir = data_path.parent_path();  // empty: the current directory
  for (const std::string& case_name : grid.case_names) {
    const CaseResults results = read_case_results(side_dir, case_name, grid.plan);
    for (const ForceKindRow& force : kForceKinds) {
      pictures.push_back({out / (name + "-" + results.base_name + "-" + force.letter + ".svg"),
                          draw_force_diagram(grid.plan, results, force.kind, source, a.options)});
    }
  }
  return pictures;
}

// The report page of the run, from its side files and its listing.
Output write_report(const Arguments& a, const GridReading& grid) {
  const fs::path data_path(a.data_file);
  const fs::path side_dir = data_path.parent_path();
  const fs::path listing = listing_path(a.data_file);
  const std::string data_name = platform::narrow_name(data_path.filename());
  const std::string listing_name = platform::narrow_name(listing.filename());
  std::vector<CaseResults> results;
  for (const std::string& case_name : grid.case_names) {
    results.push_back(read_case_results(side_dir, case_name, grid.plan));
  }
  const std::vector<PrintedCase> printed = read_listing_results(
      listing, grid.case_names, grid.plan.grid_name, grid.plan.node_count(), grid.plan.bar_count());
  std::vector<CaseReport> reports;
  for (size_t k = 0; k < results.size(); ++k) {
    reports.push_back(
        make_case_report(grid.plan, results[k], printed[k], platform::narrow_name(listing)));
  }
  const ReportInput in{grid, data_name, listing_name, results, printed, reports, a.options};
  return {fs::path(a.out_dir) / (platform::narrow_name(data_path.stem()) + ".html"),
          write_report_page(in)};
}

void write_outputs(const fs::path& out_dir, const std::vector<Output>& outputs) {
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (ec || !fs::is_directory(out_dir)) {
    throw FatalError(platform::narrow_name(out_dir) + ": cannot make the output directory" +
                     (ec ? ": " + ec.message() : std::string()));
  }
  for (const Output& p : outputs) {
    errno = 0;
    std::ofstream file(p.path, std::ios::binary | std::ios::trunc);
    file << p.text;
    file.close();
    if (!file) {
      throw FatalError(platform::narrow_name(p.path) + ": cannot write the file" +
                       (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    }
  }
}

}  // namespace

int run_svg_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string problem;
  const std::optional<Arguments> a = parse_arguments(args, problem);
  if (!a) return report_fatal(err, kTool, problem + " (grelha-svg --help shows the usage)");
  if (a->help) {
    out << kUsage;
    return 0;
  }
  const std::optional<std::string> failure = catch_fatal([&] {
    const GridReading grid = checked_grid(*a);
    const std::vector<Output> outputs =
        a->html ? std::vector<Output>{write_report(*a, grid)} : draw_pictures(*a, grid);
    write_outputs(a->out_dir, outputs);
  });
  return failure ? report_fatal(err, kTool, *failure) : 0;
}

}  // namespace grelha
