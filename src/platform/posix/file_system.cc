// Files by name: unlink, which refuses directories; names of bytes.
#include "platform/file_system.h"

#include <unistd.h>

namespace grelha::platform {

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool can_stand_in_file_name(char c) { return c != '/' && c != '\0'; }

bool same_file_name(const std::string& a, const std::string& b) { return a == b; }

std::string narrow_name(const std::filesystem::path& path) { return path.string(); }

}  // namespace grelha::platform
