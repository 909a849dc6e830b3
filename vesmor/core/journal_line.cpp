/*
 * Turns a list of byte strings into one tab-separated line and back. Tabs, newlines and percent
 * signs inside a field are escaped before joining, so the reader can split at tabs first and
 * decode each piece afterwards.
 */
#include "vesmor/core/journal_line.h"

#include "toolkit/core/display_text.h"

namespace vesmor {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

}  // namespace

std::string encodedField(std::string_view bytes) {
  const bool utf8 = toolkit::codePageOf(bytes) == toolkit::CodePage::kUtf8;
  std::string field;
  field.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // The percent sign is escaped too, or a name holding %41 would come back as A. In a field not
    // taken for UTF-8, byte 0xE9 becomes %E9, which keeps the field ASCII.
    if (value < 0x20 || value == 0x7F || byte == '%' || (value >= 0x80 && !utf8)) {
      field += '%';
      field += kHexDigits[value >> 4];
      field += kHexDigits[value & 0xF];
    } else {
      field += byte;
    }
  }
  return field;
}

std::optional<std::string> decodedField(std::string_view field) {
  std::string bytes;
  bytes.reserve(field.size());
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '%') {
      bytes += field[at];
      continue;
    }
    // An escape needs two digits after the sign: for %4 the size is 2, so 0 + 2 >= 2 rejects it.
    if (at + 2 >= field.size()) return std::nullopt;
    const int high = hexValue(field[at + 1]);
    const int low = hexValue(field[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    at += 2;
  }
  return bytes;
}

std::string journalLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += encodedField(fields[i]);
  }
  line += '\n';
  return line;
}

// Expects the line without its newline, which would otherwise stay in the last field. An empty
// line gives one empty field.
std::optional<std::vector<std::string>> journalFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    std::optional<std::string> field = decodedField(line.substr(0, tab));
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace vesmor
