// The data file of a generated deck, for grelha: notes on what was generated
// (option records, which grelha skips), the headings, the geometry with the
// program's generation commands where they fit, the properties, the
// material, the bearings, the hinges, and one load case per load group.
// Every record is written by the layout its reader uses.
#pragma once

#include <string>

#include "deck/deck_model.h"

namespace grelha {

// The whole file, LF line ends; `deck_name` is the deck file's name as the
// notes and the default headings quote it.
std::string deck_data_text(const DeckModel& model, const std::string& deck_name);

}  // namespace grelha
