#pragma once
// What the host knows of the device it runs on, or stands in for: the view
// size of the graphics device, the retina flag, the documents folder.
#include <string>

namespace engine {

struct DeviceInfo {
    int viewWidth = 1280; // the graphics device's view size in pixels
    int viewHeight = 720;
    bool retina = true;
    std::string documentsDir; // empty: the working folder
};

DeviceInfo& device();

} // namespace engine
