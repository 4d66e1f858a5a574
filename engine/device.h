#pragma once
// What the host knows of the device it runs on, or stands in for: the view
// size of the graphics device, the retina flag, the documents folder, and the
// values a phone or tablet reports about itself and its app. A value left
// empty is one the platform does not report.
#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The device's network connection as the platform reports it.
enum class Connection {
    None,  // no connection
    Wifi,  // a wireless local network
    Wwan,  // mobile data
    Other, // a kind the platform names but is neither of the two
};

struct DeviceInfo {
    int viewWidth = 1280; // the graphics device's view size in pixels
    int viewHeight = 720;
    bool retina = true;
    std::string documentsDir; // empty: the working folder; "UNKNOWN": the platform has none

    std::string appId;      // the app's identifier
    std::string appVersion; // the app's version
    std::string appName;    // the app's display name
    std::string osBrand;    // the operating system's brand name
    std::string osVersion;  // the operating system's version
    std::string uniqueId;   // the device's unique id
    std::string guid;       // when set, every GUID made is this text (repeatable runs)
    Connection connection = Connection::Wifi;
    // Android devices only.
    std::string abi, brand, deviceName, manufacturer, model, product;
};

DeviceInfo& device();

// A new GUID: the fixed one when `guid` is set, else a random version-4 UUID
// in upper case ("8E0C1F2A-...").
std::string newGuid();

struct DeviceValuesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Named values, each a text: "documents", "appId", "appVersion", "appName",
// "osBrand", "osVersion", "uniqueId", "guid", "connection" ("wifi", "wwan",
// "none" or "other"), "abi", "brand", "deviceName", "manufacturer", "model",
// "product".
using DeviceValues = std::vector<std::pair<std::string, std::string>>;

// The values of a JSON object of texts; throws DeviceValuesError otherwise.
DeviceValues deviceValuesFrom(const nlohmann::json& object);
// Sets the values. Throws DeviceValuesError naming the first unknown key or
// bad value, before changing anything.
void setDeviceValues(const DeviceValues& values);
// The same values applied to a copy of `base`, which is returned.
DeviceInfo withDeviceValues(DeviceInfo base, const DeviceValues& values);

} // namespace engine
