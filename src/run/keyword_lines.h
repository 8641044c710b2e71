// The text files an engineer writes for the companion tools (grelha-envelope's
// input, grelha-deck's deck file): one keyword a line and its words, separated
// by blanks or tabs; '#' starts a comment; blank lines are skipped; keywords in
// any case; plain decimal numbers.  A problem is "FILE, line N: what".
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace grelha {

// Bad input in the tool's own file: the message names the file, the line
// and the problem.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& what) : std::runtime_error(what) {}
};

// Throws "FILE, line N: problem" (line 0: the file alone).
[[noreturn]] void input_error(const std::string& file, long line, const std::string& problem);

// A plain decimal with a point and an exponent allowed ("75", "-1.5",
// "2.5e-3", "+2"); nothing for anything else or a value beyond a double.
std::optional<double> plain_number(const std::string& word);

// One line taken apart: its keyword (upper case) and its words, read in
// order by what the keyword's reader needs, each complaint naming the line.
class KeywordLine {
 public:
  KeywordLine(const std::string& file, long number, std::vector<std::string> words);

  long number() const { return number_; }
  const std::string& keyword() const { return words_.front(); }
  bool done() const { return next_ >= words_.size(); }
  const std::string& peek() const { return words_[next_]; }

  [[noreturn]] void fail(const std::string& problem) const;

  std::string word(const char* what);
  double number(const char* what);
  // A name given to something in the file: it becomes part of output file
  // names and listing columns, so 1 to max_length letters, digits, _ or -,
  // and not a number.
  std::string name(const char* what, size_t max_length);
  // The next word, which must be `word` (compared in upper case when the
  // file's words are).
  void expect(const char* word);
  // The next word when it is `word` (any case): true and taken.
  bool take(const char* word);
  // The next word, which must be `word` in any case.
  void expect_word(const char* word);
  // The words left, joined by one blank (a heading's text).
  std::string rest();
  void end() const;

 private:
  const std::string& file_;
  long number_;
  std::vector<std::string> words_;
  size_t next_ = 1;
};

// Reads every line of `in` that holds words and gives it to `each`, its
// keyword in upper case (a byte-order mark before the first is dropped).
// A line that cannot be read is a problem of the file.
void read_keyword_lines(std::istream& in, const std::string& file_name,
                        const std::function<void(KeywordLine&)>& each);

std::string upper_case(std::string s);

// A number as a message quotes it: the shortest text that reads back as the
// same double ("2.5", "1e-07").
std::string number_text(double value);

}  // namespace grelha
