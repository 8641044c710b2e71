// The envelopes as one page an engineer opens in a browser, beside the
// listing: the model; the positions of each moving load; and for each
// combination and envelope its definition, a table of its extremes (the
// largest and the smallest shear, bending moment and torque with bar,
// station and what gives each, and the same for the resultants of the
// supported nodes), its three envelope pictures and its full tables, folded
// until asked for.  Every number is cut from the line the listing prints.
#pragma once

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "envelope/envelope_report.h"
#include "pictures/force_kind.h"

namespace grelha {

// The pictures of a set: moment, shear and torque, as kForceKinds orders
// them.
using SetPictures = std::array<std::string, std::size(kForceKinds)>;

// The whole HTML document; pictures: those of each reported set, in order;
// girders: the elevations of each set's girders (--girders), or none.
std::string write_envelope_page(const EnvelopeReport& report, const std::string& listing_name,
                                const std::vector<SetPictures>& pictures,
                                const std::vector<std::vector<std::string>>& girders = {});

}  // namespace grelha
