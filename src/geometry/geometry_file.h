// The geometry work file CG1.ARQ: record 1 (the model header), record 2
// (the spring constants, only when a direction has a spring) and one record
// per bar.  The geometry phase writes it once; the loading, solution and
// results phases read it with these same functions, and every record's
// items are listed once, below, for both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run/files_of_run.h"
#include "run/sequential_file.h"

namespace grelha {

inline constexpr int kPropertyLimit = 120;
inline constexpr int kMaterialLimit = 10;

struct GeometryHeader {
  int32_t report_unit = 0;
  int32_t listing_unit = 0;
  std::string file_name;  // 14 characters: the run's listing file (RunSettings::listing_name)
  std::string grid_name;  // 20 characters
  int32_t node_count = 0;
  int32_t bar_count = 0;
  int32_t equation_count = 0;
  int32_t band_width = 0;
  // 3 per node, node 1 first, Z X Y: element 3 (n - 1) + (d - 1).
  // 1 free, 0 fixed, -1 elastic support.
  std::vector<int32_t> dof_code;
  // Property p at index p - 1, material m at index m - 1.
  std::array<int32_t, kPropertyLimit> prop_material{};
  std::array<float, kPropertyLimit> prop_area{};
  std::array<float, kPropertyLimit> prop_bending_inertia{};
  std::array<float, kPropertyLimit> prop_torsion_inertia{};
  std::array<float, kPropertyLimit> prop_height{};
  std::array<float, kMaterialLimit> mat_long_modulus{};
  std::array<float, kMaterialLimit> mat_shear_modulus{};
  std::array<float, kMaterialLimit> mat_unit_weight{};
  std::array<float, kMaterialLimit> mat_thermal_coeff{};
  int32_t spring_flag = 0;

  int32_t dof(int32_t node, int direction) const {
    return dof_code[static_cast<size_t>(3 * (node - 1) + (direction - 1))];
  }

  // Record 1 in file order (record_codec.h).
  template <typename Record, typename Self>
  static void items(Record& r, Self& h) {
    r.i32(h.report_unit);
    r.i32(h.listing_unit);
    r.text(h.file_name, kFileNameWidth);
    r.text(h.grid_name, 20);
    r.count(h.node_count);
    r.count(h.bar_count);
    r.i32(h.equation_count);
    r.i32(h.band_width);
    r.i32s(h.dof_code, 3 * static_cast<size_t>(h.node_count));
    r.i32s(h.prop_material);
    r.f32s(h.prop_area);
    r.f32s(h.prop_bending_inertia);
    r.f32s(h.prop_torsion_inertia);
    r.f32s(h.prop_height);
    r.f32s(h.mat_long_modulus);
    r.f32s(h.mat_shear_modulus);
    r.f32s(h.mat_unit_weight);
    r.f32s(h.mat_thermal_coeff);
    r.i32(h.spring_flag);
  }
};

struct BarRecord {
  int32_t bar_start = 0;  // negative: hinge at the initial end
  int32_t bar_end = 0;    // negative: hinge at the final end
  int32_t bar_prop = 0;
  float bar_length = 0.0f;  // negative: forces along the bar requested
  float bar_cos = 0.0f;
  float bar_sin = 0.0f;

  // A bar record in file order (record_codec.h).
  template <typename Record, typename Self>
  static void items(Record& r, Self& bar) {
    r.i32(bar.bar_start);
    r.i32(bar.bar_end);
    r.i32(bar.bar_prop);
    r.f32(bar.bar_length);
    r.f32(bar.bar_cos);
    r.f32(bar.bar_sin);
  }
};

// Bytes of data in record 1: 2622 + 12 x node_count.
size_t geometry_header_bytes(int32_t node_count);

void write_geometry_header(SequentialFile& file, const GeometryHeader& header);
GeometryHeader read_geometry_header(SequentialFile& file);

// 3 x node_count constants, same order as dof_code.
void write_spring_record(SequentialFile& file, const std::vector<float>& springs);
std::vector<float> read_spring_record(SequentialFile& file, int32_t node_count);

void write_bar_record(SequentialFile& file, const BarRecord& bar);
BarRecord read_bar_record(SequentialFile& file);

// The whole file read from its start: header, springs (empty when
// spring_flag is 0) and every bar.
struct GeometryModel {
  GeometryHeader header;
  std::vector<float> springs;
  std::vector<BarRecord> bars;  // bar b at index b - 1
};
GeometryModel read_geometry_model(SequentialFile& file);

}  // namespace grelha

namespace grelha {

// Equation offset of every node: offsets[n - 1] is the number of equations
// of nodes 1 to n - 1 (nonzero dof_code entries), computed by one running
// count.  The equation of (n, d) is offsets[n - 1] plus the nonzero codes of
// node n in directions 1 to d.
std::vector<int32_t> node_equation_offsets(const std::vector<int32_t>& dof_code);

}  // namespace grelha
