/*
 * Runs the parse subcommand: reads the input whole, parses it into a document, and writes its JSON
 * to the output path, naming the path in read and write failures.
 */
#include "cli/parse_command.h"

#include "ast/json_writer.h"
#include "cli/output_file.h"
#include "parser/parse_text.h"
#include "support/file_io.h"

namespace scriblon::cli {

support::Result<void> run_parse(const ParseCommand& command) {
  // Read whole before the output is opened: the output may be the input.
  support::Result<std::string> source = support::read_named_input_text(command.input);
  if (!source) return std::unexpected(source.error().context("failed to read input file: " + command.input));
  support::Result<ast::Document> document = parser::parse_text(*source);
  // A parse error passes on with no added context, unlike the read and write failures.
  if (!document) return std::unexpected(std::move(document.error()));
  if (support::Result<void> written = write_output_file(command.o, ast::serialize(*document)); !written) {
    return std::unexpected(written.error().context("failed to write output file: " + command.o));
  }
  return {};
}

}  // namespace scriblon::cli
