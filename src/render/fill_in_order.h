#pragma once

#include <span>
#include <string>
#include <string_view>

#include "render/fill_budget.h"
#include "render/placeholders.h"

namespace scriblon::render {

// Gives what `tpl` gives for the same pairs, but in time that grows with the
// text, the number of pairs and what filling inserts, not with text times
// pairs: only the places where a placeholder occurs are visited. Meant for
// long pair lists such as one pair per metadata key. Charges `budget` as
// `tpl` does: the copy of the text and every inserted value, before it is
// built; the empty text when the budget cannot pay.
//
// A placeholder that is not a brace, text without braces and a brace takes a
// whole pass over the text of its own, and that pass is charged as well.
std::string fill_in_order(std::string_view text, std::span<const PlaceholderPair> pairs, FillBudget& budget);

}  // namespace scriblon::render
