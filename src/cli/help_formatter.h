#pragma once

#include <map>
#include <string>

#include <CLI/CLI.hpp>

namespace scriblon::cli {

// Help layout of the library, with one addition: `--help` (the library's
// "all" help mode) shows a command's long about in place of its about, while
// `-h` and the parent's list of subcommands show the short about.
class HelpFormatter : public CLI::Formatter {
 public:
  void set_long_about(const CLI::App* command, std::string long_about);

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;

 private:
  std::map<const CLI::App*, std::string> long_abouts_;
};

}  // namespace scriblon::cli
