// The files of a load case and their names.  The loading phase writes, for
// each case, the load vector to CAR.ARQ (load_vector_file.h), the bar actions to
// ESF.ARQ (action_file.h) and two side files named after the case: the REA
// file (rea_file.h: negated nodal loads, later the nodal resultants) and
// the PLO file (plo_file.h: station values, later the forces along the
// bars).  The solution and results phases and the pictures tool read them
// with the same headers.
#pragma once

#include <string>

#include "loading/action_file.h"
#include "loading/load_vector_file.h"
#include "loading/plo_file.h"
#include "loading/rea_file.h"
#include "run/padded_name.h"

namespace grelha {

// Side file name of a case: the case name up to its first blank, a point
// and the extension ("REA" or "PLO"), blank-padded to 14.  A / or \ in the
// name becomes '_', so that the files stay in the current directory, and so
// does a NUL, which no file name can hold, and on Windows any other
// character that its file names cannot hold (platform/file_system.h).
std::string side_file_name(const std::string& case_name, const char* extension);
// The case's part of its file names: the case name up to its first blank,
// with / \ and NUL made '_' (CASO/1 gives CASO_1).
std::string side_file_stem(const std::string& case_name);
// The name in the directory of the side file that the run calls `name`
// (side_file_name, 14 characters): the name without its blanks after
// `prefix`, which is empty, or with --case-prefix the data file's name
// without its extension and a hyphen (PONTE2.DAT: PONTE2-PESO.REA).
std::string side_file_in_directory(const std::string& prefix, const std::string& name);

}  // namespace grelha
