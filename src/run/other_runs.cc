// The listing and manifest of another data file's run, refused.
#include "run/other_runs.h"

#include "platform/file_system.h"
#include "run/directory_lock.h"
#include "run/fatal_error.h"
#include "run/manifest.h"

namespace grelha {
namespace {

std::string file_part(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void refuse_other_runs_outputs(const std::string& dir, const std::string& data_name,
                               const std::string& listing_name, const std::string& manifest_name) {
  for (const ManifestInDirectory& other : manifests_in(dir)) {
    const Manifest& m = other.manifest;
    if (platform::same_file_name(m.data.name, data_name)) continue;
    std::string files;
    std::string what;
    // The listing only where that run wrote it to its file and it is
    // still there: a listing on the screen left the file to whoever had it.
    const std::string listing = path_in(dir, listing_name);
    if (m.listing && platform::same_file_name(m.listing_name, listing_name) &&
        platform::kind_of(listing).kind != platform::PathKind::kNone) {
      files = listing;
      what = "the listing";
    }
    if (platform::same_file_name(file_part(other.path), manifest_name)) {
      files += (files.empty() ? "" : " and ") + other.path;
      what += what.empty() ? "the manifest" : " and the manifest";
    }
    if (files.empty()) continue;
    fatal(0, files, 0,
          what + " of the run of " + m.data.name + "; run " + data_name +
              " in another folder to keep them, or replace them with grelha --replace " +
              data_name);
  }
}

}  // namespace grelha
