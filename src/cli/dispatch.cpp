/*
 * Routes a parsed Command to its subcommand's handler by visiting the variant with one call
 * operator per alternative.
 */
#include "cli/dispatch.h"

#include "cli/build_command.h"
#include "cli/init.h"
#include "cli/parse_command.h"

namespace scriblon::cli {
namespace {

// std::visit needs an overload for every alternative of Command, so a new subcommand fails to
// compile until Road handles it.
struct Road {
  support::Result<void> operator()(const ParseCommand& command) const { return run_parse(command); }
  support::Result<void> operator()(const BuildCommand& command) const { return run_build(command); }
  support::Result<void> operator()(const BuildPdfCommand& command) const {
    return build_with_profile(command);
  }
  support::Result<void> operator()(const InitCommand& command) const {
    return handle_init(command.path, command.force);
  }
};

}  // namespace

support::Result<void> run_command(const Command& command) { return std::visit(Road{}, command); }

}  // namespace scriblon::cli
