#pragma once
// Form encoding of request parameters.
#include "common/libs/config.h"

#include <string>
#include <string_view>

namespace nimbo::url {

// The form encoding of one text: line feeds become CR LF, every byte but an
// ASCII letter, digit or space becomes %XX (upper-case hex), spaces become "+".
// Unlike most encoders this also escapes "-", "_", "." and "~".
std::string escape(std::string_view text);
// A number is written as text first (up to 14 significant digits).
std::string escape(double number);
// A text or number value escaped; any other value (an absent one) comes back unchanged.
Json escapeValue(const Json& value);

// The query string of a table of parameters: "key=value" pairs of escaped
// texts joined by "&", in the table's own order; "" for an empty table.
// Keys and values must be texts or numbers; throws otherwise.
std::string encode(const Json& table);

} // namespace nimbo::url
