#pragma once
// Message digests of the platform.
#include <string>
#include <string_view>

namespace engine {

// The SHA-1 digest of the bytes as 40 lowercase hexadecimal digits.
std::string sha1Hex(std::string_view bytes);

} // namespace engine
