// What the tool writes of the code traffic loads: in the listing, the
// carriageway, each model's values as used (converted to the data file's
// units, the computed ones marked) with its lanes and factors, and after
// the sets the placement of every extreme in words; a CSV table of the
// placements per model; and the pictures of the governing placements of
// the deck's extreme moments.
#pragma once

#include <string>
#include <vector>

#include "envelope/envelope_report.h"
#include "kit/csv_writer.h"
#include "kit/tool_outputs.h"
#include "run/output_unit.h"

namespace grelha {

void write_code_load_models(OutputUnit& out, const EnvelopeReport& report);
void write_code_load_placements(OutputUnit& out, const EnvelopeReport& report);

// NAME-MODEL-placements.csv for every model.
void add_code_load_outputs(const EnvelopeReport& report, const std::string& name,
                           const CsvFormat& format, std::vector<ToolOutput>& outputs);

}  // namespace grelha
