// The CSV files of a load case: their names, header rows and rows, and the
// failures to create or write them.
#include "results/case_csv_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "run/fatal_error.h"
#include "tests/support/results_test_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// Checks the case tables by writing small ones and comparing whole files, so that a change in
// column order, number format or row end shows up. The helper builds the four names in table
// order, the order in which the constructor takes them. The failure tests expect a FatalError and
// compare its full message, including the file it names.
std::array<std::string, 4> names_for(const std::string& stem, const std::string& case_name) {
  std::array<std::string, 4> names;
  for (size_t k = 0; k < 4; ++k) names[k] = case_csv_name(stem, case_name, kCaseCsvTables[k]);
  return names;
}

// The forces along a bar: shear 3, moment -1 (0 at the last station),
// torque 0.25.
BarDiagrams one_bar_diagrams() {
  BarDiagrams d;
  d.shear.assign(11, 3.0f);
  d.moment.assign(11, -1.0f);
  d.torque.assign(11, 0.25f);
  d.moment[10] = 0.0f;
  return d;
}

TEST(CaseCsvFiles, NamesFollowTheDataFileAndTheSideFilesOfTheCase) {
  const std::array<std::string, 4> expected = {
      "VIGA-PESO-displacements.csv", "VIGA-PESO-end-forces.csv", "VIGA-PESO-resultants.csv",
      "VIGA-PESO-forces-along-bars.csv"};
  EXPECT_EQ(names_for("VIGA", "PESO    "), expected);
  // The case name up to its first blank, a path separator made '_', as in
  // the side files CASO_1.REA and CASO_1.PLO.
  EXPECT_EQ(case_csv_name("ponte_v2", "CASO/1 X", kCaseCsvTables[0]),
            "ponte_v2-CASO_1-displacements.csv");
  // The length 5 is given because the text holds a zero character, at which a plain C string would
  // end. The backslash and the zero both become '_'.
  EXPECT_EQ(case_csv_name("P", std::string("A\\B\0C", 5), kCaseCsvTables[2]),
            "P-A_B_C-resultants.csv");
}

TEST(CaseCsvFiles, EachTableHasItsHeaderAndOneRowPerItem) {
  ScratchDir dir;
  const std::array<std::string, 4> names = names_for("T", "C1");
  {
    CaseCsvFiles csv(names, names);
    csv.add_displacements(1, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    csv.add_displacements(2, {-4.0f, 0.1f, 3.0f}, 2.5f, -1.0f);
    csv.add_end_forces(1, 1, 2, {3.0f, -6.0f, 0.5f, 3.0f, 0.0f, 0.5f});
    // Node 1 clamped, node 2 free, node 3 on a spring in Z only.
    csv.add_resultants({3.0f, 0.0f, -6.0f, 0.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f},
                       {0, 0, 0, 1, 1, 1, -1, 1, 1});
    csv.add_forces_along_bars({-2.0f}, one_bar_diagrams());
    csv.close();
  }
  EXPECT_EQ(read_file(names[0]),
            "node,w,rotation_x,rotation_y,x,y\n1,0,0,0,0,0\n2,-4,0.1,3,2.5,-1\n");
  EXPECT_EQ(read_file(names[1]),
            "bar,end,node,shear,bending_moment,torque\n"
            "1,initial,1,3,-6,0.5\n1,final,2,3,0,0.5\n");
  EXPECT_EQ(read_file(names[2]),
            "node,force_z,moment_x,moment_y,supported\n"
            "1,3,0,-6,yes\n2,0,0,0,no\n3,1.5,0,0,yes\n");
  // Every bar has its eleven stations, at x/L 0 to 1 and x = x/L |L|.
  std::string stations = "bar,x/L,x,shear,bending_moment,torque\n";
  const char* at[] = {"0,0",     "0.1,0.2", "0.2,0.4", "0.3,0.6", "0.4,0.8", "0.5,1",
                      "0.6,1.2", "0.7,1.4", "0.8,1.6", "0.9,1.8", "1,2"};
  for (int k = 0; k < 11; ++k) {
    stations += std::string("1,") + at[k] + ",3," + (k == 10 ? "0" : "-1") + ",0.25\n";
  }
  EXPECT_EQ(read_file(names[3]), stations);
}

// --csv-comma and --units: semicolons, decimal commas, and each heading
// with the unit of its column (none for numbers, labels and x/L).
TEST(CaseCsvFiles, TheDecimalCommaAndTheUnitsInTheHeadings) {
  ScratchDir dir;
  const std::array<std::string, 4> names = names_for("T", "C1");
  {
    CaseCsvFiles csv(names, names, CsvStyle{kCsvComma, Units{"kN", "m"}});
    csv.add_displacements(2, {-4.5f, 0.125f, 3.0f}, 45.625f, 1229.9974f);
    csv.add_end_forces(1, 1, 2, {3.5f, -6.0f, 0.5f, 3.0f, 0.0f, 0.5f});
    csv.add_resultants({1.5f, 0.0f, 0.0f}, {0, 1, 1});
    csv.add_forces_along_bars({-2.0f}, one_bar_diagrams());
    csv.close();
  }
  EXPECT_EQ(read_file(names[0]),
            "node;w [m];rotation_x [rad];rotation_y [rad];x [m];y [m]\n"
            "2;-4,5;0,125;3;45,625;1229,9974\n");
  EXPECT_EQ(read_file(names[1]),
            "bar;end;node;shear [kN];bending_moment [kN.m];torque [kN.m]\n"
            "1;initial;1;3,5;-6;0,5\n1;final;2;3;0;0,5\n");
  EXPECT_EQ(read_file(names[2]),
            "node;force_z [kN];moment_x [kN.m];moment_y [kN.m];supported\n1;1,5;0;0;yes\n");
  const std::string stations = read_file(names[3]);
  EXPECT_EQ(stations.substr(0, stations.find('\n', stations.find('\n') + 1) + 1),
            "bar;x/L;x [m];shear [kN];bending_moment [kN.m];torque [kN.m]\n"
            "1;0;0;3;-1;0,25\n");
}

TEST(CaseCsvFiles, AFileThatCannotBeCreatedIsFatalAndNamed) {
  ScratchDir dir;
  const std::array<std::string, 4> names = names_for("T", "C1");
  // A directory already holding the third name makes that open fail after the first two files have
  // been created. The message must name the third file and give the directory as the reason.
  std::filesystem::create_directory(names[2]);
  try {
    CaseCsvFiles csv(names, names);
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "T-C1-resultants.csv: cannot create the file: Is a directory");
  }
}

TEST(CaseCsvFiles, AFullDiskIsFatalWhenTheFilesAreClosed) {
  // /dev/full accepts an open but refuses writes for want of space; where it does not exist, the
  // test is skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Names and paths differ here to show that the message uses the name, b.csv, and not the path.
  const std::array<std::string, 4> names = {"a.csv", "b.csv", "c.csv", "d.csv"};
  const std::array<std::string, 4> paths = {"/dev/null", "/dev/full", "/dev/null", "/dev/null"};
  CaseCsvFiles csv(names, paths);
  // Two rows per bar make 2000 rows, about 40 kilobytes, so writes can fail well before close. No
  // add call may throw: the failure has to surface in close.
  for (int32_t n = 1; n <= 1000; ++n) csv.add_end_forces(n, n, n + 1, {});
  try {
    csv.close();
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "b.csv: cannot write the file: No space left on device");
  }
}

}  // namespace
}  // namespace grelha
