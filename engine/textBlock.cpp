/*
 * Turns marked-up text into images and draws them in a box centred on the origin. The setters only
 * store values and mark the layout stale; lines and draw call layout, which wraps the paragraphs,
 * cuts what is too low and has render paint the rest. Plain glyphs are painted white into one
 * image and tinted when drawn, while coloured spans go into a second image with their own colours.
 * Lines are byte ranges into the parsed text, so they hold only until the string changes.
 */
#include "engine/textBlock.h"

#include "engine/batch.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx: in C3 A9, only A9 gives 0x80
// under the mask.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Cleared to fully transparent, which mergeOnto relies on when it compares opacity.
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Copies src onto dst at (x, y) where src is more opaque, so touching glyph
// boxes of neighbouring runs do not erase each other.
void mergeOnto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    for (int row = 0; row < argb->h; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= dst->h) continue;
        // The pitch is in bytes and may be more than four times the width, so rows are stepped on
        // byte pointers.
        auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                     row * argb->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int col = 0; col < argb->w; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= dst->w) continue;
            // The top eight bits are the alpha in this format; on equal alpha the pixel already
            // there stays.
            if ((from[col] >> 24) > (to[dx] >> 24)) to[dx] = from[col];
        }
    }
    SDL_FreeSurface(argb);
}

// Values outside 0 to 1 are clamped before the cast, which would wrap them otherwise; 0.5 gives
// 127.5 and rounds to 128.
Uint8 byte(double v) {
    return Uint8(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
} // namespace

void TextBlock::setFont(std::shared_ptr<Font> font) {
    mFont = std::move(font);
    mDirty = true;
}

void TextBlock::setString(const std::string& text) {
    mSource = text;
    mMarked = parseMarkup(text);
    mDirty = true;
}

// A width of 0 turns wrapping off and a height of 0 turns the cutting of lines off; negative
// values count as 0.
void TextBlock::setRect(double width, double height) {
    mWidth = std::max(0.0, width);
    mHeight = std::max(0.0, height);
    mDirty = true;
}

void TextBlock::setAlignment(Align align) {
    mAlign = align;
    mDirty = true;
}

const std::vector<std::string>& TextBlock::lines() {
    layout();
    return mLineTexts;
}

int TextBlock::measure(std::size_t begin, std::size_t end) const {
    if (end <= begin || !mFont || !mFont->handle()) return 0;
    const Font& font = *mFont;
    // Known widths are valid for one font setup only. The handle alone is not enough, since a new
    // font may get the address of a freed one.
    if (mWidthsOf.handle != font.handle() || mWidthsOf.file != font.fileName() ||
        mWidthsOf.point != font.point() || mWidthsOf.dpi != font.dpi()) {
        mWidths.clear();
        mWidthsOf = {font.handle(), font.fileName(), font.point(), font.dpi()};
    }
    // The range is measured as one string, because kerning can make it differ from the sum of its
    // letters.
    std::string part = mMarked.text.substr(begin, end - begin);
    if (auto known = mWidths.find(part); known != mWidths.end()) return known->second;
    int w = 0, h = 0;
    TTF_SizeUTF8(mFont->handle(), part.c_str(), &w, &h);
    if (mWidths.size() >= 4096) mWidths.clear(); // a bound for text that keeps changing
    mWidths.emplace(std::move(part), w);
    return w;
}

// Fills each line with as many words as fit. If "one two" fits but "one two three" does not, the
// lines are "one two" and "three", and the space between belongs to neither. An empty paragraph
// measures 0 and still gives a line, so blank lines are kept.
void TextBlock::wrapParagraph(std::size_t begin, std::size_t end) {
    const std::string& text = mMarked.text;
    if (mWidth <= 0 || measure(begin, end) <= mWidth) {
        mLines.push_back({begin, end});
        return;
    }
    std::size_t pos = begin;
    while (pos < end) {
        std::size_t lineEnd = pos; // end of the last word that fits
        std::size_t i = pos;
        while (i < end) {
            std::size_t j = i;
            while (j < end && text[j] == ' ')
                ++j; // spaces cost nothing at a break
            std::size_t wordEnd = j;
            while (wordEnd < end && text[wordEnd] != ' ')
                ++wordEnd;
            // No word after the spaces means only trailing spaces are left; they are not added to
            // the line.
            if (wordEnd == j || measure(pos, wordEnd) > mWidth) break;
            lineEnd = i = wordEnd;
        }
        if (lineEnd == pos) {
            // The word alone is too wide: break it between characters (at least one).
            std::size_t k = pos + 1;
            while (k < end && isContinuation(text[k]))
                ++k;
            // Taking one whole character even when it is too wide makes pos advance, so the loop
            // ends in any width.
            lineEnd = k;
            while (k < end) {
                std::size_t next = k + 1;
                while (next < end && isContinuation(text[next]))
                    ++next;
                if (measure(pos, next) > mWidth) break;
                lineEnd = k = next;
            }
        }
        mLines.push_back({pos, lineEnd});
        pos = lineEnd;
        while (pos < end && text[pos] == ' ')
            ++pos;
    }
}

void TextBlock::layout() {
    if (!mDirty) return;
    // Cleared before the work, so a missing font or a failed rendering is not tried again on each
    // call, only after the next change.
    mDirty = false;
    mLines.clear();
    mLineTexts.clear();
    mPlain.reset();
    mSpans.reset();
    if (!mFont || !mFont->handle()) return;

    const std::string& text = mMarked.text;
    std::size_t start = 0;
    // Runs at least once: an empty string gives one empty line, and a newline at the end gives an
    // empty last line.
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        wrapParagraph(start, end);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Lines below the rectangle are cut off; the first line always shows.
    const int skip = mFont->lineSkip(), height = mFont->height();
    if (mHeight > 0) {
        std::size_t fit = 1;
        // With a line skip of 20, a font height of 18 and a box height of 60, two lines need 38,
        // three need 58 and four need 78, so three stay. The small addend absorbs rounding.
        while (fit < mLines.size() && double(fit) * skip + height <= mHeight + 1e-9)
            ++fit;
        mLines.resize(std::min(fit, mLines.size()));
    }
    for (const Line& line : mLines)
        mLineTexts.push_back(text.substr(line.begin, line.end - line.begin));
    render();
}

void TextBlock::render() {
    int widest = 0;
    for (const Line& line : mLines)
        widest = std::max(widest, measure(line.begin, line.end));
    const int skip = mFont->lineSkip();
    const int w = mWidth > 0 ? int(std::ceil(mWidth)) : widest;
    // The last line takes the font height instead of the skip: three lines with skip 20 and height
    // 18 make 58.
    const int h = mLines.empty() ? 0 : int(mLines.size() - 1) * skip + mFont->height();
    if (w <= 0 || h <= 0) return;
    // The span glyphs get an image of their own only when the string has spans.
    bool hasSpans = false;
    for (const Line& line : mLines)
        for (std::size_t k = line.begin; k < line.end && !hasSpans; ++k)
            hasSpans = mMarked.colorOf[k] != 0;
    SDL_Surface* plain = newSurface(w, h);
    SDL_Surface* spans = hasSpans ? newSurface(w, h) : nullptr;
    if (!plain || (hasSpans && !spans)) {
        // SDL_FreeSurface accepts null, so both can be passed whichever one failed.
        SDL_FreeSurface(plain);
        SDL_FreeSurface(spans);
        return;
    }
    mLeft = -w / 2.0;
    // The y axis points up. With a set height the text hangs from the top edge of the box; without
    // one the image itself is centred.
    mTop = mHeight > 0 ? mHeight / 2 : h / 2.0;

    for (std::size_t i = 0; i < mLines.size(); ++i) {
        const Line& line = mLines[i];
        const int lw = measure(line.begin, line.end);
        // In a width of 200, a line of 150 starts at 0, 25 or 50 for left, centre and right.
        const int x0 = mAlign == Align::Left ? 0 : mAlign == Align::Center ? (w - lw) / 2 : w - lw;
        std::size_t run = line.begin;
        while (run < line.end) {
            std::size_t runEnd = run;
            const std::uint16_t colorIndex = mMarked.colorOf[run];
            // One run covers neighbouring bytes of one colour index; 0 means plain, and n stands
            // for entry n - 1 of the colours.
            while (runEnd < line.end && mMarked.colorOf[runEnd] == colorIndex)
                ++runEnd;
            std::string part = mMarked.text.substr(run, runEnd - run);
            SDL_Color color{255, 255, 255, 255};
            if (colorIndex) {
                const SpanColor& c = mMarked.colors[colorIndex - 1];
                color = {c.r, c.g, c.b, 255};
            }
            if (SDL_Surface* glyphs =
                    TTF_RenderUTF8_Blended(mFont->handle(), part.c_str(), color)) {
                // The run's place is the measured width of everything before it in the line. A run
                // that cannot be rendered is left out and the others keep their places.
                mergeOnto(colorIndex ? spans : plain, glyphs, x0 + measure(line.begin, run),
                          int(i) * skip);
                SDL_FreeSurface(glyphs);
            }
            run = runEnd;
        }
    }
    // Out of memory, the text is not drawn (fromSurface frees what it is given).
    try {
        mPlain = Texture::fromSurface(plain, "text");
    } catch (const std::exception&) {
        // The failed call has freed only the plain surface, so the other must be freed here.
        SDL_FreeSurface(spans);
        return;
    }
    if (!spans) return;
    try {
        mSpans = Texture::fromSurface(spans, "text spans");
    } catch (const std::exception&) {
        // Drawing the plain part alone would leave gaps where the coloured words belong, so
        // neither is kept.
        mPlain.reset();
    }
}

void TextBlock::draw(SDL_Renderer* renderer, const TextTransform& m, const float color[4]) {
    // Rendered text keeps its pixels only on its renderer: drawn elsewhere, it is rendered again.
    if (mPlain && !mPlain->canDrawOn(renderer)) mDirty = true;
    layout();
    // No image is normal here: the text may be empty, the font missing or the rendering failed.
    if (!renderer || !mPlain) return;
    const double w = mPlain->width(), h = mPlain->height();
    // Corners in box units (y up): top-left, top-right, bottom-right, bottom-left.
    const double xs[4] = {mLeft, mLeft + w, mLeft + w, mLeft};
    const double ys[4] = {mTop, mTop, mTop - h, mTop - h};
    const float us[4] = {0, 1, 1, 0};
    const float vsFlip[4] = {0, 0, 1, 1}, vsNoFlip[4] = {1, 1, 0, 0};
    // Decides which edge of the image meets the top corners: v = 0 with the flip, v = 1 without.
    const float* vs = mYFlip ? vsFlip : vsNoFlip;
    SDL_FPoint corners[4], coords[4];
    for (int k = 0; k < 4; ++k) {
        corners[k] = {float(m.a * xs[k] + m.c * ys[k] + m.tx),
                      float(m.b * xs[k] + m.d * ys[k] + m.ty)};
        coords[k] = {us[k], vs[k]};
    }

    // Colours are premultiplied; SDL blends straight alpha.
    const double a = color[3];
    // Dividing by alpha undoes the premultiplication: 0.25 at alpha 0.5 becomes 0.5, or 128. Alpha
    // 0 is handled apart to avoid dividing by zero, and that image is then skipped.
    const SDL_Color plain =
        a > 0 ? SDL_Color{byte(color[0] / a), byte(color[1] / a), byte(color[2] / a), byte(a)}
              : SDL_Color{0, 0, 0, 0};
    // Spans keep the colours painted into them and follow only the alpha of the given colour.
    const SDL_Color spans{255, 255, 255, byte(a)};

    // Through a batch: stretched text (a device's screen larger than the world)
    // is drawn from a kept stretched copy, and turned text as the software
    // renderer can draw it.
    Batch batch(renderer);
    // Both images share the same corners, so the spans land exactly in the gaps of the plain text.
    for (auto [image, tint] : {std::pair{mPlain.get(), plain}, std::pair{mSpans.get(), spans}}) {
        if (!image || tint.a == 0) continue;
        batch.addQuad(*image, corners, coords, tint);
        batch.flush();
    }
}

void TextDeck::draw(DrawTarget& target, int) const {
    target.batch.flush(); // what was batched before is drawn below the text
    const Affine& m = target.toWindow;
    const float color[4] = {target.color.r, target.color.g, target.color.b, target.color.a};
    mBox->draw(target.batch.renderer(), {m.a, m.b, m.c, m.d, m.tx, m.ty}, color);
}

std::optional<Rect> TextDeck::bounds(int) const {
    // Centred on the origin, matching the left edge at minus half the width that render sets.
    return Rect{-mBox->width() / 2, -mBox->height() / 2, mBox->width() / 2, mBox->height() / 2};
}

} // namespace engine
