// The frame of a report page and its style sheet.
#include "pictures/html_page.h"

namespace grelha {
namespace {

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
)";

}  // namespace

HtmlPage::HtmlPage(std::string_view title) : page_("<!DOCTYPE html>") {
  page_.open("html", {{"lang", "pt"}});
  page_.open("head");
  page_.leaf("meta", {{"charset", "utf-8"}});
  // The page loads nothing: a browser refuses, and reports, any request
  // that a fault would make it send.
  page_.leaf("meta", {{"http-equiv", "Content-Security-Policy"},
                      {"content", "default-src 'none'; style-src 'unsafe-inline'"}});
  page_.leaf("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
  page_.text_element("title", {}, title);
  page_.raw_element("style", {}, kStyle);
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
