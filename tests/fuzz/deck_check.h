// grelha-deck's deck file under arbitrary bytes: the text is read by the
// tool's own reader as the file F.DECK and, when it reads and its mesh is
// small, generated whole.  Whatever the bytes, the reading and the
// generation end in an InputError whose text is one printable line naming
// the file, or give a deck whose grillage is sound: node and bar numbers the
// data file can hold, bars between two distinct nodes, cells that tile the
// deck, bar loads finite and within their bars, each case's loads adding up
// to its stated total, and a data file.  Shared by the fuzzer and the test
// that replays the crashers kept in tests/cases.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "deck/deck_data_file.h"
#include "deck/deck_model.h"
#include "run/fatal_error.h"

namespace grelha::fuzz {

inline std::string deck_message_fault(const std::string& what) {
  if (what.compare(0, 6, "F.DECK") != 0) return "message does not name the file: " + what;
  for (char c : what) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "message not one printable line: " + what;
  }
  return "";
}

// Roughly the nodes the mesh would have: lines across times transverse
// lines (with those of the skew ends), so that the fuzzer keeps to decks
// it generates in milliseconds.
inline double deck_size_estimate(const DeckInput& d) {
  double stations = static_cast<double>(d.diaphragms.size() + d.spans.size() + 1);
  for (size_t i = 0; i < d.spans.size(); ++i) {
    stations += d.spacing > 0.0 ? d.spans[i] / d.spacing : d.counts[d.counts.size() == 1 ? 0 : i];
  }
  const double lines = static_cast<double>(d.girders.size() + 2);
  return lines * (stations + lines * static_cast<double>(d.spans.size() + 1));
}

inline std::string check_deck_model(const DeckModel& m) {
  const DeckMesh& mesh = m.mesh;
  if (mesh.nodes.empty() || mesh.nodes.size() > 99999 || mesh.bars.size() > 99999) {
    return "node or bar count beyond the data file";
  }
  for (const MeshBar& b : mesh.bars) {
    if (b.start == b.end || b.start >= mesh.nodes.size() || b.end >= mesh.nodes.size()) {
      return "a bar without two nodes";
    }
  }
  double area = 0.0;
  for (const MeshCell& c : mesh.cells) area += c.area;
  const double deck = area_and_centroid(mesh.outline()).area;
  if (!(std::fabs(area - deck) <= 1e-6 * deck)) return "the cells do not tile the deck";
  for (const DeckCase& c : m.cases) {
    double total = 0.0;
    for (const BarLoad& l : c.loads) {
      if (!std::isfinite(l.p) || l.start_ratio < 0.0 || l.length_ratio < 0.0 ||
          l.start_ratio + l.length_ratio > 1.0 + 1e-9) {
        return "a bar load of case " + c.name + " off its bar or not finite";
      }
      const MeshBar& b = mesh.bars[l.bar];
      const PlanXY p = mesh.nodes[b.start].at, q = mesh.nodes[b.end].at;
      total -= l.length_ratio > 0.0 ? l.p * l.length_ratio * std::hypot(q.x - p.x, q.y - p.y) : l.p;
    }
    if (c.weighed.empty() && !(std::fabs(total - c.total) <= 1e-6 * std::fabs(c.total))) {
      return "the loads of case " + c.name + " do not add up to its total";
    }
  }
  return "";
}

inline std::string check_deck_file(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const DeckInput input = read_deck_input(in, "F.DECK");
    if (deck_size_estimate(input) > 3000.0) return "";
    const DeckModel model = build_model(input);
    if (const std::string fault = check_deck_model(model); !fault.empty()) return fault;
    if (deck_data_text(model, "F.DECK").empty()) return "no data file";
  } catch (const InputError& e) {
    return deck_message_fault(e.what());
  } catch (const FatalError& e) {
    return deck_message_fault(e.what());
  }
  return "";
}

}  // namespace grelha::fuzz
