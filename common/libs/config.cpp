#include "common/libs/config.h"

#include <nlohmann/json.hpp>

namespace nimbo {

Json& config() {
    static Json table = Json::object();
    return table;
}

namespace {
const Json* find(std::string_view key) {
    const Json& table = config();
    if (!table.is_object()) return nullptr;
    auto it = table.find(key);
    return it == table.end() ? nullptr : &*it;
}
} // namespace

bool configFlag(std::string_view key) {
    const Json* v = find(key);
    return v && v->is_boolean() && v->get<bool>();
}

double configNumber(std::string_view key, double fallback) {
    const Json* v = find(key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

std::string configString(std::string_view key, const std::string& fallback) {
    const Json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

void configSet(std::string_view key, Json value) {
    if (!config().is_object()) config() = Json::object();
    config()[std::string(key)] = std::move(value);
}

void configSet(std::string_view key, bool value) {
    configSet(key, Json(value));
}

} // namespace nimbo
