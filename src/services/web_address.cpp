/*
 * Checks an address in stages and stops at the first problem, returning it as a phrase that begins
 * with "it" or "its". The whole text is scanned for forbidden characters first, then the scheme is
 * matched, and last the part between the // and the path is split into host and port.
 * openWebAddress uses the same check as its gate and discards the wording.
 */
#include "services/web_address.h"

#include <cctype>

namespace {

constexpr std::size_t kMaxLength = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The scheme as written, for messages: "file" of "file:///etc".
std::string schemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  // A colon beyond index 16 is not taken as the end of a scheme, which keeps the quoted name
  // short. In "javascript:x" the colon is at 10, giving "javascript".
  if (colon == std::string_view::npos || colon == 0 || colon > 16) return {};
  return std::string(url.substr(0, colon));
}

bool isHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// "host", "host:port" or "[v6 literal]:port".
std::string authorityProblem(std::string_view authority) {
  if (authority.empty()) return "it has no host after the //";
  // Tested before the split at ':', or "name:word@host" would be reported as having a bad port.
  if (authority.find('@') != std::string_view::npos)
    return "it has a user name before the host ('@'), which can disguise where it leads";
  std::string_view host = authority;
  std::string_view port;
  if (host.front() == '[') {
    // For "[::1]:8080" the bracket closes at index 4, "::1" is checked character by character, and
    // ":8080" remains for the port. This is a test of allowed characters, not a full parse of the
    // address.
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return "its host opens '[' without closing it";
    for (char c : host.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
        return "its bracketed host is not an IPv6 address";
    std::string_view rest = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return "its host is followed by something other than a port";
      port = rest.substr(1);
      if (port.empty()) return "it has a ':' after the host but no port";
    }
  } else {
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return "it has a ':' after the host but no port";
    }
    if (host.empty()) return "it has no host after the //";
    for (char c : host)
      if (!isHostChar(c)) return "its host may hold only letters, digits, '-' and '.'";
  }
  if (!port.empty()) {
    // At most five digits keeps the value at 99999 or less, so it cannot overflow; "65536" passes
    // here and fails the range test below.
    if (port.size() > 5) return "its port is not a number from 1 to 65535";
    long value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c)))
        return "its port is not a number from 1 to 65535";
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return "its port is not a number from 1 to 65535";
  }
  return {};
}

}  // namespace

std::string webAddressProblem(std::string_view url) {
  if (url.empty()) return "it is empty";
  if (url.size() > kMaxLength)
    return "it is longer than " + std::to_string(kMaxLength) + " characters";
  for (std::size_t i = 0; i < url.size(); ++i) {
    // Plain char may be signed; without the cast a byte of 0x80 or more could turn negative and be
    // reported as a control character.
    const auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7F)
      return "it holds a control character at position " + std::to_string(i + 1);
    if (c == ' ') return "it holds a space at position " + std::to_string(i + 1);
    if (c >= 0x80)
      return "it holds a non-ASCII character at position " + std::to_string(i + 1) +
             " (percent-encode it)";
    if (c == '\\' || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
        c == '|' || c == '^')
      return std::string("it holds the character '") + static_cast<char>(c) + "' at position " +
             std::to_string(i + 1) + ", which an address may not hold unencoded";
  }
  std::size_t afterScheme = 0;
  if (startsWithNoCase(url, "https://")) {
    afterScheme = 8;
  } else if (startsWithNoCase(url, "http://")) {
    afterScheme = 7;
  } else {
    const std::string scheme = schemeOf(url);
    // In "example.com/a:b" the text before the colon holds a '/', so it is a path rather than a
    // scheme and gets the general message.
    if (!scheme.empty() && scheme.find('/') == std::string::npos)
      return "it must start with http:// or https://, not " + scheme + ":";
    return "it must start with http:// or https://";
  }
  const std::string_view rest = url.substr(afterScheme);
  // The host part ends at the first '/', '?' or '#', so an '@' in the path is accepted. With none
  // of them, end is npos and substr takes everything.
  const std::size_t end = rest.find_first_of("/?#");
  return authorityProblem(rest.substr(0, end));
}

bool openWebAddress(engine::PlatformServices& platform, const std::string& url) {
  if (!webAddressProblem(url).empty()) return false;
  return platform.openUrl(url);
}
