#pragma once
// A Font: a TrueType font prepared at a point size and dpi, made by loadFont
// of a context and cached there per file, size and character set.
#include "common/objects/context.h"
#include "engine/font.h"

#include <memory>
#include <optional>
#include <string>

namespace nimbo {

// The characters every literal text of the game uses: a space, a to z, A to
// Z, 0 to 9 and . , ? ! $ : ; ' / " + - = % (the context's default set).
inline const std::string& DEFAULT_CHARCODES = kDefaultFontCharacters;

class Font : public BaseObject {
  public:
    Font();

    double getPoint() const { return mPoint; }
    int getDpi() const { return mDpi; }
    // The engine font (none before a load).
    const std::shared_ptr<engine::Font>& getFont() const { return mFont; }

    // Loads a .ttf, .ttc or .woff file and prepares the characters at the
    // point size and dpi. Raises an error naming the file when it is missing
    // or not a font.
    void loadFromTTF(const std::string& filename, const std::string& charcodes, double point,
                     int dpi = engine::Font::kDefaultDpi);
    // Baked fonts written by the font build script: the data file must exist
    // (else "file not found"); this engine draws TrueType fonts only, so a
    // baked font raises an error naming the file.
    void loadSerialized(const std::string& name, double point, int dpi);

  private:
    std::shared_ptr<engine::Font> mFont;
    double mPoint = 0;
    int mDpi = engine::Font::kDefaultDpi;
};

inline const FactoryMethod<Font> newFont{"newFont"};

// The font of the file at the point size (163 dpi) with the character set
// (the default set when none), made once per context under the key file,
// ":", point and, with a set, ":" and the set.
std::shared_ptr<Font> loadFont(Context& context, const std::string& file, double point,
                               const std::optional<std::string>& charcodes = std::nullopt);

} // namespace nimbo
