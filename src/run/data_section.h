// The sections of the data file, as the geometry and the load commands
// read them: a keyword record, then data records with columns 1 to 4
// blank, up to the first record whose columns 1 to 4 are not blank, which
// is the next keyword record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run/layout_text.h"
#include "run/record_reader.h"

namespace grelha {

class DataSection {
 public:
  // layout is the section's data-record layout; it begins with A4, the
  // columns 1 to 4.
  DataSection(RecordReader& data, LayoutText layout);

  // The next data record.  A record with something in columns 1 to 4 ends
  // the section instead: nothing is returned and its columns 1 to 4 are
  // next_keyword().  That record is not read again, so its columns from 5
  // on have been converted by this section's layout.
  std::optional<Fields> next();
  // The next record by the section's layout whatever its columns 1 to 4
  // hold (the second record of a NOGP pair).
  Fields next_unlabelled();
  // A record that ends the data records without being a keyword (TPTG's
  // "FIM "): the keyword is read from the record after it, by "(A4)".
  void read_keyword_after_end();

  // After next() returned nothing: columns 1 to 4 of the record that ended
  // the section.
  const std::string& next_keyword() const { return next_keyword_; }

 private:
  RecordReader& data_;
  LayoutText layout_;
  std::string next_keyword_;
};

}  // namespace grelha
