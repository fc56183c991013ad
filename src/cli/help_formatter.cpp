/*
 * Overrides the library's help text so that the all mode shows a long about registered for that
 * App pointer.
 */
#include "cli/help_formatter.h"

namespace scriblon::cli {

void HelpFormatter::set_long_about(const CLI::App* command, std::string long_about) {
  // Registering the same command again replaces its earlier text.
  long_abouts_[command] = std::move(long_about);
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
  if (mode != CLI::AppFormatMode::All) return CLI::Formatter::make_help(app, name, mode);
  const auto long_about = long_abouts_.find(app);
  // A command with no registered long about keeps the library's description.
  std::string out = long_about == long_abouts_.end() ? make_description(app) : long_about->second + "\n";
  out += make_usage(app, name);
  out += make_positionals(app);
  out += make_groups(app, mode);
  // Subcommands are listed by their about, never expanded.
  out += make_subcommands(app, CLI::AppFormatMode::Normal);
  out += '\n';
  out += make_footer(app);
  return out;
}

}  // namespace scriblon::cli
