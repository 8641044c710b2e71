// Temporaries' names, made and read back.
#include "run/temporary_names.h"

#include <filesystem>
#include <limits>

#include "platform/file_system.h"
#include "platform/program_files.h"
#include "run/directory_lock.h"

namespace grelha {
namespace {

// Builds names for temporaries, parses them back, and uses the parse to clear a directory of
// leftovers. The parser works from the end of the name, since the random part has a fixed length
// while the target and number vary. Anything that does not parse has no owner, and the cleanup
// leaves it alone.
constexpr const char* kMark = ".grelha-";
constexpr size_t kRandomLength = 6;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A process number of 1 to 10 digits that a long holds (32 bits on
// Windows), or nothing.
std::optional<long> process_number(const std::string& s) {
  // The length limit comes before the conversion: ten digits always fit an unsigned long long, so
  // std::stoull cannot throw here.
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const unsigned long long value = std::stoull(s);
  if (value > static_cast<unsigned long long>(std::numeric_limits<long>::max()))
    return std::nullopt;
  return static_cast<long>(value);
}

}  // namespace

std::string temporary_name(const std::string& target, long owner, std::mt19937& random) {
  std::string name = target + kMark + std::to_string(owner) + "-";
  // sizeof counts the closing null too: 62 characters make 63, so the highest index drawn is 61,
  // the '9'.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  for (size_t k = 0; k < kRandomLength; ++k) name += kLetters[pick(random)];
  return name;
}

std::optional<long> temporary_owner(const std::string& file_name) {
  // The last mark counts, so a target that itself contains the mark still yields the outer owner.
  const size_t mark = file_name.rfind(kMark);
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const std::string tail = file_name.substr(mark + std::string(kMark).size());
  if (tail.size() < kRandomLength) return std::nullopt;
  const std::string random = tail.substr(tail.size() - kRandomLength);
  for (char c : random) {
    if (!is_letter_or_digit(c)) return std::nullopt;
  }
  // For "12-a1B2c3" this leaves "12-"; without its dash, 12 is parsed.
  const std::string owner = tail.substr(0, tail.size() - kRandomLength);
  if (owner.empty() || owner.back() != '-') return std::nullopt;
  return process_number(owner.substr(0, owner.size() - 1));
}

std::vector<std::string> remove_dead_temporaries(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> removed;
  std::error_code ec;
  // A directory that cannot be opened or read further ends the loop without throwing.
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = platform::narrow_name(it->path().filename());
    const std::optional<long> owner = temporary_owner(name);
    if (!owner || platform::process_running(*owner)) continue;
    // The name itself: a link of that name is none of a run's.
    std::error_code kind_error;
    // is_regular_file follows links, so a link to a regular file needs the second test.
    if (!it->is_regular_file(kind_error) || it->is_symlink(kind_error)) continue;
    if (platform::remove_file(path_in(dir, name))) removed.push_back(name);
  }
  return removed;
}

}  // namespace grelha
