// Directory states and fatal texts for the tests.
#include "tests/support/directory_listing.h"

#include <algorithm>
#include <vector>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The entries under dir, by their names relative to it, in order.
std::vector<fs::path> entries(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::recursive_directory_iterator(dir)) found.push_back(e.path());
  // A directory iterator gives its entries in no set order, so without the sort two listings of
  // the same tree could differ. Paths compare part by part, which puts a folder just ahead of what
  // it holds.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::string directory_state(const fs::path& dir) {
  std::string state;
  for (const fs::path& p : entries(dir)) {
    const std::string name = fs::relative(p, dir).string();
    // Links are tested first because is_regular_file follows them: a link to a file would
    // otherwise be listed with its target's contents.
    if (fs::is_symlink(fs::symlink_status(p))) {
      state += name + " -> " + fs::read_symlink(p).string() + "\n";
    } else if (fs::is_regular_file(p)) {
      const std::string text = read_file(p);
      // A file A holding "abc" adds "A (3 bytes)", then "abc". The line end after the text is
      // added even when the text has its own; the byte count tells the two apart.
      state += name + " (" + std::to_string(text.size()) + " bytes)\n" + text + "\n";
    } else {
      state += name + " <directory or other>\n";
    }
  }
  return state;
}

std::string directory_names(const fs::path& dir) {
  std::string names;
  for (const fs::path& p : entries(dir)) names += fs::relative(p, dir).string() + " ";
  return names;
}

std::string fatal_text(const std::function<void()>& f) {
  try {
    // Only a FatalError becomes text; another exception passes on to the caller.
    f();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "no failure";
}

}  // namespace grelha::testing
