// The pre-scan: every section read by the scan layout of its keyword, the
// node and bar number fields raising the two maxima.
#include "geometry/pre_scan.h"

#include <algorithm>
#include <string>

#include "geometry/geometry_keywords.h"

namespace grelha {
namespace {

void raise(const ScanRule& rule, const Fields& f, TableExtents& extents) {
  if (rule.counts == ScanCount::kNothing) return;
  int32_t& maximum = rule.counts == ScanCount::kNodes ? extents.node_count : extents.bar_count;
  for (int k = 1; k <= rule.fields; ++k) {
    maximum = std::max(maximum, f.i(static_cast<size_t>(k)));
  }
}

}  // namespace

TableExtents pre_scan(RecordReader& data) {
  TableExtents extents;
  std::string title = data.read("(A4)").a(0);
  for (;;) {
    const GeometryKeyword& keyword = scanned_keyword(title);
    if (keyword.ends_reading()) return extents;
    const ScanRule& rule = keyword.scan;
    DataSection section(data, rule.layout);
    while (const std::optional<Fields> f = section.next()) {
      raise(rule, *f, extents);
      if (rule.pairs) raise(rule, section.next_unlabelled(), extents);
    }
    title = section.next_keyword();
  }
}

}  // namespace grelha
