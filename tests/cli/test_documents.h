#pragma once

// Small documents and projects shared by the end-to-end tests.

#include <filesystem>
#include <optional>
#include <string>

#include "cli_runner.h"

namespace scriblon::cli::testing {

// A valid TEXT source with two sections.
inline const std::string kSource =
    "Test Document\n"
    "A subtitle line.\n"
    "\n"
    " Author: Test Author\n"
    " Version: v2026.07.18\n"
    "\n"
    "1. Intro\n"
    "\n"
    "First paragraph.\n"
    "\n"
    "Second paragraph.\n"
    "\n"
    "2. Next\n"
    "\n"
    "Third paragraph.\n";

// A SIDECAR file whose one injection adds a paragraph to section 1.
inline const std::string kParagraphSidecar =
    "injections:\n"
    "  - id: extra\n"
    "    type: paragraph\n"
    "    text: \"Injected words.\"\n"
    "    target:\n"
    "      section: \"1\"\n"
    "      after_paragraph: 0\n";

// A SIDECAR file whose one injection names a section that does not exist.
inline const std::string kMissingSectionSidecar =
    "injections:\n"
    "  - id: lost\n"
    "    type: figure\n"
    "    src: \"img.svg\"\n"
    "    target:\n"
    "      section: \"9\"\n";

// A SIDECAR file that embeds the project's `big.png` in section 1: with a
// large file there, a page whose writing takes long enough to be caught.
inline const std::string kBigFigureSidecar =
    "injections:\n"
    "  - id: big\n"
    "    type: figure\n"
    "    src: \"big.png\"\n"
    "    target:\n"
    "      section: \"1\"\n";

// Writes a project directory `name` below `dir` with input.scb and, when
// given, SIDECAR/sidecar.yaml. Returns the project's path.
inline std::filesystem::path make_project(const TempDir& dir, const std::string& name,
                                          const std::optional<std::string>& sidecar = std::nullopt) {
  dir.write(std::filesystem::path(name) / "input.scb", kSource);
  if (sidecar) dir.write(std::filesystem::path(name) / "SIDECAR" / "sidecar.yaml", *sidecar);
  return dir / name;
}

}  // namespace scriblon::cli::testing
