#pragma once
// A TrueType font (a .ttf or .otf file, a .ttc collection, or a .woff file)
// opened at a point size and dpi through SDL2_ttf.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
  public:
    static constexpr int kDefaultDpi = 163;

    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens the file at the point size and dpi, replacing what was open, and
    // notes the characters to prepare. Throws naming the file when it is
    // missing or not a font.
    void load(const std::string& file, const std::string& charcodes, double point,
              int dpi = kDefaultDpi);
    bool isLoaded() const { return mFont != nullptr; }

    TTF_Font* handle() const { return mFont; }
    const std::string& fileName() const { return mFile; }
    const std::string& charcodes() const { return mCharcodes; }
    double point() const { return mPoint; }
    int dpi() const { return mDpi; }
    // Pixels from one baseline to the next.
    int lineSkip() const;
    // Pixels from the top of a line to the bottom of its lowest glyph.
    int height() const;

  private:
    TTF_Font* mFont = nullptr;
    std::string mFile;
    std::string mCharcodes;
    double mPoint = 0;
    int mDpi = kDefaultDpi;
};

} // namespace engine
