/*
 * Gives an engine-drawn object its layer, deck, visibility and colour operations, and builds the
 * plain prop on top of them. decorateProp installs the shared operations, then create wraps
 * destroy, adds setSize and runs the registered extensions. Layer membership follows two stored
 * values, the layer and the visible flag: setLayer and setVisible each update one and then insert
 * or remove the engine prop through showInLayer. destroy undoes this by leaving the layer and
 * dropping the deck.
 */
#include "common/objects/prop.h"

#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/layer.h"

#include <cmath>

namespace nimbo {

namespace {
std::vector<std::function<void(Context&, Prop&)>>& extensions() {
    static std::vector<std::function<void(Context&, Prop&)>> list;
    return list;
}
} // namespace

void addPropExtension(std::function<void(Context&, Prop&)> extension) {
    extensions().push_back(std::move(extension));
}

TextureLoader& propTextureLoader() {
    static TextureLoader loader = [](Context& context, const std::string& file) {
        return context.loadCached<engine::Texture>(file, "texture", file,
                                                   [&file] { return engine::Texture::load(file); });
    };
    return loader;
}

Prop::Prop() : Prop(std::make_shared<engine::Prop>()) {}

// The base class is initialised before mProp, so it gets a copy of the pointer before the
// parameter is moved from.
Prop::Prop(std::shared_ptr<engine::Prop> engineProp)
    : Transform(engineProp), mProp(std::move(engineProp)) {
    // Methods: the operations a kind leaves alone allocate nothing.
    setPriority.method([](BaseObject& self, int priority) {
        static_cast<Prop&>(self).mProp->setPriority(priority);
    });
    setColor.method([](BaseObject& self, double r, double g, double b, double a) {
        static_cast<Prop&>(self).mProp->setColor({float(r), float(g), float(b), float(a)});
    });
}

engine::Rect Prop::getBounds() const {
    return mProp->bounds().value_or(engine::Rect{});
}

engine::Vec2 Prop::getSize() const {
    forceUpdate();
    engine::Rect b = getBounds();
    // Absolute differences keep the size positive if the edges come back reversed: xMin 10 and
    // xMax -10 give a width of 20.
    return {std::abs(b.xMax - b.xMin), std::abs(b.yMax - b.yMin)};
}

// Padding comes from the caller alone; the stored mHitPadding is not added here.
bool Prop::inside(double x, double y, std::optional<double> pad) const {
    return mProp->inside({x, y}, pad.value_or(0));
}

ActionPtr Prop::seekColor(double r, double g, double b, double a, double length, Ease mode) {
    using engine::Attr;
    // The action drives the engine prop's own colour and bypasses setColor, so a kind that
    // replaced setColor does not see the change.
    auto action = engine::EaseAction::seek(
        mProp, {{Attr::ColorR, r}, {Attr::ColorG, g}, {Attr::ColorB, b}, {Attr::ColorA, a}}, length,
        mode);
    if (Context* c = context()) c->addAction(action);
    return action;
}

void Prop::showInLayer(bool shown) {
    if (!mLayer) return;
    if (shown)
        mLayer->engineLayer().insertProp(mProp);
    else
        mLayer->engineLayer().removeProp(mProp.get());
}

void Prop::leaveLayer() {
    showInLayer(false);
    mLayer.reset();
}

// The object must already be held by a shared_ptr, because shared_from_this is called below; a
// constructor cannot call this.
void decorateProp(Context& context, Prop& object) {
    decorateGroupChild(object);
    decorateTransform(context, object);
    decorateDragObject(object);
    object.mProp->setOwner(std::static_pointer_cast<Prop>(object.shared_from_this()));
    object.destroy.overrideMethod([](BaseObject& self, const Op<void()>::Super& super) {
        log::resv("destroy prop decoration");
        super();
        auto* p = static_cast<Prop*>(&self);
        p->mDeck.reset();
        p->mVisible = false;
        p->mHitPadding.reset();
        p->leaveLayer();
    });
    object.setBounds.method(
        [](BaseObject& self, double xMin, double yMin, double xMax, double yMax) {
            static_cast<Prop&>(self).mProp->setBounds({xMin, yMin, xMax, yMax});
        });
    object.setDeck.method([](BaseObject& self, std::shared_ptr<engine::Deck> deck) {
        auto& prop = static_cast<Prop&>(self);
        // Copied before the move below, which would leave nothing to remember.
        prop.mDeck = deck;
        prop.mProp->setDeck(std::move(deck));
    });
    object.setLayer.method([](BaseObject& self, std::shared_ptr<Layer> layer) {
        auto& prop = static_cast<Prop&>(self);
        if (layer == prop.mLayer) return;
        // Leaving comes first, since leaveLayer removes the prop through the old mLayer. A null
        // layer then just leaves the prop in none.
        prop.leaveLayer();
        prop.mLayer = std::move(layer);
        // A hidden prop stays out of its new layer until it is shown.
        prop.showInLayer(prop.mVisible);
    });
    object.setVisible.method([](BaseObject& self, bool visible) {
        auto& prop = static_cast<Prop&>(self);
        // The flag is kept even without a layer, so a later setLayer knows whether to insert the
        // prop.
        prop.mVisible = visible;
        prop.showInLayer(visible);
    });
}

void Prop::loadTexture(const std::string& file, std::optional<double> width,
                       std::optional<double> height) {
    util::affirmFile(file);
    Context* c = context();
    std::shared_ptr<engine::Texture> texture =
        c ? propTextureLoader()(*c, file) : engine::Texture::load(file);
    double fileWidth = texture->width(), fileHeight = texture->height();
    // With a 100 x 50 image and width 50, the quad spans x -25 to 25 and u 0 to 0.5; the height
    // stays 50, with v 0 to 1.
    double w = width.value_or(fileWidth), h = height.value_or(fileHeight);
    // A cut from the top-left corner at one unit a pixel: never a scale.
    engine::Quad quad{{-w / 2, -h / 2, w / 2, h / 2}, {0, 0, w / fileWidth, h / fileHeight}};
    auto deck = c ? c->newRaw<engine::QuadDeck>("deck", texture, quad)
                  : std::make_shared<engine::QuadDeck>(texture, quad);
    setDeck(deck);
}

std::shared_ptr<Prop> Prop::create(Context& context) {
    auto prop = std::make_shared<Prop>();
    decorateProp(context, *prop);
    prop->destroy.overrideMethod([](BaseObject& self, const Op<void()>::Super& super) {
        // The chain clears every operation, so the animation is stopped first.
        auto* p = static_cast<Prop*>(&self);
        p->stopAnim();
        super();
        p->mAnim.reset();
        p->mAnimPlayer.reset();
        p->mPushAnim = false;
        p->mSavedDeck.reset();
    });
    prop->getClassName.overrideMethod(
        [](BaseObject&, const Op<std::string()>::Super&) { return std::string("prop"); });
    prop->setSize.method([](BaseObject& self, double w, double h) {
        static_cast<Prop&>(self).setBounds(-w / 2, -h / 2, w / 2, h / 2);
    });
    // Extensions run last, so they can replace or wrap the operations set above; one added later
    // does not reach props already made.
    for (const auto& extension : extensions())
        extension(context, *prop);
    return prop;
}

NIMBO_MODULE("common.objects.prop") {
    contextMgr.registerFactoryMethod(newProp, Prop::create);
}

} // namespace nimbo
