/*
 * Holds the one configuration table and counts each call of config(), which tells a ConfigSwitch
 * that its cached value may be stale. The typed readers go through find, which reaches the table
 * without counting, so plain lookups leave the switches' caches valid.
 */
#include "common/libs/config.h"

#include <nlohmann/json.hpp>

namespace nimbo {

namespace {
Json& table() {
    static Json table = Json::object();
    return table;
}
// How many times the table was handed out for change.
std::atomic<std::uint64_t> tableChanges{1};

const Json* find(std::string_view key) {
    const Json& table = nimbo::table();
    if (!table.is_object()) return nullptr;
    auto it = table.find(key);
    return it == table.end() ? nullptr : &*it;
}
} // namespace

Json& config() {
    tableChanges.fetch_add(1, std::memory_order_relaxed);
    return table();
}

// The count starts at 1 and mRead at 0, so the first call looks the key up. At count 5 a true
// value is stored as 11: 11 >> 1 gives back 5 and the low bit gives true.
bool ConfigSwitch::operator()() const {
    const std::uint64_t changes = tableChanges.load(std::memory_order_relaxed);
    const std::uint64_t read = mRead.load(std::memory_order_relaxed);
    if (read >> 1 == changes) return read & 1;
    const bool value = configFlag(mKey);
    mRead.store(changes << 1 | std::uint64_t(value), std::memory_order_relaxed);
    return value;
}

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
    // A table that is not an object is replaced by an empty one, losing its old value, since a
    // text key can only be set on an object.
    if (!config().is_object()) config() = Json::object();
    config()[std::string(key)] = std::move(value);
}

void configSet(std::string_view key, bool value) {
    configSet(key, Json(value));
}

} // namespace nimbo
