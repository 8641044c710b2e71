// The records of CAR.ARQ, ESF.ARQ and the REA and PLO side files, and the
// names of the side files.
#include "loading/load_files.h"

#include "run/fatal_error.h"

namespace grelha {
namespace {

// Passes on the unit, path and number of the record, so the message points at the record whose
// byte count did not match.
void wrong_size(const SequentialFile& file) {
  fatal(file.unit(), file.path(), file.record_number(), "record of the wrong size");
}

}  // namespace

// A record of one 4-byte integer. The load-case loop also writes number 0 after the last case, as
// the terminator of both files.
void write_case_number(SequentialFile& file, int32_t case_number) {
  RecordBuilder r;
  r.i32(case_number);
  file.write(r);
}

int32_t read_case_number(SequentialFile& file) {
  std::vector<unsigned char> bytes = file.read();
  if (bytes.size() != 4) wrong_size(file);
  RecordParser p(bytes, file.unit(), file.path(), file.record_number());
  return p.i32();
}

void write_real_vector(SequentialFile& file, const std::vector<float>& values) {
  RecordBuilder r;
  r.f32s(values);
  file.write(r);
}

// The record carries no count of its own, so the caller must know it: for count 6 the record has
// to be exactly 24 bytes.
std::vector<float> read_real_vector(SequentialFile& file, size_t count) {
  std::vector<unsigned char> bytes = file.read();
  if (bytes.size() != 4 * count) wrong_size(file);
  RecordParser p(bytes, file.unit(), file.path(), file.record_number());
  return p.f32s(count);
}

// The order and widths here must match read_action_record: 48 bytes of names and scalars, then six
// 4-byte reals a bar, so two bars make 96 bytes.
void write_action_record(SequentialFile& file, const ActionRecord& a) {
  RecordBuilder r;
  r.text(a.plo_name, 14);
  r.text(a.rea_name, 14);
  r.text(a.case_name, 8);
  r.f32(a.transverse_load_sum);
  r.i32(a.bar_count);
  r.i32(a.diagram_flag);
  r.f32s(a.bar_end_actions);
  file.write(r);
}

ActionRecord read_action_record(SequentialFile& file) {
  std::vector<unsigned char> bytes = file.read();
  RecordParser p(bytes, file.unit(), file.path(), file.record_number());
  ActionRecord a;
  a.plo_name = p.text(14);
  a.rea_name = p.text(14);
  a.case_name = p.text(8);
  a.transverse_load_sum = p.f32();
  a.bar_count = p.i32();
  a.diagram_flag = p.i32();
  // What is left must be 24 bytes a bar, 48 for two bars. The sign is tested first because a
  // negative count cast to size_t would become a huge number.
  if (a.bar_count < 0 || p.remaining() != 24 * static_cast<size_t>(a.bar_count)) {
    wrong_size(file);
  }
  a.bar_end_actions = p.f32s(6 * static_cast<size_t>(a.bar_count));
  return a;
}

void write_resultant_record(SequentialFile& file, const ResultantRecord& n) {
  RecordBuilder r;
  r.i32(n.node);
  r.f32(n.force_z);
  r.f32(n.moment_x);
  r.f32(n.moment_y);
  file.write(r);
}

ResultantRecord read_resultant_record(SequentialFile& file) {
  std::vector<unsigned char> bytes = file.read();
  if (bytes.size() != 16) wrong_size(file);
  RecordParser p(bytes, file.unit(), file.path(), file.record_number());
  ResultantRecord n;
  n.node = p.i32();
  n.force_z = p.f32();
  n.moment_x = p.f32();
  n.moment_y = p.f32();
  return n;
}

// Torque comes first here, while the result stations start with the length and put torque last.
// Reading one layout as the other would mix up the diagrams.
void write_loading_stations(DirectFile& file, long bar, const LoadingStations& s) {
  RecordBuilder r;
  r.f32s(s.torque);
  r.f32s(s.shear);
  r.f32s(s.moment);
  file.write(bar, r);
}

LoadingStations read_loading_stations(DirectFile& file, long bar) {
  std::vector<unsigned char> bytes = file.read(bar);
  RecordParser p(bytes, file.unit(), file.path(), bar);
  LoadingStations s;
  p.f32s(s.torque);
  p.f32s(s.shear);
  p.f32s(s.moment);
  return s;
}

void write_result_stations(DirectFile& file, long bar, const ResultStations& s) {
  RecordBuilder r;
  r.f32(s.length);
  r.f32s(s.shear);
  r.f32s(s.moment);
  r.f32s(s.torque);
  file.write(bar, r);
}

// The bar number is the record number, so bars can be read in any order.
ResultStations read_result_stations(DirectFile& file, long bar) {
  std::vector<unsigned char> bytes = file.read(bar);
  RecordParser p(bytes, file.unit(), file.path(), bar);
  ResultStations s;
  s.length = p.f32();
  p.f32s(s.shear);
  p.f32s(s.moment);
  p.f32s(s.torque);
  return s;
}

std::string side_file_stem(const std::string& case_name) {
  std::string name;
  // The stem ends at the first blank: "CASO 1" and "CASO 2" both give "CASO", a clash that the
  // load-case loop reports as an error.
  for (size_t k = 0; k < 8 && k < case_name.size() && case_name[k] != ' '; ++k) {
    const char c = case_name[k];
    // A path separator would put the file elsewhere; a NUL would cut the
    // name short, the REA and PLO names to one and the same file.
    name += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  }
  return name;
}

std::string side_file_name(const std::string& case_name, const char* extension) {
  std::string name = side_file_stem(case_name);
  name += '.';
  name += extension;
  // Pads with blanks to the 14 characters of the action record; a full 8-character stem and the
  // point leave five for the extension.
  name.resize(14, ' ');
  return name;
}

// Drops trailing blanks only; a name of nothing but blanks comes back empty.
std::string trimmed_name(const std::string& padded) {
  std::string s = padded;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace grelha
