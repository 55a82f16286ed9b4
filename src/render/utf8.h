#pragma once
// UTF-8 to code points. A malformed sequence (a stray continuation byte, a cut-off or overlong
// sequence, a surrogate or a value past U+10FFFF) becomes one U+FFFD and decoding goes on.

#include <string>
#include <string_view>

namespace render {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

}  // namespace render
