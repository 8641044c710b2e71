// The units of a run: the console (standard output, also unit 1 when the
// listing goes to the screen), the console input, the listing file (unit 3),
// the data file (unit 6) and the four work files (units 7 to 10).  The
// driver owns them; every phase receives them by reference.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

#include "run/files_of_run.h"
#include "run/output_unit.h"
#include "run/record_reader.h"
#include "run/run_outputs.h"
#include "run/work_file.h"

namespace grelha {

struct RunIo {
  // Console and listing in memory, data from a string: for tests.
  explicit RunIo(std::istream& console_input);
  // The real console.
  RunIo(std::istream& console_input, std::FILE* console_output);

  // The unit a report goes to: null for 0 (reports not wanted), the console
  // for 1, the listing file for any other number.
  OutputUnit* unit(int32_t number);

  // The run's files in the directory of its data file.  First, so that the
  // lock it holds is given back after everything else of the run is gone.
  RunOutputs outputs;

  // Opens the data file on unit 6.  Fatal when it cannot be read or is not
  // a regular file (or a link to one): a directory, a FIFO or a device is
  // refused before anything waits on it.
  // Messages about its records name it `shown` (the path the user gave,
  // where the run opens it from another directory).
  void open_data_file(const std::string& path) { open_data_file(path, path); }
  void open_data_file(const std::string& path, const std::string& shown);
  // Gives unit 6 a data file held in a string (tests).
  void use_data_text(const std::string& text, const std::string& name);

  OutputUnit console;
  OutputUnit listing;
  RecordReader console_reader;
  std::unique_ptr<std::istream> data_stream;
  std::unique_ptr<RecordReader> data;  // unit 6, once opened

  SequentialFile geometry_file{kGeometryFileUnit, kGeometryFileName};
  SequentialFile load_file{kLoadFileUnit, kLoadFileName};
  SequentialFile action_file{kActionFileUnit, kActionFileName};
  SequentialFile displacement_file{kDisplacementFileUnit, kDisplacementFileName};
  bool work_files_opened = false;

  // Starts the run's files (RunOutputs::start) for the data file open
  // under `data_path` and the listing `listing_path`; `replace_other_runs`
  // lets it replace another data file's listing and manifest.
  void start_run_files(const std::string& data_path, const std::string& listing_path,
                       bool replace_other_runs = false);
  // Opens the four work files beside the data file, each made anew (an
  // old file or link of its name goes first; none is followed).
  void open_work_files();
  // Closes and removes the four work files, once open_work_files() was
  // called: a file of a work file's name that this run did not open is
  // none of its business (it may be the data file).
  void delete_work_files();
};

}  // namespace grelha
