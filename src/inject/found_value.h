#pragma once

#include <string>

#include "inject/yaml_value.h"

namespace scriblon::inject {

// How reading messages name the value met: "unit value", "boolean `true`",
// "integer `5`", "floating point `2.3`", "string \"x\"", "sequence", "map".
std::string describe_found(const YamlValue& value);

// A floating-point number in its shortest round-trip digits, never with an
// exponent and always with a decimal point ("2.0", "0.0001", "inf", "NaN").
std::string format_float(double value);

}  // namespace scriblon::inject
