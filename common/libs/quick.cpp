/*
 * Builds a bare scene straight on engine objects. newGame sets the screen values, makes the
 * viewport and the layer and opens the window; the other functions make props, layers, fonts and
 * threads for it. The shapes draw through a deck callback that reads the prop's fields at that
 * moment, while text comes from the text deck's box. A prop joins a layer through setLayer;
 * newGame does not touch the render table, so its layer still has to be added with pushLayer.
 */
#include "common/libs/quick.h"

#include "common/libs/safe.h"
#include "common/objects/thread.h"
#include "common/platform/environment.h"
#include "engine/host.h"
#include "engine/renderTable.h"
#include "engine/viewport.h"

#include <SDL.h>

namespace nimbo {

std::string GAME_NAME;

namespace quick {

std::shared_ptr<engine::Layer> layer;

namespace {
constexpr int kCircleSegments = 64;
engine::Color colorOf(double r, double g, double b, double a) {
    return {float(r), float(g), float(b), float(a)};
}
} // namespace

// The object must already be owned by a shared_ptr, since joining a layer goes through
// shared_from_this. Passing null only takes it off its current layer.
void setLayer(engine::Prop& object, const std::shared_ptr<engine::Layer>& target) {
    engine::Layer* current = object.layer();
    if (current == target.get()) return;
    if (current) current->removeProp(&object);
    if (target)
        target->insertProp(std::static_pointer_cast<engine::Prop>(object.shared_from_this()));
}

std::function<void(const std::shared_ptr<engine::Layer>&)>
addSetLayerMethod(const std::shared_ptr<engine::Prop>& object) {
    // A strong pointer here would keep the object alive as long as the returned function; with a
    // weak one, a call after the object is gone does nothing.
    std::weak_ptr<engine::Prop> weak = object;
    return [weak](const std::shared_ptr<engine::Layer>& target) {
        if (auto prop = weak.lock()) setLayer(*prop, target);
    };
}

Circle::Circle(double radius) : mRadius(radius) {
    auto deck = std::make_shared<engine::DrawDeck>();
    deck->setRect({-radius, -radius, radius, radius});
    // The callback holds a bare this, so the deck must not draw once the Circle is gone. Colour
    // and radius are read at each draw, so the setters need not touch the deck.
    deck->setCallback([this](engine::Canvas& canvas, int) {
        canvas.setColor(mDrawColor);
        canvas.fillCircle({0, 0}, mRadius, kCircleSegments);
    });
    setDeck(deck);
}

void Circle::setColor(double r, double g, double b, double a) {
    mDrawColor = colorOf(r, g, b, a);
}

Rect::Rect() : mDeck(std::make_shared<engine::DrawDeck>()) {
    mDeck->setRect(mBounds);
    mDeck->setCallback([this](engine::Canvas& canvas, int) {
        canvas.setColor(mDrawColor);
        if (mFill)
            canvas.fillRect(mBounds.normalized());
        else
            canvas.strokeRect(mBounds.normalized());
    });
    setDeck(mDeck);
}

void Rect::setBounds(double left, double top, double right, double bottom) {
    mBounds = {left, top, right, bottom};
    // The callback draws mBounds, but the deck keeps its own rectangle; both must change together
    // or they would disagree.
    mDeck->setRect(mBounds);
}

void Rect::setColor(double r, double g, double b, double a) {
    mDrawColor = colorOf(r, g, b, a);
}

// Each call loads the file anew into a separate font. To share one font between text boxes, call
// this once and pass the result to the Textbox constructor.
std::shared_ptr<engine::Font> newFont(const std::string& filename, double size) {
    auto font = std::make_shared<engine::Font>();
    font->load(filename, FONT_CHARCODES, size, engine::Font::kDefaultDpi);
    return font;
}

Textbox::Textbox(std::shared_ptr<engine::Font> font) : mDeck(std::make_shared<engine::TextDeck>()) {
    box().setFont(std::move(font));
    box().setAlignment(engine::Align::Center);
    box().setYFlip(true);
    setDeck(mDeck);
}

void newGame(const std::string& name, double unitsX, double unitsY, int width, int height) {
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_ERROR);
    SCREEN_UNITS_X = unitsX;
    SCREEN_UNITS_Y = unitsY;
    SCREEN_WIDTH = width;
    SCREEN_HEIGHT = height;
    GAME_NAME = name;
    viewport = std::make_shared<engine::Viewport>();
    viewport->setSize(0, 0, width, height);
    viewport->setScale(unitsX, unitsY);
    // The viewport must exist by now: newLayer attaches it only when it is set, and a layer made
    // earlier would stay without it.
    layer = newLayer();
    engine::Host::instance().openDisplay(name, width, height);
}

std::shared_ptr<engine::Layer> newLayer() {
    auto made = std::make_shared<engine::Layer>();
    if (viewport) made->setViewport(viewport);
    return made;
}

std::shared_ptr<Circle> newCircle(double radius) {
    return std::make_shared<Circle>(radius);
}

std::shared_ptr<Rect> newRect() {
    return std::make_shared<Rect>();
}

void pushLayer(const std::shared_ptr<engine::Layer>& pass) {
    if (!pass) return;
    // Works on a copy of the list and sets it back with the new layer last. Duplicates are not
    // filtered, so pushing a layer twice lists it twice.
    auto layers = engine::RenderTable::instance().layers();
    layers.push_back(pass);
    engine::RenderTable::instance().setLayers(std::move(layers));
}

std::shared_ptr<Textbox> newTextbox(const std::string& fontFilename, double fontSize) {
    return std::make_shared<Textbox>(newFont(fontFilename, fontSize));
}

std::shared_ptr<Thread> thread(std::function<void()> function) {
    return std::make_shared<Thread>()->run(std::move(function));
}

} // namespace quick
} // namespace nimbo

NIMBO_MODULE("common.libs.quick") {}
