// The plain images that the screens and developer tools load by file name
// are built at the sizes they are drawn at, and a broken source fails the
// export naming the image.
#include "tests/testSupport.h"

#include <SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>

namespace plainImagesTest {

// Checks the image files on disk and, as a child process, the exporter program. The first test
// reads the images under WORK, so they must exist before it runs; the second writes only to a
// fresh folder of its own.
const std::string WORK = NIMBO_WORK_DIR;

TEST(PlainImagesTest, EveryImageIsBuiltAtItsSize) {
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {
        {"resources/menus/failStamp.png", 462, 256},
        {"resources/menus/fairgame.png", 960, 640},
        {"resources/menus/menuOutSick.png", 960, 640},
        {"resources/menus/quenlith.png", 240, 120},
        {"resources/menus/madeWithSDL.png", 220, 80},
        {"resources/white-square.png", 16, 16},
        {"resources/grey-dot.png", 16, 16},
        {"resources/white-dot.png", 16, 16},
        {"resources/pointer.png", 256, 256},
        {"resources/bg.png", 960, 640},
        {"resources/dialog-btn-no.png", 256, 128},
    };
    for (const Case& c : cases) {
        SDL_Surface* image = IMG_Load((WORK + "/" + c.file).c_str());
        // Ends the test before a null surface is read. A wrong size only records a failure, so the
        // surface is still freed and the remaining images are checked.
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->w, c.width) << c.file;
        EXPECT_EQ(image->h, c.height) << c.file;
        SDL_FreeSurface(image);
    }
}

TEST(PlainImagesTest, AnSvgWithoutASizeFailsNamingTheImage) {
    auto dir = testing_support::freshDir("plainImage");
    // The root element has no width, height or viewBox to take a size from. The temporary stream
    // closes at the end of the statement, so the file is complete when the exporter reads it.
    std::ofstream(dir / "bad.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>\n";
    std::string command = std::string(NIMBO_ART_EXPORTER) + " --image " +
                          (dir / "bad.svg").string() + " --name resources/bad.png --out " +
                          (dir / "bad.png").string() + " > " + (dir / "log").string() + " 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream log(dir / "log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bad.svg"), std::string::npos) << text;
    // A failed export must not leave a file under the output name.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
}

} // namespace plainImagesTest
