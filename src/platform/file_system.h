// Files by name where the systems differ: removing a file, the characters
// a file name can hold, when two names reach one file, and a path as the
// name that fopen takes.
#pragma once

#include <filesystem>
#include <string>

namespace grelha::platform {

// Removes the file `path`; a directory of that name is left alone.  False
// when nothing was removed.
bool remove_file(const std::string& path);

// Whether c can stand as itself in the name of a file in a directory.
// POSIX: any byte but '/' and NUL.  Windows: neither \ / : * ? " < > | nor
// a control byte (a ':' would even name a hidden stream of another file).
bool can_stand_in_file_name(char c);

// Whether two names in one directory reach one file by the file system's
// rules: byte for byte on POSIX, whatever the letter case on Windows.
bool same_file_name(const std::string& a, const std::string& b);

// The path as a name for fopen and for messages: path.string() on POSIX;
// on Windows in the ANSI code page, where path.string() gives UTF-8.
std::string narrow_name(const std::filesystem::path& path);

}  // namespace grelha::platform
