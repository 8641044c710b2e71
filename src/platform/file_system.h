// Files by name where the systems differ: removing a file, the characters
// a file name can hold, when two names reach one file, a path as the name
// that fopen takes, and whether files can be made in a directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace grelha::platform {

// What stands at a path, through symbolic links.
struct PathKind {
  enum Kind { kNone, kRegular, kDirectory, kFifo, kDevice, kSocket, kOther } kind = kNone;
  unsigned mode = 0;   // the permission bits (POSIX)
  std::string reason;  // for kNone: the system's ("No such file or directory")
};
PathKind kind_of(const std::string& path);

// Removes the file `path`; a directory of that name is left alone.  False
// when nothing was removed.
bool remove_file(const std::string& path);

// Whether c separates the parts of a path: '/', and on Windows '\\' too.
bool is_path_separator(char c);

// The length of the root that begins `path`, 0 for a relative one.  POSIX:
// "/".  Windows: C:\ (or C:/), C: (that drive's current directory),
// \\server\share\, or a lone separator (the current drive's root).
size_t path_root_length(const std::string& path);

// Makes `dir` the current directory (chdir; SetCurrentDirectoryA); false,
// with the system's reason, when it cannot.
bool change_directory(const std::string& dir, std::string& reason);

// Whether c can stand as itself in the name of a file in a directory.
// POSIX: any byte but '/' and NUL.  Windows: neither \ / : * ? " < > | nor
// a control byte (a ':' would even name a hidden stream of another file).
bool can_stand_in_file_name(char c);

// Whether two names in one directory reach one file by the file system's
// rules: byte for byte on POSIX, whatever the letter case on Windows.
bool same_file_name(const std::string& a, const std::string& b);

// Why no file can be made in the directory `dir`, or empty when one can:
// the system's reason ("No such file or directory"), "not a directory",
// or on POSIX the access check's ("Permission denied").  (Windows tells
// only when a file is made.)
std::string directory_write_problem(const std::string& dir);

// The path as a name for fopen and for messages: path.string() on POSIX;
// on Windows in the ANSI code page, where path.string() gives UTF-8.
std::string narrow_name(const std::filesystem::path& path);

}  // namespace grelha::platform
