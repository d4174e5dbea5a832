#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pdf_engine {

// The one UTF-8 decoder of the engine: the engine links none of the application's packages.
// Both throw EngineError("Text is not valid UTF-8") on a malformed or cut-off sequence, an
// overlong form, a surrogate or a code point above U+10FFFF.

// The code point that starts at `at`, with `at` moved past it; `at` must be inside the text.
char32_t decodeUtf8At(std::string_view text, std::size_t& at);

// The whole text as code points.
std::u32string decodeUtf8(std::string_view text);

}  // namespace pdf_engine
