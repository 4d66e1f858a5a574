/*
 * Owns one SDL_ttf font, opened by load and closed by the destructor or the next successful load.
 */
#include "engine/font.h"

#include <SDL_ttf.h>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace engine {

Font::~Font() {
    if (mFont) TTF_CloseFont(mFont);
}

void Font::load(const std::string& file, const std::string& charcodes, double point, int dpi) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start font rendering: ") + TTF_GetError());
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("font file not found \"" + file + "\"");
    // Rounded to whole points, at least 1: 12.5 gives 13 and 0.3 gives 1.
    int size = std::max(1, int(std::lround(point)));
    TTF_Font* font = TTF_OpenFontDPI(file.c_str(), size, unsigned(dpi), unsigned(dpi));
    if (!font) throw std::runtime_error("cannot read font \"" + file + "\": " + TTF_GetError());
    // The old font is closed only after the new one has opened, so a failed load leaves the
    // previous font in use.
    if (mFont) TTF_CloseFont(mFont);
    mFont = font;
    mFile = file;
    mCharcodes = charcodes;
    mPoint = point;
    mDpi = dpi;
}

int Font::lineSkip() const {
    return mFont ? TTF_FontLineSkip(mFont) : 0;
}

int Font::height() const {
    return mFont ? TTF_FontHeight(mFont) : 0;
}

} // namespace engine
