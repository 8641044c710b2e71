// The whole geometry phase over data files: the run's settings, the
// listing file, CG1.ARQ read back, the counts returned and the error stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "geometry/geometry_file.h"
#include "geometry/geometry_phase.h"
#include "run/run_io.h"
#include "tests/support/case_files.h"
#include "tests/support/geometry_run.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// The settings the dialogue gives for the data file GRADE.DAT.
RunSettings settings(int32_t listing_unit, bool reports, bool annul_diagrams) {
  RunSettings s;
  s.listing_name = "GRADE.L       ";
  s.listing_unit = listing_unit;
  s.report_unit = reports ? listing_unit : 0;
  s.diagrams_annulled = annul_diagrams ? 1 : 0;
  return s;
}

// One geometry phase in a fresh directory: the data file copied in as
// GRADE.DAT and opened, with its listing file, as the dialogue opens them.
struct PhaseRun {
  ScratchDir dir;
  std::istringstream no_input;
  RunIo io;
  GeometryOutcome outcome;

  PhaseRun(const std::string& data, const RunSettings& settings) : io(no_input) {
    std::ofstream(dir.path() / "GRADE.DAT", std::ios::binary) << data;
    io.open_work_files();
    io.open_data_file("GRADE.DAT");
    io.listing.open_file("GRADE.L");
    outcome = geometry_phase(io, GeometryInput{settings});
    io.listing.flush();
  }
  std::vector<std::string> listing() const { return records_of(read_file(dir.path() / "GRADE.L")); }
  std::vector<std::string> console() const { return records_of(io.console.contents()); }
  GeometryModel model() {
    io.geometry_file.rewind();
    return read_geometry_model(io.geometry_file);
  }
};

// The records from the first one that holds the text (lines_before
// records earlier) to the end; empty when no record holds it.
std::vector<std::string> tail_from(const std::vector<std::string>& lines, const std::string& piece,
                                   size_t lines_before = 0) {
  for (size_t k = lines_before; k < lines.size(); ++k) {
    if (lines[k].find(piece) != std::string::npos) {
      return std::vector<std::string>(lines.begin() + static_cast<long>(k - lines_before),
                                      lines.end());
    }
  }
  return {};
}

// Where the banner of the final reports starts (its first, blank, line).
size_t final_banner(const std::vector<std::string>& lines) {
  auto it = std::find(lines.begin(), lines.end(), "     VELMAR INFORMATICA S/C LTDA");
  return it == lines.end() ? lines.size() : static_cast<size_t>(it - lines.begin()) - 1;
}

const std::string kDash75 = "     " + std::string(75, '-');
const std::string kEq75 = "     " + std::string(75, '=');

std::string dotted(const std::string& label, size_t dots, const std::string& value) {
  return "     " + label + std::string(dots, '.') + value;
}

std::string padded(const std::string& text, size_t width) {
  return text + blanks(width - text.size());
}

// Statistics block, box and final reports of the grid in
// geometry_grid.dat, worked out by hand:
//   nodes 1 (0,0) 2 (4,0) 3 (8,0) / 4 (0,6) 5 (4,6) 6 (8,6);
//   bars 1-2, 2-3, 4-5, 5-6 of property 1 and 1-4, 2-5, 3-6 of property 2;
//   nodes 1 and 3 fixed, node 4 with a Z spring of 500 and X fixed, node 6
//   with Z fixed: 8 restraints on 4 nodes, 18 - 8 = 10 equations;
//   bars touching the fully fixed nodes 1 and 3 left out of the band, the
//   largest difference is bar 6 (2-5): 3, band 3 x 3 + 3 = 12, 120 terms;
//   hinges at the final end of bar 2 and both ends of bar 5: 3 on 2 bars.
std::vector<std::string> expected_grid_tail() {
  std::vector<std::string> lines = {
      "",
      "",
      "",
      kDash75,
      "     PARAMETROS GEOMETRICOS E ELASTICOS DA GRELHA:" + blanks(10) + "GRELHA PEQUENA      ",
      kDash75,
      "",
      dotted("NUMERO DE NOS.........................", 33, "   6"),
      dotted("NUMERO DE NOS COM RESTRICOES..........", 33, "   4"),
      dotted("NUMERO DE RESTRICOES NODAIS...........", 33, "   8"),
      dotted("NUMERO DE BARRAS......................", 33, "   7"),
      dotted("NUMERO DE BARRAS COM ROTULA(S)........", 33, "   2"),
      dotted("NUMERO DE ROTULAS.....................", 33, "   3"),
      dotted("NUMERO DE PROPRIEDADES DE BARRAS......", 33, "   2"),
      dotted("NUMERO DE MATERIAIS ..................", 33, "   1"),
      dotted("NUMERO DE GRAUS DE LIBERDADE..........", 33, "  10"),
      dotted("MAXIMA DIFERENCA ENTRE NUMEROS DE NOS DE BARRAS.", 23, "   3"),
      dotted("LARGURA DE BANDA DA MATRIZ DE RIGIDEZ.", 33, "  12"),
      dotted("NUMERO DE ELEMENTOS DA MATRIZ DE RIGIDEZ.", 28, "   120"),
      "     ",
      "",
      // End of the consistency output.
      "",
      "",
      "",
      "     " + std::string(45, '-'),
      "     I FIM DA CONSISTENCIA DE DADOS DA GEOMETRIA I",
      "     I                                           I",
      "     I ACONTECERAM:   0 ERROS E   0 ADVERTENCIAS I",
      "     " + std::string(45, '-'),
      "",
      // Final reports.
      "",
      "     VELMAR INFORMATICA S/C LTDA",
      "     SISTEMA ORVAL - ANALISE DE SISTEMAS ESTRUTURAIS RETICULADOS",
      "     PROGRAMA MURTE4 - ANALISE DE GRELHAS - VERSAO FEV/92",
      "",
      "     PROJETO: " + padded("PROJETO DE TESTE DA GEOMETRIA", 60),
      "     CLIENTE: " + padded("CLIENTE EXEMPLO", 60),
      "",
      "",
      "",
      "     ============================",
      "     GRELHA: GRELHA PEQUENA      ",
      "     ============================",
      "",
      "",
      "",
      "",
      kEq75,
      "     COORDENADAS E RESTRICOES NODAIS",
      "",
      "     NO         COORD X        COORD Y         RESTR Z      RESTR X      RESTR Y",
      kEq75,
      "",
      "       1          0.000          0.000            1            1            1",
      "       2          4.000          0.000            0            0            0",
      "       3          8.000          0.000            1            1            1",
      "       4          0.000          6.000      .50000E+03   .10000E+38   .00000E+00",
      "       5          4.000          6.000            0            0            0",
      "       6          8.000          6.000            1            0            0",
      "",
      "",
      "",
      kEq75,
      "     CARACTERISTICAS DAS BARRAS",
      "",
      "                 NO    ROT       NO    ROT                               COSSENO",
      "     BARRA     INIC   INIC      FIN    FIN    PROP     COMPRIMENTO       DIRETOR",
      kEq75,
      "",
      "         1        1      0        2      0       1           4.000        1.0000",
      "         2        2      0        3      1       1           4.000        1.0000",
      "         3        4      0        5      0       1           4.000        1.0000",
      "         4        5      0        6      0       1           4.000        1.0000",
      "         5        1      1        4      1       2           6.000        0.0000",
      "         6        2      0        5      0       2           6.000        0.0000",
      "         7        3      0        6      0       2           6.000        0.0000",
      "",
      "",
      "",
      kEq75,
      "     PROPRIEDADES DAS BARRAS",
      "",
      "     PROP     MAT           AREA         I FLEXAO         I TORCAO        ALTURA",
      kEq75,
      "",
      "      1         1     .12000E+00       .16000E-02       .32000E-02          0.40",
      "      2         1     .20000E+00       .40000E-02       .80000E-02          0.50",
      "",
      "",
      "",
      kEq75,
      "     PROPRIEDADES DOS MATERIAIS",
      "",
      "     MAT           MOD LONG          MOD TRANS          PESO ESP       COEF TERM",
      kEq75,
      "",
      "      1         .210000E+08        .840000E+07        .25000E+02       .1000E-04",
      "",
      "",
  };
  return lines;
}

const RunSettings kFileAndReports = settings(3, true, false);

TEST(GeometryPhase, ListingOfASmallGrid) {
  PhaseRun run(case_text("geometry_grid.dat"), kFileAndReports);
  EXPECT_EQ(run.outcome.error_count, 0);
  EXPECT_EQ(run.outcome.warning_count, 0);
  EXPECT_FALSE(run.outcome.stops_run());
  EXPECT_EQ(run.outcome.model.node_count, 6);
  EXPECT_EQ(run.outcome.model.bar_count, 7);
  EXPECT_EQ(run.outcome.model.grid_name, "GRELHA PEQUENA      ");
  const std::vector<std::string> listing = run.listing();
  EXPECT_EQ(tail_from(listing, "PARAMETROS GEOMETRICOS", 4), expected_grid_tail());

  // The headings once, before the reading.
  EXPECT_EQ(tail_from(listing, "PROJETO:").at(0),
            "     PROJETO: " + padded("PROJETO DE TESTE DA GEOMETRIA", 60));
  // A few echo lines: NOGP column by column, a BARG bar with its diagram
  // option, a spring, a hinge.
  std::vector<int> order;
  for (const std::string& line : listing) {
    if (line.size() == 80 && line.compare(76, 4, "NOGP") == 0) order.push_back(echoed_number(line));
  }
  EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 5, 3, 6}));
  const std::string bar_6 = blanks(5) + "   6" + blanks(5) + "   2" + blanks(4) + "   5" +
                            blanks(5) + " 2" + blanks(4) + "      6.000" + blanks(5) + " 0.0000" +
                            blanks(8) + "1" + blanks(7) + "BARG";
  const std::string spring_4 = blanks(4) + "   4" + blanks(9) + ".50000E+03" + blanks(7) +
                               ".10000E+38" + blanks(7) + ".00000E+00" + blanks(15) + "RES ";
  const std::string hinge_5 = blanks(6) + "   5" + blanks(10) + "   1" + blanks(11) + "1" +
                              blanks(10) + "   4" + blanks(11) + "1" + blanks(14) + "ROT ";
  for (const std::string& echo : {bar_6, spring_4, hinge_5}) {
    EXPECT_EQ(std::count(listing.begin(), listing.end(), echo), 1) << echo;
  }

  // The console: the progress line of the reading, then the line of the
  // final reports.
  const std::vector<std::string> console = run.console();
  EXPECT_FALSE(tail_from(console, "     - Geracao dos dados da geometria ").empty());
  ASSERT_GE(console.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(console.end() - 3, console.end()),
      (std::vector<std::string>{"1", "     - Relatorios finais dos dados da geometria ", ""}));
}

TEST(GeometryPhase, WorkFileOfASmallGrid) {
  PhaseRun run(case_text("geometry_grid.dat"), kFileAndReports);
  const GeometryModel model = run.model();  // the rewind also flushes the file
  EXPECT_EQ(std::filesystem::file_size(run.dir.path() / "CG1.ARQ"),
            // Record 1, record 2 and seven bar records, each framed by two
            // 4-byte lengths.
            (8 + geometry_header_bytes(6)) + (8 + 4 * 18) + 7 * (8 + 24));
  EXPECT_EQ(geometry_header_bytes(6), 2622u + 12u * 6u);
  const GeometryHeader& h = model.header;
  EXPECT_EQ(h.report_unit, 3);
  EXPECT_EQ(h.listing_unit, 3);
  EXPECT_EQ(h.file_name, "GRADE.L       ");
  EXPECT_EQ(h.grid_name, "GRELHA PEQUENA      ");
  EXPECT_EQ(h.node_count, 6);
  EXPECT_EQ(h.bar_count, 7);
  EXPECT_EQ(h.equation_count, 10);
  EXPECT_EQ(h.band_width, 12);
  EXPECT_EQ(h.dof_code,
            (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 0, 0, 0, -1, 0, 1, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(h.spring_flag, 1);
  EXPECT_EQ(h.prop_material[0], 1);
  EXPECT_EQ(h.prop_area[1], 0.2f);
  EXPECT_EQ(h.prop_area[2], UNDEFINED_REAL);
  EXPECT_EQ(h.prop_height[0], 0.40f);
  EXPECT_EQ(h.mat_long_modulus[0], 2.1e7f);
  EXPECT_EQ(h.mat_thermal_coeff[0], 1.0e-5f);
  EXPECT_EQ(h.mat_long_modulus[1], UNDEFINED_REAL);
  ASSERT_EQ(model.springs.size(), 18u);
  EXPECT_EQ(model.springs[9], 500.0f);
  EXPECT_EQ(model.springs[10], 1.0e37f);
  ASSERT_EQ(model.bars.size(), 7u);
  // Hinge at the final end of bar 2; hinges and the diagram on bar 5; the
  // diagram on bar 6.
  const BarRecord& b2 = model.bars[1];
  EXPECT_EQ(b2.bar_start, 2);
  EXPECT_EQ(b2.bar_end, -3);
  EXPECT_EQ(b2.bar_length, 4.0f);
  const BarRecord& b5 = model.bars[4];
  EXPECT_EQ(b5.bar_start, -1);
  EXPECT_EQ(b5.bar_end, -4);
  EXPECT_EQ(b5.bar_prop, 2);
  EXPECT_EQ(b5.bar_length, -6.0f);
  EXPECT_EQ(b5.bar_cos, 0.0f);
  EXPECT_EQ(b5.bar_sin, 1.0f);
  EXPECT_EQ(model.bars[5].bar_length, -6.0f);
  EXPECT_EQ(model.bars[6].bar_length, 6.0f);
}

TEST(GeometryPhase, DiagramsAnnulledAndNoConsistencyReports) {
  PhaseRun run(case_text("geometry_grid.dat"), settings(3, false, true));
  EXPECT_EQ(run.outcome.error_count, 0);
  const std::vector<std::string> listing = run.listing();
  // Nothing of the reading: the listing opens with the final reports.
  EXPECT_EQ(final_banner(listing), 0u);
  const GeometryModel model = run.model();
  EXPECT_EQ(model.header.report_unit, 0);
  EXPECT_EQ(model.bars[4].bar_length, 6.0f);
  EXPECT_EQ(model.bars[5].bar_length, 6.0f);
}

TEST(GeometryPhase, ListingOnTheScreen) {
  PhaseRun run(case_text("geometry_grid.dat"), settings(1, true, false));
  EXPECT_EQ(run.outcome.error_count, 0);
  EXPECT_TRUE(run.listing().empty());  // created, and left empty
  const std::vector<std::string> console = run.console();
  // No progress line when the reports go to the screen; 22 blank lines
  // before the final reports.
  EXPECT_TRUE(tail_from(console, "- Geracao dos dados da geometria").empty());
  // "(22(/))" ends 22 records and writes the 23rd, empty, when it ends;
  // the banner opens with one more blank line.
  const size_t banner = final_banner(console);
  ASSERT_LT(banner, console.size());
  ASSERT_GE(banner, 23u);
  EXPECT_EQ(std::vector<std::string>(console.begin() + static_cast<long>(banner - 23),
                                     console.begin() + static_cast<long>(banner + 1)),
            std::vector<std::string>(24, ""));
  // Before them the end of the consistency box: its dashes and its
  // closing empty record.
  ASSERT_GE(banner, 25u);
  EXPECT_EQ(console[banner - 24], "");
  EXPECT_EQ(console[banner - 25], "     " + std::string(45, '-'));
  EXPECT_EQ(run.model().header.listing_unit, 1);
}

// With errors the consistency box is the last output: no final reports and
// nothing in CG1.ARQ.
TEST(GeometryPhase, ErrorsStopBeforeTheReports) {
  PhaseRun run(case_text("geometry_errors.dat"), kFileAndReports);
  EXPECT_EQ(run.outcome.error_count, 3);
  EXPECT_EQ(run.outcome.warning_count, 1);
  EXPECT_TRUE(run.outcome.stops_run());
  EXPECT_EQ(run.outcome.model.node_count, 5);
  EXPECT_EQ(run.outcome.model.bar_count, 2);
  const std::vector<std::string> listing = run.listing();
  ASSERT_GE(listing.size(), 4u);
  EXPECT_EQ(listing[listing.size() - 3], "     I ACONTECERAM:   3 ERROS E   1 ADVERTENCIAS I");
  EXPECT_EQ(final_banner(listing), listing.size());
  EXPECT_EQ(std::filesystem::file_size(run.dir.path() / "CG1.ARQ"), 0u);
  EXPECT_EQ(run.console().back(), "");
  EXPECT_TRUE(tail_from(run.console(), "Relatorios finais").empty());
}

}  // namespace
}  // namespace grelha
