// The state of the geometry reading: the tables, the counters of errors
// and warnings, the section being read and the once-per-run headers, with
// the helpers that write a message and count it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "geometry/geometry_tables.h"
#include "run/layout_text.h"
#include "run/layout_writer.h"
#include "run/output_unit.h"

namespace grelha {

// Headers that a group of sections writes once per run.
struct SectionHeaders {
  bool nodes = false;       // NO, NOGL, NOGP
  bool bars = false;        // BAR, BARG
  bool restraints = false;  // RES, RESG
  bool hinges = false;      // ROT, ROTG
};

struct GeometryState {
  OutputUnit* report = nullptr;   // consistency output; null: not wanted
  int32_t diagrams_annulled = 0;  // 1: the diagram options are ignored
  GeometryTables tables;
  int32_t error_count = 0;
  int32_t warning_count = 0;
  std::string title;  // keyword of the section being read
  SectionHeaders headers_written;
};

// A "***ERRO" message: counted whether or not it is written.
void report_error(GeometryState& s, LayoutText layout, std::initializer_list<Value> values);
// An "ATENCAO" message: counted whether or not it is written.
void report_warning(GeometryState& s, LayoutText layout, std::initializer_list<Value> values);
// A header or an echo line of the consistency output.
void report_line(GeometryState& s, LayoutText layout, std::initializer_list<Value> values = {});

}  // namespace grelha
