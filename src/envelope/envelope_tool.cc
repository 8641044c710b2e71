// grelha-envelope DATAFILE INPUT: the data file's cases analysed in this
// process by the program's phases, every moving load searched at every
// position of its lane by the influence engine, then the combinations,
// envelopes and influence surfaces, and their outputs.
#include "envelope/envelope_tool.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "driver/command.h"
#include "envelope/code_load_outputs.h"
#include "envelope/code_loads.h"
#include "envelope/envelope_csv.h"
#include "envelope/envelope_listing.h"
#include "envelope/envelope_page.h"
#include "envelope/envelope_picture.h"
#include "envelope/lane_search.h"
#include "envelope/private_dir.h"
#include "influence/analysis_model.h"
#include "influence/parallel_for.h"
#include "influence/stiffness_factor.h"
#include "kit/option_table.h"
#include "kit/tool_outputs.h"
#include "loading/side_file_names.h"
#include "platform/file_system.h"
#include "platform/memory.h"
#include "platform/program_files.h"
#include "results/case_csv_files.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run_files/grid_plan_reading.h"
#include "solver/solver_threads.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

const ToolCommand kEnvelopeCommand{
    "grelha-envelope",
    "[options] DATAFILE INPUT",
    "",
    "",
    "Moving vehicles, load combinations and envelopes for a grelha data file.\n"
    "INPUT describes vehicles (wheels, an optional uniform load), lanes, moving\n"
    "loads (a vehicle on a lane), code traffic loads (NBR 7188, EN 1991-2 and\n"
    "AASHTO LRFD models on a carriageway), combinations of load cases and moving\n"
    "loads with factors, and envelopes (see the README).  The structure is\n"
    "analysed in this process by grelha's own code: the cases of DATAFILE as\n"
    "grelha runs them (its work files in a private temporary directory), every\n"
    "moving load at every position between FROM and TO by superposition of unit\n"
    "responses, every code model placed where each response suffers most.\n"
    "\n"
    "Writes into DIR (default: the current directory), NAME being INPUT's name\n"
    "without its extension and SET a combination or an envelope:\n"
    "  NAME-envelope.L        the listing\n"
    "  NAME-positions.csv     the positions of the moving loads\n"
    "  NAME-SET-bars.csv      largest and smallest shear, moment and torque at\n"
    "                         every station of every bar, with what gives each\n"
    "  NAME-SET-reactions.csv the same for the resultants of the supported nodes\n"
    "  NAME-SET-M.svg, -V.svg, -T.svg  the envelope curves over the plan\n"
    "  NAME-SET-girder-K.svg  with --girders: girder K in elevation\n"
    "and, with --html,\n"
    "  NAME-envelope.html     the model, the positions of the moving loads, and per\n"
    "                         combination and envelope its extremes with what\n"
    "                         gives each, its pictures and its full tables\n"
    "                         (folded); one file, no network\n",
    {
        {"--out", "DIR", "a directory", "write the outputs into DIR (created when missing)"},
        {"--html", nullptr, nullptr, "write the report page too"},
        {"--units", "FORCE,LENGTH", "a force and a length such as kN,m",
         "the units of the data (e.g. kN,m), printed in the\n"
         "pictures, the page and the CSV headings; without it\n"
         "no unit is claimed"},
        {"--csv-comma", nullptr, nullptr,
         "the CSV tables with a semicolon between fields and a\n"
         "decimal comma, as Portuguese, Brazilian and most\n"
         "European spreadsheets read them"},
        {"--girders", "LINES", "auto or lines of bars such as 1-5/6-10",
         "also draw the girders in elevation (the largest and\n"
         "the smallest M, V and T along each): auto, the lines\n"
         "of collinear bars along the longer side, or the\n"
         "lines of the bars named (1-5/6-10: two girders)"},
        {"--paper", "SIZE", "a4 or letter",
         "the sheets the report page prints on: a4 (default)\n"
         "or letter"},
    },
    "Exit status:\n"
    "  0  every output was written\n"
    "  1  grelha finds errors in the data file or cannot solve it\n"
    "  2  a problem in INPUT (one line names its line) or any other failure;\n"
    "     a line on standard error names it\n"
    "Outputs are written complete or not at all.\n",
};

constexpr const char* kRunDataName = "ENVELOPE.DAT";
constexpr const char* kRunListingName = "ENVELOPE.L";
constexpr long kMostPositions = 9999999;  // in the listing's table, all moving loads

// grelha finds errors in the data, or cannot solve the matrix.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& what) : std::runtime_error(what) {}
};
// An interrupting signal came: the tool stops, cleaning up.
struct Interrupted {};

struct Arguments {
  bool html = false;
  std::optional<GirderChoice> girders;
  CsvFormat csv_format = kCsvPoint;
  std::string data_file, input_file, out_dir = ".";
  PictureOptions options;
};

// The arguments of a run, from the options read by the table.
Arguments arguments_of(const ParsedCommand& command) {
  Arguments a;
  a.html = command.has("--html");
  if (command.has("--csv-comma")) a.csv_format = kCsvComma;
  if (const std::string* out = command.value("--out")) a.out_dir = *out;
  if (const std::string* units = command.value("--units")) {
    std::string problem;
    const std::optional<Units> u = parse_units(*units, problem);
    if (!u) throw UsageError(problem);
    a.options.units = *u;
  }
  if (const std::string* girders = command.value("--girders")) {
    std::string problem;
    a.girders = parse_girders(*girders, problem);
    if (!a.girders) throw UsageError(problem);
  }
  if (const std::string* paper = command.value("--paper")) {
    std::string problem;
    const std::optional<Paper> p = parse_paper(*paper, problem);
    if (!p) throw UsageError(problem);
    a.options.paper = *p;
  }
  const std::vector<std::string>& files = command.operands;
  if (files.size() != 2) {
    throw UsageError(files.size() < 2 ? "a data file and an input file are needed"
                                      : "too many files ('" + files[2] + "')");
  }
  a.data_file = files[0];
  a.input_file = files[1];
  return a;
}

// INPUT is a text file of a few lines a vehicle, lane and combination:
// one past this size is no input file of the tool (a disk image, a device
// read by mistake), refused before it takes the memory.
constexpr std::streamsize kLargestInput = std::streamsize{64} << 20;

const char* kind_text(platform::PathKind::Kind kind) {
  switch (kind) {
    case platform::PathKind::kDirectory:
      return "is a directory";
    case platform::PathKind::kFifo:
      return "is a FIFO, not a regular file";
    case platform::PathKind::kDevice:
      return "is a device, not a regular file";
    case platform::PathKind::kSocket:
      return "is a socket, not a regular file";
    case platform::PathKind::kOther:
      return "is not a regular file";
    default:
      return nullptr;
  }
}

// The whole of a regular file (or a link to one): anything else is refused
// by its kind before it is opened, so that nothing waits on a FIFO, and a
// file past kLargestInput before it is read whole.
std::string read_whole_file(const std::string& path, int unit) {
  const platform::PathKind found = platform::kind_of(path);
  if (found.kind == platform::PathKind::kNone) {
    fatal(unit, path, 0, "cannot open the file: " + found.reason);
  }
  if (const char* kind = kind_text(found.kind)) fatal(unit, path, 0, kind);
  std::ifstream in(path, std::ios::binary);
  if (!in) fatal(unit, path, 0, std::string("cannot open the file: ") + std::strerror(errno));
  std::string text;
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > kLargestInput) {
      fatal(unit, path, 0, "larger than 64 MiB: no input file of grelha-envelope");
    }
  }
  if (in.bad()) fatal(unit, path, 0, "cannot read the file");
  return text;
}

// The side files' name of a case, the name combinations use for it.
std::string case_label(const std::string& case_name) {
  const std::string rea = trimmed_name(side_file_name(case_name, kReaExtension));
  return rea.substr(0, rea.size() - 4);
}

// Every result the input file names, by name, and how each combination
// and envelope is made of the others; resolved before the run, so that a
// wrong name is found before any work.
struct Catalogue {
  // Everything else refers to a set by its index here. Sets are only added, and later replaced in
  // place, so an index stays good even after the vector moves to the report; a pointer would not
  // survive its growth.
  std::vector<ResultSet> sets;  // cases, moving loads, combinations, envelopes
  std::map<std::string, size_t> by_name;
  std::vector<std::string> case_names;  // the data file's, 8 characters
  std::vector<size_t> case_sets;        // the set of each case
  // Indexed by set, not by case, and sized in resolve_names once all the sets are there.
  std::vector<bool> used;               // a case some combination or envelope takes
  // Entry k belongs to the set at combination_sets[k]; the envelope lists below are paired in the
  // same way.
  std::vector<std::vector<Term>> combination_terms;
  std::vector<size_t> combination_sets;
  std::vector<std::vector<size_t>> envelope_members;
  std::vector<size_t> envelope_sets;
};

// Adds a set under a name not yet taken and returns its index: with three sets present, it returns
// 3. The name is entered before the push, because the size is then still the new index and the set
// has not been moved from.
size_t claim(Catalogue& c, const EnvelopeInput& input, long line, ResultSet set) {
  if (c.by_name.count(set.name) != 0) {
    input_error(input.file_name, line, set.name + " is the name of a load case of the data file");
  }
  c.by_name[set.name] = c.sets.size();
  c.sets.push_back(std::move(set));
  return c.sets.size() - 1;
}

// Holds a kind and a name but no values. find_set needs no more than the kind to judge a
// reference; compute_sets puts the finished set in its place after the run.
ResultSet placeholder(ResultSet::Kind kind, const std::string& name) {
  ResultSet s;
  s.kind = kind;
  s.name = name;
  return s;
}

// Must be the first to fill the catalogue: the index of a set is then also the index of its case,
// which the message below relies on. If the first and third cases share a label, it names load
// cases 1 and 3.
void name_cases(Catalogue& c, const GridReading& grid, const std::string& data_file) {
  for (size_t k = 0; k < grid.case_names.size(); ++k) {
    const std::string label = case_label(grid.case_names[k]);
    const auto known = c.by_name.find(label);
    if (known != c.by_name.end()) {
      // grelha refuses such a run: the two cases would share side files.
      throw DataError(data_file + ": load cases " + std::to_string(known->second + 1) + " and " +
                      std::to_string(k + 1) + " share the side files " + label + ".REA and " +
                      label + ".PLO");
    }
    c.by_name[label] = c.sets.size();
    c.case_sets.push_back(c.sets.size());
    c.sets.push_back(placeholder(ResultSet::Kind::kCase, label));
    // The full name is kept beside the label because the case's results are read by it after the
    // run.
    c.case_names.push_back(grid.case_names[k]);
  }
}

// The set a combination term or an envelope member names.
size_t find_set(Catalogue& c, const EnvelopeInput& input, long line, const std::string& what,
                const std::string& name, bool combinations_too) {
  const auto it = c.by_name.find(name);
  const auto kind = it == c.by_name.end() ? ResultSet::Kind::kEnvelope : c.sets[it->second].kind;
  const bool fits = kind == ResultSet::Kind::kCase || kind == ResultSet::Kind::kMoving ||
                    (combinations_too && kind == ResultSet::Kind::kCombination);
  if (!fits) {
    input_error(input.file_name, line,
                what + ": " + name + " is no load case of the data file" +
                    (combinations_too ? ", moving load or combination" : " and no moving load"));
  }
  if (kind == ResultSet::Kind::kCase || kind == ResultSet::Kind::kMoving) c.used[it->second] = true;
  return it->second;
}

// Works in two rounds: first every combination and envelope gets its index, then the references
// are looked up. The moving loads must have been claimed before, or their names would not be
// found.
void resolve_names(const EnvelopeInput& input, Catalogue& c) {
  for (const Combination& comb : input.combinations) {
    c.combination_sets.push_back(
        claim(c, input, comb.line, placeholder(ResultSet::Kind::kCombination, comb.name)));
  }
  for (const EnvelopeSet& e : input.envelopes) {
    c.envelope_sets.push_back(
        claim(c, input, e.line, placeholder(ResultSet::Kind::kEnvelope, e.name)));
  }
  // Comes after the last claim, since it needs one flag for every set, and before the first
  // find_set, which sets them.
  c.used.assign(c.sets.size(), false);
  for (const Combination& comb : input.combinations) {
    std::vector<Term> terms;
    for (const CombinationTerm& t : comb.terms) {
      // False: a combination takes cases and moving loads but no other combination, so
      // compute_sets can make the combinations in any order.
      terms.push_back(
          {t.factor, find_set(c, input, comb.line, "COMBINATION " + comb.name, t.name, false)});
    }
    c.combination_terms.push_back(std::move(terms));
  }
  for (const EnvelopeSet& e : input.envelopes) {
    std::vector<size_t> members;
    for (const std::string& m : e.members) {
      // True: an envelope may also take combinations, which is why those are computed before the
      // envelopes.
      members.push_back(find_set(c, input, e.line, "ENVELOPE " + e.name, m, true));
    }
    c.envelope_members.push_back(std::move(members));
  }
}

// Loads in cells need cells: bars that cross away from a node hide them.
void refuse_crossing_bars(const DeckPlan& deck, const std::string& data_file) {
  if (const auto crossing = deck.crossing()) {
    throw FatalError(data_file + ": bars " + std::to_string(crossing->first) + " and " +
                     std::to_string(crossing->second) +
                     " cross or touch away from a common node, so the cells of the deck "
                     "that share out the wheel loads cannot be told");
  }
}

// The positions of every moving load and their loads on the deck.
std::vector<MovingLoadRun> place_moving_loads(const EnvelopeInput& input, const DeckPlan& deck,
                                              const std::string& data_file, Catalogue& c) {
  std::vector<MovingLoadRun> runs;
  if (input.moving_loads.empty()) return runs;
  refuse_crossing_bars(deck, data_file);
  long total = 0;
  for (const MovingLoad& m : input.moving_loads) {
    MovingLoadRun run;
    run.load = &m;
    run.set = claim(c, input, m.line, moving_set(m.name));
    const Vehicle& vehicle = input.vehicles[m.vehicle];
    const Lane& lane = input.lanes[m.lane];
    bool touches = false;
    for (double distance : lane_distances(lane)) {
      run.positions.push_back(vehicle_position(deck, vehicle, lane, distance));
      touches = touches || run.positions.back().load_on_deck > 0.0;
    }
    if (!touches) {
      input_error(input.file_name, m.line,
                  "MOVING " + m.name + ": vehicle " + vehicle.name + " on lane " + lane.name +
                      " misses the deck at every position");
    }
    for (VehiclePosition& p : run.positions) std::vector<BarForce>().swap(p.forces);
    total += static_cast<long>(run.positions.size());
    if (total > kMostPositions) {
      input_error(input.file_name, m.line, "MOVING: more than 9999999 positions in all");
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

// The first line of text that holds `mark`, without its line end and
// leading blanks.
std::optional<std::string> line_with(const std::string& text, const std::string& mark) {
  const size_t at = text.find(mark);
  if (at == std::string::npos) return std::nullopt;
  // Searches backwards from the mark for the end of the line before. When there is none, the mark
  // is in the first line and the text's start is taken.
  const size_t start = text.rfind('\n', at);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  // If no line end follows, the length becomes larger than what is left, and substr stops at the
  // end of the text.
  std::string line = text.substr(from, text.find_first_of("\r\n", at) - from);
  line.erase(0, line.find_first_not_of(' '));
  return line;
}

// The first "***ERRO" line of the run's listing, and the name of the load
// case whose heading comes last before it (empty in the geometry).  The
// listing is read a line at a time: it holds every result of every case.
struct ListedError {
  std::string line;
  std::string case_name;
};
std::optional<ListedError> first_listed_error(const fs::path& path) {
  // If the listing cannot be opened, the first getline fails and the answer is that no error was
  // found.
  std::ifstream in(path, std::ios::binary);
  static constexpr std::string_view kHeading = "GERACAO DO CARREGAMENTO: ";
  std::string line, case_name;
  while (std::getline(in, line)) {
    const size_t star = line.find('*');
    if (star != std::string::npos && line.compare(star, 7, "***ERRO") == 0) {
      while (!line.empty() && line.back() == '\r') line.pop_back();
      line.erase(0, line.find_first_not_of(' '));
      return ListedError{line, case_name};
    }
    const size_t heading = line.find(kHeading);
    // The name is the eight characters after the heading, trailing blanks included; a shorter line
    // gives what there is. Each heading replaces the one before, so an error is put down to the
    // latest.
    if (heading != std::string::npos) case_name = line.substr(heading + kHeading.size(), 8);
  }
  return std::nullopt;
}

// What the analysis of the data file's cases says: a failure outside the
// data, an error in the data (its first message, and the load case it
// came in), or a matrix that cannot be solved.
void check_run(const fs::path& dir, const Arguments& a, int status, const std::string& console,
               const std::string& errors) {
  // grelha's line on standard error tells a failure outside the data
  // (status 2); after errors in the data (status 1) it only counts them,
  // and the listing and the console say what they are.
  const auto grelha_line = line_with(errors, "grelha");
  if (status != 0 && status != 1 && grelha_line) {
    throw FatalError("the analysis of the data file stopped: " + *grelha_line);
  }
  if (const auto error = first_listed_error(dir / kRunListingName)) {
    const std::string where = error->case_name.empty()
                                  ? "in the geometry"
                                  : "in load case " + trimmed_name(error->case_name);
    throw DataError(a.data_file + ": grelha finds errors in the data, the first " + where + ": " +
                    error->line + "; run grelha on it with consistency reports to see them all");
  }
  for (const char* mark : {"ELEMENTO NULO NA DIAGONAL", "ELEMENTO DESPREZIVEL",
                           "MATRIZ DE RIGIDEZ SINGULAR", "ESTOURO NUMERICO"}) {
    if (const auto line = line_with(console, mark)) {
      throw DataError(a.data_file + ": grelha cannot solve the stiffness matrix: " + *line);
    }
  }
  if (status != 0) {
    throw FatalError("the analysis of the data file stopped with status " + std::to_string(status) +
                     (grelha_line ? ": " + *grelha_line : std::string()));
  }
}

// The displacements of a case as its CSV table of the analysis gives them
// (the 4-byte values of the run), into its entries.
void read_case_displacements(const fs::path& path, const EntryLayout& layout,
                             std::vector<float>& values) {
  std::istringstream in(read_whole_file(platform::narrow_name(path), 0));
  std::string line;
  std::getline(in, line);  // node,w,rotation_x,rotation_y
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, ',');
    const long n = std::strtol(field.c_str(), nullptr, 10);
    if (n < 1 || n > layout.node_count) continue;
    for (int c = 0; c < kDisplacementCount && std::getline(fields, field, ','); ++c) {
      values[layout.displacement(static_cast<int32_t>(n), c)] = std::strtof(field.c_str(), nullptr);
    }
  }
}

// The data file's load cases, analysed in this process as a run of grelha
// analyses them (consistency reports on, diagrams annulled), on a copy of
// the data file in a private directory that holds its work files and side
// files and goes on every way out.
void analyse_cases(const Arguments& a, const PrivateDir& dir, const HeldSignals& signals) {
  const fs::path data = dir.path() / kRunDataName;
  {
    // Copied as it streams: the data file's size is its own affair.
    std::ifstream from(a.data_file, std::ios::binary);
    std::ofstream file(data, std::ios::binary | std::ios::trunc);
    file << from.rdbuf();
    file.close();
    if (!from || !file) throw FatalError(platform::narrow_name(data) + ": cannot write the file");
  }
  // The run enters the directory of its data file; the tool's own paths
  // are the user's, relative to where it started.
  struct KeptDirectory {
    const std::string path = platform::narrow_name(fs::current_path());
    ~KeptDirectory() {
      std::string reason;
      platform::change_directory(path, reason);
    }
  } kept;
  std::istringstream no_answers;
  RunIo io(no_answers);
  std::ostringstream out, errors;
  // --csv: the displacements of the cases, which the side files do not hold.
  const int status = run_command(
      io, {"--reports", "--no-diagrams", "--csv", platform::narrow_name(data)}, out, errors);
  if (signals.pending()) throw Interrupted{};
  check_run(dir.path(), a, status, io.console.contents(), errors.str());
}

// The cases that a combination or an envelope takes, read back from the
// side files of their analysis (after the moving loads' search, so that
// their values are not held beside it).
void read_cases(const PrivateDir& dir, const GridPlan& plan, const EntryLayout& layout,
                Catalogue& c) {
  for (size_t k = 0; k < c.case_sets.size(); ++k) {
    ResultSet& s = c.sets[c.case_sets[k]];
    if (!c.used[c.case_sets[k]]) continue;
    std::vector<float> values =
        case_values(layout, read_case_results(dir.path(), c.case_names[k], plan));
    read_case_displacements(
        dir.path() / case_csv_name("ENVELOPE", c.case_names[k], kCaseCsvTables[0]), layout, values);
    s = case_set(s.name, std::move(values), &layout);
  }
}

// The entry of a response of the engine in the tool's layout: the station
// values are laid out alike; the resultants are the first three of the
// engine's six per node.
size_t engine_index(const ResponseLayout& engine, const EntryLayout& layout, size_t entry) {
  const size_t stations = engine.station_entries();
  if (entry < stations) return entry;
  const size_t resultants = static_cast<size_t>(layout.node_count) * kResultantCount;
  if (entry < stations + resultants) {
    const size_t n = (entry - stations) / kResultantCount;
    const int c = static_cast<int>((entry - stations) % kResultantCount);
    return engine.resultant(static_cast<int32_t>(n) + 1, c + 1);
  }
  const size_t n = (entry - stations - resultants) / kDisplacementCount;
  const int c = static_cast<int>((entry - stations - resultants) % kDisplacementCount);
  return engine.displacement(static_cast<int32_t>(n) + 1, c + 1);
}

// The position number of a distance that is a step of the lane, else 0.
int32_t step_number(const std::vector<double>& distances, double along, double step) {
  const auto it = std::lower_bound(distances.begin(), distances.end(), along - 1e-9 * step);
  if (it != distances.end() && std::fabs(*it - along) <= 1e-9 * step) {
    return static_cast<int32_t>(it - distances.begin()) + 1;
  }
  return 0;
}

// A set whose values overflow the 4-byte reals they are written in is
// refused, as grelha refuses results that are not finite numbers.
void refuse_overflow(const ResultSet& s, const std::string& what, const std::string& cause) {
  for (size_t k = 0; k < s.largest.size(); ++k) {
    if (!std::isfinite(s.largest[k]) || !std::isfinite(s.smallest[k])) {
      throw DataError(what + " " + s.name + ": its results are not finite numbers (an overflow " +
                      "past 3.4E38): " + cause);
    }
  }
}

// Every moving load over every position of its lane, by the influence
// engine on the structure's band reduced once in this process.
// The structure's model and its band reduced once in this process, for the
// moving loads and the influence surfaces.
struct Analysis {
  AnalysisModel model;
  StiffnessFactor factor;
  int32_t threads = 1;
};

Analysis reduce_structure(const Arguments& a) {
  Analysis s;
  s.model = read_analysis_model(a.data_file);
  s.threads = solver_threads_now();
  s.factor = factor_stiffness(s.model, s.threads);
  if (!s.factor.reduced) {
    throw DataError(a.data_file + ": grelha cannot solve the stiffness matrix: " +
                    unsolvable_text(s.factor.unsolvable.front()));
  }
  return s;
}

Sharing sharing_of(const EnvelopeInput& input) {
  Sharing sharing;
  sharing.rule =
      input.share.kind == ShareRule::Kind::kNodes ? Sharing::Rule::kNodes : Sharing::Rule::kLever;
  if (input.share.chord) sharing.chord = PlanPoint{input.share.dx, input.share.dy};
  return sharing;
}

void search_moving_loads(const Analysis& structure, const EnvelopeInput& input,
                         const DeckPlan& deck, const EntryLayout& layout,
                         std::vector<MovingLoadRun>& runs, Catalogue& c,
                         const HeldSignals& signals) {
  if (runs.empty()) return;
  const AnalysisModel& model = structure.model;
  const StiffnessFactor& factor = structure.factor;
  const int32_t threads = structure.threads;
  const ResponseLayout engine{model.bar_count(), model.node_count()};
  const Sharing sharing = sharing_of(input);
  // The unit responses held at once: half the band, or 16 MB for a small
  // one (the window slides along the lane, keeping the columns it still
  // needs), so that the band, the unit responses and every response's
  // extremes stay within twice the band and 100 MB.
  const size_t band_bytes = factor.reduced->terms().size() * sizeof(double);
  const size_t unit_bytes = std::max<size_t>(band_bytes / 2, size_t{16} << 20);
  for (MovingLoadRun& run : runs) {
    if (signals.pending()) throw Interrupted{};
    const Vehicle& vehicle = input.vehicles[run.load->vehicle];
    const Lane& lane = input.lanes[run.load->lane];
    const std::vector<double> distances = lane_distances(lane);
    ResultSet& s = c.sets[run.set];
    const size_t size = layout.size();
    s.across = lane.width > 0.0;
    s.positions = static_cast<int32_t>(distances.size());
    // Across a lane with a width, each line's values against the best of
    // the lines before in 8-byte reals (the first line on a tie).
    std::vector<double> best_largest, best_smallest;
    bool first_line = true;
    const auto take = [&](double offset, std::vector<ResponseExtremes>&& found) {
      if (signals.pending()) throw Interrupted{};  // between the lines of a lane
      // The search's unit responses and threads' work, freed: given back
      // before the set's arrays are taken.
      platform::release_free_memory();
      if (first_line) {
        s.largest.resize(size);
        s.smallest.resize(size);
        s.largest_at.resize(size);
        s.smallest_at.resize(size);
        s.largest_along.resize(size);
        s.smallest_along.resize(size);
        s.largest_across.resize(size);
        s.smallest_across.resize(size);
        s.largest_with.resize(2 * size);
        s.smallest_with.resize(2 * size);
        if (s.across) {
          best_largest.assign(size, -HUGE_VAL);
          best_smallest.assign(size, HUGE_VAL);
        }
      }
      for (size_t k = 0; k < size; ++k) {
        const ResponseExtremes& e = found[engine_index(engine, layout, k)];
        for (int side = 0; side < 2; ++side) {
          const FoundExtreme& f = side == 0 ? e.largest : e.smallest;
          if (!first_line) {
            const bool better = side == 0 ? f.value > best_largest[k] : f.value < best_smallest[k];
            if (!better) continue;
          }
          if (s.across) (side == 0 ? best_largest : best_smallest)[k] = f.value;
          (side == 0 ? s.largest : s.smallest)[k] = static_cast<float>(f.value);
          (side == 0 ? s.largest_along : s.smallest_along)[k] = f.s;
          (side == 0 ? s.largest_across : s.smallest_across)[k] = offset;
          std::vector<float>& with = side == 0 ? s.largest_with : s.smallest_with;
          for (size_t j = 0; j < 2; ++j) with[2 * k + j] = static_cast<float>(f.with[j]);
          (side == 0 ? s.largest_at : s.smallest_at)[k] = step_number(distances, f.s, lane.step);
        }
      }
      first_line = false;
    };
    search_lane(model, *factor.reduced, deck, vehicle, lane, sharing, threads, unit_bytes, take);
    refuse_overflow(s, input.file_name + ": MOVING",
                    "the loads of vehicle " + vehicle.name + " are too large for the deck");
  }
}

// The combinations and the envelopes, from the cases and the moving loads.
void combine_sets(const EnvelopeInput& input, Catalogue& c) {
  for (size_t k = 0; k < c.combination_sets.size(); ++k) {
    ResultSet made = combine(c.sets[c.combination_sets[k]].name, c.sets, c.combination_terms[k]);
    refuse_overflow(made, input.file_name + ": COMBINATION", "its factors are too large");
    c.sets[c.combination_sets[k]] = std::move(made);
  }
  for (size_t k = 0; k < c.envelope_sets.size(); ++k) {
    ResultSet made = envelope_of(c.sets[c.envelope_sets[k]].name, c.sets, c.envelope_members[k]);
    c.sets[c.envelope_sets[k]] = std::move(made);
  }
}

// Every output, each written into its temporary as it is made (the
// listing and the tables as they go, the pictures from their texts), on
// the run's threads, an output to each; with --html the page last, from
// the pictures kept for it.  A failure on a thread is the run's, as if
// the outputs had been written one after another.
void write_outputs(ToolOutputWriter& writer, const EnvelopeReport& report, const std::string& name,
                   bool html, const CsvFormat& csv_format, int32_t threads) {
  struct Output {
    std::string name;
    std::function<void(const std::string&)> write;  // given its name
  };
  std::vector<Output> outputs;
  const auto stream = [&](const std::string& file, std::function<void(std::ostream&)> f) {
    outputs.push_back({file, [&writer, f](const std::string& n) { writer.write(n, f); }});
  };
  const std::string listing = name + "-envelope.L";
  outputs.push_back({listing, [&](const std::string& n) {
                       OutputUnit unit(0, writer.path_of(n));
                       unit.open_file(writer.temporary_of(n), writer.path_of(n));
                       write_envelope_listing(unit, report);
                       unit.close();
                     }});
  if (!report.moving.empty()) {
    stream(name + "-positions.csv",
           [&](std::ostream& out) { write_positions_csv(out, report, csv_format); });
  }
  const std::string source = platform::narrow_name(fs::path(report.data_file).filename());
  std::vector<SetPictures> pictures(html ? report.reported.size() : 0);
  std::vector<std::vector<std::string>> girders(report.reported.size());
  for (size_t r = 0; r < report.reported.size(); ++r) {
    const size_t set = report.reported[r];
    const std::string stem = name + "-" + report.sets[set].name;
    stream(stem + "-bars.csv",
           [&, set](std::ostream& out) { write_bars_csv(out, report, set, csv_format); });
    stream(stem + "-reactions.csv",
           [&, set](std::ostream& out) { write_reactions_csv(out, report, set, csv_format); });
    stream(stem + "-displacements.csv",
           [&, set](std::ostream& out) { write_displacements_csv(out, report, set, csv_format); });
    for (size_t f = 0; f < std::size(kForceKinds); ++f) {
      outputs.push_back(
          {stem + "-" + kForceKinds[f].letter + ".svg", [&, set, r, f](const std::string& n) {
             std::string drawn = draw_envelope_picture(report, set, kForceKinds[f].kind, source);
             writer.write(n, drawn);
             if (html) pictures[r][f] = std::move(drawn);
           }});
    }
    // The girders' elevations drawn here: how many there are names their
    // files.
    girders[r] = draw_envelope_girders(report, set, source);
    for (size_t g = 0; g < girders[r].size(); ++g) {
      outputs.push_back({stem + "-girder-" + std::to_string(g + 1) + ".svg",
                         [&, r, g](const std::string& n) { writer.write(n, girders[r][g]); }});
    }
  }
  for (const InfluenceMap& m : report.influences) {
    const std::string stem = name + "-" + m.request->name;
    outputs.push_back({stem + "-influence.csv", [&](const std::string& n) {
                         writer.write(n, influence_csv(m, csv_format));
                       }});
    outputs.push_back({stem + "-influence.svg", [&](const std::string& n) {
                         writer.write(n, draw_influence(m, *report.plan, report.options, source));
                       }});
    if (!m.line.empty()) {
      outputs.push_back({stem + "-line.csv", [&](const std::string& n) {
                           writer.write(n, influence_line_csv(m, csv_format));
                         }});
    }
  }
  std::vector<ToolOutput> code_outputs;
  add_code_load_outputs(report, name, csv_format, code_outputs);
  for (const ToolOutput& o : code_outputs) {
    outputs.push_back({o.name, [&](const std::string& n) { writer.write(n, o.text); }});
  }
  const std::string page = name + "-envelope.html";
  for (const Output& o : outputs) writer.stage(o.name);
  if (html) writer.stage(page);
  std::vector<std::exception_ptr> failed(outputs.size());
  parallel_for(outputs.size(), threads, [&](size_t k) {
    try {
      outputs[k].write(outputs[k].name);
    } catch (...) {
      failed[k] = std::current_exception();
    }
  });
  for (const std::exception_ptr& e : failed) {
    if (e) std::rethrow_exception(e);
  }
  if (!html) return;
  writer.write(page, write_envelope_page(report, listing, pictures, girders));
}

// One note per moving load with loads left off the deck.
void note_off_deck(const std::vector<MovingLoadRun>& runs, const std::string& listing,
                   std::ostream& err) {
  for (const MovingLoadRun& run : runs) {
    long wheels = 0, positions = 0;
    double uniform = 0.0;
    for (const VehiclePosition& p : run.positions) {
      wheels += p.wheels_off;
      uniform += p.uniform_off;
      // A position counts once, however much of its load is off, while the wheels are added up
      // over the positions: 0, 2 and 1 wheels off make 3 wheel loads at 2 positions.
      if (p.wheels_off > 0 || p.uniform_off > 0.0) ++positions;
    }
    if (positions == 0) continue;
    err << "grelha-envelope: note: moving load " << run.load->name << ": " << wheels
        << (wheels == 1 ? " wheel load" : " wheel loads")
        << (uniform > 0.0 ? " and part of the uniform load" : "") << " off the deck left out at "
        << positions << " of " << run.positions.size() << " positions (see " << listing << ")\n";
  }
}

void analyse(const Arguments& a, HeldSignals& signals, std::ostream& err) {
  std::istringstream input_text(read_whole_file(a.input_file, 0));
  const EnvelopeInput input = read_envelope_input(input_text, a.input_file);
  GridReading grid = read_grid(a.data_file);
  if (grid.error_count > 0) {
    throw DataError(a.data_file + ": the geometry has " + std::to_string(grid.error_count) +
                    (grid.error_count == 1 ? " error" : " errors") +
                    "; run grelha on it with consistency reports to see them");
  }
  const std::vector<Girder> girders =
      a.girders ? chosen_girders(grid.plan, *a.girders) : std::vector<Girder>{};
  Catalogue c;
  name_cases(c, grid, a.data_file);
  const DeckPlan deck(grid.plan);
  std::vector<MovingLoadRun> runs = place_moving_loads(input, deck, a.data_file, c);
  if (!input.traffic.models.empty()) refuse_crossing_bars(deck, a.data_file);
  CodeLoads code = prepare_code_loads(input, deck, grid.plan, sharing_of(input));
  for (CodeLoadRun& run : code.runs) {
    ResultSet s = moving_set(run.model->name);
    s.code_model = true;
    run.set = claim(c, input, run.model->line, std::move(s));
  }
  resolve_names(input, c);

  EnvelopeReport report;
  report.layout = {grid.plan.bar_count(), grid.plan.node_count()};
  std::optional<PrivateDir> cases_dir;  // until the cases are read back
  cases_dir.emplace();
  analyse_cases(a, *cases_dir, signals);
  // The phases' band and work freed on their threads: given back before
  // the engine takes its own.
  platform::release_free_memory();
  if (!runs.empty() || !input.influences.empty() || !code.runs.empty()) {
    const Analysis structure = reduce_structure(a);
    search_moving_loads(structure, input, deck, report.layout, runs, c, signals);
    if (signals.pending()) throw Interrupted{};
    search_code_loads(structure.model, *structure.factor.reduced, grid.plan, report.layout,
                      structure.threads, code, c.sets);
    for (const CodeLoadRun& run : code.runs) {
      refuse_overflow(c.sets[run.set], input.file_name + ": LOADMODEL",
                      "its loads are too large for the deck");
    }
    for (const InfluenceRequest& q : input.influences) {
      report.influences.push_back(influence_map(structure.model, *structure.factor.reduced, deck,
                                                grid.plan, sharing_of(input), q, input));
    }
  }
  read_cases(*cases_dir, grid.plan, report.layout, c);
  cases_dir.reset();
  combine_sets(input, c);
  report.data_file = a.data_file;
  report.input_file = a.input_file;
  report.input = &input;
  report.plan = &grid.plan;
  report.moving = std::move(runs);
  report.sets = std::move(c.sets);
  report.options = a.options;
  report.girders = std::move(girders);
  report.reported = c.combination_sets;
  report.reported.insert(report.reported.end(), c.envelope_sets.begin(), c.envelope_sets.end());
  // A moving load that no combination or envelope takes has outputs of
  // its own.
  for (const MovingLoadRun& run : report.moving) {
    if (!c.used[run.set]) report.reported.push_back(run.set);
  }
  for (const CodeLoadRun& run : code.runs) {
    if (!c.used[run.set]) report.reported.push_back(run.set);
  }
  if (!code.runs.empty()) report.code_loads = &code;
  const std::string name = platform::narrow_name(fs::path(a.input_file).stem());
  ToolOutputWriter writer(a.out_dir, {a.data_file, a.input_file});
  write_outputs(writer, report, name, a.html, a.csv_format, solver_threads_now());
  if (signals.pending()) throw Interrupted{};
  writer.commit();
  note_off_deck(report.moving, name + "-envelope.L", err);
}

}  // namespace

int run_envelope_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_tool_command(kEnvelopeCommand, args, out, err, [&](const ParsedCommand& command) {
    const Arguments a = arguments_of(command);
    const auto failed = [&](const std::exception& e, int status) {
      err << kEnvelopeCommand.program << ": " << e.what() << "\n";
      return status;
    };
    HeldSignals signals;
    try {
      analyse(a, signals, err);
    } catch (const DataError& e) {
      return failed(e, kEnvelopeDataErrors);
    } catch (const InputError& e) {
      return failed(e, kEnvelopeFailure);
    } catch (const FatalError& e) {
      return failed(e, kEnvelopeFailure);
    } catch (const Interrupted&) {
      err << kEnvelopeCommand.program << ": interrupted; nothing written\n";
      return kEnvelopeFailure;  // the held signal ends the process as it goes
    }
    return 0;
  });
}

}  // namespace grelha
