/*
 * Turns the manifest's SVG images into PNG files and copies those into one atlas picture. The work
 * has two halves joined by files: renderAndPack renders one PNG per image into the work directory
 * and has the sizes packed, and writeAtlas later reads the same files back and copies their pixels
 * into the packed places. Both halves must get the same order and work directory, because rects[i]
 * belongs to order[i] and a file is found again by its image name. Failing programs and files
 * raise runtime errors that begin with the data name.
 */
#include "system/artExporter/atlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace artexport {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::filesystem::path renderedPath(const std::filesystem::path& workDir, const std::string& name) {
    return workDir / ("piece-" + name + ".png");
}

// Converts whatever format the file loads as to four bytes a pixel, which pixel() relies on and
// which lets whole pixels be copied between surfaces.
Surface loadRgba(const std::filesystem::path& file, const std::string& dataName) {
    Surface loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!loaded) throw std::runtime_error(dataName + ": cannot read " + file.string());
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                 SDL_FreeSurface);
    if (!rgba) throw std::runtime_error(dataName + ": cannot convert " + file.string());
    return rgba;
}

// Rows are stepped by pitch because a row may be padded beyond its pixels.
Uint32& pixel(SDL_Surface* surface, int x, int y) {
    return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch +
                                      x * 4);
}

} // namespace

void runProgram(const std::vector<std::string>& args, const std::string& dataName) {
    // The pointers borrow the strings of args, which outlive the call, and the list must end in a
    // null pointer. No shell is involved, so spaces in paths need no quoting.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error(dataName + ": cannot run " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& arg : args)
            line += (line.empty() ? "" : " ") + arg;
        throw std::runtime_error(dataName + ": failed: " + line);
    }
}

std::pair<int, int> pixelSize(const Image& image) {
    return {std::max(1, int(std::lround(image.width * image.resolution))),
            std::max(1, int(std::lround(image.height * image.resolution)))};
}

Packing renderAndPack(const Manifest& manifest, const std::vector<std::string>& order,
                      const std::filesystem::path& workDir) {
    std::vector<std::pair<int, int>> sizes;
    for (const std::string& name : order) {
        const Image& image = manifest.images.at(name);
        auto [w, h] = pixelSize(image);
        runProgram({"rsvg-convert", "--width", std::to_string(w), "--height", std::to_string(h),
                    "--output", renderedPath(workDir, name).string(), image.svg.string()},
                   manifest.dataName);
        sizes.push_back({w, h});
    }
    try {
        return pack(sizes, 2);
    } catch (const std::exception& error) {
        throw std::runtime_error(manifest.dataName + ": " + error.what());
    }
}

void writeAtlas(const Manifest& manifest, const std::vector<std::string>& order,
                const Packing& packing, const std::filesystem::path& workDir,
                const std::vector<std::filesystem::path>& outputs) {
    Surface atlas(SDL_CreateRGBSurfaceWithFormat(0, packing.width, packing.height, 32,
                                                 SDL_PIXELFORMAT_RGBA32),
                  SDL_FreeSurface);
    if (!atlas) throw std::runtime_error(manifest.dataName + ": cannot make the atlas");
    SDL_FillRect(atlas.get(), nullptr, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        Surface image = loadRgba(renderedPath(workDir, order[i]), manifest.dataName);
        const PackedRect& rect = packing.rects[i];
        // The rectangle has the size the image takes in the atlas. A 30 by 10 image that was
        // turned has a rectangle 10 wide and 30 high, so its sides are swapped back before
        // comparing; a mismatch would send the copy below outside its place.
        int expectW = rect.turned ? rect.height : rect.width;
        int expectH = rect.turned ? rect.width : rect.height;
        if (image->w != expectW || image->h != expectH)
            throw std::runtime_error(manifest.dataName + ": " + order[i] +
                                     " rendered at an unexpected size");
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                // A quarter turn clockwise: the image's top edge becomes the
                // rectangle's right edge.
                int ax = rect.turned ? rect.x + (image->h - 1 - y) : rect.x + x;
                // For that turned image at 0, 0 the pixel 0, 0 lands at 9, 0 and the pixel 29, 9
                // at 0, 29.
                int ay = rect.turned ? rect.y + x : rect.y + y;
                pixel(atlas.get(), ax, ay) = pixel(image.get(), x, y);
            }
    }
    // Each file is written in full beside its target and then renamed over it, so a failed write
    // leaves the old atlas standing.
    for (const auto& output : outputs) {
        std::filesystem::path partial = output.string() + ".partial";
        if (IMG_SavePNG(atlas.get(), partial.c_str()) != 0)
            throw std::runtime_error(manifest.dataName + ": cannot write " + output.string());
        std::filesystem::rename(partial, output);
    }
}

} // namespace artexport
