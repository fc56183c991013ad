#pragma once

#include <string>

namespace scriblon::cli {

// Adds the print polish style blocks before the page's last "</head>", or at
// the end of a page without one. A page that already carries the first block's id
// anywhere comes back unchanged.
std::string polish_pdf_ready_html(std::string page);

}  // namespace scriblon::cli
