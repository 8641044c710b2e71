// grelha-envelope's input file under arbitrary bytes: the text is read by
// the tool's own reader as the file F.ENV.  Whatever the bytes, the reading
// ends in an InputError whose text is one printable line naming the file,
// or gives an input the rest of the tool can take as it stands: names of 1
// to 8 plain characters, finite numbers, loads downwards, unit lane
// directions, positions from FROM to TO in order and not too many, moving
// loads that point at a vehicle and a lane, combinations and envelopes
// with members.  Shared by the fuzzer and the test that replays the
// crashers kept in tests/cases.
#pragma once

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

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
    if (v.wheels.empty() && !v.uniform) return "vehicle without loads";
    for (const Wheel& w : v.wheels) {
      if (!std::isfinite(w.along) || !std::isfinite(w.across) || !std::isfinite(w.load) ||
          !(w.load > 0.0)) {
        return "wheel of vehicle " + v.name;
      }
    }
    if (v.uniform && (!std::isfinite(v.uniform->load) || !(v.uniform->load > 0.0) ||
                      !std::isfinite(v.uniform->from) || !std::isfinite(v.uniform->to) ||
                      !(v.uniform->to > v.uniform->from))) {
      return "uniform load of vehicle " + v.name;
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
    if (d.empty() || d.size() > 100001) return "lane " + l.name + ": " + std::to_string(d.size()) + " positions";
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
  if (input.combinations.empty() && input.envelopes.empty()) return "nothing to compute";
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
