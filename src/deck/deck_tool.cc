// grelha-deck DECK [--out DATAFILE]: the deck file read, the grillage
// generated, its data file written whole under a temporary name and renamed
// over the old one, or nothing written.
#include "deck/deck_tool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "deck/deck_data_file.h"
#include "deck/deck_input.h"
#include "deck/deck_model.h"
#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/file_identity.h"
#include "run/output_set.h"
#include "run/version.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTool = "grelha-deck";
constexpr const char* kUsage =
    "Usage: grelha-deck [--out DATAFILE] DECK\n"
    "\n"
    "Writes a data file for grelha from DECK, a short text file that describes a\n"
    "bridge deck: spans, width, girders, skew, transverse lines, sections,\n"
    "materials, bearings and load groups (see the README).  The grillage has its\n"
    "nodes numbered across the deck for the narrowest band, the program's\n"
    "generation commands where they fit, and one load case per load group with\n"
    "the area and line loads shared out to the bars.\n"
    "\n"
    "Options:\n"
    "  --out DATAFILE   the data file to write (default: DECK's name with the\n"
    "                   extension .DAT, beside it)\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 when the data file was written; 2 for a problem in DECK (one\n"
    "line names its line), a wrong option or a file that cannot be read or\n"
    "written.  The data file is written complete or not at all.\n";

struct Arguments {
  bool help = false, version = false;
  std::string deck, out;
};

// The options, as grelha's other tools take them (the value after the
// option or after '=').
std::optional<Arguments> parse_deck_arguments(const std::vector<std::string>& args,
                                              std::string& problem) {
  Arguments a;
  std::vector<std::string> files;
  bool files_only = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (files_only || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
    } else if (arg == "--") {
      files_only = true;
    } else if (arg == "-h" || arg == "--help") {
      a.help = true;
    } else if (arg == "--version") {
      a.version = true;
    } else if (arg == "--out" || arg.compare(0, 6, "--out=") == 0) {
      const bool joined = arg.size() > 5;
      if (!joined && k + 1 >= args.size()) {
        problem = "--out needs a data file";
        return std::nullopt;
      }
      a.out = joined ? arg.substr(6) : args[++k];
      if (a.out.empty()) {
        problem = "--out needs a data file";
        return std::nullopt;
      }
    } else {
      problem = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  if (a.help || a.version) return a;
  if (files.size() != 1) {
    problem = files.empty() ? "a deck file is needed" : "too many files ('" + files[1] + "')";
    return std::nullopt;
  }
  a.deck = files[0];
  return a;
}

std::string read_deck_file(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) fatal(0, path, 0, "is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) fatal(0, path, 0, std::string("cannot open the file: ") + std::strerror(errno));
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) fatal(0, path, 0, "cannot read the file");
  return s.str();
}

// The data file written under a temporary name beside it and renamed over
// it, never over the deck file itself.
void write_deck_outputs(const std::string& deck, const std::string& path, const std::string& text) {
  const std::optional<FileIdentity> deck_file = identity_of(deck);
  const std::optional<FileIdentity> target = identity_of(path);
  if (deck_file && target && *deck_file == *target) {
    fatal(0, path, 0, "the data file would overwrite the deck file; name another with --out");
  }
  OutputSet outputs;
  const std::string& temporary = outputs.stage(path, 0, "data file");
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) fatal(0, path, 0, "cannot write the file");
  outputs.commit();
}

std::string default_output(const std::string& deck) {
  fs::path p(deck);
  p.replace_extension(".DAT");
  return platform::narrow_name(p);
}

void generate(const Arguments& a) {
  std::istringstream text(read_deck_file(a.deck));
  const std::string name = platform::narrow_name(fs::path(a.deck).filename());
  DeckModel model = build_model(read_deck_input(text, a.deck));
  write_deck_outputs(a.deck, a.out.empty() ? default_output(a.deck) : a.out,
                     deck_data_text(model, name));
}

}  // namespace

int run_deck_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string problem;
  const std::optional<Arguments> a = parse_deck_arguments(args, problem);
  if (!a) return report_fatal(err, kTool, problem + " (grelha-deck --help shows the usage)");
  if (a->help) {
    out << kUsage;
    return 0;
  }
  if (a->version) {
    out << kTool << " " << kVersion << "\n";
    return 0;
  }
  try {
    const std::optional<std::string> failure = catch_fatal([&] { generate(*a); });
    if (failure) return report_fatal(err, kTool, *failure);
  } catch (const InputError& e) {
    return report_fatal(err, kTool, e.what());
  }
  return 0;
}

}  // namespace grelha
