// The row of the table of force kinds that belongs to a kind.
#include "pictures/force_kind.h"

namespace grelha {

const ForceKindRow& force_kind_row(ForceKind kind) {
  for (const ForceKindRow& row : kForceKinds) {
    if (row.kind == kind) return row;
  }
  return kForceKinds[0];  // every kind has its row
}

}  // namespace grelha
