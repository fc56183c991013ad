/*
 * Checks the text of ErrorChain::report. The newest context follows "Error: ", and the older
 * messages are listed under "Caused by:". A single cause is indented by four spaces, while several
 * are numbered from 0 starting with the outermost. Continuation lines of a cause line up under its
 * text.
 */
#include "support/error_chain.h"

#include <gtest/gtest.h>

namespace scriblon::support {
namespace {

TEST(ErrorChainTest, ReportWithoutCausesIsOneLine) {
  EXPECT_EQ(ErrorChain("Line 1: Missing Title Paragraph (line 1 must be Title).").report(),
            "Error: Line 1: Missing Title Paragraph (line 1 must be Title).\n");
}

TEST(ErrorChainTest, SingleCauseIsIndentedByFourSpaces) {
  const auto chain = ErrorChain("No such file or directory").context("failed to read input file: a.scb");
  EXPECT_EQ(chain.message(), "failed to read input file: a.scb");
  EXPECT_EQ(chain.causes(), std::vector<std::string>{"No such file or directory"});
  EXPECT_EQ(chain.report(),
            "Error: failed to read input file: a.scb\n\nCaused by:\n    No such file or directory\n");
}

TEST(ErrorChainTest, SeveralCausesAreNumberedAndMultiLineTextsStayAligned) {
  const auto chain = ErrorChain("inner\nsecond line").context("middle").context("outer");
  EXPECT_EQ(chain.report(),
            "Error: outer\n\nCaused by:\n"
            "    0: middle\n"
            "    1: inner\n"
            "       second line\n");
  EXPECT_EQ(ErrorChain("only\nnext").context("top").report(),
            "Error: top\n\nCaused by:\n    only\n    next\n");
}

TEST(ErrorChainTest, OuterMessageLinesAreNotIndented) {
  // Only cause lines are indented; extra lines of the top message start at column zero.
  EXPECT_EQ(ErrorChain("a\nb").report(), "Error: a\nb\n");
}

TEST(ErrorChainTest, CauseNumbersAreRightAlignedInFiveColumns) {
  ErrorChain chain("c11");
  // Contexts c10 down to c0 on top of c11 give eleven causes numbered 0 to 10. Numbers are
  // right-aligned in five columns, so "    9" and "   10" line up.
  for (int i = 10; i >= 0; --i) chain = chain.context("c" + std::to_string(i));
  const std::string report = chain.report();
  EXPECT_NE(report.find("\n    9: c10\n   10: c11\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace scriblon::support
