// grelha-svg DATAFILE [--out DIR]: the plan of the grid and, per load case,
// the diagrams of bending moment, shear and torque.
#include "pictures/svg_tool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "loading/load_files.h"
#include "pictures/force_diagram.h"
#include "pictures/grid_picture.h"
#include "pictures/grid_plan_reading.h"
#include "run/fatal_error.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTool = "grelha-svg";

constexpr const char* kUsage =
    "Usage: grelha-svg DATAFILE [--out DIR]\n"
    "\n"
    "Draws the grid of a grelha data file and the forces of each of its load\n"
    "cases as SVG pictures.  The grid is read by grelha's own geometry code; the\n"
    "forces come from the side files (CASE.REA, CASE.PLO) that a finished run of\n"
    "grelha left in the directory of the data file.\n"
    "\n"
    "Writes into DIR (default: the current directory), NAME being the data file\n"
    "name without its extension and CASE the side files' name:\n"
    "  NAME-grid.svg      the plan to scale: node and bar numbers, supports,\n"
    "                     hinges, one stroke per property set\n"
    "  NAME-CASE-M.svg    bending moment along every bar, reactions at the supports\n"
    "  NAME-CASE-V.svg    shear\n"
    "  NAME-CASE-T.svg    torque\n"
    "\n"
    "Options:\n"
    "  --out DIR   write the pictures into DIR (created when missing)\n"
    "  --help      show this text\n"
    "\n"
    "Exit status: 0 when every picture was written; 2 when the data file has\n"
    "geometry errors, a side file is missing, left by a run that stopped early or\n"
    "does not match the grid, or a picture cannot be written (then none is).\n";

struct Arguments {
  bool help = false;
  std::string data_file;
  std::string out_dir = ".";
};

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
    } else if (!files_only && arg == "--out") {
      if (k + 1 >= args.size()) {
        problem = "--out needs a directory";
        return std::nullopt;
      }
      a.out_dir = args[++k];
    } else if (!files_only && arg.compare(0, 6, "--out=") == 0) {
      a.out_dir = arg.substr(6);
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
  if (a.out_dir.empty()) {
    problem = "--out needs a directory";
    return std::nullopt;
  }
  return a;
}

struct Picture {
  fs::path path;
  std::string svg;
};

// Every picture of the data file, or a fatal failure before any is written.
std::vector<Picture> draw_pictures(const Arguments& a) {
  const fs::path data_path(a.data_file);
  const std::string source = data_path.filename().string();
  const std::string name = data_path.stem().string();
  const fs::path out(a.out_dir);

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
      if (rea_names[j] == rea) {
        fatal(6, a.data_file, 0,
              "load cases " + std::to_string(j + 1) + " and " + std::to_string(k + 1) +
                  " share the side files " + trimmed_name(rea) + " and " +
                  trimmed_name(side_file_name(grid.case_names[k], "PLO")));
      }
    }
    rea_names.push_back(rea);
  }

  std::vector<Picture> pictures;
  pictures.push_back({out / (name + "-grid.svg"), draw_grid_picture(grid.plan, source)});
  const fs::path side_dir = data_path.parent_path();  // empty: the current directory
  for (const std::string& case_name : grid.case_names) {
    const CaseResults results = read_case_results(side_dir, case_name, grid.plan);
    for (ForceKind kind : {ForceKind::kMoment, ForceKind::kShear, ForceKind::kTorque}) {
      pictures.push_back(
          {out / (name + "-" + results.base_name + "-" + force_letter(kind) + ".svg"),
           draw_force_diagram(grid.plan, results, kind, source)});
    }
  }
  return pictures;
}

void write_pictures(const fs::path& out_dir, const std::vector<Picture>& pictures) {
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (ec || !fs::is_directory(out_dir)) {
    throw FatalError(out_dir.string() + ": cannot make the output directory" +
                     (ec ? ": " + ec.message() : std::string()));
  }
  for (const Picture& p : pictures) {
    errno = 0;
    std::ofstream file(p.path, std::ios::binary | std::ios::trunc);
    file << p.svg;
    file.close();
    if (!file) {
      throw FatalError(p.path.string() + ": cannot write the picture" +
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
    const std::vector<Picture> pictures = draw_pictures(*a);
    write_pictures(a->out_dir, pictures);
  });
  return failure ? report_fatal(err, kTool, *failure) : 0;
}

}  // namespace grelha
