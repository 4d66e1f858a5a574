/*
 * Keeps one shared DeviceInfo for the process and fills it from named text values. JSON passes
 * through deviceValuesFrom, which checks its shape, then through withDeviceValues, which checks
 * the keys and applies them to a copy; setDeviceValues stores that copy back. newGuid reads the
 * same shared record, so a guid set this way fixes what it returns.
 */
#include "engine/device.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>

namespace engine {

DeviceInfo& device() {
    static DeviceInfo info;
    return info;
}

std::string newGuid() {
    if (!device().guid.empty()) return device().guid;
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t high = generator(), low = generator();
    // Bits 12 to 15 become the first digit of the third group: 0xABCD turns into 0x4BCD.
    high = (high & ~0xF000ull) | 0x4000ull;     // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, A or B.
    low = (low & ~(3ull << 62)) | (2ull << 62); // RFC 4122 variant
    // Room for 32 digits, four dashes and the closing null.
    char text[37];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", unsigned(high >> 32),
                  unsigned((high >> 16) & 0xFFFF), unsigned(high & 0xFFFF), unsigned(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

namespace {

// The result points into the given info, which must outlive it. Null means the key names no text
// field, and that includes "connection".
std::string* textField(DeviceInfo& info, const std::string& key) {
    if (key == "documents") return &info.documentsDir;
    if (key == "appId") return &info.appId;
    if (key == "appVersion") return &info.appVersion;
    if (key == "appName") return &info.appName;
    if (key == "osBrand") return &info.osBrand;
    if (key == "osVersion") return &info.osVersion;
    if (key == "uniqueId") return &info.uniqueId;
    if (key == "guid") return &info.guid;
    if (key == "abi") return &info.abi;
    if (key == "brand") return &info.brand;
    if (key == "deviceName") return &info.deviceName;
    if (key == "manufacturer") return &info.manufacturer;
    if (key == "model") return &info.model;
    if (key == "product") return &info.product;
    return nullptr;
}

Connection connectionOf(const std::string& text) {
    if (text == "wifi") return Connection::Wifi;
    if (text == "wwan") return Connection::Wwan;
    if (text == "none") return Connection::None;
    if (text == "other") return Connection::Other;
    throw DeviceValuesError(
        "\"connection\" must be \"wifi\", \"wwan\", \"none\" or \"other\", got \"" + text + "\"");
}

} // namespace

DeviceValues deviceValuesFrom(const nlohmann::json& object) {
    if (!object.is_object())
        throw DeviceValuesError(std::string("device values must be an object of texts, got ") +
                                object.dump());
    DeviceValues values;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string())
            throw DeviceValuesError(std::string(1, '"') + key + "\" must be a text, got " +
                                    value.dump());
        values.emplace_back(key, value.get<std::string>());
    }
    return values;
}

// Works on its own copy, so a throw halfway leaves the caller's record as it was. A key listed
// twice takes its last value.
DeviceInfo withDeviceValues(DeviceInfo next, const DeviceValues& values) {
    for (const auto& [key, text] : values) {
        if (key == "connection") {
            next.connection = connectionOf(text);
        } else if (std::string* field = textField(next, key)) {
            *field = text;
        } else {
            throw DeviceValuesError("unknown device value \"" + key + "\"");
        }
    }
    return next;
}

void setDeviceValues(const DeviceValues& values) {
    device() = withDeviceValues(device(), values);
}

} // namespace engine
