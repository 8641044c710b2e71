// The CSV tables of one load case, for spreadsheets and scripts: the nodal
// displacements, the bar end forces, the nodal resultants and the forces
// along the bars, each a file beside the listing named after the data file
// and the case.  The results phase hands them the very values it prints and
// writes to the side files, so the tables and the listing cannot disagree.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/csv_writer.h"
#include "kit/units.h"
#include "results/bar_end_forces.h"
#include "results/forces_along_bars.h"
#include "run/output_file_stream.h"

namespace grelha {

// A column of a table: its name and the dimension of its values, whose
// unit the heading carries when the units are given (--units).
struct CsvColumn {
  const char* name;
  Dimension dimension;
};
// The four tables, in the order of their files: the name's last part and
// the columns.  The displacements end with the node's coordinates, so that
// a spreadsheet plots the deflected shape from the one table.
struct CaseCsvTable {
  const char* name;
  std::vector<CsvColumn> columns;
};
extern const std::array<CaseCsvTable, 4> kCaseCsvTables;

// How the tables are written: the separator and decimal mark, and the
// units of the headings (none when not given).
struct CsvStyle {
  CsvFormat format = kCsvPoint;
  Units units;
};

// NAME-CASE-TABLE.csv: NAME the data file's name without its extension,
// CASE the case's part of its side file names (VIGA.DAT and the case PESO
// give VIGA-PESO-displacements.csv).
std::string case_csv_name(const std::string& data_stem, const std::string& case_name,
                          const CaseCsvTable& table);

class CaseCsvFiles {
 public:
  // Creates the four files at paths (named by names in the messages, in the
  // order of kCaseCsvTables) and writes their header rows, each file's
  // writes told to its `writes` (none: to no one).  Fatal when one cannot
  // be created.
  CaseCsvFiles(const std::array<std::string, 4>& names, const std::array<std::string, 4>& paths,
               const CsvStyle& style = {}, const std::array<OutputWrites*, 4>& writes = {});
  CaseCsvFiles(const CaseCsvFiles&) = delete;
  CaseCsvFiles& operator=(const CaseCsvFiles&) = delete;

  // node, w, rotation X, rotation Y, and the node's X and Y.
  void add_displacements(int32_t node, const std::array<float, 3>& values, float x, float y);
  // Two rows, the initial end at node i and the final end at node j: bar,
  // end, node, shear, bending moment, torque.
  void add_end_forces(int32_t bar, int32_t i, int32_t j, const EndForces& e);
  // One row per node, from the resultants as printed (3 per node) and the
  // codes of the model (3 per node): node, force Z, moment X, moment Y,
  // whether a direction of the node is fixed or on a spring.
  void add_resultants(const std::vector<float>& nodal_resultant,
                      const std::vector<int32_t>& dof_code);
  // Eleven rows per bar, every bar: bar, x/L, x, shear, bending moment,
  // torque.  bar_length is signed (negative: the stations are printed).
  void add_forces_along_bars(const std::vector<float>& bar_length, const BarDiagrams& diagrams);

  // Writes out and closes the four files; fatal when one cannot be written.
  void close();

 private:
  std::array<std::string, 4> names_;
  std::array<OutputFileStream, 4> files_;
  CsvFormat format_;
};

}  // namespace grelha
