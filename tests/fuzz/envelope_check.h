// grelha-envelope's input file under arbitrary bytes: the text is read by
// the tool's own reader as the file F.ENV.  Whatever the bytes, the reading
// ends in an InputError whose text is one printable line naming the file,
// or gives an input the rest of the tool can take as it stands: names of 1
// to 8 plain characters, finite numbers, loads downwards, unit lane
// directions, positions from FROM to TO in order and not too many, moving
// loads that point at a vehicle and a lane, combinations and envelopes
// with members.  Every moving load is then placed on a small deck (two
// cells by two) at its first and last positions and a few between, as the
// tool places it: its loads must land on bars of the deck, within them,
// finite, and add up to the load it puts on the deck.  Shared by the fuzzer and the test that
// replays the crashers kept in tests/cases.
#pragma once

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "envelope/vehicle_positions.h"
#include "run/fatal_error.h"

namespace grelha::fuzz {

inline bool envelope_name(const std::string& s) {
  if (s.empty() || s.size() > kNameLength) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

inline bool printable_message(const std::string& s) {
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return !s.empty();
}

inline std::string check_vehicles(const EnvelopeInput& input) {
  for (const Vehicle& v : input.vehicles) {
    if (!envelope_name(v.name)) return "vehicle name '" + v.name + "'";
    if (v.wheels.empty() && v.uniforms.empty()) return "vehicle without loads";
    for (const Wheel& w : v.wheels) {
      if (!std::isfinite(w.along) || !std::isfinite(w.across) || !std::isfinite(w.load) ||
          !(w.load > 0.0)) {
        return "wheel of vehicle " + v.name;
      }
    }
    for (const UniformLoad& u : v.uniforms) {
      if (!std::isfinite(u.load) || !(u.load > 0.0) || !std::isfinite(u.from) ||
          !std::isfinite(u.to) || !(u.to > u.from)) {
        return "uniform load of vehicle " + v.name;
      }
    }
  }
  return "";
}

// The positions a lane gives, as the tool takes them: at most 100000 (and
// TO), finite, from FROM to TO, each beyond the one before.
inline std::string check_lanes(const EnvelopeInput& input) {
  for (const Lane& l : input.lanes) {
    if (!envelope_name(l.name)) return "lane name '" + l.name + "'";
    for (double v : {l.x, l.y, l.dx, l.dy, l.from, l.to, l.step}) {
      if (!std::isfinite(v)) return "lane " + l.name + " holds a number that is not finite";
    }
    if (std::fabs(std::hypot(l.dx, l.dy) - 1.0) > 1e-12) return "lane " + l.name + " direction";
    if (!(l.step > 0.0) || l.to < l.from) return "lane " + l.name + " range";
    const std::vector<double> d = lane_distances(l);
    if (d.empty() || d.size() > 100001)
      return "lane " + l.name + ": " + std::to_string(d.size()) + " positions";
    if (d.front() != l.from || d.back() != l.to) return "lane " + l.name + " does not run FROM TO";
    for (size_t k = 1; k < d.size(); ++k) {
      if (!(d[k] > d[k - 1])) return "lane " + l.name + ": a position not beyond the one before";
    }
  }
  return "";
}

inline std::string check_results(const EnvelopeInput& input) {
  for (const MovingLoad& m : input.moving_loads) {
    if (!envelope_name(m.name)) return "moving load name '" + m.name + "'";
    if (m.vehicle >= input.vehicles.size() || m.lane >= input.lanes.size())
      return "moving load " + m.name + " points nowhere";
  }
  for (const Combination& c : input.combinations) {
    if (!envelope_name(c.name)) return "combination name '" + c.name + "'";
    if (c.terms.empty()) return "combination " + c.name + " without terms";
    for (const CombinationTerm& t : c.terms) {
      if (!std::isfinite(t.factor)) return "combination " + c.name + " factor not finite";
      if (t.name.empty()) return "combination " + c.name + " term without a name";
    }
  }
  for (const EnvelopeSet& e : input.envelopes) {
    if (!envelope_name(e.name)) return "envelope name '" + e.name + "'";
    if (e.members.empty()) return "envelope " + e.name + " without members";
  }
  // Every strip's kerbs as the lattice takes them once the models need
  // them: points in order along the traffic, finite, the left kerb beyond
  // the right one at every station.
  if (!input.traffic.models.empty()) {
    std::vector<const StripOutline*> strips{&input.traffic.carriageway};
    for (const Footway& f : input.traffic.footways) strips.push_back(&f);
    for (const StripOutline* o : strips) {
      for (const std::vector<KerbPoint>* kerb : {&o->kerbs.right, &o->kerbs.left}) {
        if (kerb->empty()) return "a strip without a kerb";
        for (size_t i = 0; i < kerb->size(); ++i) {
          const KerbPoint& p = (*kerb)[i];
          if (!std::isfinite(p.s) || !std::isfinite(p.t)) return "a kerb's point not finite";
          if (i > 0 && p.s < (*kerb)[i - 1].s) return "a kerb's points out of order";
        }
      }
      // Polylines never meet; a polygon's may at a point of it.
      double at = 0.0;
      if (o->shape != StripShape::kPolygon && kerbs_cross(o->kerbs, at)) {
        return "kerbs that meet at s = " + std::to_string(at);
      }
      for (double b : o->kerbs.breaks()) {
        if (o->kerbs.left_at(b) < o->kerbs.right_at(b)) {
          return "kerbs that cross at s = " + std::to_string(b);
        }
      }
    }
  }
  for (const LoadModel& m : input.traffic.models) {
    if (!envelope_name(m.name)) return "load model name '" + m.name + "'";
    for (double v : m.values) {
      if (!(v >= 0.0) && !std::isnan(v)) return "load model " + m.name + " value below 0";
    }
  }
  if (input.combinations.empty() && input.envelopes.empty() && input.moving_loads.empty() &&
      input.influences.empty() && input.traffic.models.empty()) {
    return "nothing to compute";
  }
  return "";
}

// Nodes every 4 m along X and 2.5 m along Y, 3 by 3, with the bars
// between neighbours: four cells.
inline GridPlan small_deck() {
  GridPlan plan;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      PlanNode n;
      n.x = 4.0 * i;
      n.y = 2.5 * j;
      plan.nodes.push_back(n);
    }
  }
  const auto bar = [&](int32_t a, int32_t b) {
    PlanBar pb;
    pb.start = a;
    pb.end = b;
    pb.length = static_cast<float>(
        std::hypot(plan.node(b).x - plan.node(a).x, plan.node(b).y - plan.node(a).y));
    plan.bars.push_back(pb);
  };
  for (int32_t j = 0; j < 3; ++j) {
    bar(3 * j + 1, 3 * j + 2);
    bar(3 * j + 2, 3 * j + 3);
  }
  for (int32_t i = 1; i <= 3; ++i) {
    bar(i, i + 3);
    bar(i + 3, i + 6);
  }
  return plan;
}

inline constexpr size_t kPositionsPlaced = 16;  // a moving load's, at most

inline std::string check_position(const GridPlan& plan, const Vehicle& v,
                                  const VehiclePosition& p) {
  double total = 0.0;
  for (const Wheel& w : v.wheels) total += w.load;
  for (const UniformLoad& u : v.uniforms) total += u.load * (u.to - u.from);
  if (!std::isfinite(total)) return "";  // the loads of the vehicle overflow on their own
  if (p.wheels_on + p.wheels_off != static_cast<int32_t>(v.wheels.size())) return "wheels lost";
  if (!std::isfinite(p.load_on_deck) || p.load_on_deck < 0.0 ||
      p.load_on_deck > total * (1.0 + 1e-9) + 1e-300) {
    return "load on the deck " + std::to_string(p.load_on_deck) + " of " + std::to_string(total);
  }
  if (!std::isfinite(p.uniform_off) || p.uniform_off < 0.0)
    return "uniform load off the deck " + std::to_string(p.uniform_off);
  double sum = 0.0;
  for (const BarForce& f : p.forces) {
    if (f.bar < 1 || f.bar > plan.bar_count()) return "force on bar " + std::to_string(f.bar);
    if (!std::isfinite(f.p) || !(f.start_ratio >= 0.0) || !(f.length_ratio >= 0.0) ||
        f.start_ratio + f.length_ratio > 1.0 + 1e-9) {
      return "force on bar " + std::to_string(f.bar) + " out of the bar or not finite";
    }
    const double length = static_cast<double>(plan.bar(f.bar).length);
    sum += f.length_ratio == 0.0 ? f.p : f.p * f.length_ratio * length;
  }
  if (std::fabs(sum + p.load_on_deck) > 1e-6 * std::fmax(total, 1.0)) {
    return "forces " + std::to_string(sum) + " where the deck takes " +
           std::to_string(p.load_on_deck);
  }
  return "";
}

inline std::string check_placing(const EnvelopeInput& input) {
  if (input.moving_loads.empty()) return "";
  const GridPlan plan = small_deck();
  const DeckPlan deck(plan);
  for (const MovingLoad& m : input.moving_loads) {
    const Vehicle& v = input.vehicles[m.vehicle];
    const Lane& lane = input.lanes[m.lane];
    const std::vector<double> d = lane_distances(lane);
    const size_t stride = d.size() / kPositionsPlaced + 1;
    std::vector<double> placed;
    for (size_t k = 0; k < d.size(); k += stride) placed.push_back(d[k]);
    if (placed.back() != d.back()) placed.push_back(d.back());
    for (double at : placed) {
      const std::string fault = check_position(plan, v, vehicle_position(deck, v, lane, at));
      if (!fault.empty())
        return "moving load " + m.name + " at " + std::to_string(at) + ": " + fault;
    }
  }
  return "";
}

// "" when every property held, otherwise what went wrong.
inline std::string check_envelope_file(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string message;
  try {
    const EnvelopeInput input = read_envelope_input(in, "F.ENV");
    std::string fault = check_vehicles(input);
    if (fault.empty()) fault = check_lanes(input);
    if (fault.empty()) fault = check_results(input);
    if (fault.empty()) fault = check_placing(input);
    return fault;
  } catch (const InputError& e) {
    message = e.what();
  } catch (const FatalError& e) {
    message = e.what();
  }
  if (!printable_message(message)) return "diagnostic not one printable line: " + message;
  if (message.rfind("F.ENV", 0) != 0) return "diagnostic without the file's name: " + message;
  return "";
}

}  // namespace grelha::fuzz
