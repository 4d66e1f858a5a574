// The art exporter: turns one manifest (SVG pieces placed into sprites, and
// the frames of an animation) into an atlas image and its exported animation
// data, checks the data against what the manifest declares, and draws a
// contact sheet of every sprite for review.
//
//   artExporter --manifest FILE --name resources/x.fla --data OUT.fla
//               --work DIR [--contact SHEET.png] [--depfile FILE]
//
// The atlas is written beside the data file under the manifest's texture name.
// A plain image (one picture that the game loads by its file name) is one SVG
// rendered at its own size, one pixel a unit:
//
//   artExporter --image FILE.svg --name resources/x.png --out OUT.png [--depfile FILE]
#include "system/artExporter/atlas.h"
#include "system/artExporter/contactSheet.h"
#include "system/artExporter/deck.h"
#include "system/artExporter/manifest.h"

#include <SDL_image.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using namespace artexport;

std::map<std::string, std::string> readArguments(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0) throw std::runtime_error("unexpected argument " + key);
        args[key.substr(2)] = argv[i + 1];
    }
    const bool image = args.count("image");
    for (const char* needed : image ? std::vector<const char*>{"name", "out"}
                                    : std::vector<const char*>{"manifest", "name", "data", "work"})
        if (!args.count(needed))
            throw std::runtime_error(std::string("missing --") + needed +
                                     "\nusage: artExporter --manifest FILE --name NAME --data "
                                     "OUT --work DIR [--contact PNG] [--depfile FILE]\n"
                                     "       artExporter --image SVG --name NAME --out PNG "
                                     "[--depfile FILE]");
    return args;
}

void writeDepfile(const std::filesystem::path& file, const std::filesystem::path& data,
                  const Manifest& manifest) {
    std::ofstream out(file);
    out << data.string() << ":";
    for (const auto& source : manifest.sources)
        out << " \\\n  " << source.string();
    out << "\n";
}

void writeText(const std::filesystem::path& file, const std::string& text,
               const std::string& dataName) {
    std::filesystem::path partial = file.string() + ".partial";
    std::ofstream(partial, std::ios::binary) << text;
    if (!std::filesystem::exists(partial)) throw std::runtime_error(dataName + ": cannot write");
    std::filesystem::rename(partial, file);
}

// Renders a plain image and reads it back: a missing or mis-sized result
// fails the build, naming the image.
void runImage(const std::map<std::string, std::string>& args) {
    const std::string& name = args.at("name");
    std::filesystem::path svg = args.at("image"), out = args.at("out");
    auto [width, height] = svgSize(svg);
    const int w = int(width + 0.5), h = int(height + 0.5);
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    std::filesystem::path partial = out.string() + ".partial.png";
    runProgram({"rsvg-convert", "--width", std::to_string(w), "--height", std::to_string(h),
                "--format", "png", "--output", partial.string(), svg.string()},
               name);
    SDL_Surface* written = IMG_Load(partial.c_str());
    if (!written) throw std::runtime_error(name + ": cannot read back " + partial.string());
    const bool sized = written->w == w && written->h == h;
    SDL_FreeSurface(written);
    if (!sized)
        throw std::runtime_error(name + ": the rendered image is not " + std::to_string(w) + " x " +
                                 std::to_string(h));
    std::filesystem::rename(partial, out);
    if (args.count("depfile"))
        std::ofstream(args.at("depfile"))
            << out.string() << ": " << std::filesystem::weakly_canonical(svg).string() << "\n";
}

void run(const std::map<std::string, std::string>& args) {
    if (args.count("image")) return runImage(args);
    std::filesystem::path data = args.at("data"), work = args.at("work");
    Manifest manifest = readManifest(args.at("manifest"), args.at("name"));
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(data.parent_path());
    // Outputs of an earlier run go first, so a failed export leaves nothing
    // that looks up to date.
    std::filesystem::path atlas = data.parent_path() / manifest.texture;
    std::filesystem::remove(data);
    std::filesystem::remove(atlas);

    std::vector<std::string> order = imageOrder(manifest);
    Packing packing = renderAndPack(manifest, order, work);
    std::string text = buildDataFile(manifest, order, packing).dump(1) + "\n";
    checkDataFile(manifest, nlohmann::json::parse(text));

    writeAtlas(manifest, order, packing, work, {work / "atlas.png", atlas});
    writeText(data, text, manifest.dataName);
    if (args.count("contact"))
        writeContactSheet(manifest.dataName, nlohmann::json::parse(text), work, args.at("contact"));
    if (args.count("depfile")) writeDepfile(args.at("depfile"), data, manifest);
}

} // namespace

int main(int argc, char** argv) {
    try {
        run(readArguments(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artExporter: error: %s\n", error.what());
        return 1;
    }
    return 0;
}
