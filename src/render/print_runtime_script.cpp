/*
 * Holds the fixed print runtime script and hands it out as a view of a constant.
 */
#include "render/print_runtime_script.h"

namespace scriblon::render {

namespace {

// The script marks the root element "ready" when it runs. It marks it "prepared" on beforeprint,
// or when the print media query starts matching. Both can fire, which only writes the same value
// again.
constexpr std::string_view kPrintRuntimeScript =
    "<script>\n"
    "(function () {\n"
    "  \"use strict\";\n"
    "  document.documentElement.setAttribute(\"data-scb-print-runtime\", \"ready\");\n"
    "\n"
    "  function preparePrint() {\n"
    "    document.documentElement.setAttribute(\"data-scb-print-runtime\", \"prepared\");\n"
    "  }\n"
    "\n"
    "  if (window.matchMedia) {\n"
    "    var media = window.matchMedia(\"print\");\n"
    "    if (media && media.addEventListener) {\n"
    "      media.addEventListener(\"change\", function (event) {\n"
    "        if (event.matches) preparePrint();\n"
    "      });\n"
    "    }\n"
    "  }\n"
    "\n"
    "  window.addEventListener(\"beforeprint\", preparePrint);\n"
    "})();\n"
    "</script>";

}  // namespace

// The view refers to a constant with static storage, so it stays valid for the whole program.
std::string_view render_print_runtime_script() { return kPrintRuntimeScript; }

}  // namespace scriblon::render
