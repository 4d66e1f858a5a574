#pragma once
// A text box: a string in a font laid out in a rectangle around the box's
// origin. Lines break at "\n" and wrap at the rectangle's width (at spaces,
// inside a word only when the word alone is too wide), each line aligned,
// the first line at the rectangle's top. Colour spans of the string (see
// textMarkup.h) are drawn in their colours; the rest in the box's colour.
// One world unit is one font pixel; with the y flip on (the default) the text
// is upright in a y-up world.
#include "engine/deck.h"
#include "engine/font.h"
#include "engine/textMarkup.h"
#include "engine/texture.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

enum class Align { Left, Center, Right };

// Where the box's local coordinates land on the display: pixel = m * local + t.
struct TextTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0; // x' = a x + c y + tx, y' = b x + d y + ty
};

class TextBlock {
  public:
    TextBlock() = default;
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // The font to draw with; shared, as fonts are cached resources. Default none (nothing drawn).
    void setFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& font() const { return mFont; }
    // The string, markup included.
    void setString(const std::string& text);
    const std::string& string() const { return mSource; }
    // The rectangle from (-width/2, -height/2) to (width/2, height/2). A width
    // of 0 does not wrap; a height of 0 does not cut lines off. Default 0 x 0.
    void setRect(double width, double height);
    double width() const { return mWidth; }
    double height() const { return mHeight; }
    // Left by default.
    void setAlignment(Align align);
    Align alignment() const { return mAlign; }
    // With the flip on (default) lines run down a y-up world.
    void setYFlip(bool flip) { mYFlip = flip; }
    bool yFlip() const { return mYFlip; }

    // The laid-out lines (markup removed), for tests and debug outlines.
    const std::vector<std::string>& lines();

    // Draws the text. `color` is the box's colour, premultiplied (r, g, b
    // already scaled by a); spans keep their colours and take only its alpha.
    void draw(SDL_Renderer* renderer, const TextTransform& toPixels, const float color[4]);

  private:
    struct Line {
        std::size_t begin, end; // bytes of the plain text
    };
    void layout();
    void wrapParagraph(std::size_t begin, std::size_t end);
    int measure(std::size_t begin, std::size_t end) const;
    void render();

    std::shared_ptr<Font> mFont;
    // Widths of texts measured in the font, kept across layouts (a console
    // that gains a line keeps its other lines), for the font opened as noted
    // (it may be opened again with another size).
    struct WidthsOf {
        TTF_Font* handle = nullptr;
        std::string file;
        double point = 0;
        int dpi = 0;
    };
    mutable WidthsOf mWidthsOf;
    mutable std::unordered_map<std::string, int> mWidths;
    std::string mSource;
    MarkedText mMarked;
    double mWidth = 0, mHeight = 0;
    Align mAlign = Align::Left;
    bool mYFlip = true;

    bool mDirty = true;
    std::vector<Line> mLines;
    std::vector<std::string> mLineTexts;
    // Rendered pixels: the box-coloured glyphs in white, the span glyphs in
    // their colours (none when the string has no spans). As textures, their
    // uploads go with the display's renderer.
    std::shared_ptr<Texture> mPlain;
    std::shared_ptr<Texture> mSpans;
    double mLeft = 0, mTop = 0; // the images' top-left corner in box units (y up)
};

// A deck that draws a text box: every index shows it; its bounds are the
// text rectangle.
class TextDeck : public Deck {
  public:
    TextDeck() : mBox(std::make_shared<TextBlock>()) {}
    TextBlock& box() const { return *mBox; }

    void draw(DrawTarget& target, int index) const override;
    std::optional<Rect> bounds(int index) const override;

  private:
    std::shared_ptr<TextBlock> mBox;
};

} // namespace engine
