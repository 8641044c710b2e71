// The full listing of the three-span continuous beam example (VIGA3.DAT),
// kept byte for byte in cases/VIGA3.expected.L, and the mechanics that
// listing was checked against before it was kept: the support moments,
// reactions and span moments of both load cases by the three-moment
// equation.
//
// The beam: spans AB = 6, BC = 8, CD = 6 m (supports at nodes 1, 7, 15 and
// 21, x = 0, 6, 14, 20), a bar every metre, one section.  With M the
// bending moment (sagging positive, as the listing prints it) and the
// support moments M_A = M_D = 0, the equation at B and at C reads
//   M_A L1 + 2 M_B (L1 + L2) + M_C L2 = -(t_left(1) + t_right(2))
//   M_B L2 + 2 M_C (L2 + L3) + M_D L3 = -(t_left(2) + t_right(3))
// where t is 6 A x / L of the span's simply supported moment diagram (area
// A, centroid x from the span's far end): w L^3 / 4 for a uniform load w,
// P a (L^2 - a^2) / L for a force P at a from the far end.
//
// UNIFORME, w = 10 on every bar:
//   28 M_B + 8 M_C = -(540 + 1280) = -1820, and symmetrically at C, so
//   M_B = M_C = -1820 / 36 = -50.556; R_A = R_D = 30 - 50.556 / 6 = 21.574;
//   R_B = R_C = 30 + 8.426 + 40 = 78.426; M(x = 3) = 3 R_A - 45 = 19.722;
//   M(x = 10) = 80 - 50.556 = 29.444.
// CONCENTR, P = 20 at x = 3 (midspan of AB) and P = 50 at x = 10 (midspan
// of BC), so t = 3 P L^2 / 8: 270 for AB, 1200 for BC, 0 for CD:
//   28 M_B + 8 M_C = -1470, 8 M_B + 28 M_C = -1200, so
//   M_B = -31560 / 720 = -43.833, M_C = -21840 / 720 = -30.333;
//   R_A = 10 - 43.833 / 6 = 2.694; R_B = 17.306 + 25 + 13.5 / 8 = 43.993;
//   R_C = 25 - 1.6875 + 30.333 / 6 = 28.368; R_D = -30.333 / 6 = -5.056;
//   the four add up to 70; M(x = 3) = 3 R_A = 8.083,
//   M(x = 10) = -43.833 + 4 x 26.6875 = 62.917, M(x = 17) = M_C / 2 = -15.167.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

// A span of the beam and its loads (magnitudes, downwards).
struct PointLoad {
  double at;  // from the span's left support
  double force;
};
struct Span {
  double length;
  double uniform;
  std::vector<PointLoad> points;
};

// 6 A x / L of the span's free moment diagram, x measured from its left
// end (for the support at its right) or from its right end (support at
// its left).
double three_moment_term(const Span& s, bool from_left) {
  const double l = s.length;
  double t = s.uniform * l * l * l / 4.0;
  for (const PointLoad& p : s.points) {
    const double a = from_left ? p.at : l - p.at;
    t += p.force * a * (l * l - a * a) / l;
  }
  return t;
}

struct BeamAnswer {
  double m_b, m_c;                  // support moments
  std::array<double, 4> reactions;  // A, B, C, D, upwards
};

BeamAnswer solve_three_spans(const std::array<Span, 3>& s) {
  const double l1 = s[0].length, l2 = s[1].length, l3 = s[2].length;
  // a11 M_B + a12 M_C = r1; a21 M_B + a22 M_C = r2.
  const double a11 = 2.0 * (l1 + l2), a12 = l2, a21 = l2, a22 = 2.0 * (l2 + l3);
  const double r1 = -(three_moment_term(s[0], true) + three_moment_term(s[1], false));
  const double r2 = -(three_moment_term(s[1], true) + three_moment_term(s[2], false));
  const double det = a11 * a22 - a12 * a21;
  BeamAnswer b{};
  b.m_b = (r1 * a22 - a12 * r2) / det;
  b.m_c = (a11 * r2 - a21 * r1) / det;
  const std::array<double, 4> m = {0.0, b.m_b, b.m_c, 0.0};
  for (size_t k = 0; k < 3; ++k) {
    const Span& sp = s[k];
    double left = sp.uniform * sp.length / 2.0, right = left;
    for (const PointLoad& p : sp.points) {
      left += p.force * (sp.length - p.at) / sp.length;
      right += p.force * p.at / sp.length;
    }
    const double shift = (m[k + 1] - m[k]) / sp.length;
    b.reactions[k] += left + shift;
    b.reactions[k + 1] += right - shift;
  }
  return b;
}

// The bending moment at x (m from A) of the beam.
double moment_at(const std::array<Span, 3>& s, const BeamAnswer& b, double x) {
  double m = 0.0, start = 0.0, left_reaction = b.reactions[0];
  for (size_t k = 0; k < 3; ++k) {
    // Moments of everything left of x about x.
    const Span& sp = s[k];
    const double end = start + sp.length;
    const double upto = std::min(x, end);
    if (upto > start) {
      const double loaded = upto - start;
      m -= sp.uniform * loaded * (x - start - loaded / 2.0);
      for (const PointLoad& p : sp.points) {
        if (start + p.at < x) m -= p.force * (x - start - p.at);
      }
    }
    if (k > 0 && start < x) m += b.reactions[k] * (x - start);
    start = end;
  }
  return m + left_reaction * x;
}

// One case's part of the listing, and the numbers of its reports.
class CaseResults {
 public:
  CaseResults(const std::vector<std::string>& lines, const std::string& name) {
    const std::string heading = "     CARREGAMENTO: " + name;
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.compare(0, heading.size(), heading) == 0;
    });
    for (auto l = at; l != lines.end(); ++l) {
      if (l != at && l->compare(0, 19, "     CARREGAMENTO: ") == 0) break;
      lines_.push_back(*l);
    }
  }
  bool found() const { return !lines_.empty(); }
  // Shear, moment, torque of bar b at end 1 or 2: two lines and a blank
  // per bar after the rule and a blank line.
  std::array<double, 3> end_forces(int b, int end) const {
    return last_three(row("ESFORCOS NAS EXTREMIDADES DAS BARRAS", 3 * (b - 1) + (end - 1)));
  }
  // Force Z, moment X, moment Y of node n.
  std::array<double, 3> resultant(int n) const {
    return last_three(row("RESULTANTES NODAIS", n - 1));
  }

 private:
  std::string row(const std::string& title, int k) const {
    auto at = std::find(lines_.begin(), lines_.end(), "     " + title);
    if (at == lines_.end() || lines_.end() - at <= 5 + k) return "";
    return *(at + 5 + k);
  }
  static std::array<double, 3> last_three(const std::string& line) {
    std::array<double, 3> v = {NAN, NAN, NAN};
    if (line.size() < 33) return v;
    // Each report line ends with three 11-column fields separated by blanks.
    std::vector<double> all;
    size_t p = 0;
    while ((p = line.find_first_not_of(' ', p)) != std::string::npos) {
      size_t e = line.find(' ', p);
      all.push_back(std::atof(line.substr(p, e - p).c_str()));
      p = e;
    }
    if (all.size() < 3) return v;
    std::copy(all.end() - 3, all.end(), v.begin());
    return v;
  }
  std::vector<std::string> lines_;
};

constexpr double kPrinted = 0.001;  // three decimals of 4-byte reals

struct BeamCase {
  const char* name;
  std::array<Span, 3> spans;
  std::array<double, 3> moment_points;  // x of the span moments checked
};

const BeamCase kCases[] = {
    {"UNIFORME", {{{6.0, 10.0, {}}, {8.0, 10.0, {}}, {6.0, 10.0, {}}}}, {3.0, 10.0, 17.0}},
    {"CONCENTR",
     {{{6.0, 0.0, {{3.0, 20.0}}}, {8.0, 0.0, {{4.0, 50.0}}}, {6.0, 0.0, {}}}},
     {3.0, 10.0, 17.0}},
};

std::string run_beam() {
  copy_example("VIGA3.DAT");
  RunResult r = run_grelha(answers("VIGA3.DAT", "", "S", "N"));
  EXPECT_EQ(r.status, 0) << r.errors;
  return read_file("VIGA3.L");
}

TEST(ContinuousBeam, FollowsTheThreeMomentEquation) {
  ScratchDir dir;
  const std::vector<std::string> lines = lines_of(run_beam());
  // The hand values of the comment at the top.
  const BeamAnswer uniform = solve_three_spans(kCases[0].spans);
  EXPECT_NEAR(uniform.m_b, -182.0 * 10.0 / 36.0, 1e-9);
  EXPECT_NEAR(uniform.reactions[0], 30.0 - 182.0 * 10.0 / 36.0 / 6.0, 1e-9);
  const BeamAnswer point = solve_three_spans(kCases[1].spans);
  EXPECT_NEAR(point.m_b, -31560.0 / 720.0, 1e-9);
  EXPECT_NEAR(point.m_c, -21840.0 / 720.0, 1e-9);
  EXPECT_NEAR(point.reactions[0] + point.reactions[1] + point.reactions[2] + point.reactions[3],
              70.0, 1e-9);

  const int support_nodes[] = {1, 7, 15, 21};
  for (const BeamCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const CaseResults results(lines, c.name);
    ASSERT_TRUE(results.found());
    const BeamAnswer expect = solve_three_spans(c.spans);
    // The moment over B ends bar 6 and starts bar 7; over C bar 14 and 15.
    EXPECT_NEAR(results.end_forces(6, 2)[1], expect.m_b, kPrinted);
    EXPECT_NEAR(results.end_forces(7, 1)[1], expect.m_b, kPrinted);
    EXPECT_NEAR(results.end_forces(14, 2)[1], expect.m_c, kPrinted);
    EXPECT_NEAR(results.end_forces(15, 1)[1], expect.m_c, kPrinted);
    // Reactions at the supports, nothing at the other nodes; the shear
    // leaving A is R_A.
    for (int n = 1; n <= 21; ++n) {
      const auto s = std::find(std::begin(support_nodes), std::end(support_nodes), n);
      const double r = s == std::end(support_nodes)
                           ? 0.0
                           : expect.reactions[static_cast<size_t>(s - std::begin(support_nodes))];
      EXPECT_NEAR(results.resultant(n)[0], r, kPrinted) << "node " << n;
      EXPECT_EQ(results.resultant(n)[1], 0.0) << "node " << n;
      EXPECT_EQ(results.resultant(n)[2], 0.0) << "node " << n;
    }
    EXPECT_NEAR(results.end_forces(1, 1)[0], expect.reactions[0], kPrinted);
    EXPECT_NEAR(results.end_forces(1, 1)[1], 0.0, kPrinted);
    EXPECT_NEAR(results.end_forces(20, 2)[1], 0.0, kPrinted);
    // Span moments: node x + 1 ends bar x.
    for (double x : c.moment_points) {
      const int bar = static_cast<int>(x);
      EXPECT_NEAR(results.end_forces(bar, 2)[1], moment_at(c.spans, expect, x), kPrinted)
          << "x = " << x;
    }
    // A beam carries no torque.
    for (int b = 1; b <= 20; ++b) EXPECT_EQ(std::fabs(results.end_forces(b, 1)[2]), 0.0);
  }
  // The span moments of the comment.
  EXPECT_NEAR(moment_at(kCases[0].spans, uniform, 10.0), 80.0 - 1820.0 / 36.0, 1e-9);
  EXPECT_NEAR(moment_at(kCases[1].spans, point, 10.0), -31560.0 / 720.0 + 4.0 * 26.6875, 1e-9);
  EXPECT_NEAR(moment_at(kCases[1].spans, point, 17.0), -21840.0 / 720.0 / 2.0, 1e-9);
}

// After the check above the listing was kept; any change to it is a change
// in what the program prints.  No line of it varies between runs: the time
// line goes to the console only.
TEST(ContinuousBeam, ListingEqualsTheKeptListingByteForByte) {
  ScratchDir dir;
  const std::string listing = run_beam();
  const std::string kept = case_text("VIGA3.expected.L");
  ASSERT_FALSE(kept.empty());
  if (listing == kept) return;
  const std::vector<std::string> got = lines_of(listing), want = lines_of(kept);
  size_t k = 0;
  while (k < got.size() && k < want.size() && got[k] == want[k]) ++k;
  ADD_FAILURE() << "the listing differs from cases/VIGA3.expected.L at line " << k + 1
                << "\n  kept: " << (k < want.size() ? want[k] : "(end)")
                << "\n  now:  " << (k < got.size() ? got[k] : "(end)");
}

}  // namespace
}  // namespace grelha::testing
