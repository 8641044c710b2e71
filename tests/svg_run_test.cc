// grelha-svg run as a user runs it, after grelha has analysed the data
// file in the same directory: the pictures of a simply supported beam
// checked against its mechanics, the bridge-deck example drawn whole, and
// the one-line failures (status 2) for side files that a run did not
// finish or never wrote and for a geometry with errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "loading/side_file_names.h"
#include "tests/run_harness.h"
#include "tests/support/xml_reader.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

XmlNode picture(const fs::path& path) { return parsed(read_file(path), path.string()); }

double text_value(const XmlNode* t) { return std::atof(t->text.c_str()); }

// w = 10 downwards over a span of 8 m in four bars, both ends held in Z
// (and in twist): M = w L^2 / 8 = 80 at midspan, V = w L / 2 = 40 at
// the ends, reactions w L / 2 = 40, no torque.
class SimpleBeamRun : public ::testing::Test {
 protected:
  void SetUp() override {
    copy_case("svg_simple_beam.dat", "VIGA.DAT");
    ASSERT_EQ(run_grelha(answers("VIGA.DAT")).status, 0);
    const RunResult r = run_svg("VIGA.DAT");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.console, "");
  }
  ScratchDir dir;
};

TEST_F(SimpleBeamRun, MomentPeaksAtMidspanWithWL2Over8BesideIt) {
  const XmlNode root = picture("VIGA-UNIFORME-M.svg");
  const auto bars = with_class(root, "bar");
  ASSERT_EQ(bars.size(), 4u);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  std::sscanf(bars[0]->attribute("d").c_str(), "M %lf %lf L %lf %lf", &x1, &y1, &x2, &y2);
  std::sscanf(bars[3]->attribute("d").c_str(), "M %lf %lf L %lf %lf", &x3, &y3, &x4, &y4);
  const double mid_x = (x1 + x4) / 2.0;
  const auto extremes = with_class(root, "extreme");
  const auto peak =
      std::max_element(extremes.begin(), extremes.end(), [](const XmlNode* a, const XmlNode* b) {
        return std::fabs(text_value(a)) < std::fabs(text_value(b));
      });
  ASSERT_NE(peak, extremes.end());
  EXPECT_NEAR(std::fabs(text_value(*peak)), 10.0 * 8.0 * 8.0 / 8.0, 0.0005);
  EXPECT_NEAR((*peak)->number("x"), mid_x, 0.01);
  EXPECT_LT(std::fabs((*peak)->number("y") - y1), 200.0);
  // Written once although bars 2 and 3 both end there.
  EXPECT_EQ(std::count_if(extremes.begin(), extremes.end(),
                          [&](const XmlNode* t) { return t->text == (*peak)->text; }),
            1);
  // Both supports, with the reaction w L / 2.
  EXPECT_EQ(with_class(root, "support").size(), 2u);
  const auto reactions = with_class(root, "reaction");
  ASSERT_EQ(reactions.size(), 2u);
  for (const XmlNode* r : reactions) {
    ASSERT_FALSE(r->children.empty());
    EXPECT_EQ(r->children[0].text, "Fz = 40.000");
  }
}

TEST_F(SimpleBeamRun, ShearRunsBetweenPlusAndMinusWLOver2AndThereIsNoTorque) {
  const XmlNode shear = picture("VIGA-UNIFORME-V.svg");
  std::vector<double> values;
  for (const XmlNode* t : with_class(shear, "extreme")) values.push_back(text_value(t));
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 40.0, 0.0005);
  EXPECT_NEAR(*std::min_element(values.begin(), values.end()), -40.0, 0.0005);
  EXPECT_FALSE(with_class(shear, "positive").empty());
  EXPECT_FALSE(with_class(shear, "negative").empty());
  const XmlNode torque = picture("VIGA-UNIFORME-T.svg");
  EXPECT_TRUE(with_class(torque, "diagram").empty());
  EXPECT_EQ(with_class(torque, "bar").size(), 4u);
}

TEST(BridgeDeckRun, EveryPictureOfTheExample) {
  ScratchDir dir;
  copy_example("PONTE.DAT");
  ASSERT_EQ(run_grelha(answers("PONTE.DAT")).status, 0);
  const RunResult r = run_svg("PONTE.DAT --out pictures");
  ASSERT_EQ(r.status, 0) << r.errors;

  const XmlNode grid = picture("pictures/PONTE-grid.svg");
  EXPECT_EQ(with_class(grid, "bar").size(), 27u);
  EXPECT_EQ(with_class(grid, "node").size(), 18u);
  // Nodes 1-3 and 16-18 on springs in Z with the twist held; the cross
  // bars 16, 17, 26 and 27 hinged at both ends.
  EXPECT_EQ(with_class(grid, "support").size(), 6u);
  EXPECT_EQ(with_class_inside(grid, "support", "spring-z").size(), 6u);
  EXPECT_EQ(with_class_inside(grid, "support", "fixed-rx").size(), 6u);
  EXPECT_EQ(with_class(grid, "hinge").size(), 8u);
  EXPECT_EQ(with_class(grid, "legend-stroke").size(), 2u);

  for (const char* c : {"PESO", "TREM", "TEMP"}) {
    DirectFile plo(11, std::string(c) + ".PLO");
    plo.open(kResultStationBytes);
    for (const char* f : {"M", "V", "T"}) {
      const XmlNode root = picture(std::string("pictures/PONTE-") + c + "-" + f + ".svg");
      EXPECT_EQ(with_class(root, "bar").size(), 27u) << c << f;
      EXPECT_EQ(with_class(root, "reaction").size(), 6u) << c << f;
      // The largest value of the PLO file is written in the picture.
      double largest = 0.0;
      for (long b = 1; b <= 27; ++b) {
        const ResultStations s = read_result_stations(plo, b);
        const auto& v = *f == 'M' ? s.moment : (*f == 'V' ? s.shear : s.torque);
        for (float x : v) {
          if (std::fabs(static_cast<double>(x)) > std::fabs(largest))
            largest = static_cast<double>(x);
        }
      }
      // A force the deck does not carry (the free thermal bending of the
      // girders on their springs) leaves only rounding residue, which the
      // listing prints as 0.000: nothing is drawn then.
      if (std::fabs(largest) < 0.0005) {
        EXPECT_TRUE(with_class(root, "diagram").empty()) << c << f;
        EXPECT_NE(with_class(root, "subtitle").at(0)->text.find("TODOS OS VALORES NULOS"),
                  std::string::npos);
        continue;
      }
      bool found = false;
      for (const XmlNode* t : with_class(root, "extreme")) {
        found = found || std::fabs(text_value(t) - largest) < 0.0005;
      }
      EXPECT_TRUE(found) << c << f << " " << largest;
    }
    plo.close();
  }
}

TEST(SvgRunFailures, OneLineAndStatus2) {
  struct Row {
    const char* data;
    bool analyse;
    const char* message;
  };
  const Row rows[] = {
      // The solution stops at a zero diagonal: the side files hold the
      // loading phase's contents only.
      {"zero_diagonal.dat", true,
       "CARGA.REA (unit 12): holds the nodal loads only: the run of grelha stopped before the "
       "results"},
      {"cantilever.dat", false, "PONTA.REA (unit 12): the side file is missing"},
      {"geometry_errors.dat", false, "the geometry has"},
  };
  for (const Row& row : rows) {
    ScratchDir dir;
    copy_case(row.data, "DADOS.DAT");
    if (row.analyse) run_grelha(answers("DADOS.DAT"));
    const RunResult r = run_svg("DADOS.DAT");
    EXPECT_EQ(r.status, 2) << row.data;
    EXPECT_EQ(r.errors.rfind("grelha-svg: ", 0), 0u) << row.data << ": " << r.errors;
    EXPECT_NE(r.errors.find(row.message), std::string::npos) << row.data << ": " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_FALSE(fs::exists("DADOS-grid.svg")) << row.data;
  }
}

}  // namespace
}  // namespace grelha::testing
