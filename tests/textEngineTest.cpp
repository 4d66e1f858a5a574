// The engine's fonts, colour-span markup and text boxes, drawn headless.
#include "engine/display.h"
#include "engine/textBlock.h"
#include "tests/testSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace textEngineTest {

// Both fonts are read from the system's font folders, so the tests that use them need these
// packages installed.
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kComic = "/usr/share/fonts-comic-neue/woff/ComicNeue-Regular.woff";

std::shared_ptr<engine::Font> font(const char* file, double point = 20) {
    auto f = std::make_shared<engine::Font>();
    f->load(file, "", point);
    return f;
}

// A software canvas; box units map to pixels with the origin at the centre, y up.
struct Canvas {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Canvas(int w, int h) {
        // The pixel format is fixed because at() picks the channels out by shifting: red from bit
        // 16, green from bit 8, blue from bit 0.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~Canvas() {
        // Textures belong to the renderer they were made with, so they are released while it still
        // exists. The surface goes last, since the renderer draws into it.
        engine::Texture::releaseAll(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(engine::TextBlock& box, double x, double y, const float color[4]) {
        // The -1 turns y up into the surface's y down. On a 960 x 640 canvas a box at (0, 210) has
        // its origin at pixel (480, 110).
        engine::TextTransform m{1, 0, 0, -1, surface->w / 2.0 + x, surface->h / 2.0 - y};
        box.draw(renderer, m, color);
    }
    SDL_Color at(int x, int y) const {
        // The pitch is in bytes and a pixel takes 4, so y * pitch / 4 is the index of the row's
        // first pixel. A pitch of 2400 puts row 2 at index 1200.
        Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
    }
    // Columns [x0, x1) holding a pixel for which test is true.
    template <typename F> bool anyIn(int x0, int x1, F test) const {
        // The column range is clipped to the surface, so callers may pass bounds such as a - 4
        // without checking them. An empty range gives false.
        for (int y = 0; y < surface->h; ++y)
            for (int x = std::max(0, x0); x < std::min(x1, surface->w); ++x)
                if (test(at(x, y))) return true;
        return false;
    }
};

bool lit(SDL_Color c) {
    // The threshold leaves out the faint pixels at the edges of smoothed glyphs.
    return c.r + c.g + c.b > 120;
}

TEST(TextMarkup, SpansTable) {
    struct Case {
        std::string in, text;
        // 0 stands for the box's own colour and n for colors[n - 1], so {1, 2} for "ab" gives each
        // letter its own span colour.
        std::vector<int> colorOf; // per byte
        std::vector<engine::SpanColor> colors;
    };
    // Three digits are doubled one by one, so D00 is DD0000. A tag with a wrong number of digits,
    // a digit that is not hexadecimal or no closing bracket stays in the text as it is, while a
    // closing tag with no open span is dropped. Opening a span inside another replaces it, with no
    // return to the first.
    const Case cases[] = {
        {"plain", "plain", {0, 0, 0, 0, 0}, {}},
        {"<c:FF8000>New<c>!", "New!", {1, 1, 1, 0}, {{255, 128, 0}}},
        {"<c:D00>a<c>", "a", {1}, {{0xDD, 0, 0}}},
        {"<c:009>a<c:2e2e2e>b", "ab", {1, 2}, {{0, 0, 0x99}, {0x2E, 0x2E, 0x2E}}}, // switch
        {"<c:009>a<c> <c:009>b<c>", "a b", {1, 0, 1}, {{0, 0, 0x99}}},
        {"<c:12>x<c:GGG>y<c:1234>", "<c:12>x<c:GGG>y<c:1234>", std::vector<int>(23, 0), {}},
        {"<c>a<c><c>", "a", {0}, {}},
        {"<c:00F", "<c:00F", std::vector<int>(6, 0), {}},
        {"a\n<c:0F0>b", "a\nb", {0, 0, 1}, {{0, 255, 0}}},
    };
    for (const Case& c : cases) {
        engine::MarkedText m = engine::parseMarkup(c.in);
        EXPECT_EQ(m.text, c.text) << c.in;
        // Copied into plain ints so that the comparison does not depend on the element type and a
        // failure prints numbers.
        std::vector<int> got(m.colorOf.begin(), m.colorOf.end());
        EXPECT_EQ(got, c.colorOf) << c.in;
        EXPECT_EQ(m.colors, c.colors) << c.in;
    }
}

TEST(Font, LoadsTtfAndWoffAtPointAndDpiAndNamesABadFile) {
    auto sans = font(kSans);
    EXPECT_EQ(sans->point(), 20);
    EXPECT_EQ(sans->dpi(), 163);
    EXPECT_GT(sans->lineSkip(), 40); // 20 pt at 163 dpi is about 45 pixels
    EXPECT_LT(sans->lineSkip(), 60);
    EXPECT_GT(font(kComic)->lineSkip(), 30);
    // One file exists but holds no font, the other is never created. Both must throw an error that
    // contains the path, and leave the font unloaded.
    auto dir = testing_support::freshDir("font-bad");
    std::string broken = (dir / "broken.ttf").string();
    std::FILE* f = std::fopen(broken.c_str(), "w");
    std::fputs("not a font", f);
    std::fclose(f);
    for (const std::string& bad : {broken, (dir / "missing.ttf").string()}) {
        engine::Font font;
        try {
            font.load(bad, "", 20);
            // Reached only when load returned without throwing.
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
        EXPECT_FALSE(font.isLoaded());
    }
}

TEST(TextBox, WrapsAtSpacesBreaksLongWordsAndCutsLinesBelowTheBox) {
    engine::TextBlock box;
    box.setFont(font(kSans));
    box.setString("one two three\nfour <c:F00>five<c>");
    // With no rectangle set, lines break only at the newline. The markup is already gone from what
    // lines() returns.
    EXPECT_EQ(box.lines(), (std::vector<std::string>{"one two three", "four five"}));
    // A width of 200 turns on wrapping, while the height of 0 cuts nothing: all three lines are
    // kept.
    box.setRect(200, 0);
    EXPECT_EQ(box.lines(), (std::vector<std::string>{"one two", "three", "four five"}));
    box.setString("Supercalifragilistic");
    std::vector<std::string> pieces = box.lines();
    ASSERT_GT(pieces.size(), 1u);
    // Where the word breaks depends on the font, so the test checks that the pieces add up to the
    // whole word with no letter lost and no hyphen added.
    std::string joined;
    for (const std::string& p : pieces)
        joined += p;
    EXPECT_EQ(joined, "Supercalifragilistic");
    box.setString("a\nb\nc\nd");
    // Two and a half line heights hold two whole lines; the third would reach below the box and is
    // left out with the fourth.
    box.setRect(200, 2.5 * box.font()->lineSkip());
    EXPECT_EQ(box.lines().size(), 2u);
    box.setRect(200, 1);
    EXPECT_EQ(box.lines().size(), 1u); // the first line always shows
    box.setString("");
    // Either form of an empty result is accepted: no lines, or one empty line.
    EXPECT_TRUE(box.lines().empty() || box.lines() == std::vector<std::string>{""});
}

TEST(TextBox, SpansDrawInTheirColoursAndTheRestInTheBoxColour) {
    Canvas canvas(600, 120);
    engine::TextBlock box;
    box.setFont(font(kSans));
    box.setRect(600, 100);
    box.setAlignment(engine::Align::Left);
    box.setString("HHHH <c:00F>HHHH<c> HHHH");
    const float green[4] = {0, 1, 0, 1};
    canvas.draw(box, 0, 0, green);
    // Where the runs lie: measured from the same font.
    TTF_Font* ttf = box.font()->handle();
    int a = 0, ab = 0, h = 0;
    // The box is as wide as the canvas and aligned left, so measured widths are canvas columns:
    // the blue run starts at `a` and ends at `ab`. The checks below leave 4 pixels at these
    // borders, where smoothed edges of neighbouring runs may reach over.
    TTF_SizeUTF8(ttf, "HHHH ", &a, &h);
    TTF_SizeUTF8(ttf, "HHHH HHHH", &ab, &h);
    auto blue = [](SDL_Color c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    auto greenish = [](SDL_Color c) { return c.g > 200 && c.r < 60 && c.b < 60; };
    // Neither the green nor the blue has any red in it, so a lit pixel with red must come from
    // some other colour.
    auto other = [&](SDL_Color c) { return lit(c) && c.r > 60; };
    EXPECT_TRUE(canvas.anyIn(0, a, greenish));
    EXPECT_FALSE(canvas.anyIn(0, a - 4, blue));
    EXPECT_TRUE(canvas.anyIn(a, ab, blue));
    EXPECT_FALSE(canvas.anyIn(a + 4, ab - 4, greenish));
    EXPECT_TRUE(canvas.anyIn(ab, 600, greenish));
    EXPECT_FALSE(canvas.anyIn(ab + 4, 600, blue));
    EXPECT_FALSE(canvas.anyIn(0, 600, other)); // no markup drawn, no stray colour

    // Half alpha fades both the box colour and the span colours.
    Canvas faded(600, 120);
    // Full blue at half alpha over black is about 128, which lies between the bounds 90 and 150. A
    // span that ignored the box's alpha would show 255.
    const float half[4] = {0, 0.5f, 0, 0.5f};
    faded.draw(box, 0, 0, half);
    EXPECT_FALSE(faded.anyIn(0, 600, [](SDL_Color c) { return c.b > 150 || c.g > 150; }));
    EXPECT_TRUE(faded.anyIn(a, ab, [](SDL_Color c) { return c.b > 90; }));
}

TEST(TextBox, AlignmentPlacesLinesAndAScreenshotShowsIt) {
    Canvas canvas(960, 640);
    auto sans = font(kSans);
    const float white[4] = {1, 1, 1, 1};
    const char* text = "<c:2E2E2E>Touch the<c> <c:009>biggest<c> <c:2E2E2E>tissue box.<c>\n"
                       "Left, centre and right aligned, wrapped at 400 units.";
    const engine::Align aligns[] = {engine::Align::Left, engine::Align::Center,
                                    engine::Align::Right};
    // A light grey ground replaces the canvas's black, on which the dark text would hardly show in
    // the picture.
    SDL_SetRenderDrawColor(canvas.renderer, 200, 200, 200, 255);
    SDL_RenderClear(canvas.renderer);
    for (int i = 0; i < 3; ++i) {
        engine::TextBlock box;
        box.setFont(sans);
        box.setRect(400, 200);
        box.setAlignment(aligns[i]);
        box.setString(text);
        // The frame outlines the box drawn below. For i = 0 the box's centre is at row 320 - 210 =
        // 110, so with a height of 200 its top is at row 10; each further box lies 210 rows lower.
        SDL_Rect frame{280, 10 + i * 210, 400, 200};
        SDL_SetRenderDrawColor(canvas.renderer, 255, 255, 255, 255);
        SDL_RenderDrawRect(canvas.renderer, &frame);
        const float grey[4] = {0.18f, 0.18f, 0.18f, 1};
        canvas.draw(box, 0, 210 - i * 210, i == 1 ? white : grey);
    }
    auto file = std::filesystem::path(NIMBO_WORK_DIR) / "textbox-aligned.png";
    ASSERT_EQ(IMG_SavePNG(canvas.surface, file.c_str()), 0) << SDL_GetError();

    // Per alignment, the first drawn column of the box's bottom line.
    engine::TextBlock box;
    box.setFont(sans);
    box.setRect(400, 60);
    box.setString("ab");
    int firstColumn[3];
    for (int i = 0; i < 3; ++i) {
        // A new canvas for each alignment, so that the search below cannot meet pixels of the one
        // before.
        Canvas c(400, 60);
        box.setAlignment(aligns[i]);
        c.draw(box, 0, 0, white);
        firstColumn[i] = -1;
        // Scans from the left and stops at the first column with a lit pixel, which is where the
        // drawn text begins.
        for (int x = 0; x < 400 && firstColumn[i] < 0; ++x)
            if (c.anyIn(x, x + 1, lit)) firstColumn[i] = x;
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(sans->handle(), "ab", &w, &h);
    EXPECT_LE(firstColumn[0], 6);
    // The free width is 400 - w: centring puts half of it on the left and right alignment all of
    // it. The 6 pixels allow for the blank margin a glyph has beside its ink.
    EXPECT_NEAR(firstColumn[1], (400 - w) / 2, 6);
    EXPECT_NEAR(firstColumn[2], 400 - w, 6);
}

TEST(TextBox, OutlivesTheDisplayItWasDrawnOnAndDrawsOnTheNextOne) {
    engine::TextBlock box;
    box.setFont(font(kSans));
    box.setRect(200, 60);
    box.setString("HHHH");
    const float white[4] = {1, 1, 1, 1};
    // Draws the box with its origin at the middle of the 240 x 80 window and returns how many
    // pixels have a red value above 200.
    auto drawOn = [&](engine::Display& display) {
        display.clear();
        box.draw(display.renderer(), {1, 0, 0, -1, 120, 40}, white);
        int lit = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 240; ++x) {
                Uint8 px[4] = {};
                SDL_Rect r{x, y, 1, 1};
                // In this format red is the lowest byte, which is px[0] on a little-endian
                // machine.
                SDL_RenderReadPixels(display.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
                lit += px[0] > 200;
            }
        return lit;
    };
    for (int round = 0; round < 3; ++round) {
        // The box lives outside the loop and the display inside it, so from the second round on
        // the box has already been drawn with a renderer that is gone.
        engine::Display display; // a new renderer each time, the old one gone
        display.open("test", 240, 80, true);
        // Clears whatever opening the display may have left, so that the check below sees errors
        // of the drawing alone.
        SDL_ClearError();
        EXPECT_GT(drawOn(display), 50) << "round " << round;
        // Nothing of a renderer already gone is touched (SDL reports an invalid texture).
        EXPECT_STREQ(SDL_GetError(), "") << "round " << round;
    }
}

} // namespace textEngineTest
