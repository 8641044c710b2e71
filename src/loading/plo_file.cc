// The records of the PLO side file in its two forms.
#include "loading/plo_file.h"

namespace grelha {

// Each function hands a bar's record to the record codec, which takes the field order from the
// struct's items(), so writer, layout and reader of a form always agree. The bar number serves as
// record number.
void write_loading_stations(DirectFile& file, long bar, const LoadingStations& s) {
  write_record(file, bar, s);
}

void lay_out_loading_stations(const DirectFile& file, long bar, const LoadingStations& s,
                              std::string& records) {
  lay_out_record(file, bar, s, records);
}

LoadingStations read_loading_stations(DirectFile& file, long bar) {
  return read_record<LoadingStations>(file, bar);
}

// The forces stand in another order than in the loading form, so a record must be read back in the
// form that wrote it.
void write_result_stations(DirectFile& file, long bar, const ResultStations& s) {
  write_record(file, bar, s);
}

void lay_out_result_stations(const DirectFile& file, long bar, const ResultStations& s,
                             std::string& records) {
  lay_out_record(file, bar, s, records);
}

ResultStations read_result_stations(DirectFile& file, long bar) {
  return read_record<ResultStations>(file, bar);
}

}  // namespace grelha
