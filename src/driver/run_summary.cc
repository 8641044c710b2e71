// The end-of-run lines on standard error and the exit status.
#include "driver/run_summary.h"

#include "run/fatal_error.h"
#include "run/padded_name.h"

namespace grelha {
namespace {

// Where some errors or warnings were found: "the geometry", "load case 2
// (CASO2)".
struct Place {
  int32_t count;
  std::string where;
};

std::string counted(int32_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string case_label(const CaseOutcome& c) {
  return "load case " + std::to_string(c.case_number) + " (" + visible(trimmed_name(c.case_name)) +
         ")";
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
    text += items[k];
  }
  return text;
}

std::vector<Place> places(const RunOutcome& run, bool errors) {
  std::vector<Place> found;
  const int32_t geometry = errors ? run.geometry.error_count : run.geometry.warning_count;
  if (geometry > 0) found.push_back({geometry, "the geometry"});
  if (run.loading) {
    for (const CaseOutcome& c : run.loading->cases) {
      const int32_t n = errors ? c.error_count : c.warning_count;
      if (n > 0) found.push_back({n, case_label(c)});
    }
  }
  return found;
}

// What the console said of a matrix that could not be solved, for a
// reader of standard error alone (a script, a log): the first direction
// named, and how many more the console names.
std::string singular_clause(const std::vector<SingularDirection>& found) {
  std::string text = "the stiffness matrix could not be solved";
  if (found.empty()) return text;
  // "nothing holds direction Y of node 2"
  static const struct {
    SingularDirection::Kind kind;
    const char* before;
    const char* after;
  } kWhat[] = {
      {SingularDirection::Kind::kZeroDiagonal, "nothing holds direction ", ""},
      {SingularDirection::Kind::kNegligibleDiagonal, "the bars hold direction ", " far too weakly"},
      {SingularDirection::Kind::kMechanism, "a mechanism, first free to move in direction ", ""},
  };
  const SingularDirection& first = found.front();
  for (const auto& w : kWhat) {
    if (w.kind != first.kind) continue;
    text += std::string(": ") + w.before + first.direction + " of node " +
            std::to_string(first.node) + w.after;
  }
  if (found.size() > 1) {
    const size_t more = found.size() - 1;
    text += " (and " + std::to_string(more) + " more direction" + (more == 1 ? "" : "s") +
            ", named on the console)";
  }
  return text;
}

// The errors found after the data were read: the matrix that could not be
// solved, results that are not finite.  Each is one error, told on the
// console.
std::vector<std::string> solution_errors(const RunOutcome& run) {
  std::vector<std::string> items;
  if (run.solution && run.solution->singular) {
    items.push_back(singular_clause(run.solution->singular_directions));
  }
  if (run.results && run.results->error_count > 0) {
    items.push_back(
        "results that are not finite numbers, an overflow (the console names the "
        "load cases)");
  }
  return items;
}

// "3 errors in the geometry", "3 errors: 1 in load case 1 (A) and 2 in
// load case 2 (B)", with the errors of the solution as more items.
std::string count_clause(const std::vector<Place>& found, const std::vector<std::string>& more,
                         const char* word) {
  int32_t total = static_cast<int32_t>(more.size());
  std::vector<std::string> items;
  for (const Place& p : found) {
    total += p.count;
    items.push_back(std::to_string(p.count) + " in " + p.where);
  }
  if (items.size() == 1 && more.empty()) return counted(total, word) + " in " + found[0].where;
  items.insert(items.end(), more.begin(), more.end());
  return counted(total, word) + ": " + listed(items);
}

// Where the run stopped, or which cases it analysed from incomplete data.
std::string outcome_clause(const RunOutcome& run) {
  if (run.geometry.stops_run()) {
    return "the run stopped after the geometry and analysed no load case";
  }
  if (run.loading && run.loading->stops_run()) {
    const bool last_has_errors =
        !run.loading->cases.empty() && run.loading->cases.back().error_count > 0;
    return std::string("the run stopped after the load cases, ") +
           (last_has_errors ? "the last one having errors,"
                            : "a case repeating the side files of an earlier one,") +
           " and analysed no load case";
  }
  if (!solution_errors(run).empty()) return "the run analysed no load case";
  std::vector<std::string> incomplete;
  if (run.loading) {
    for (const CaseOutcome& c : run.loading->cases) {
      if (c.error_count > 0) incomplete.push_back(case_label(c));
    }
  }
  return listed(incomplete) + (incomplete.size() == 1 ? " was" : " were") +
         " analysed from incomplete data";
}

}  // namespace

int32_t data_error_count(const RunOutcome& run) {
  int32_t count = run.geometry.error_count;
  if (run.loading) {
    for (const CaseOutcome& c : run.loading->cases) count += c.error_count;
  }
  return count + static_cast<int32_t>(solution_errors(run).size());
}

int exit_status(const RunOutcome& run) { return data_error_count(run) > 0 ? kDataErrorStatus : 0; }

std::vector<std::string> run_summary(const RunOutcome& run, const std::string& reports_hint) {
  std::vector<std::string> lines;
  const bool reports_off = run.settings.report_unit == 0;
  const std::vector<Place> errors = places(run, true);
  const std::vector<std::string> more = solution_errors(run);
  if (!errors.empty() || !more.empty()) {
    std::string line = count_clause(errors, more, "error") + "; " + outcome_clause(run);
    // The messages of the solution are always on the console; the others
    // only in the consistency reports.
    if (reports_off && !errors.empty()) line += "; " + reports_hint + " to see the messages";
    lines.push_back(line);
  }
  const std::vector<Place> warnings = places(run, false);
  if (reports_off && !warnings.empty()) {
    lines.push_back(count_clause(warnings, {}, "warning") + "; " + reports_hint + " to see them");
  }
  return lines;
}

}  // namespace grelha
