// One load case of the results phase computed whole before anything of it
// is written: its inputs read from the work files and its side files, and
// every number its reports print (displacements, bar end forces, forces
// along bars, nodal resultants, the reaction sum).  The check of the
// solution looks at it first; the reports print it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/action_file.h"
#include "results/bar_end_forces.h"
#include "results/forces_along_bars.h"
#include "results/piece_threads.h"
#include "run/run_io.h"
#include "run/sequential_file.h"

namespace grelha {

// A bar's nodes and its end forces.
struct BarEnds {
  int32_t initial = 0;
  int32_t final = 0;
  EndForces forces{};
};

struct ComputedCase {
  ActionRecord actions;  // ESF.ARQ action record
  GeometryHeader model;  // CG1.ARQ record 1
  std::string rea_file;  // the side files' names in the directory
  std::string plo_file;
  std::vector<float> displacements;  // DES.ARQ, equation order
  std::vector<BarEnds> ends;         // per bar
  std::vector<float> bar_length;     // signed, per bar
  BarDiagrams diagrams;
  std::vector<float> nodal_resultant;  // 3 per node, small residues zeroed
  float reaction_sum = 0.0f;
  // The REA file of the case, open just after its first record (the
  // negated nodal loads) once reopen_rea has run, where the resultants go.
  std::unique_ptr<SequentialFile> rea;
};

// What every case of the phase shares, read once from CG1.ARQ: its header
// (the springs skipped), the bar records and each node's first equation.
struct CaseModel {
  GeometryHeader header;
  std::vector<BarRecord> bars;
  std::vector<int32_t> offsets;
  // The side files are found under the names the run gave them
  // (side_file_in_directory with this prefix).
  std::string side_file_prefix;
};

// CG1.ARQ read from its start, its counts checked against the run's (a
// fatal error naming the record when they disagree), and rewound.
CaseModel read_case_model(RunIo& io, int32_t node_count, int32_t bar_count,
                          const std::string& side_file_prefix);

// The action record of the case whose case record was just read from
// ESF.ARQ, its bar count checked against the run's.
ActionRecord read_case_actions(RunIo& io, int32_t bar_count);

// The inputs of that case in the work files that all cases share, the
// other work files kept in step: its displacements and the negated nodal
// loads of its REA file (closed again: reopen_rea); read_case_actions
// first when actions are not given.
ComputedCase read_case_inputs(RunIo& io, const CaseModel& model, ActionRecord actions);
ComputedCase read_case_inputs(RunIo& io, const CaseModel& model);

// The station values of the case's bar loads, from its own PLO file (the
// cases' files may be read side by side).
void read_load_stations(RunIo& io, ComputedCase& c);

// Every number of the case's reports from its inputs: the bars shared out
// in ranges among the threads (null: the caller alone), each bar's end
// forces and station values its own; then the nodal resultants summed in
// the order of the bars, the same bits on any count.
void compute_case(ComputedCase& c, const CaseModel& model, PieceThreads* threads);
// compute_case for several cases at once: the bars of all of them shared
// out together among the threads (a case too small to share out is one
// task), then each case's resultants summed by a task of its own; each
// case's bits are those of compute_case on its own.
void compute_cases(const std::vector<ComputedCase*>& cases, const CaseModel& model,
                   PieceThreads* threads);

// read_case_inputs, read_load_stations, then compute_case.
ComputedCase compute_case_results(RunIo& io, const CaseModel& model,
                                  PieceThreads* threads = nullptr);

// The case's REA file opened again just after its first record, where the
// resultants go.
void reopen_rea(RunIo& io, ComputedCase& c);

// The bytes a computed case holds in memory, about.
size_t computed_case_bytes(const ComputedCase& c);

// The case name padded or cut to its 8 characters.
std::string case_name_of(const ComputedCase& c);

}  // namespace grelha
