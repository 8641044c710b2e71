// The facts of a run's files, in one place for the program, its companion
// tools and the readers of a finished run: the unit numbers that the
// messages name, the width of the file-name fields, the names of the work
// files and the extensions of the side files.
#pragma once

#include <cstddef>

namespace grelha {

// The units, numbered as the program has always numbered them.
inline constexpr int kScreenUnit = 1;       // the console, also the listing on the screen
inline constexpr int kListingFileUnit = 3;  // the listing file NAME.L
inline constexpr int kAnswersUnit = 5;      // the typed answers of the dialogue
inline constexpr int kDataUnit = 6;         // the data file
inline constexpr int kGeometryFileUnit = 7;
inline constexpr int kLoadFileUnit = 8;
inline constexpr int kActionFileUnit = 9;
inline constexpr int kDisplacementFileUnit = 10;
inline constexpr int kPloUnit = 11;  // the PLO side file of a load case
inline constexpr int kReaUnit = 12;  // the REA side file of a load case

// The work files, in the directory of the data file while a run lasts.
inline constexpr const char* kGeometryFileName = "CG1.ARQ";
inline constexpr const char* kLoadFileName = "CAR.ARQ";
inline constexpr const char* kActionFileName = "ESF.ARQ";
inline constexpr const char* kDisplacementFileName = "DES.ARQ";

// The side files of a load case: CASE.REA and CASE.PLO.
inline constexpr const char* kReaExtension = "REA";
inline constexpr const char* kPloExtension = "PLO";

// A file name as the data and the work files hold it: blank-padded to 14
// characters (the name of the data file typed, the listing's, a side
// file's); the data file's name takes at most 12 of them.
inline constexpr size_t kFileNameWidth = 14;
inline constexpr size_t kDataFileNameLength = 12;

}  // namespace grelha
