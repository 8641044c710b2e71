// The start-up dialogue: the questions, their answers and the files they
// name.
#include "driver/dialogue.h"

#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/layout_writer.h"
#include "run/output_writes.h"
#include "run/padded_name.h"

namespace grelha {
namespace {

// The answer line after the prompt has been shown.
std::string answer_line(RunIo& io) {
  io.console.flush();
  std::string line;
  if (!io.console_reader.read_line(line)) {
    // Named by the answer that is missing, as the data file's end is.
    fatal(io.console_reader.unit(), io.console_reader.file_name(),
          io.console_reader.record_number() + 1, "end of file");
  }
  return line;
}

Fields answer(RunIo& io, LayoutText input_layout) {
  std::string line = answer_line(io);
  return decode_record(line, input_layout, io.console_reader.unit(), io.console_reader.file_name(),
                       io.console_reader.record_number());
}

// A yes-or-no answer: S or s is yes, anything else (N, an empty line) no.
// A lower-case s meaning no would turn a typed yes into a silent no.
bool yes_answer(RunIo& io) {
  const std::string first = answer(io, "(A1)").a(0);
  return first == "S" || first == "s";
}

}  // namespace

void open_listing(RunIo& io, RunSettings& s, const std::string& listing) {
  s.listing_name = listing;
  // Written under a temporary name; with the screen an old listing file
  // stays as it is.  Its bytes hashed as they are written, and flushed to
  // the disk as the run goes on, so that the commit has only its end left.
  const std::string path =
      io.outputs.stage_listing(trimmed_name(listing), s.listing_unit == kScreenUnit);
  OutputWrites* writes = io.outputs.writes_of(path);
  if (writes != nullptr && s.listing_unit != kScreenUnit) writes->flush_while_written();
  io.listing.report_writes_to(writes);
  io.listing.open_file(path, trimmed_name(listing));
}

RunSettings ask_run_settings(RunIo& io) {
  RunSettings s;
  write_layout(&io.console,
               "(/,/,5X,'VELMAR INFORMATICA S/C LTDA - ME',/,5X,'SISTEMA ORVAL - ANALISE DE "
               "SISTEMAS ESTRUTURAIS RETICULADOS',/,5X,'PROGRAMA MURTE5 - ANALISE DE GRELHAS - "
               "VERSAO JUL/97',/,/,5X,'Analise estatica linear de grelhas planas',/,5X,"
               "'pelo metodo da rigidez direta.')");

  write_prompt(io.console, "(/,/,/,5X,'Nome do arquivo de dados > ',:)");
  std::string line = answer_line(io);
  // The name field holds 12 characters: a longer name would silently open
  // another file than the one typed.
  if (trimmed_name(line).size() > kDataFileNameLength) {
    fatal(io.console_reader.unit(), io.console_reader.file_name(),
          io.console_reader.record_number(),
          "the data file name is longer than 12 characters: " + trimmed_name(line));
  }
  Fields name = decode_record(line, "(A12)", io.console_reader.unit(),
                              io.console_reader.file_name(), io.console_reader.record_number());
  s.data_name = name.a(0);
  s.data_name.resize(kFileNameWidth, ' ');
  io.open_data_file(trimmed_name(s.data_name));
  // The directory of the data file takes all of the run's files: it is
  // checked and locked before the other questions, and no file of the run
  // may be the data file.
  const std::string listing = listing_file_name(s.data_name);
  io.start_run_files(trimmed_name(s.data_name), trimmed_name(listing));

  write_prompt(io.console,
               "(/,/,/,5X,'Unidade de saida dos resultados',/,5X,'           ( 1      : tela  "
               "          )',/,5X,'           (<ENTER> : arquivo  .L     ) > ',:)");
  s.listing_unit = answer(io, "(I5)").i(0);
  // Only the screen (1) and the listing file (3) are prepared.
  if (s.listing_unit != kScreenUnit) s.listing_unit = kListingFileUnit;

  open_listing(io, s, listing);

  write_prompt(io.console, "(/,/,5X,'Deseja relatorios de consistencia ? (S/N) > ',:)");
  s.report_unit = yes_answer(io) ? s.listing_unit : 0;

  write_prompt(io.console, "(/,/,5X,'Deseja anular as opcoes de diagramas ? (S/N) > ',:)");
  s.diagrams_annulled = yes_answer(io) ? 1 : 0;
  return s;
}

}  // namespace grelha
