#pragma once
// A Textbox: a prop that draws a string in a font, laid out in its text
// rectangle. Colour spans in the string ("<c:F80>...<c>") are drawn by the
// engine's text box; the rest takes the prop's colour (setColor).
#include "common/objects/font.h"
#include "common/objects/prop.h"
#include "engine/textBlock.h"

#include <memory>
#include <nlohmann/json.hpp> // the text value kept, and callers' conversions to it

namespace nimbo {

class Textbox : public Prop {
  public:
    Textbox();

    // The value last given to setString or setText, as it was given.
    const Json& getText() const { return mText; }
    // Draws with the font's engine font (its point size and dpi).
    void setFont(const std::shared_ptr<Font>& font);
    // Shows the text form of the value (a number in decimal with up to 14
    // significant digits) and remembers the value.
    void setString(const Json& value);
    void setText(const Json& value) { setString(value); }
    // Left (the default), centre or right justification of each line.
    void setAlignment(engine::Align align);
    // The text box's own engine box (tests, layout queries).
    engine::TextBlock& textBox() const { return mDeck->box(); }

    // What newTextbox makes: a decorated prop drawing the text box, upright
    // in the y-up world, left-justified.
    static std::shared_ptr<Textbox> create(Context& context);
    // Gives a text box of a derived kind what create gives a new one.
    static void setUpTextbox(Context& context, Textbox& box);

  private:
    std::shared_ptr<engine::TextDeck> mDeck;
    Json mText;
};

inline const FactoryMethod<Textbox> newTextbox{"newTextbox"};

} // namespace nimbo
