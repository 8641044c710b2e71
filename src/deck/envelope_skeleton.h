// The start of a grelha-envelope input for a generated deck: its
// carriageway and footways (the deck file's CARRIAGEWAY and FOOTWAY strips)
// in the envelope's own lines, the direction of traffic along the girders,
// so that the code traffic loads run on the generated data file without
// the widths being typed twice.
#pragma once

#include <string>

#include "deck/deck_input.h"

namespace grelha {

// The skeleton's text: comments on what to add (UNITS, LANES, a LOADMODEL),
// then the CARRIAGEWAY and FOOTWAY lines.  Fatal (InputError naming the
// deck file) when the deck has no carriageway.
std::string envelope_skeleton(const DeckInput& deck, const std::string& data_file);

}  // namespace grelha
