#pragma once
// Records what the game asks of SDL, so that a benchmark can set the same work
// done straight through SDL beside it: the drawing calls of a frame (textured
// and plain triangles, rectangle fills, copies, clip changes), and the image
// files decoded with IMG_Load. The benchmark program defines the SDL entry
// points itself and passes every call on to the library unchanged; while
// nothing records, a call costs one test more.
#include <SDL.h>
#include <string>
#include <vector>

namespace sdl_recorder {

struct Command {
    enum class Kind { Geometry, FillRect, Copy, Clip };
    Kind kind = Kind::Geometry;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool hasRect = false, hasSource = false;
    SDL_Rect rect{}, source{};
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

// Starts recording the drawing calls (the list recorded so far is dropped).
void startDrawing();
// Stops recording and returns the calls in order.
std::vector<Command> stopDrawing();
// Makes the recorded calls again on a renderer, straight.
void replay(SDL_Renderer* renderer, const std::vector<Command>& commands);
// The quads in the recorded calls: triangles of geometry in pairs, and one per
// fill and copy.
int quadCount(const std::vector<Command>& commands);

// Starts recording the files decoded with IMG_Load.
void startImages();
// Stops recording and returns each file once, in first-load order.
std::vector<std::string> stopImages();
// How many times IMG_Load ran while recording (a file decoded twice counts twice).
int decodes();

} // namespace sdl_recorder
