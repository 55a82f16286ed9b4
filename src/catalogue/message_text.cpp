/*
 * Turns JSON values and JSON parser failures into text for messages. A text is first shortened by
 * cutAt and then quoted by the JSON library's own serializer, while other values are named by kind
 * or dumped. The two error functions start from the exception's what() text and strip the
 * library's prefix, keeping the whole text when the expected markers are absent.
 */
#include "catalogue/message_text.h"

#include <algorithm>
#include <sstream>

namespace {

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest prefix of at most `maxBytes` bytes that ends at a character boundary. A UTF-8
// character has at most three continuation bytes, so a run of stray ones in broken text cannot
// pull the cut back further than that.
std::size_t cutAt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t end = maxBytes;
  // text[end] is the first byte left out, so a continuation byte there means the cut splits a
  // character. For a two-byte character and maxBytes 1, end steps back to 0 and the character is
  // dropped whole.
  for (int back = 0; back < 3 && end > 0 && isContinuationByte(text[end]); ++back) --end;
  return isContinuationByte(text[end]) ? maxBytes : end;
}

}  // namespace

std::string quotedText(std::string_view text, std::size_t maxBytes) {
  const std::size_t end = cutAt(text, maxBytes);
  std::string shown(text.substr(0, end));
  if (end < text.size()) shown += "...";
  // Without the replace handler, dump would throw on bytes that are not UTF-8.
  return nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* jsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::boolean:
      return "a true/false value";
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::binary:
      return "binary data";
    case nlohmann::json::value_t::discarded:
      return "nothing";
    default:
      return "a number";
  }
}

std::string describeJsonValue(const nlohmann::json& value, std::size_t maxBytes) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array:
      return jsonKind(value);
    case nlohmann::json::value_t::string:
      return "the text " + quotedText(value.get_ref<const std::string&>(), maxBytes);
    default:
      return value.dump();
  }
}

std::string jsonSyntaxErrorMessage(std::string_view text, const nlohmann::json::parse_error& e,
                                   std::string_view source) {
  const std::size_t offset = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  std::string reason = e.what();
  if (const auto at = reason.find("column"); at != std::string::npos) {
    if (const auto colon = reason.find(": ", at); colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    }
  }
  std::ostringstream out;
  out << source << ":" << line << ":" << (offset - lineStart + 1) << ": not valid JSON: " << reason;
  return out.str();
}

std::string jsonErrorMessage(const nlohmann::json::exception& e, std::string_view source) {
  std::string reason = e.what();
  if (reason.starts_with("[json.exception.")) {
    if (const auto end = reason.find("] "); end != std::string::npos) reason.erase(0, end + 2);
  }
  return std::string(source) + ": not valid JSON: " + reason;
}
