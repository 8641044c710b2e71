// The envelope input's skeleton of a deck.
#include "deck/envelope_skeleton.h"

#include "run/keyword_lines.h"

namespace grelha {

// Refuses a deck without a carriageway before making any text, then builds the result in one
// string: comment lines first, then the CARRIAGEWAY line, then a FOOTWAY line for each other
// strip, in the order of deck.regions.
std::string envelope_skeleton(const DeckInput& deck, const std::string& data_file) {
  const Region* carriageway = find_region(deck, "carriageway");
  if (carriageway == nullptr) {
    input_error(deck.file_name, 0,
                "--envelope: the deck has no CARRIAGEWAY line, so no traffic to place");
  }
  std::string t;
  t += "# grelha-envelope input for " + data_file + ", written by grelha-deck from " +
       deck.file_name + ":\n";
  t += "# the deck's carriageway and footways, the traffic along the girders (+X).\n";
  t += "# Add the data file's units, the marked traffic lanes (LANES n, for NBR 7188's\n";
  t += "# CNF and AASHTO's narrow lanes) and the load models, e.g.\n";
  t += "#   UNITS kN m\n";
  t += "#   LOADMODEL TB450 NBR7188 TB-450\n";
  t += "#   LOADMODEL LM1 EN1991-2 LM1\n";
  t += "#   LOADMODEL HL93 AASHTO HL-93\n";
  t += "CARRIAGEWAY FROM " + number_text(carriageway->from) + " TO " +
       number_text(carriageway->to) + " DIRECTION 1 0\n";
  for (const Region& r : deck.regions) {
    // The carriageway is told from the footways by its address, so find_region must return a
    // pointer into deck.regions; a pointer to a copy would let it through as a footway too.
    if (r.kind != Region::Kind::kStrip || &r == carriageway) continue;
    t += "FOOTWAY " + r.name + " FROM " + number_text(r.from) + " TO " + number_text(r.to) + "\n";
  }
  return t;
}

}  // namespace grelha
