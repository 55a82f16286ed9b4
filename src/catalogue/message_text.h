#pragma once
// How a message about a data file shows a value from it: a text quoted as JSON writes it (so it
// can be found in the file as it stands) and cut when long, never inside a character, since
// messages end up in JSON reports that must stay valid UTF-8; any other value by its kind; and
// where the file is not JSON at all. The catalogue loader, the beat-time string checks and the
// deployment settings all use it.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// `text` as a JSON string literal ("say \"hi\"\n"), showing at most `maxBytes` bytes of it. A
// longer text is cut at the last character boundary that fits and ends in "..." inside the
// quotes. Bytes that are not UTF-8 show as U+FFFD.
std::string quotedText(std::string_view text, std::size_t maxBytes);

// "an object", "an array", "a text", "a number", "a true/false value" or "null".
const char* jsonKind(const nlohmann::json& value);

// A value as a message shows it: a text as `the text "..."` (cut as quotedText does), a number,
// true, false or null as written, an object or an array by its kind.
std::string describeJsonValue(const nlohmann::json& value, std::size_t maxBytes);

// A JSON syntax error as an author wants it: "<source>:<line>:<column>: not valid JSON: <reason>",
// the line and column counted in `text` (the library only gives a byte offset), the reason
// without the library's own head ("[json.exception.parse_error.101] parse error at ...").
std::string jsonSyntaxErrorMessage(std::string_view text, const nlohmann::json::parse_error& e,
                                   std::string_view source);

// Any other refusal of the JSON parser, such as a number too large for any number type, which
// it throws as out_of_range rather than as a syntax error: "<source>: not valid JSON: number
// overflow parsing '1e999'" (the library's own tag left out).
std::string jsonErrorMessage(const nlohmann::json::exception& e, std::string_view source);
