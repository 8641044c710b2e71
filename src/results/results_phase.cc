// The results phase: the results of every case computed and checked first
// (an overflow stops the phase before anything is reported), the bars of
// each shared out among the phase's threads; then each case, kept from the
// check or computed again when memory did not allow it, reported in
// pieces formatted side by side and written in order: the case heading and
// the nodal displacements here; the bar end forces, nodal resultants and
// forces along bars in their own files; with --csv the same values in the
// case's CSV tables.
#include "results/results_phase.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/side_file_names.h"
#include "results/bar_end_forces.h"
#include "results/case_csv_files.h"
#include "results/computed_case.h"
#include "results/finite_results.h"
#include "results/forces_along_bars.h"
#include "results/nodal_resultants.h"
#include "results/piece_threads.h"
#include "results/report_layouts.h"
#include "run/check.h"
#include "run/files_of_run.h"
#include "run/layout_writer.h"
#include "run/output_writes.h"
#include "solver/solver_threads.h"

namespace grelha {
namespace {

std::string fixed_width(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Lines of the listing a piece holds at least: a piece is one task.
constexpr int32_t kLinesPerPiece = 4000;
// Bars of a piece of the PLO file: a quarter of a megabyte, which the
// memory allocator keeps and hands out again, piece after piece.
constexpr int32_t kBarsPerPloPiece = 500;

// The displacements Z, rotation X and rotation Y of node n, whose first
// equation is `index` (advanced past its own): a fixed direction prints 0
// and takes no equation, a free or spring direction the next one.
std::array<float, 3> node_displacements(const ComputedCase& rc, int32_t n, size_t& index) {
  std::array<float, 3> value;
  for (int d = 1; d <= 3; ++d) {
    value[d - 1] = 0.0f;
    if (rc.model.dof(n, d) != 0) value[d - 1] = rc.displacements[index++];
  }
  return value;
}

// The CSV tables of case `case_number` beside its side files, named after
// the data file, written as outputs of the run (named in its manifest).
std::shared_ptr<CaseCsvFiles> open_case_csv(RunIo& io, int32_t case_number,
                                            const RunSettings& settings,
                                            const std::string& case_name,
                                            std::array<OutputWrites*, 4>& writes) {
  CsvStyle style;
  if (settings.csv_decimal_comma) style.format = kCsvComma;
  style.units = Units{settings.force_unit, settings.length_unit};
  std::array<std::string, 4> names;
  std::array<std::string, 4> paths;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string name = case_csv_name(settings.csv_stem, case_name, kCaseCsvTables[k]);
    names[k] = io.outputs.path_of(name);
    paths[k] = io.outputs.stage_table(case_number, name);
    writes[k] = io.outputs.writes_of(paths[k]);
  }
  return std::make_shared<CaseCsvFiles>(names, paths, style, writes);
}

// An output its writers are done with goes to the disk at once, while the
// run writes the others.
void completed(OutputWrites* writes) {
  if (writes != nullptr) writes->complete();
}

// The CSV tables take every value the listing prints, in its order.
void write_case_csv(CaseCsvFiles& csv, const ComputedCase& rc, const ModelSummary& model) {
  GRELHA_CHECK(model.node_x.size() == static_cast<size_t>(rc.model.node_count) &&
                   model.node_y.size() == model.node_x.size(),
               "the node coordinates of the CSV tables are not the run's");
  size_t index = 0;
  for (int32_t n = 1; n <= rc.model.node_count; ++n) {
    const size_t at = static_cast<size_t>(n - 1);
    csv.add_displacements(n, node_displacements(rc, n, index), model.node_x[at], model.node_y[at]);
  }
  for (size_t b = 0; b < rc.ends.size(); ++b) {
    const BarEnds& e = rc.ends[b];
    csv.add_end_forces(static_cast<int32_t>(b + 1), e.initial, e.final, e.forces);
  }
  csv.add_resultants(rc.nodal_resultant, rc.model.dof_code);
  csv.add_forces_along_bars(rc.bar_length, rc.diagrams);
  csv.close();
}

/*
 * ReportBatch
 *   The listing of one case or of several, cut into pieces (ranges of
 *   nodes or bars of each report, the headings in the first piece of
 *   theirs), each formatted into a unit in memory by a task of its own and
 *   written to the listing as soon as it and every piece before it are
 *   done, while the later ones are formatted; beside them the tasks that
 *   write the cases' REA, PLO and CSV files, each file in order on a
 *   stream of its own.  The bytes of one pass.  A piece's unit is null
 *   when the listing is (no report wanted).
 */
class ReportBatch {
 public:
  ReportBatch(OutputUnit* listing, int32_t threads) : listing_(listing), threads_(threads) {}

  // The ranges of `count` items shared out in pieces: a few thousand lines
  // each at least, and enough of them to keep every thread busy.
  std::vector<PieceRange> ranges(int32_t count) const {
    return piece_ranges(count, std::min(count / kLinesPerPiece + 1, 2 * threads_));
  }

  // The listing's pieces of `count` items, each given its range and its
  // unit, written to the listing in order.
  template <typename Piece>
  void add_pieces(int32_t count, Piece piece) {
    for (const PieceRange& r : ranges(count)) {
      const size_t at = units_.size();
      units_.push_back(listing_ == nullptr
                           ? nullptr
                           : std::make_unique<OutputUnit>(listing_->unit(), listing_->name()));
      OutputUnit* unit = units_.back().get();
      tasks_.push_back({[piece, r, unit] { piece(unit, r); },
                        [this, at] {
                          if (listing_ == nullptr) return;
                          listing_->write_text(units_[at]->contents());
                          units_[at].reset();
                        },
                        kListingStream});
    }
  }
  // A file of its own, written in order by the steps of its tasks.
  size_t new_stream() { return ++streams_; }
  void add_step(std::function<void()> work, std::function<void()> then, size_t stream) {
    tasks_.push_back({std::move(work), std::move(then), stream});
  }
  // A task that writes no listing line, alone on its stream.
  void add_task(std::function<void()> task) {
    add_step(
        std::move(task), [] {}, new_stream());
  }

  void run(PieceThreads& threads) { threads.run_ordered(tasks_); }

 private:
  static constexpr size_t kListingStream = 0;

  OutputUnit* listing_;
  int32_t threads_;
  size_t streams_ = kListingStream;
  std::vector<std::unique_ptr<OutputUnit>> units_;
  std::vector<PieceThreads::OrderedTask> tasks_;
};

// The case heading and one line per node with its displacement Z and
// rotations about X and Y.
void add_displacement_pieces(ReportBatch& report, const ResultsInput& input,
                             const ComputedCase& rc) {
  const std::string case_name = case_name_of(rc);
  const std::string grid_name = fixed_width(input.model.grid_name, 20);
  report.add_pieces(rc.model.node_count,
                    [&rc, case_name, grid_name](OutputUnit* unit, PieceRange r) {
                      if (r.first == 0) {
                        write_layout(unit, kCaseHeading, {Value::chars(case_name), grid_name});
                        write_layout(unit, kDisplacementHeading);
                      }
                      size_t index = 0;  // the first equation of node r.first + 1
                      for (int32_t n = 1; n <= r.first; ++n) {
                        for (int d = 1; d <= 3; ++d) index += rc.model.dof(n, d) != 0 ? 1 : 0;
                      }
                      for (int32_t n = r.first + 1; n <= r.end; ++n) {
                        const std::array<float, 3> value = node_displacements(rc, n, index);
                        write_layout(unit, kDisplacementLine, {n, value[0], value[1], value[2]});
                      }
                    });
}

// Bar end forces, nodal resultants with the equilibrium check, forces
// along bars and the case's closing blank line.
void add_force_pieces(ReportBatch& report, const ComputedCase& rc) {
  const int32_t bars = static_cast<int32_t>(rc.ends.size());
  report.add_pieces(bars, [&rc](OutputUnit* unit, PieceRange r) {
    if (r.first == 0) write_end_forces_heading(unit);
    for (int32_t b = r.first; b < r.end; ++b) {
      const BarEnds& e = rc.ends[static_cast<size_t>(b)];
      write_end_forces(unit, b + 1, e.initial, e.final, e.forces);
    }
  });
  const int32_t nodes = static_cast<int32_t>(rc.nodal_resultant.size() / 3);
  report.add_pieces(nodes, [&rc, nodes](OutputUnit* unit, PieceRange r) {
    if (r.first == 0) write_layout(unit, kResultantHeading);
    write_resultant_lines(unit, rc.nodal_resultant, r.first, r.end);
    if (r.end == nodes) {
      write_equilibrium_check(unit, rc.actions.transverse_load_sum, rc.reaction_sum);
    }
  });
  const int32_t stations = static_cast<int32_t>(rc.bar_length.size());
  report.add_pieces(stations, [&rc, stations](OutputUnit* unit, PieceRange r) {
    if (r.first == 0 && rc.actions.diagram_flag != 0) write_layout(unit, kStationsHeading);
    write_printed_stations(unit, rc.bar_length, rc.diagrams, r.first, r.end);
    if (r.end == stations) write_layout(unit, "(/)");
  });
}

// The PLO file of the case rewritten whole in its results form: its
// records laid out in pieces side by side and written in order, the file
// flushed once the last is written.
void add_plo_pieces(RunIo& io, ReportBatch& report, const ComputedCase& rc) {
  auto plo = std::make_shared<DirectFile>(kPloUnit, io.outputs.side_file_path(rc.plo_file),
                                          io.outputs.path_of(rc.plo_file));
  OutputWrites* writes = io.outputs.writes_of(plo->path());
  plo->report_writes_to(writes);
  plo->open(kResultStationBytes);
  const size_t stream = report.new_stream();
  const int32_t bars = static_cast<int32_t>(rc.bar_length.size());
  for (const PieceRange& r : piece_ranges(bars, bars / kBarsPerPloPiece + 1)) {
    auto records = std::make_shared<std::string>();
    report.add_step(
        [plo, records, r, &rc] {
          *records = result_station_records(*plo, rc.bar_length, rc.diagrams, r.first, r.end);
        },
        [plo, records, r, bars, writes] {
          plo->write_records(r.first + 1, *records);
          *records = std::string();
          if (r.end < bars) return;
          plo->close();
          completed(writes);
        },
        stream);
  }
}

// One load case, computed whole, added to the batch of its report:
// displacements, end forces, resultants and equilibrium (the resultants
// appended to the REA file), forces along bars (the PLO file rewritten);
// the CSV tables, when asked, take every value the listing prints.  Its
// files are staged and opened here, on the caller's thread.
void add_case_report(RunIo& io, const ResultsInput& input, ReportBatch& report, int32_t case_number,
                     ComputedCase& rc) {
  reopen_rea(io, rc);
  std::shared_ptr<CaseCsvFiles> csv;
  auto csv_writes = std::make_shared<std::array<OutputWrites*, 4>>();
  if (input.settings.csv) {
    csv = open_case_csv(io, case_number, input.settings, rc.actions.case_name, *csv_writes);
  }
  if (input.settings.listing_unit != kScreenUnit) {
    write_layout(&io.console, "(/,5X,'- Relatorios finais do carregamento ',8A1,/)",
                 {Value::chars(case_name_of(rc))});
  }
  // The side files and tables: hashed as they are written (the manifest
  // reads none back) and flushed once complete, while the listing's pieces
  // are formatted beside them.
  OutputWrites* rea_writes = io.outputs.writes_of(rc.rea->path());
  report.add_task([rea_writes, &rc] {
    rc.rea->report_writes_to(rea_writes);
    write_resultant_records(*rc.rea, rc.nodal_resultant);
    rc.rea->close();
    completed(rea_writes);
  });
  add_plo_pieces(io, report, rc);
  if (csv) {
    report.add_task([csv, &rc, &input, csv_writes] {
      write_case_csv(*csv, rc, input.model);
      for (OutputWrites* writes : *csv_writes) completed(writes);
    });
  }
  add_displacement_pieces(report, input, rc);
  add_force_pieces(report, rc);
}

// The memory the cases computed for the check may keep for the reports:
// half the band's, which is given back before this phase, and no less
// than a few cases of a small model.
size_t kept_case_budget(const ModelSummary& model) {
  constexpr size_t kLeast = size_t{16} << 20;
  const size_t band = static_cast<size_t>(model.equation_count) *
                      static_cast<size_t>(model.band_width) * sizeof(double);
  return std::max(kLeast, band / 2);
}

}  // namespace

ResultsOutcome results_phase(RunIo& io, const ResultsInput& input) {
  ResultsOutcome outcome;
  const int32_t threads =
      input.settings.solver_threads > 0 ? input.settings.solver_threads : solver_threads_now();
  PieceThreads pieces(threads);
  const size_t keep =
      input.kept_case_bytes > 0 ? input.kept_case_bytes : kept_case_budget(input.model);
  CheckedCases checked = check_case_results(io, input.model.node_count, input.model.bar_count,
                                            input.settings.side_file_prefix, &pieces, keep);
  const CaseModel& model = checked.model;
  if (!checked.sound) {
    outcome.error_count = 1;
    return outcome;
  }
  // The cases kept from the check first; the others, when some did not
  // fit, read again from the work files past the kept ones.
  // The kept cases are reported in one batch, each case's pieces formatted
  // while the earlier ones are written.
  const int32_t kept = static_cast<int32_t>(checked.kept.size());
  OutputUnit* listing = io.unit(input.settings.listing_unit);
  {
    ReportBatch report(listing, pieces.count());
    for (int32_t index = 0; index < kept; ++index) {
      add_case_report(io, input, report, checked.kept_numbers[static_cast<size_t>(index)],
                      checked.kept[static_cast<size_t>(index)]);
      ++outcome.case_count;
    }
    report.run(pieces);
    checked.kept.clear();
  }
  if (kept < checked.case_count) {
    io.load_file.rewind();
    io.action_file.rewind();
    io.displacement_file.rewind();
    for (int32_t index = 0; index < checked.case_count; ++index) {
      const int32_t number = read_case_number(io.action_file);
      ComputedCase rc = read_case_inputs(io, model);
      if (index < kept) continue;
      read_load_stations(io, rc);
      compute_case(rc, model, &pieces);
      ReportBatch report(listing, pieces.count());
      add_case_report(io, input, report, number, rc);
      report.run(pieces);
      ++outcome.case_count;
    }
  }

  write_layout(listing, "(5X,'- Analise completa - fim do processamento ',/)");
  write_layout(listing, "('1')");
  return outcome;
}

}  // namespace grelha
