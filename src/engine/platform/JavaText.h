#pragma once
// Text between the engine's UTF-8 and Java's UTF-16. JNI's own UTF-8 calls use a modified form that takes
// no supplementary characters and no bytes that are not UTF-8 (a phone's CheckJNI aborts on them), so the
// bridge converts itself: what cannot be converted becomes U+FFFD, never an error.

#include <string>
#include <string_view>

namespace engine {

// Broken or overlong sequences, encoded surrogates and values past U+10FFFF each read as one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// A surrogate without its partner reads as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace engine
