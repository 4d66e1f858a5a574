/*
 * Turns parameters into form-encoded text. encode walks an object or a list, makes each value a
 * text with textOf, escapes keys and values, and joins the pairs into one query string. escape
 * works byte by byte, so a UTF-8 letter beyond ASCII becomes several %XX groups.
 */
#include "common/libs/url.h"

#include "common/libs/log.h"
#include "common/libs/safe.h"

#include <nlohmann/json.hpp>

namespace nimbo::url {

namespace {
bool isPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The high four bits pick the first digit and the low four the second: 0xE9 gives %E9.
void appendEscaped(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return toText(value.get<double>());
    throw Error("url.encode: keys and values must be texts or numbers, got " + value.dump());
}
} // namespace

std::string escape(std::string_view text) {
    std::string out;
    // Three bytes for each input byte cover %XX; a line feed needs six, and the string then grows
    // by itself if it must.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "%0D%0A";
        } else if (c == ' ') {
            out += '+';
        } else if (isPlain(c)) {
            out += ch;
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string escape(double number) {
    return escape(toText(number));
}

Json escapeValue(const Json& value) {
    if (value.is_string() || value.is_number()) return escape(textOf(value));
    return value;
}

namespace {
// Appended piece by piece: GCC 12 at -O3 misreads a chain of string
// concatenations as overlapping copies (-Wrestrict).
void appendPair(std::string& out, const std::string& key, const std::string& value) {
    out += '&';
    out += key;
    out += '=';
    out += value;
}
} // namespace

std::string encode(const Json& table) {
    std::string out;
    if (table.is_object()) {
        for (const auto& [key, value] : table.items())
            appendPair(out, escape(std::string_view(key)), escape(textOf(value)));
    } else if (table.is_array()) {
        // A list's keys are its positions from 1.
        for (std::size_t i = 0; i < table.size(); ++i)
            appendPair(out, escape(double(i + 1)), escape(textOf(table[i])));
    } else if (!table.is_null()) {
        throw Error("url.encode: a table of parameters is needed, got " + table.dump());
    }
    // Each pair was written with a leading "&", so the first one is cut off here. An empty string
    // has nothing to cut, and substr(1) on it would throw.
    return out.empty() ? out : out.substr(1);
}

} // namespace nimbo::url

NIMBO_MODULE("common.libs.url") {}
