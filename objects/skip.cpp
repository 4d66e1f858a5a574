/*
 * Registers the factory that turns a plain text box into the skip control by setting its class
 * name, font, size, colour and text, and returns it without a position or layer.
 */
#include "objects/skip.h"

#include "common/objects/contextMgr.h"
#include "common/objects/font.h"

namespace nimbo {

NIMBO_MODULE("objects.skip") {
    contextMgr.registerFactoryMethod(newSkip, [](Context& context) {
        auto skip = Textbox::create(context);
        skip->getClassName.override([](const auto&) { return std::string("skip"); });
        skip->setFont(loadFont(context, "resources/TOONISH.ttf", 20));
        skip->setAlignment(engine::Align::Left);
        skip->setSize(150, 65);
        skip->setColor(0.1, 0.1, 0.1, 0.9);
        skip->setString("skip...");
        return skip;
    });
}

} // namespace nimbo
