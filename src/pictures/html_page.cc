// The frame of a report page, its style sheet and its print layout.
#include "pictures/html_page.h"

namespace grelha {
namespace {

struct PaperRow {
  Paper paper;
  const char* name;  // on the command line
  const char* css;   // the CSS page size
  double width_mm;
};
constexpr PaperRow kPapers[] = {
    {Paper::kA4, "a4", "A4", 210.0},
    {Paper::kLetter, "letter", "letter", 215.9},
};
constexpr double kSideMarginMm = 14.0;
constexpr const char* kPageFont = "\"DejaVu Sans\", Arial, Helvetica, sans-serif";

const PaperRow& paper_row(Paper paper) {
  for (const PaperRow& row : kPapers) {
    if (row.paper == paper) return row;
  }
  return kPapers[0];
}

// A text as a CSS string: quotes, backslashes and the characters that
// could end the style element escaped; lines joined by a line feed.
std::string css_string(const std::vector<std::string>& lines) {
  std::string s = "\"";
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) s += "\\A ";
    for (char c : lines[k]) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || u == 0x7f) {
        static const char* kHex = "0123456789ABCDEF";
        s += '\\';
        if (u >= 16) s += kHex[u >> 4];
        s += kHex[u & 15];
        s += ' ';
      } else {
        s += c;
      }
    }
  }
  return s + "\"";
}

// The sheets: their size and margins, the identity at the head, the page
// numbers at the foot, and one named page per part, whose heading goes at
// the head's right (a named page also starts the part on a new sheet).
std::string print_rules(const PrintFrame& print) {
  const PaperRow& paper = paper_row(print.paper);
  std::string css = "@page { size: " + std::string(paper.css) + "; margin: 20mm " +
                    std::to_string(static_cast<int>(kSideMarginMm)) + "mm 16mm;\n";
  // The margin boxes take the page's font, not the browser's serif.
  const std::string font = std::string(" font-family: ") + kPageFont + ";";
  css += "  @top-left { content: " + css_string(print.identity) +
         "; white-space: pre; font-size: 7pt; color: #333; vertical-align: bottom;" + font + " }\n";
  css += "  @bottom-left { content: " + css_string({print.footer}) +
         "; font-size: 7.5pt; color: #333;" + font + " }\n";
  css +=
      "  @bottom-right { content: \"PAGINA \" counter(page) \" DE \" counter(pages); "
      "font-size: 7.5pt;" +
      font + " }\n}\n";
  for (const NamedSheets& part : print.parts) {
    css += "@page " + part.id + " { @top-right { content: " + css_string({part.heading}) +
           "; font-size: 8pt; font-weight: bold; vertical-align: bottom;" + font + " } }\n";
    css += "#" + part.id + " { page: " + part.id + "; }\n";
  }
  return css;
}

// Plain and printable: tables with figures in columns, folded sections that
// say what they hold, pictures that shrink to the width of the window.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 1.5em auto;
       max-width: 1100px; padding: 0 1em; color: #111; background: #fff; }
h1 { font-size: 1.5em; margin: 0.2em 0; }
h2 { font-size: 1.25em; border-bottom: 2px solid #1f4e9c; margin-top: 2em; padding-bottom: 0.2em; }
h3 { font-size: 1.05em; margin: 1.2em 0 0.4em; }
p.heading { margin: 0.15em 0; }
nav { margin: 1em 0; padding: 0.5em 0; border-top: 1px solid #ccc; border-bottom: 1px solid #ccc; }
nav a { margin-right: 1.2em; }
figure.picture { margin: 1em 0; }
figure.picture svg { max-width: 100%; height: auto; border: 1px solid #ddd; }
table.values { border-collapse: collapse; font-variant-numeric: tabular-nums; margin: 0.3em 0; }
table.values th, table.values td { border: 1px solid #bbb; padding: 0.15em 0.6em; }
table.values th { background: #eef2f8; }
.num { text-align: right; white-space: nowrap; }
.text { text-align: left; }
td.text:not(:first-child) { white-space: nowrap; }
pre.values-head, pre.values-text { margin: 0; font-size: 0.85em; }
pre.values-head { font-weight: bold; background: #eef2f8; border-bottom: 1px solid #bbb; }
details.table { margin: 0.5em 0; }
details.table > summary { cursor: pointer; font-weight: bold; padding: 0.2em 0; }
p.note { font-size: 0.9em; color: #444; margin: 0.2em 0; }
p.identity { font-size: 0.85em; color: #333; margin: 0.1em 0; font-variant-numeric: tabular-nums; }
figure.picture svg { width: 100%; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 9pt; }
  nav { display: none; }
  p.identity { display: none; }
  details::details-content { content-visibility: visible; display: block; }
  details.table > summary { list-style: none; cursor: auto; }
  h1, h2, h3, summary { break-after: avoid; break-inside: avoid; }
  figure.picture { break-inside: avoid; margin: 0.5em 0; }
  figure.picture svg { border: none; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  a { color: inherit; text-decoration: none; }
}
)";

}  // namespace

std::optional<Paper> parse_paper(std::string_view text, std::string& problem) {
  for (const PaperRow& row : kPapers) {
    if (text == row.name) return row.paper;
  }
  problem = "--paper takes a4 or letter, not '" + std::string(text) + "'";
  return std::nullopt;
}

double printed_width(Paper paper) {
  return (paper_row(paper).width_mm - 2.0 * kSideMarginMm) * 96.0 / 25.4;
}

HtmlPage::HtmlPage(std::string_view title, const PrintFrame& print) : page_("<!DOCTYPE html>") {
  page_.open("html", {{"lang", "pt"}});
  page_.open("head");
  page_.leaf("meta", {{"charset", "utf-8"}});
  // The page loads nothing: a browser refuses, and reports, any request
  // that a fault would make it send.
  page_.leaf("meta", {{"http-equiv", "Content-Security-Policy"},
                      {"content", "default-src 'none'; style-src 'unsafe-inline'"}});
  page_.leaf("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
  page_.text_element("title", {}, title);
  page_.raw_element("style", {}, kStyle + print_rules(print));
  page_.close();
  page_.open("body");
}

void HtmlPage::picture(std::string_view svg_document, std::string_view id) {
  // Inside HTML the picture stands without its XML declaration.
  if (svg_document.substr(0, 5) == "<?xml") {
    const size_t end = svg_document.find('\n');
    svg_document.remove_prefix(end == std::string_view::npos ? svg_document.size() : end + 1);
  }
  page_.open("figure", {{"class", "picture"}, {"id", std::string(id)}});
  page_.raw(svg_document);
  page_.close();
}

std::string HtmlPage::finish() {
  page_.close();  // body
  page_.close();  // html
  return page_.document();
}

}  // namespace grelha
