/*
 * Registers the factory for a rectangle that takes the screen bounds as they stand at creation; it
 * does not follow a later change of those bounds.
 */
#include "objects/sky.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

NIMBO_MODULE("objects.sky") {
    contextMgr.registerFactoryMethod(newBlueSky, [](Context& context) {
        auto sky = Rect::create(context);
        auto [xMin, yMin, xMax, yMax] = util::getScreenRect();
        sky->setBounds(xMin, yMin, xMax, yMax);
        sky->setColor(kSkyColor[0], kSkyColor[1], kSkyColor[2], kSkyColor[3]);
        return sky;
    });
}

} // namespace nimbo
