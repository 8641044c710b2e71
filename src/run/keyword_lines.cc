// Taking the companion tools' text files apart, a line at a time, through
// the program's record reader (its longest-record limit included).
#include "run/keyword_lines.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "run/fatal_error.h"
#include "run/record_reader.h"

namespace grelha {

void input_error(const std::string& file, long line, const std::string& problem) {
  std::string message = file;
  if (line > 0) message += ", line " + std::to_string(line);
  // The problem may quote the file's words, control bytes and all: the
  // message stays one readable line.
  throw InputError(visible(message + ": " + problem));
}

std::optional<double> plain_number(const std::string& word) {
  std::string_view text(word);
  // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word has to be used up: "12kN" stops at the k and is refused. "1e999" is out of
  // range, and "inf" and "nan", which from_chars does parse, fail the finite test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string upper_case(std::string s) {
  // The cast matters: toupper is undefined for the negative values that bytes above 127 have where
  // char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string number_text(double value) {
  char buffer[32];
  // Gives the shortest text that reads back as the same double, at most 24 characters, so the
  // buffer always suffices and ec needs no test.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

KeywordLine::KeywordLine(const std::string& file, long number, std::vector<std::string> words)
    : file_(file), number_(number), words_(std::move(words)) {}

void KeywordLine::fail(const std::string& problem) const { input_error(file_, number_, problem); }

std::string KeywordLine::word(const char* what) {
  // fail throws, so the line below never reads past the last word; number() relies on the same
  // when it dereferences v.
  if (done()) fail(keyword() + ": " + what + " is missing");
  return words_[next_++];
}

double KeywordLine::number(const char* what) {
  const std::string w = word(what);
  const std::optional<double> v = plain_number(w);
  if (!v) fail(keyword() + ": " + what + " '" + w + "' is not a number");
  return *v;
}

std::string KeywordLine::name(const char* what, size_t max_length) {
  const std::string w = word(what);
  const bool plain = std::all_of(w.begin(), w.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  // The character test alone would let "12", "-5" or "1e5" through as names, hence the number
  // test.
  if (!plain || w.size() > max_length || plain_number(w)) {
    fail(keyword() + ": " + what + " '" + w + "' is not a name (1 to " +
         std::to_string(max_length) + " letters, digits, _ or -, not a number)");
  }
  return w;
}

void KeywordLine::expect(const char* expected) {
  if (done()) fail(keyword() + ": '" + expected + "' is missing");
  // The comparison is exact, case included, unlike take() and expect_word().
  if (peek() != expected) {
    fail(keyword() + ": '" + expected + "' expected where '" + peek() + "' stands");
  }
  ++next_;
}

bool KeywordLine::take(const char* expected) {
  // Only the line's word is put in upper case, so expected has to be given in upper case. On a
  // mismatch the word stays unread and the caller can try another.
  if (done() || upper_case(peek()) != expected) return false;
  ++next_;
  return true;
}

void KeywordLine::expect_word(const char* expected) {
  // take() returns false both at the end of the line and on another word; testing the end first
  // keeps the two messages apart and peek() valid.
  if (done()) fail(keyword() + ": '" + expected + "' is missing");
  if (!take(expected)) {
    fail(keyword() + ": '" + expected + "' expected where '" + peek() + "' stands");
  }
}

std::string KeywordLine::rest() {
  std::string text;
  while (!done()) {
    if (!text.empty()) text += ' ';
    // Words are joined by one blank whatever stood between them: "a", three blanks and "b" come
    // back as "a b".
    text += words_[next_++];
  }
  return text;
}

void KeywordLine::end() const {
  if (!done()) fail(keyword() + ": unexpected '" + peek() + "' at the end of the line");
}

namespace {

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // A # ends the line even inside a word: "A 12#x" gives "A" and "12".
    if (c == '#') break;
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified contents, so it is cleared before the next word;
      // repeated blanks add no empty words.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

void read_keyword_lines(std::istream& in, const std::string& file_name,
                        const std::function<void(KeywordLine&)>& each) {
  RecordReader records(in, 0, file_name);
  std::string text;
  while (records.read_line(text)) {
    // Left in place, the mark would become part of the first word and spoil its keyword.
    if (records.record_number() == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      text.erase(0, 3);  // a byte-order mark some editors write
    }
    std::vector<std::string> words = words_of(text);
    // Blank and comment-only lines end here, which also keeps front() below valid; their numbers
    // still count in messages.
    if (words.empty()) continue;
    words.front() = upper_case(words.front());
    KeywordLine line(file_name, records.record_number(), std::move(words));
    each(line);
  }
  // The loop ends alike at the end of the file and on a read error; bad() tells them apart.
  if (in.bad()) input_error(file_name, 0, "cannot read the file");
}

}  // namespace grelha
