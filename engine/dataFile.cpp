#include "engine/dataFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

namespace {

// Whether the text opens lists or objects deeper than `limit` anywhere outside
// its strings and comments. Up to the first fault of a text its reading here
// agrees with the parser's, so a text that passes cannot parse any deeper.
bool nestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    for (std::size_t i = 0, n = text.size(); i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

Json parseData(const std::string& text, const std::string& name) {
    // Code that walks a document recurses, so a deep one is refused here,
    // before it can overflow the stack. The parser's depth check costs a
    // call for every value, so it runs only on a text that nests too deep
    // (it then names the parse error or the depth, whichever comes first).
    const Json::parser_callback_t depthLimit = [&name](int depth, Json::parse_event_t event,
                                                       Json&) {
        if (depth >= kMaxDataDepth && (event == Json::parse_event_t::object_start ||
                                       event == Json::parse_event_t::array_start))
            throw std::runtime_error(name + ": nested deeper than " +
                                     std::to_string(kMaxDataDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(text, nestsDeeperThan(text, kMaxDataDepth) ? depthLimit : nullptr, true,
                           true);
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset; turn it into a line and column.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        auto colon = what.find(": ");
        throw std::runtime_error(name + ": parse error at line " + std::to_string(line) +
                                 ", column " + std::to_string(column) + ": " +
                                 (colon == std::string::npos ? what : what.substr(colon + 2)));
    } catch (const Json::exception& e) {
        // Other faults of the text (a number too large for a double) name the file too.
        throw std::runtime_error(name + ": " + e.what());
    }
}

std::string shortText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + "...";
}

std::string shortDump(const Json& value, std::size_t limit) {
    return shortText(value.dump(), limit);
}

Json readDataFile(const std::filesystem::path& file) {
    return parseData(readFile(file), file.string());
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& contents) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(contents.data(), std::streamsize(contents.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

} // namespace engine
