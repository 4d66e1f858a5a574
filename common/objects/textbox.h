#pragma once
// A Textbox: a prop that draws a string in a font, laid out in its text
// rectangle. Colour spans in the string ("<c:F80>...<c>") are drawn by the
// engine's text box; the rest takes the prop's colour (setColor).
#include "common/objects/font.h"
#include "common/objects/prop.h"
#include "engine/textBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace nimbo {

class Textbox : public Prop {
  public:
    Textbox();

    // The value last given to setString or setText, as it was given.
    const Json& getText() const { return *mText; }
    // Draws with the font's engine font (its point size and dpi).
    void setFont(const std::shared_ptr<Font>& font);
    // Shows the text form of the value (a number in decimal with up to 14
    // significant digits) and remembers the value.
    void setString(const Json& value);
    // The same for text and numbers, kept as the same values (callers need
    // not see the JSON library).
    void setString(const char* text);
    void setString(const std::string& text);
    template <typename T>
    requires std::is_arithmetic_v<T>
    void setString(T value) {
        if constexpr (std::is_same_v<T, bool>)
            setBoolean(value);
        else if constexpr (std::is_floating_point_v<T>)
            setNumber(double(value));
        else if constexpr (std::is_signed_v<T>)
            setInteger(std::int64_t(value));
        else
            setUnsigned(std::uint64_t(value));
    }
    template <typename T> void setText(const T& value) { setString(value); }
    // Left (the default), centre or right justification of each line.
    void setAlignment(engine::Align align);
    // The text box's own engine box (tests, layout queries).
    engine::TextBlock& textBox() const { return mDeck->box(); }

    // What newTextbox makes: a decorated prop drawing the text box, upright
    // in the y-up world, left-justified.
    static std::shared_ptr<Textbox> create(Context& context);
    // Gives a text box of a derived kind what create gives a new one.
    static void setUpTextbox(Context& context, Textbox& box);

    ~Textbox() override;

  private:
    void setBoolean(bool value);
    void setNumber(double value);
    void setInteger(std::int64_t value);
    void setUnsigned(std::uint64_t value);

    std::shared_ptr<engine::TextDeck> mDeck;
    std::unique_ptr<Json> mText; // never null
};

inline const FactoryMethod<Textbox> newTextbox{"newTextbox"};

} // namespace nimbo
