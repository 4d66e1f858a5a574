/*
 * Prepares engine fonts and shares them within a context. loadFont asks the context's cache first;
 * on a miss it makes a Font through newFont, which records it in the context, and fills it with
 * loadFromTTF. Destroying the Font lets go of its engine font, so getFont returns null from then
 * on.
 */
#include "common/objects/font.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

Font::Font() {
    getClassName.override([](const auto&) { return std::string("font"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mFont.reset();
        mPoint = 0;
    });
}

void Font::loadFromTTF(const std::string& filename, const std::string& charcodes, double point,
                       int dpi) {
    mPoint = point;
    mDpi = dpi;
    auto font =
        context() ? context()->newRaw<engine::Font>("font") : std::make_shared<engine::Font>();
    try {
        font->load(filename, charcodes, point, dpi);
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
    // Set only once load has succeeded, so a failed load leaves the previous engine font in place.
    mFont = font;
}

void Font::loadSerialized(const std::string& name, double point, int dpi) {
    mPoint = point;
    mDpi = dpi;
    // Checked first, so a missing file raises its own error instead of the one below.
    util::affirmFile(name);
    throw Error("cannot load baked font \"" + name + "\": only TrueType fonts are drawn");
}

std::shared_ptr<Font> loadFont(Context& context, const std::string& file, double point,
                               const std::optional<std::string>& charcodes) {
    return context.loadCached<Font>(Context::fontKey(file, point, charcodes),
                                    Context::fontKindLabel(point, charcodes), file, [&] {
                                        auto font = newFont(context);
                                        // An error here leaves loadCached before it stores
                                        // anything, so the next call with this key tries again.
                                        font->loadFromTTF(
                                            file, charcodes.value_or(DEFAULT_CHARCODES), point);
                                        return font;
                                    });
}

NIMBO_MODULE("common.objects.font") {
    contextMgr.registerFactoryMethod(newFont, [](Context&) { return std::make_shared<Font>(); });
}

} // namespace nimbo
