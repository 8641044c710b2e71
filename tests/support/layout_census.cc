// The census of layout texts: the sources cut into tokens (comments and
// preprocessor lines left out, adjacent string literals joined), each
// bracket paired with its opener, then two passes: the places that name
// LayoutText (parameters, constants, fields), and the calls of every
// function or class that takes one.
#include "tests/support/layout_census.h"

#include <cctype>
#include <map>

#include "run/layout_text.h"

namespace grelha::testing {
namespace {

// One lexical unit of a source. Its opener is an index into the same token vector, so tokens must
// not be inserted or removed once pair_brackets has run.
struct Token {
  enum class Kind { kWord, kString, kNumber, kPunct };
  Kind kind;
  std::string text;  // a string literal's contents, escapes resolved
  // For joined string literals, the line of the first piece.
  int line;
  size_t opener = 0;  // the innermost open bracket around the token, or kNone
};

constexpr size_t kNone = static_cast<size_t>(-1);

// Cuts one source into tokens without preprocessing it. It keeps a reference to the text, which
// must outlive it, while the tokens own their strings.
class Lexer {
 public:
  explicit Lexer(const std::string& text) : s_(text) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    // Stays true across blanks and comments, so an indented # still opens a directive; the first
    // token of a line clears it.
    bool line_start = true;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
        line_start = true;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '#' && line_start) {
        skip_directive();
      } else if (starts("//")) {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (starts("/*")) {
        skip_block_comment();
      } else {
        line_start = false;
        Token t{Token::Kind::kPunct, "", line_, kNone};
        // Tested before words, since the R would otherwise be taken as an identifier and the raw
        // text read as an ordinary quoted string.
        if (starts("R\"")) {
          t.kind = Token::Kind::kString;
          t.text = raw_string();
        } else if (c == '"') {
          t.kind = Token::Kind::kString;
          t.text = quoted('"');
        } else if (c == '\'') {
          t.kind = Token::Kind::kNumber;  // a character literal: no layout
          t.text = quoted('\'');
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
          t.kind = Token::Kind::kWord;
          while (pos_ < s_.size() &&
                 (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) {
            t.text += s_[pos_++];
          }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
          t.kind = Token::Kind::kNumber;
          // The quote is accepted inside a number so that the separator in 1'000 does not open a
          // character literal.
          while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                      s_[pos_] == '.' || s_[pos_] == '\'')) {
            t.text += s_[pos_++];
          }
        } else {
          // The scope operator stays one token because find_takers compares the token after
          // LayoutText with it; other punctuation is cut into single characters.
          t.text = starts("::") ? "::" : std::string(1, c);
          pos_ += t.text.size();
        }
        // "(4X," "I4)": one literal, as the compiler joins them.
        if (t.kind == Token::Kind::kString && !out.empty() &&
            out.back().kind == Token::Kind::kString) {
          out.back().text += t.text;
        } else {
          out.push_back(std::move(t));
        }
      }
    }
    return out;
  }

 private:
  // Each caller makes sure that pos_ is inside the text first, since compare throws for a position
  // past its end. A tail shorter than p simply does not match.
  bool starts(const char* p) const {
    return s_.compare(pos_, std::char_traits<char>::length(p), p) == 0;
  }

  // Stops at the newline that ends the directive, leaving it for tokens() to count. A backslash
  // before a newline continues the directive, so that newline is counted and passed here.
  void skip_directive() {
    while (pos_ < s_.size() && s_[pos_] != '\n') {
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') {
        ++line_;
        ++pos_;
      }
      ++pos_;
    }
  }

  void skip_block_comment() {
    pos_ += 2;
    while (pos_ < s_.size() && !starts("*/")) {
      if (s_[pos_] == '\n') ++line_;
      ++pos_;
    }
    pos_ += 2;
  }

  std::string quoted(char quote) {
    std::string text;
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != quote) {
      char c = s_[pos_++];
      if (c == '\\' && pos_ < s_.size()) {
        const char e = s_[pos_++];
        // Resolved so that check_layout sees the characters the program would see. An escape other
        // than n, t, r and 0 stands for the character itself, as for a quote or a backslash.
        c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
      }
      text += c;
    }
    ++pos_;
    return text;
  }

  std::string raw_string() {
    pos_ += 2;
    const size_t open = s_.find('(', pos_);
    // The closing mark repeats the delimiter: for R"x(ab)x" it is )x" and the text is ab.
    // Backslashes are left as they are.
    const std::string end = ")" + s_.substr(pos_, open - pos_) + "\"";
    const size_t close = s_.find(end, open);
    std::string text = s_.substr(open + 1, close - open - 1);
    for (char c : text) line_ += c == '\n' ? 1 : 0;
    pos_ = close + end.size();
    return text;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Each token's innermost open bracket; the contents of a namespace's
// braces stand at none.
void pair_brackets(std::vector<Token>& tokens) {
  std::vector<size_t> open;
  for (size_t k = 0; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    // Set before the bracket itself is pushed or popped: an opening bracket gets the bracket
    // around it, and a closing one gets its own opener. The scans that run until the opener equals
    // the outer one therefore stop just after the closing bracket.
    t.opener = open.empty() ? kNone : open.back();
    if (t.kind != Token::Kind::kPunct) continue;
    if (t.text == "(" || t.text == "[" || t.text == "{") {
      const bool in_namespace =
          t.text == "{" && k >= 1 &&
          (tokens[k - 1].text == "namespace" || (k >= 2 && tokens[k - 2].text == "namespace"));
      // An entry is pushed even for a namespace, so that its closing brace pops that entry and not
      // an outer one.
      open.push_back(in_namespace ? kNone : k);
    } else if ((t.text == ")" || t.text == "]" || t.text == "}") && !open.empty()) {
      open.pop_back();
    }
  }
}

bool is_word(const Token& t) { return t.kind == Token::Kind::kWord; }

// The argument (from 0) of the bracket opened at `open` that the token at
// `at` stands in: the commas at that bracket's level before it.
size_t argument_index(const std::vector<Token>& tokens, size_t open, size_t at) {
  size_t index = 0;
  for (size_t k = open + 1; k < at; ++k) {
    // Commas in inner brackets have another opener and do not count: in f(a, g(b, c), d) the token
    // d is at index 2.
    if (tokens[k].opener == open && tokens[k].text == ",") ++index;
  }
  return index;
}

// The name a struct or class body opened at `open` belongs to, or "".
std::string class_of_body(const std::vector<Token>& tokens, size_t open) {
  // Walks back from the brace to the end of the previous statement or block, so the body of struct
  // A : B gives A, and an ordinary function body gives an empty name.
  for (size_t k = open;
       k-- > 0 && tokens[k].text != ";" && tokens[k].text != "}" && tokens[k].text != "{";) {
    if ((tokens[k].text == "struct" || tokens[k].text == "class") && k + 1 < open &&
        is_word(tokens[k + 1])) {
      return tokens[k + 1].text;
    }
  }
  return "";
}

bool has_constructor(const std::vector<Token>& tokens, size_t body, const std::string& name) {
  // Looks only at tokens directly in the class body, so a call inside a method's own braces is not
  // taken for a constructor.
  for (size_t k = body + 1; k + 1 < tokens.size() && tokens[k].opener != tokens[body].opener; ++k) {
    if (tokens[k].opener == body && tokens[k].text == name && tokens[k + 1].text == "(") {
      return true;
    }
  }
  return false;
}

struct FileTokens {
  const SourceText* source;
  std::vector<Token> tokens;
};

// Holds the tokens of all sources and what the passes learn from them. It points into the sources,
// which must outlive it.
class Census {
 public:
  explicit Census(const std::vector<SourceText>& sources) {
    for (const SourceText& s : sources) {
      const std::string type_header = "run/layout_text.h";
      if (s.name.size() >= type_header.size() &&
          s.name.compare(s.name.size() - type_header.size(), type_header.size(), type_header) ==
              0) {
        continue;  // the type itself
      }
      FileTokens f{&s, Lexer(s.text).tokens()};
      pair_brackets(f.tokens);
      files_.push_back(std::move(f));
    }
  }

  LayoutCensus take() {
    // Takers are collected from all files before any call is checked, since a call may stand in an
    // earlier file than the declaration it uses.
    for (const FileTokens& f : files_) find_takers(f);
    // A struct holding a struct that holds a LayoutText holds one too.
    for (size_t grown = 1; grown != 0;) {
      grown = 0;
      for (const FileTokens& f : files_) grown += find_nested_aggregates(f);
    }
    for (const FileTokens& f : files_) {
      check_calls(f);
      check_aggregate_uses(f);
      check_braced_literals(f);
    }
    for (const auto& [name, indices] : takers_) result_.takers.insert(name);
    // Moves the result out, so take() is to be called once per Census.
    return std::move(result_);
  }

 private:
  void problem(const FileTokens& f, const Token& t, const std::string& what) {
    result_.problems.push_back({f.source->name, t.line, what});
  }

  void check_literal(const FileTokens& f, const Token& t, const std::string& where) {
    const LayoutCheck c = check_layout(t.text);
    // Counted before the verdict, so malformed literals are included.
    ++result_.checked_literals;
    if (c.problem != nullptr) {
      problem(f, t,
              "malformed layout " + t.text + " handed to " + where + " at character " +
                  std::to_string(c.position + 1) + ": " + c.problem);
    }
  }

  // Every place that names LayoutText.
  void find_takers(const FileTokens& f) {
    const std::vector<Token>& ts = f.tokens;
    for (size_t k = 0; k < ts.size(); ++k) {
      if (ts[k].text != "LayoutText") continue;
      const Token* prev = k > 0 ? &ts[k - 1] : nullptr;
      const Token* next = k + 1 < ts.size() ? &ts[k + 1] : nullptr;
      const size_t open = ts[k].opener;
      if (next != nullptr && next->text == "::") {
        problem(f, ts[k], "a layout made at run time (LayoutText::unchecked)");
      } else if (prev != nullptr && prev->text == "constexpr") {
        // A constant: checked while it compiles.
      } else if (prev != nullptr && (prev->text == "<" || prev->text == ",") &&
                 (open == kNone || ts[open].text != "(")) {
        problem(f, ts[k], "LayoutText in a template argument");
      } else if (open != kNone && ts[open].text == "(") {
        if (open == 0 || !is_word(ts[open - 1]) || ts[open - 1].text == "void") {
          problem(f, ts[k], "a LayoutText parameter without a name to call it by");
        } else {
          // For put(int unit, LayoutText layout) this records index 1 under put. A constructor's
          // parameter is recorded under its class name, which is how check_calls comes to follow
          // objects of that class.
          takers_[ts[open - 1].text].insert(argument_index(ts, open, k));
        }
      } else if (open != kNone && ts[open].text == "{") {
        const std::string holder = class_of_body(ts, open);
        if (holder.empty()) {
          // A class with a constructor is left out here: its layouts come in through the
          // constructor's parameters, checked as calls. Without one, it is filled from braces and
          // its uses are checked instead.
          problem(f, ts[k], "a LayoutText variable that is not constexpr");
        } else if (!has_constructor(ts, open, holder)) {
          aggregates_.insert(holder);
        }
      } else {
        problem(f, ts[k], "a LayoutText the census cannot follow (a function returning one?)");
      }
    }
  }

  // Fields whose type is an aggregate holding a LayoutText.
  size_t find_nested_aggregates(const FileTokens& f) {
    size_t grown = 0;
    const std::vector<Token>& ts = f.tokens;
    for (size_t k = 0; k + 2 < ts.size(); ++k) {
      const size_t open = ts[k].opener;
      if (aggregates_.count(ts[k].text) == 0 || open == kNone || ts[open].text != "{") continue;
      // A name followed by a semicolon or an equals sign marks a field; a method returning the
      // aggregate has a parenthesis there.
      if (!is_word(ts[k + 1]) || (ts[k + 2].text != ";" && ts[k + 2].text != "=")) continue;
      const std::string holder = class_of_body(ts, open);
      if (!holder.empty() && holder != ts[k].text && aggregates_.insert(holder).second) ++grown;
    }
    return grown;
  }

  // An aggregate holding a LayoutText is made only as a constant.
  void check_aggregate_uses(const FileTokens& f) {
    const std::vector<Token>& ts = f.tokens;
    for (size_t k = 0; k < ts.size(); ++k) {
      if (aggregates_.count(ts[k].text) == 0) continue;
      const std::string before = k > 0 ? ts[k - 1].text : "";
      const std::string after = k + 1 < ts.size() ? ts[k + 1].text : "";
      const bool defined = before == "struct" || before == "class";
      const bool referred = after == "&" || after == "*";
      const bool constant = before == "constexpr";
      const size_t open = ts[k].opener;
      // A plain field passes because find_nested_aggregates has added its holder to the
      // aggregates, whose own uses are checked. A field with an initializer does not match and is
      // reported.
      const bool field = open != kNone && ts[open].text == "{" &&
                         !class_of_body(ts, open).empty() && k + 2 < ts.size() &&
                         is_word(ts[k + 1]) && ts[k + 2].text == ";";
      if (!defined && !referred && !constant && !field) {
        problem(f, ts[k], ts[k].text + " holds a LayoutText and is made at run time");
      }
    }
  }

  // The calls of every taker, and the objects of every class that takes one.
  void check_calls(const FileTokens& f) {
    // Finds each call by the taker's name, groups the string literals inside it by argument, and
    // parses those in the layout positions. With put taking a layout at index 1, put("title",
    // "(I4)") has only (I4) parsed.
    const std::vector<Token>& ts = f.tokens;
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      const auto taker = takers_.find(ts[k].text);
      if (taker == takers_.end() || !is_word(ts[k])) continue;
      size_t open = k + 1;
      if (is_word(ts[open]) && open + 1 < ts.size()) ++open;  // Type name(...)
      if (ts[open].text != "(" && ts[open].text != "{") continue;
      std::map<size_t, std::vector<size_t>> literals;  // by argument
      bool declaration = false;
      for (size_t j = open + 1; j < ts.size() && ts[j].opener != ts[open].opener; ++j) {
        // LayoutText between the brackets means that this is the taker's own declaration, not a
        // call.
        if (ts[j].text == "LayoutText") declaration = true;
        if (ts[j].kind != Token::Kind::kString) continue;
        // Climbs from the literal through its enclosing brackets to the one directly inside the
        // call. Both literals of a conditional argument, or one nested in a further call, thus
        // count for the argument they stand in.
        size_t arg_open = j;  // the argument of this call that holds the literal
        while (ts[arg_open].opener != open) arg_open = ts[arg_open].opener;
        literals[argument_index(ts, open, arg_open)].push_back(j);
      }
      if (declaration) continue;
      for (size_t index : taker->second) {
        // A layout passed as a variable leaves no literals at its index, so nothing is parsed for
        // it.
        for (size_t j : literals[index]) check_literal(f, ts[j], ts[k].text);
      }
    }
  }

  // A literal in a braced list that reads as the start of a layout: the
  // row of a table or an object built from braces.
  void check_braced_literals(const FileTokens& f) {
    for (const Token& t : f.tokens) {
      if (t.kind != Token::Kind::kString || t.opener == kNone) continue;
      // The type of the braced object is not known here, so an opening parenthesis is what marks a
      // literal as a layout; names and titles in the same row are passed over.
      if (f.tokens[t.opener].text == "{" && !t.text.empty() && t.text[0] == '(') {
        check_literal(f, t, "a braced list");
      }
    }
  }

  std::vector<FileTokens> files_;
  // Keyed by the bare name, without class or namespace: overloads and methods of the same name
  // share one set of argument indices.
  std::map<std::string, std::set<size_t>> takers_;
  // Classes without a constructor that hold a LayoutText directly, and those that hold such a
  // class as a field.
  std::set<std::string> aggregates_;
  LayoutCensus result_;
};

}  // namespace

// The sources need to live only for this call, as the result has its own copies of names and
// messages.
LayoutCensus take_layout_census(const std::vector<SourceText>& sources) {
  return Census(sources).take();
}

}  // namespace grelha::testing
