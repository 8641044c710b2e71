// A page of the program's reports that a browser opens on its own: one
// HTML document with its style sheet inline and the pictures as inline
// SVG, with no script, no font and no link to any other file or to the
// network; and its print layout, for the engineer's browser to print or
// save as PDF: A4 (or Letter) sheets, the run's identity at the head of
// every sheet and the page numbers at its foot, every table open, headings
// kept with what follows them, each case on sheets of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/xml_writer.h"

namespace grelha {

enum class Paper { kA4, kLetter };

// "a4" or "letter".  Nothing, with the complaint in problem, otherwise.
std::optional<Paper> parse_paper(std::string_view text, std::string& problem);

// The width of the text on a printed sheet, in CSS pixels (96 to the
// inch): the sheet less its two side margins.  A picture prints that wide.
double printed_width(Paper paper);

// The smallest text of a printed picture, in points: the pictures write
// none smaller than kSmallestText page units and print no wider than
// printed_width, so that it holds on both papers.
inline constexpr double kSmallestPrintedPoints = 7.0;

// The sheets of a part of the page that prints on sheets of its own, with
// its name at the head of each (a load case: "CARREGAMENTO: PESO").
struct NamedSheets {
  std::string id;  // of the element that holds the part
  std::string heading;
};

struct PrintFrame {
  Paper paper = Paper::kA4;
  std::vector<std::string> identity;  // at the head of every sheet
  std::string footer;                 // at the foot of every sheet, before the page number
  std::vector<NamedSheets> parts;
};

class HtmlPage {
 public:
  // The head with the title and the style sheet; the body is left open.
  HtmlPage(std::string_view title, const PrintFrame& print);

  XmlWriter& page() { return page_; }
  // A picture as the pictures code writes it (an SVG document), inside a
  // <figure class="picture">.
  void picture(std::string_view svg_document, std::string_view id);
  // The whole document; no element may be left open but the body.
  std::string finish();

 private:
  XmlWriter page_;
};

}  // namespace grelha
