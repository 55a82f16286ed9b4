// Values from data files as messages show them: quoted as JSON, cut at a character boundary,
// and named by their kind.
#include "catalogue/message_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace {

TEST(MessageText, QuotesAndCutsWithoutSplittingOrDroppingACharacter) {
  const std::string e = "\xC3\xA9";             // é, two bytes
  const std::string note = "\xE2\x99\xAA";      // ♪, three bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // 𝄞, four bytes
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string shown;
  };
  const Case cases[] = {
      {"abc", 3, "\"abc\""},
      {"abcd", 3, "\"abc...\""},
      {"", 0, "\"\""},
      {"abc", 0, "\"...\""},
      {"say \"hi\"\n\t\x01", 20, "\"say \\\"hi\\\"\\n\\t\\u0001\""},
      // A character that ends right at the cut fits and stays.
      {"ab" + e + "cd", 4, "\"ab" + e + "...\""},
      // One that would straddle the cut goes whole, for every length of character.
      {"abc" + e, 4, "\"abc...\""},
      {"ab" + note + "d", 4, "\"ab...\""},
      {"a" + clef + "b", 4, "\"a...\""},
      {"a" + clef + "b", 5, "\"a" + clef + "...\""},
      // Broken UTF-8 cannot pull the cut back more than a character's length, and shows as
      // U+FFFD rather than making the message invalid.
      {"ab\x80\x80\x80\x80\x80", 5, "\"ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD...\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string shown = quotedText(c.text, c.maxBytes);
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(json::parse(shown, nullptr, false).is_discarded()) << "valid UTF-8 and JSON";
  }
}

TEST(MessageText, NamesEachKindOfValue) {
  struct Case {
    json value;
    std::string kind;
    std::string described;
  };
  const Case cases[] = {
      {json::object({{"a", 1}}), "an object", "an object"},
      {json::array({1, 2}), "an array", "an array"},
      {"abcdef", "a text", "the text \"abc...\""},
      {-1, "a number", "-1"},
      {7u, "a number", "7"},
      {0.25, "a number", "0.25"},
      {true, "a true/false value", "true"},
      {nullptr, "null", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(jsonKind(c.value), c.kind);
    EXPECT_EQ(describeJsonValue(c.value, 3), c.described);
  }
}

}  // namespace
