// Tests only: small helpers for tests that make files and look at what a
// unit left in a directory, and for the one-line text of a fatal failure.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "run/fatal_error.h"

namespace grelha::testing {

inline std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void put(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The names of a directory's entries in order, each followed by a blank.
inline std::string names(const std::filesystem::path& dir) {
  std::vector<std::string> n;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    n.push_back(e.path().filename().string());
  }
  std::sort(n.begin(), n.end());
  std::string all;
  for (const std::string& s : n) all += s + " ";
  return all;
}

// Every entry of a directory with the contents of the files, in name
// order: two states compare byte for byte.
inline std::string directory_state(const std::filesystem::path& dir = ".") {
  std::vector<std::string> n;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    n.push_back(e.path().filename().string());
  }
  std::sort(n.begin(), n.end());
  std::string state;
  for (const std::string& name : n) {
    const std::filesystem::path p = dir / name;
    state += name + "=" + (std::filesystem::is_regular_file(p) ? contents(p) : "<other>") + "\n";
  }
  return state;
}

// The text of the fatal failure f() ends in, or "no failure".
inline std::string fatal_text(const std::function<void()>& f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "no failure";
}

}  // namespace grelha::testing
