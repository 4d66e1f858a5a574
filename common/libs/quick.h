#pragma once
// Quick set-up of a bare engine scene without contexts, decorations or
// screens: a window with a viewport and a layer, plain props that draw a
// circle or a rectangle, a text box, a font, a render pass and a coroutine.
// Its objects are plain engine objects, recorded by no context and not
// registered with navMgr.
#include "engine/deck.h"
#include "engine/font.h"
#include "engine/layer.h"
#include "engine/prop.h"
#include "engine/textBlock.h"

#include <functional>
#include <memory>
#include <string>

namespace nimbo {

class Thread;

// The name of the game that newGame set up.
extern std::string GAME_NAME;

namespace quick {

// The layer that newGame makes on the global viewport.
extern std::shared_ptr<engine::Layer> layer;

// Prop's layer rule for a plain engine prop: nothing when the layer is the
// current one; otherwise leave the current layer and, if a layer is given, join it.
void setLayer(engine::Prop& object, const std::shared_ptr<engine::Layer>& layer);

// Gives an object setLayer(layer) with Prop's rule (the object is held weakly).
std::function<void(const std::shared_ptr<engine::Layer>&)>
addSetLayerMethod(const std::shared_ptr<engine::Prop>& object);

// A plain engine prop with setLayer.
class LayerProp : public engine::Prop {
  public:
    void setLayer(const std::shared_ptr<engine::Layer>& layer) { quick::setLayer(*this, layer); }
};

// A prop that fills a circle in its drawing colour (white at first).
class Circle : public LayerProp {
  public:
    explicit Circle(double radius);
    // The drawing colour; the prop's own colour stays.
    void setColor(double r, double g, double b, double a);
    // The radius drawn; the deck's rectangle stays as made.
    void setRadius(double radius) { mRadius = radius; }

  private:
    engine::Color mDrawColor;
    double mRadius;
};

// A prop drawn like the framework's Rect: corners (-64, -64) to (64, 64),
// white, filled.
class Rect : public LayerProp {
  public:
    Rect();
    // The corners of the rectangle drawn (also the deck's rectangle).
    void setBounds(double left, double top, double right, double bottom);
    // The drawing colour; the prop's own colour stays.
    void setColor(double r, double g, double b, double a);
    // Filled (the default) or outlined.
    void setFill(bool fill) { mFill = fill; }

  private:
    std::shared_ptr<engine::DrawDeck> mDeck;
    engine::Rect mBounds{-64, -64, 64, 64};
    engine::Color mDrawColor;
    bool mFill = true;
};

// A prop that shows an engine text box (centre-justified, upright in the y-up world).
class Textbox : public LayerProp {
  public:
    explicit Textbox(std::shared_ptr<engine::Font> font);
    engine::TextBlock& box() const { return mDeck->box(); }
    void setString(const std::string& text) { box().setString(text); }
    // The text rectangle, centred on the prop (0 wide: no wrapping).
    void setRect(double width, double height) { box().setRect(width, height); }

  private:
    std::shared_ptr<engine::TextDeck> mDeck;
};

// The characters newFont prepares.
inline constexpr const char* FONT_CHARCODES =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?()&/-";

// An engine font from a TrueType file at the point size and 163 dpi. Throws
// naming the file when it is missing or not a font.
std::shared_ptr<engine::Font> newFont(const std::string& filename, double size);

// Engine log level errors only; sets SCREEN_UNITS_X, SCREEN_UNITS_Y,
// SCREEN_WIDTH, SCREEN_HEIGHT and GAME_NAME; makes the global viewport (width
// by height pixels showing unitsX by unitsY units) and quick::layer on it; opens
// a window titled `name` of width by height pixels.
void newGame(const std::string& name, double unitsX, double unitsY, int width, int height);
// A plain 2D engine layer (on the global viewport when there is one).
std::shared_ptr<engine::Layer> newLayer();
std::shared_ptr<Circle> newCircle(double radius);
std::shared_ptr<Rect> newRect();
// Adds the layer to the engine's render passes.
void pushLayer(const std::shared_ptr<engine::Layer>& layer);
// A text box in newFont(fontFilename, fontSize).
std::shared_ptr<Textbox> newTextbox(const std::string& fontFilename, double fontSize);
// Runs the function in a new coroutine, resumed once per frame from the next
// one; returns its thread (recorded by no context).
std::shared_ptr<Thread> thread(std::function<void()> function);

} // namespace quick
} // namespace nimbo
