// grelha-envelope DATAFILE INPUT: every position of every moving load as a
// load case of one grelha run (one reduction of the stiffness matrix), then
// the combinations and envelopes from the side files of that run.
#include "envelope/envelope_tool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "envelope/envelope_csv.h"
#include "envelope/envelope_listing.h"
#include "envelope/envelope_page.h"
#include "envelope/envelope_picture.h"
#include "envelope/generated_data.h"
#include "envelope/grelha_launch.h"
#include "kit/option_table.h"
#include "kit/tool_outputs.h"
#include "loading/side_file_names.h"
#include "platform/file_system.h"
#include "platform/program_files.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run_files/grid_plan_reading.h"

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
    "loads (a vehicle on a lane), combinations of load cases and moving loads\n"
    "with factors, and envelopes (see the README).  Every position of every\n"
    "moving load becomes a load case of one grelha run on a copy of DATAFILE,\n"
    "made in a private temporary directory; the cases of DATAFILE stay.\n"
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
        {"--grelha", "PROGRAM", "a program",
         "the grelha executable (default: grelha beside this\n"
         "one)"},
        {"--html", nullptr, nullptr, "write the report page too"},
        {"--units", "FORCE,LENGTH", "a force and a length such as kN,m",
         "the units of the data (e.g. kN,m), printed in the\n"
         "pictures and the page; without it no unit is\n"
         "claimed"},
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
constexpr long kMostCases = 9999999;  // seven digits in the generated names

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
  std::string data_file, input_file, out_dir = ".", grelha;
  PictureOptions options;
};

// The arguments of a run, from the options read by the table.
Arguments arguments_of(const ParsedCommand& command) {
  Arguments a;
  a.html = command.has("--html");
  if (const std::string* out = command.value("--out")) a.out_dir = *out;
  if (const std::string* grelha = command.value("--grelha")) a.grelha = *grelha;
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

std::string read_whole_file(const std::string& path, int unit) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) fatal(unit, path, 0, "is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) fatal(unit, path, 0, std::string("cannot open the file: ") + std::strerror(errno));
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) fatal(unit, path, 0, "cannot read the file");
  return s.str();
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
  std::vector<ResultSet> sets;  // cases, moving loads, combinations, envelopes
  std::map<std::string, size_t> by_name;
  std::vector<std::string> case_names;  // the data file's, 8 characters
  std::vector<size_t> case_sets;        // the set of each case
  std::vector<bool> used;               // a case some combination or envelope takes
  std::vector<std::vector<Term>> combination_terms;
  std::vector<size_t> combination_sets;
  std::vector<std::vector<size_t>> envelope_members;
  std::vector<size_t> envelope_sets;
};

size_t claim(Catalogue& c, const EnvelopeInput& input, long line, ResultSet set) {
  if (c.by_name.count(set.name) != 0) {
    input_error(input.file_name, line, set.name + " is the name of a load case of the data file");
  }
  c.by_name[set.name] = c.sets.size();
  c.sets.push_back(std::move(set));
  return c.sets.size() - 1;
}

ResultSet placeholder(ResultSet::Kind kind, const std::string& name) {
  ResultSet s;
  s.kind = kind;
  s.name = name;
  return s;
}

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
  if (kind == ResultSet::Kind::kCase) c.used[it->second] = true;
  return it->second;
}

void resolve_names(const EnvelopeInput& input, Catalogue& c) {
  for (const Combination& comb : input.combinations) {
    c.combination_sets.push_back(
        claim(c, input, comb.line, placeholder(ResultSet::Kind::kCombination, comb.name)));
  }
  for (const EnvelopeSet& e : input.envelopes) {
    c.envelope_sets.push_back(
        claim(c, input, e.line, placeholder(ResultSet::Kind::kEnvelope, e.name)));
  }
  c.used.assign(c.sets.size(), false);
  for (const Combination& comb : input.combinations) {
    std::vector<Term> terms;
    for (const CombinationTerm& t : comb.terms) {
      terms.push_back(
          {t.factor, find_set(c, input, comb.line, "COMBINATION " + comb.name, t.name, false)});
    }
    c.combination_terms.push_back(std::move(terms));
  }
  for (const EnvelopeSet& e : input.envelopes) {
    std::vector<size_t> members;
    for (const std::string& m : e.members) {
      members.push_back(find_set(c, input, e.line, "ENVELOPE " + e.name, m, true));
    }
    c.envelope_members.push_back(std::move(members));
  }
}

// The positions of every moving load and their loads on the deck.
std::vector<MovingLoadRun> place_moving_loads(const EnvelopeInput& input, const GridPlan& plan,
                                              const std::string& data_file, Catalogue& c) {
  std::vector<MovingLoadRun> runs;
  if (input.moving_loads.empty()) return runs;
  const DeckPlan deck(plan);
  if (const auto crossing = deck.crossing()) {
    throw FatalError(data_file + ": bars " + std::to_string(crossing->first) + " and " +
                     std::to_string(crossing->second) +
                     " cross or touch away from a common node, so the cells of the deck "
                     "that share out the wheel loads cannot be told");
  }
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
    total += static_cast<long>(run.positions.size());
    if (total > kMostCases) {
      input_error(input.file_name, m.line, "MOVING: more than 9999999 positions in all");
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

// The data file of the run.  The forces of the positions are not needed
// after it.
std::string generated_text(const Arguments& a, const CaseNamer& namer,
                           std::vector<MovingLoadRun>& runs) {
  GeneratedData data(read_whole_file(a.data_file, 6), loading_end_record(a.data_file));
  long number = 0;
  for (MovingLoadRun& run : runs) {
    for (VehiclePosition& p : run.positions) {
      data.add_case(namer.name(++number), p.forces);
      std::vector<BarForce>().swap(p.forces);
    }
  }
  return data.finish();
}

// The first line of text that holds `mark`, without its line end and
// leading blanks.
std::optional<std::string> line_with(const std::string& text, const std::string& mark) {
  const size_t at = text.find(mark);
  if (at == std::string::npos) return std::nullopt;
  const size_t start = text.rfind('\n', at);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  std::string line = text.substr(from, text.find_first_of("\r\n", at) - from);
  line.erase(0, line.find_first_not_of(' '));
  return line;
}

std::string file_text_if_any(const fs::path& path, int unit) {
  std::error_code ec;
  return fs::exists(path, ec) ? read_whole_file(path.string(), unit) : std::string();
}

// The first "***ERRO" line of the run's listing, and the name of the load
// case whose heading comes last before it (empty in the geometry).  The
// listing is read a line at a time: it holds every result of every case.
struct ListedError {
  std::string line;
  std::string case_name;
};
std::optional<ListedError> first_listed_error(const fs::path& path) {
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
    if (heading != std::string::npos) case_name = line.substr(heading + kHeading.size(), 8);
  }
  return std::nullopt;
}

// What the run's diagnostics, listing and console say: a failure outside
// the data, an error in the data (its first message, and the load case it
// came in), or a matrix that cannot be solved.
void check_run(const fs::path& dir, const Arguments& a, int status, const CaseNamer& namer) {
  const std::string errors = file_text_if_any(dir / kErrorFile, 0);
  // grelha's line on standard error tells a failure outside the data
  // (status 2); after errors in the data (status 1) it only counts them,
  // and the listing and the console say what they are.
  const auto grelha_line = line_with(errors, "grelha");
  if (status != 0 && status != 1 && grelha_line) {
    throw FatalError("grelha stopped with status " + std::to_string(status) + ": " + *grelha_line);
  }
  if (const auto error = first_listed_error(dir / kRunListingName)) {
    if (namer.owns(error->case_name)) {
      throw FatalError("grelha finds an error in the generated load case " +
                       trimmed_name(error->case_name) + ": " + error->line);
    }
    const std::string where = error->case_name.empty()
                                  ? "in the geometry"
                                  : "in load case " + trimmed_name(error->case_name);
    throw DataError(a.data_file + ": grelha finds errors in the data, the first " + where + ": " +
                    error->line + "; run grelha on it with consistency reports to see them all");
  }
  const std::string console = file_text_if_any(dir / kConsoleFile, 1);
  for (const char* mark : {"ELEMENTO NULO NA DIAGONAL", "MATRIZ DE RIGIDEZ SINGULAR"}) {
    if (const auto line = line_with(console, mark)) {
      throw DataError(a.data_file + ": grelha cannot solve the stiffness matrix: " + *line);
    }
  }
  if (status != 0) {
    throw FatalError("grelha stopped with status " + std::to_string(status) +
                     (grelha_line ? ": " + *grelha_line : std::string()));
  }
}

// The cases that are used and every position of every moving load, from
// the side files of the run; then the combinations and the envelopes.
void compute_sets(const fs::path& dir, const GridPlan& plan, const EntryLayout& layout,
                  const CaseNamer& namer, std::vector<MovingLoadRun>& runs, Catalogue& c,
                  const HeldSignals& signals) {
  for (size_t k = 0; k < c.case_sets.size(); ++k) {
    ResultSet& s = c.sets[c.case_sets[k]];
    if (!c.used[c.case_sets[k]]) continue;
    s = case_set(s.name, case_values(layout, read_case_results(dir, c.case_names[k], plan)));
  }
  long number = 0;
  for (MovingLoadRun& run : runs) {
    for (size_t p = 0; p < run.positions.size(); ++p) {
      if (number % 64 == 0 && signals.pending()) throw Interrupted{};
      const CaseResults results = read_case_results(dir, namer.name(++number), plan);
      add_position(c.sets[run.set], case_values(layout, results));
    }
  }
  for (size_t k = 0; k < c.combination_sets.size(); ++k) {
    ResultSet made = combine(c.sets[c.combination_sets[k]].name, c.sets, c.combination_terms[k]);
    c.sets[c.combination_sets[k]] = std::move(made);
  }
  for (size_t k = 0; k < c.envelope_sets.size(); ++k) {
    ResultSet made = envelope_of(c.sets[c.envelope_sets[k]].name, c.sets, c.envelope_members[k]);
    c.sets[c.envelope_sets[k]] = std::move(made);
  }
}

// Every output in memory; the page takes the pictures as they are written.
std::vector<ToolOutput> render_outputs(const EnvelopeReport& report, const std::string& name,
                                       bool html) {
  std::vector<ToolOutput> outputs;
  const std::string listing = name + "-envelope.L";
  outputs.push_back({listing, envelope_listing(report)});
  if (!report.moving.empty()) outputs.push_back({name + "-positions.csv", positions_csv(report)});
  const std::string source = platform::narrow_name(fs::path(report.data_file).filename());
  std::vector<SetPictures> pictures;
  std::vector<std::vector<std::string>> girders;
  for (size_t set : report.reported) {
    const std::string stem = name + "-" + report.sets[set].name;
    outputs.push_back({stem + "-bars.csv", bars_csv(report, set)});
    outputs.push_back({stem + "-reactions.csv", reactions_csv(report, set)});
    SetPictures drawn;
    for (size_t f = 0; f < drawn.size(); ++f) {
      drawn[f] = draw_envelope_picture(report, set, kForceKinds[f].kind, source);
      outputs.push_back({stem + "-" + kForceKinds[f].letter + ".svg", drawn[f]});
    }
    std::vector<std::string> elevations = draw_envelope_girders(report, set, source);
    for (size_t g = 0; g < elevations.size(); ++g) {
      outputs.push_back({stem + "-girder-" + std::to_string(g + 1) + ".svg", elevations[g]});
    }
    if (html) pictures.push_back(std::move(drawn));
    if (html) girders.push_back(std::move(elevations));
  }
  if (html) {
    outputs.push_back(
        {name + "-envelope.html", write_envelope_page(report, listing, pictures, girders)});
  }
  return outputs;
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
  std::vector<MovingLoadRun> runs = place_moving_loads(input, grid.plan, a.data_file, c);
  resolve_names(input, c);

  std::vector<std::string> labels;
  for (const std::string& n : c.case_names) labels.push_back(case_label(n));
  const CaseNamer namer(labels);
  const std::string data = generated_text(a, namer, runs);
  const fs::path grelha = a.grelha.empty() ? grelha_beside_this_program() : fs::path(a.grelha);
  EnvelopeReport report;
  {
    const PrivateDir dir;
    std::ofstream file(dir.path() / kRunDataName, std::ios::binary | std::ios::trunc);
    file << data;
    file.close();
    if (!file) throw FatalError((dir.path() / kRunDataName).string() + ": cannot write the file");
    const int status = run_grelha(grelha, dir.path(), kRunDataName, signals);
    if (signals.pending()) throw Interrupted{};
    check_run(dir.path(), a, status, namer);
    report.layout = {grid.plan.bar_count(), grid.plan.node_count()};
    compute_sets(dir.path(), grid.plan, report.layout, namer, runs, c, signals);
  }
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
  const std::string name = platform::narrow_name(fs::path(a.input_file).stem());
  const std::vector<ToolOutput> outputs = render_outputs(report, name, a.html);
  if (signals.pending()) throw Interrupted{};
  write_tool_outputs(a.out_dir, outputs, {a.data_file, a.input_file});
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
