// The action record of ESF.ARQ.
#include "loading/action_file.h"

namespace grelha {

void write_action_record(SequentialFile& file, const ActionRecord& record) {
  write_record(file, record);
}

ActionRecord read_action_record(SequentialFile& file) { return read_record<ActionRecord>(file); }

}  // namespace grelha
