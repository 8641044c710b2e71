// The three forces along the bars that the pictures draw, in one table:
// bending moment, shear and torque, each with its letter in the file
// names, its title and its station values in the PLO file's record.
#pragma once

#include <array>

#include "loading/side_file_names.h"
#include "kit/units.h"

namespace grelha {

enum class ForceKind { kMoment, kShear, kTorque };

struct ForceKindRow {
  ForceKind kind;
  const char* letter;  // "M", "V" or "T", as in the file names
  const char* title;   // the title of its diagram, in the listing's words
  const char* column;  // its column heading in the listing
  Dimension dimension;
  std::array<float, kStationCount> ResultStations::*values;
};

// In the order the pictures of a case are written: M, V, T.
inline constexpr ForceKindRow kForceKinds[] = {
    {ForceKind::kMoment, "M", "MOMENTO FLETOR (M)", "M FLETOR", Dimension::kMoment,
     &ResultStations::moment},
    {ForceKind::kShear, "V", "ESFORCO CORTANTE (V)", "CORTANTE", Dimension::kForce,
     &ResultStations::shear},
    {ForceKind::kTorque, "T", "MOMENTO TORCOR (T)", "M TORCOR", Dimension::kMoment,
     &ResultStations::torque},
};

const ForceKindRow& force_kind_row(ForceKind kind);

// "M", "V" or "T", as in the file names.
inline const char* force_letter(ForceKind kind) { return force_kind_row(kind).letter; }
inline const char* force_title(ForceKind kind) { return force_kind_row(kind).title; }
// The station values of one bar for the force.
inline const std::array<float, kStationCount>& force_values(const ResultStations& s,
                                                            ForceKind kind) {
  return s.*force_kind_row(kind).values;
}

}  // namespace grelha
