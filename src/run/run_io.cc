// The units of a run.
#include "run/run_io.h"

#include <filesystem>

#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/file_identity.h"

namespace grelha {
namespace {

// The data file is read twice (the pre-scan rewinds it), and opening a
// FIFO would wait for a writer that may never come: anything but a
// regular file (or a link to one) is refused before it is opened.
void check_data_file(const std::string& path, const std::string& shown) {
  // There is no name to show for an empty path, so the diagnostic carries a placeholder instead.
  if (path.empty()) fatal(kDataUnit, "(no name)", 0, "no data file name was given");
  const platform::PathKind found = platform::kind_of(path);
  // A path that leads to nothing is settled first, because this is the case with a reason to pass
  // on; the test below only names the kind of what was found.
  if (found.kind == platform::PathKind::kNone) {
    fatal(kDataUnit, shown, 0, "cannot open the data file: " + found.reason);
  }
  if (const char* kind = non_regular_kind(found.kind)) {
    fatal(kDataUnit, shown, 0, std::string("the data file is ") + kind);
  }
}

}  // namespace

RunIo::RunIo(std::istream& console_input)
    : console(kScreenUnit, "console"),
      listing(kListingFileUnit, "listing"),
      console_reader(console_input, 5, "console input") {}

RunIo::RunIo(std::istream& console_input, std::FILE* console_output)
    : console(kScreenUnit, "standard output", console_output),
      listing(kListingFileUnit, "listing"),
      console_reader(console_input, 5, "console input") {}

// The pointer is to a member, good as long as this RunIo lives; a caller that may pass 0 tests it
// for null before writing.
OutputUnit* RunIo::unit(int32_t number) {
  if (number == 0) return nullptr;
  if (number == kScreenUnit) return &console;
  return &listing;
}

void RunIo::open_data_file(const std::string& path, const std::string& shown) {
  check_data_file(path, shown);
  // Binary mode hands over the bytes unchanged; the CR of a DOS line end is taken off by
  // RecordReader.
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) fatal(kDataUnit, shown, 0, "cannot open the data file");
  // Reached only with a stream that opened, so a failure above leaves the earlier stream and
  // reader in place. The reader keeps a bare pointer to the stream: until the next line replaces
  // it, an earlier reader points at a destroyed one.
  data_stream = std::move(file);
  data = std::make_unique<RecordReader>(*data_stream, 6, shown);
}

void RunIo::use_data_text(const std::string& text, const std::string& name) {
  data_stream = std::make_unique<std::istringstream>(text);
  data = std::make_unique<RecordReader>(*data_stream, 6, name);
}

void RunIo::start_run_files(const std::string& data_path, const std::string& listing_path,
                            bool replace_other_runs) {
  std::vector<RunOutputs::FileOfRun> work_files;
  for (const SequentialFile* f : {&geometry_file, &load_file, &action_file, &displacement_file}) {
    work_files.push_back({f->path(), f->unit()});
  }
  outputs.start(data_path, listing_path, work_files, replace_other_runs);
}

void RunIo::open_work_files() {
  // Set before the first file is made, so that a failure at the third, say, still lets
  // delete_work_files() remove the first two.
  work_files_opened = true;
  for (SequentialFile* f : {&geometry_file, &load_file, &action_file, &displacement_file}) {
    // Only the last part of the path is kept before the directory is put in front, so a path that
    // already has its directory does not get it twice.
    f->set_path(outputs.work_file_path(std::filesystem::path(f->path()).filename().string()));
  }
  geometry_file.create_new();
  load_file.create_new();
  action_file.create_new();
  displacement_file.create_new();
}

void RunIo::delete_work_files() {
  // The flag stays set, so a run whose listing fails to close comes through here twice, from
  // run_phases() and then from finish_quietly(); close_delete() must bear the second call.
  if (!work_files_opened) return;
  geometry_file.close_delete();
  load_file.close_delete();
  action_file.close_delete();
  displacement_file.close_delete();
  // Last, so that a signal during the removals still finds the paths on the cleanup list.
  outputs.work_files_deleted();
}

}  // namespace grelha
