// The units of a run.
#include "run/run_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "run/fatal_error.h"

namespace grelha {

RunIo::RunIo(std::istream& console_input)
    : console(kScreenUnit, "console"),
      listing(kListingFileUnit, "listing"),
      console_reader(console_input, 5, "console input") {}

RunIo::RunIo(std::istream& console_input, std::FILE* console_output)
    : console(kScreenUnit, "standard output", console_output),
      listing(kListingFileUnit, "listing"),
      console_reader(console_input, 5, "console input") {}

OutputUnit* RunIo::unit(int32_t number) {
  if (number == 0) return nullptr;
  if (number == kScreenUnit) return &console;
  return &listing;
}

void RunIo::open_data_file(const std::string& path) {
  struct stat info {};
  if (path.empty()) fatal(6, "(no name)", 0, "no data file name was given");
  if (::stat(path.c_str(), &info) != 0) {
    fatal(6, path, 0, std::string("cannot open the data file: ") + std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) fatal(6, path, 0, "the data file is a directory");
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) fatal(6, path, 0, "cannot open the data file");
  data_stream = std::move(file);
  data = std::make_unique<RecordReader>(*data_stream, 6, path);
}

void RunIo::use_data_text(const std::string& text, const std::string& name) {
  data_stream = std::make_unique<std::istringstream>(text);
  data = std::make_unique<RecordReader>(*data_stream, 6, name);
}

void RunIo::start_run_files(const std::string& data_path, const std::string& listing_path) {
  std::vector<RunOutputs::FileOfRun> work_files;
  for (const SequentialFile* f : {&geometry_file, &load_file, &action_file, &displacement_file}) {
    work_files.push_back({f->path(), f->unit()});
  }
  outputs.start(data_path, listing_path, work_files);
}

void RunIo::open_work_files() {
  work_files_opened = true;
  for (SequentialFile* f : {&geometry_file, &load_file, &action_file, &displacement_file}) {
    f->set_path(outputs.work_file_path(std::filesystem::path(f->path()).filename().string()));
  }
  geometry_file.create();
  load_file.create();
  action_file.create();
  displacement_file.create();
}

void RunIo::delete_work_files() {
  if (!work_files_opened) return;
  geometry_file.close_delete();
  load_file.close_delete();
  action_file.close_delete();
  displacement_file.close_delete();
  outputs.work_files_deleted();
}

}  // namespace grelha
