/*
 * Renders YAML values as short phrases for reading messages. describe_found picks one phrase per
 * kind, quoting strings through quote and printing floats through format_float. format_float
 * starts from std::to_chars scientific output and rewrites it as plain positional digits.
 */
#include "inject/found_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/unicode.h"

namespace scriblon::inject {
namespace {

// Double-quoted with backslash escapes; control characters as \u{hex}.
std::string quote(std::string_view text) {
  std::string out = "\"";
  std::size_t pos = 0;
  // When the text is not valid UTF-8, each byte is taken alone as a code point. Bytes 0x80 to 0x9F
  // are then escaped, and every other byte is copied as it is.
  const bool valid = support::is_valid_utf8(text);
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = valid ? support::next_code_point(text, pos) : static_cast<unsigned char>(text[pos++]);
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      case U'\0': out += "\\0"; break;
      default:
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
          out += buffer;
        } else {
          out.append(text.substr(start, pos - start));
        }
    }
  }
  return out + '"';
}

}  // namespace

std::string format_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  // Scientific form with no precision argument gives the fewest digits that read back to the same
  // double; for example, 1234.5 gives "1.2345e+03".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, result.ptr);
  // "-d.ddde+XX": split into sign, significant digits and exponent.
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  std::string out;
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  // With exponent 3 and digits "12345", the first four digits form the integer part, giving
  // "1234.5". "1e+02" is padded to "100" and then gets ".0", giving "100.0".
  if (exponent >= 0) {
    const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integer_digits) {
      out += digits;
      out.append(integer_digits - digits.size(), '0');
      out += ".0";
    } else {
      out += digits.substr(0, integer_digits);
      out += '.';
      out += digits.substr(integer_digits);
    }
  } else {
    // A negative exponent puts -exponent-1 zeros after "0.", so "1e-04" gives "0.0001" and
    // "-5e-01" gives "-0.5".
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

std::string describe_found(const YamlValue& value) {
  switch (value.kind) {
    case YamlKind::null: return "unit value";
    case YamlKind::boolean: return value.boolean ? "boolean `true`" : "boolean `false`";
    case YamlKind::unsigned_integer: return "integer `" + std::to_string(value.unsigned_integer) + "`";
    case YamlKind::negative_integer: return "integer `" + std::to_string(value.negative_integer) + "`";
    case YamlKind::floating: return "floating point `" + format_float(value.floating) + "`";
    case YamlKind::string: return "string " + quote(value.text);
    case YamlKind::sequence: return "sequence";
    case YamlKind::mapping: return "map";
  }
  // Reached only when kind holds a value that matches none of the enumerators.
  return "unit value";
}

}  // namespace scriblon::inject
