// A page of the program's reports that a browser opens on its own: one
// HTML document with its style sheet inline and the pictures as inline
// SVG, with no script, no font and no link to any other file or to the
// network.
#pragma once

#include <string>
#include <string_view>

#include "pictures/xml_writer.h"

namespace grelha {

class HtmlPage {
 public:
  // The head with the title and the style sheet; the body is left open.
  explicit HtmlPage(std::string_view title);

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
