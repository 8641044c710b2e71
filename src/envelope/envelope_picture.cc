// Drawing the envelope of one force.
#include "envelope/envelope_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/bar_axis.h"
#include "pictures/diagram_scale.h"
#include "pictures/node_directions.h"
#include "pictures/plan_frame.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_page.h"
#include "pictures/text_place.h"
#include "pictures/value_text.h"
#include "pictures/xml_writer.h"

namespace grelha {
namespace {

constexpr double kDrawingWidth = 1000.0;
constexpr double kDrawingHeight = 700.0;
constexpr double kHeader = 64.0;
constexpr double kFooter = 44.0;
constexpr double kLabelRoom = 50.0;  // beyond the largest ordinate
constexpr double kMinPageWidth = 900.0;
constexpr double kLabelSize = 11.0;
constexpr double kSymbolUnit = 6.0;
constexpr double kPrintedZero = 0.0005;  // prints as 0.000 with three decimals

constexpr const char* kLargestColour = "#1f5fbf";
constexpr const char* kSmallestColour = "#c62828";
constexpr const char* kBandColour = "#8a8a8a";
constexpr const char* kBarColour = "#7a7a7a";

struct ForceTitle {
  ForceKind kind;
  Quantity quantity;
  const char* title;
};
constexpr ForceTitle kTitles[] = {
    {ForceKind::kMoment, Quantity::kMoment, "MOMENTO FLETOR (M)"},
    {ForceKind::kShear, Quantity::kShear, "ESFORCO CORTANTE (V)"},
    {ForceKind::kTorque, Quantity::kTorque, "MOMENTO TORCOR (T)"},
};

const ForceTitle& title_of(ForceKind kind) {
  for (const ForceTitle& t : kTitles) {
    if (t.kind == kind) return t;
  }
  return kTitles[0];
}

using Curve = std::array<double, kStationCount>;

// One bar on the page: its ends and the unit normal on its left, looking
// from the initial to the final node in the plan (the page's y runs down).
struct PageBar {
  PagePoint p1, p2;
  double nx = 0.0, ny = 0.0;

  PagePoint tip(int k, double ordinate) const {
    const double t = static_cast<double>(k) / (kStationCount - 1);
    return {p1.x + (p2.x - p1.x) * t + nx * ordinate, p1.y + (p2.y - p1.y) * t + ny * ordinate};
  }
};

PageBar page_bar(const PlanFrame& frame, const GridPlan& plan, int32_t b) {
  PageBar g;
  g.p1 = frame.node(plan, plan.bar(b).start);
  g.p2 = frame.node(plan, plan.bar(b).end);
  const double length = std::hypot(g.p2.x - g.p1.x, g.p2.y - g.p1.y);
  if (length > 0.0) {
    g.nx = (g.p2.y - g.p1.y) / length;
    g.ny = -(g.p2.x - g.p1.x) / length;
  }
  return g;
}

class EnvelopePicture {
 public:
  EnvelopePicture(const EnvelopeReport& report, size_t set, ForceKind kind)
      : report_(report), set_(set), plan_(*report.plan), quantity_(title_of(kind).quantity) {}

  std::string draw(ForceKind kind, std::string_view source);

 private:
  Curve curve(int32_t b, bool largest) const {
    Curve c{};
    const ResultSet& s = report_.sets[set_];
    for (int k = 0; k < kStationCount; ++k) {
      const size_t i = report_.layout.bar(b, quantity_, k);
      c[static_cast<size_t>(k)] = static_cast<double>(largest ? s.largest[i] : s.smallest[i]);
    }
    return c;
  }
  std::string path(const PageBar& g, const Curve& c) const;
  std::string bar_tooltip(int32_t b) const;
  void draw_curves(XmlWriter& svg, const std::vector<PageBar>& bars) const;
  void draw_supports(XmlWriter& svg, const PlanFrame& frame) const;
  void draw_labels(XmlWriter& svg, const std::vector<PageBar>& bars) const;
  std::string extremes_text() const;

  struct Extreme {
    double value = 0.0;
    int32_t bar = 0;
    int station = 0;
  };
  // The largest value of the largest curve (largest) or the smallest of
  // the smallest curve of bar b.
  Extreme bar_extreme(int32_t b, bool largest) const {
    const Curve c = curve(b, largest);
    Extreme e{c[0], b, 0};
    for (int k = 1; k < kStationCount; ++k) {
      const double v = c[static_cast<size_t>(k)];
      if (largest ? v > e.value : v < e.value) e = {v, b, k};
    }
    return e;
  }
  size_t entry(const Extreme& e) const { return report_.layout.bar(e.bar, quantity_, e.station); }

  const EnvelopeReport& report_;
  size_t set_;
  const GridPlan& plan_;
  Quantity quantity_;
  double factor_ = 0.0;  // page units per unit of force
  double magnitude_ = 0.0;
  Extreme top_, bottom_;  // of the whole grid
};

std::string EnvelopePicture::path(const PageBar& g, const Curve& c) const {
  std::string d;
  for (int k = 0; k < kStationCount; ++k) {
    const PagePoint p = g.tip(k, c[static_cast<size_t>(k)] * factor_);
    d += (k == 0 ? "M " : " L ") + xml_number(p.x) + " " + xml_number(p.y);
  }
  return d;
}

std::string EnvelopePicture::bar_tooltip(int32_t b) const {
  const PlanBar& bar = plan_.bar(b);
  std::string t = "BARRA " + std::to_string(b) + " (NOS " + std::to_string(bar.start) + " - " +
                  std::to_string(bar.end) + ") MAXIMO:";
  for (double v : curve(b, true)) t += " " + format_value(v);
  t += " | MINIMO:";
  for (double v : curve(b, false)) t += " " + format_value(v);
  return t;
}

void EnvelopePicture::draw_curves(XmlWriter& svg, const std::vector<PageBar>& bars) const {
  if (factor_ == 0.0) return;
  svg.open("g", {{"class", "envelopes"}});
  for (int32_t b = 1; b <= plan_.bar_count(); ++b) {
    const PageBar& g = bars[static_cast<size_t>(b - 1)];
    const Curve high = curve(b, true), low = curve(b, false);
    // The band: out along the largest curve, back along the smallest.
    std::string band = path(g, high);
    for (int k = kStationCount - 1; k >= 0; --k) {
      const PagePoint p = g.tip(k, low[static_cast<size_t>(k)] * factor_);
      band += " L " + xml_number(p.x) + " " + xml_number(p.y);
    }
    svg.open("g", {{"class", "envelope"}, {"data-bar", std::to_string(b)}});
    svg.leaf("path", {{"class", "band"},
                      {"d", band + " Z"},
                      {"fill", kBandColour},
                      {"fill-opacity", "0.22"},
                      {"stroke", "none"}});
    for (bool largest : {true, false}) {
      svg.leaf("path", {{"class", largest ? "largest" : "smallest"},
                        {"d", path(g, largest ? high : low)},
                        {"fill", "none"},
                        {"stroke", largest ? kLargestColour : kSmallestColour},
                        {"stroke-width", "1.4"},
                        {"stroke-linejoin", "round"}});
    }
    svg.close();
  }
  svg.close();
}

void EnvelopePicture::draw_supports(XmlWriter& svg, const PlanFrame& frame) const {
  static const char* const kNames[kResultantCount] = {"Fz", "Mx", "My"};
  const NodeDirections room(frame, plan_);
  const ResultSet& s = report_.sets[set_];
  svg.open("g", {{"class", "supports"}});
  for (int32_t n = 1; n <= plan_.node_count(); ++n) {
    const PlanNode& node = plan_.node(n);
    if (!node.supported()) continue;
    std::string tooltip = "NO " + std::to_string(n) + ":";
    for (int c = 0; c < kResultantCount; ++c) {
      if (node.support[static_cast<size_t>(c)] == Support::kFree) continue;
      const size_t i = report_.layout.node(n, c);
      tooltip += std::string(" ") + kNames[c] + " " +
                 format_value(static_cast<double>(s.smallest[i])) + " a " +
                 format_value(static_cast<double>(s.largest[i]));
    }
    draw_support(svg, frame.node(plan_, n), node, n, kSymbolUnit, room.free(n)[0], tooltip);
  }
  svg.close();
}

// Each bar's two extremes, the largest in magnitude first, wherever they
// cover no value already written: the extremes of the grid always show.
void EnvelopePicture::draw_labels(XmlWriter& svg, const std::vector<PageBar>& bars) const {
  struct Label {
    Extreme e;
    bool largest;
    TextPlace place;
  };
  std::vector<Label> labels;
  const double noise = std::max(kPrintedZero, 0.005 * magnitude_);
  for (int32_t b = 1; b <= plan_.bar_count(); ++b) {
    for (bool largest : {true, false}) {
      const Extreme e = bar_extreme(b, largest);
      if (std::fabs(e.value) < noise) continue;
      const PageBar& g = bars[static_cast<size_t>(b - 1)];
      const double side = e.value > 0.0 ? 1.0 : -1.0;
      const PagePoint tip = g.tip(e.station, e.value * factor_);
      const PagePoint out{side * g.nx, side * g.ny};
      labels.push_back(
          {e, largest, place_towards(tip, out, 4.0, kLabelSize, format_value(e.value).size())});
    }
  }
  std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
    return std::fabs(a.e.value) > std::fabs(b.e.value);
  });
  std::vector<TextPlace> taken;
  svg.open("g", {{"class", "extremes"}});
  for (const Label& l : labels) {
    if (std::any_of(taken.begin(), taken.end(),
                    [&](const TextPlace& t) { return t.overlaps(l.place); })) {
      continue;
    }
    taken.push_back(l.place);
    draw_text(svg, l.place.at, format_value(l.e.value), kLabelSize, l.place.anchor,
              l.largest ? "extreme largest" : "extreme smallest", true,
              l.largest ? kLargestColour : kSmallestColour);
  }
  svg.close();
}

std::string EnvelopePicture::extremes_text() const {
  if (top_.bar == 0) return "";  // a grid without bars
  const auto text = [&](const char* what, const Extreme& e, bool largest) {
    return std::string(what) + " " + format_value(e.value) + " (BARRA " + std::to_string(e.bar) +
           ", " + std::to_string(e.station) + "/10, " +
           origin(report_.sets, set_, entry(e), largest) + ")";
  };
  return text("MAXIMO", top_, true) + " | " + text("MINIMO", bottom_, false);
}

std::string EnvelopePicture::draw(ForceKind kind, std::string_view source) {
  PlanFrame frame = fit_plan(plan_, kDrawingWidth, kDrawingHeight);
  const double height = ordinate_height(plan_, frame);
  place_on_page(frame, height + kLabelRoom, kHeader, kFooter, kMinPageWidth);
  if (plan_.bar_count() > 0) {
    top_ = bar_extreme(1, true);
    bottom_ = bar_extreme(1, false);
  }
  for (int32_t b = 2; b <= plan_.bar_count(); ++b) {
    const Extreme high = bar_extreme(b, true), low = bar_extreme(b, false);
    if (high.value > top_.value) top_ = high;
    if (low.value < bottom_.value) bottom_ = low;
  }
  magnitude_ = std::max(std::fabs(top_.value), std::fabs(bottom_.value));
  factor_ = magnitude_ >= kPrintedZero ? height / magnitude_ : 0.0;

  const ResultSet& s = report_.sets[set_];
  XmlWriter svg;
  begin_page(svg, frame,
             {"GRELHA: " + trimmed_text(plan_.grid_name) + " | " +
                  (s.kind == ResultSet::Kind::kEnvelope ? "ENVOLTORIA: " : "COMBINACAO: ") +
                  s.name + " | " + title_of(kind).title,
              std::string(source) + " | " + extremes_text()});
  std::vector<PageBar> bars;
  for (int32_t b = 1; b <= plan_.bar_count(); ++b) bars.push_back(page_bar(frame, plan_, b));
  draw_curves(svg, bars);
  svg.open("g", {{"class", "bars"}});
  BarStroke stroke;
  stroke.colour = kBarColour;
  stroke.width = 1.6;
  for (int32_t b = 1; b <= plan_.bar_count(); ++b) {
    draw_bar_axis(svg, frame, plan_, b, stroke, bar_tooltip(b));
  }
  svg.close();
  draw_supports(svg, frame);
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan_.bar_count(); ++b) draw_hinges(svg, frame, plan_, b, 3.0);
  svg.close();
  if (factor_ != 0.0) draw_labels(svg, bars);

  const double y = frame.page_height - 20.0;
  svg.open("g", {{"class", "legend"}});
  double x = 16.0;
  for (bool largest : {true, false}) {
    const char* colour = largest ? kLargestColour : kSmallestColour;
    svg.leaf("path", {{"d", "M " + xml_number(x) + " " + xml_number(y - 4.0) + " h 22"},
                      {"stroke", colour},
                      {"stroke-width", "2"}});
    draw_text(svg, {x + 28.0, y}, largest ? "MAXIMO" : "MINIMO", 11.0, TextAnchor::kStart,
              "legend", false);
    x += 90.0;
  }
  draw_text(svg, {x, y},
            "ORDENADAS NORMAIS A BARRA, POSITIVAS A ESQUERDA DE QUEM VAI DO NO INICIAL AO "
            "FINAL;  " +
                format_value(magnitude_) + " = " + xml_number(height, 0) + " px",
            11.0, TextAnchor::kStart, "legend", false);
  svg.close();
  end_page(svg);
  return svg.document();
}

}  // namespace

Quantity quantity_of(ForceKind kind) { return title_of(kind).quantity; }

std::string draw_envelope_picture(const EnvelopeReport& report, size_t set, ForceKind kind,
                                  std::string_view source) {
  EnvelopePicture picture(report, set, kind);
  return picture.draw(kind, source);
}

}  // namespace grelha
