#include "engine/device.h"

namespace engine {

DeviceInfo& device() {
    static DeviceInfo info;
    return info;
}

} // namespace engine
