/*
 * Stands between the program and SDL: the C functions at the end carry the library's own names, so
 * calls bound to them are noted and then passed on with the same arguments. Two switches work
 * independently, one for drawing calls and one for image loads, and starting either one drops what
 * it had gathered before. The image state is guarded by a mutex; the drawing state is not, so it
 * belongs to one thread. A finished drawing list can be counted in quads or made again on a
 * renderer.
 */
#include "bench/sdlRecorder.h"

#include <SDL_image.h>
#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace sdl_recorder {

namespace {

bool gDrawing = false;
bool gImages = false;
// Images may be decoded on another thread (a texture decoded ahead).
std::mutex gImagesLock;
std::vector<Command> gCommands;
std::vector<std::string> gFiles;
int gDecodes = 0;

// The library's own entry point of the same name.
template <typename F> F next(F, const char* name) {
    // RTLD_NEXT looks past the object holding this code, so it finds the library's function; a
    // plain call by name would come back to the wrapper and recurse without end. The unnamed
    // parameter only lets F be deduced.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

Command fillOf(SDL_Renderer* renderer, const SDL_Rect* rect) {
    Command command;
    command.kind = Command::Kind::FillRect;
    if (rect) command.rect = *rect;
    command.hasRect = rect != nullptr;
    // Colour and blend mode are renderer state, not arguments of the fill, so they are read now,
    // before later calls change them.
    SDL_GetRenderDrawColor(renderer, &command.color.r, &command.color.g, &command.color.b,
                           &command.color.a);
    SDL_GetRenderDrawBlendMode(renderer, &command.blend);
    return command;
}

} // namespace

void startDrawing() {
    gCommands.clear();
    gDrawing = true;
}

std::vector<Command> stopDrawing() {
    gDrawing = false;
    return std::move(gCommands);
}

// These calls pass through the wrappers below, so a replay made while drawing is recorded is
// recorded too. Textures are kept as bare pointers: they must still exist and belong to this
// renderer.
void replay(SDL_Renderer* renderer, const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        switch (c.kind) {
        case Command::Kind::Geometry:
            SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), int(c.vertices.size()),
                               c.indices.empty() ? nullptr : c.indices.data(),
                               int(c.indices.size()));
            break;
        case Command::Kind::FillRect: {
            SDL_BlendMode blend;
            SDL_GetRenderDrawBlendMode(renderer, &blend);
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(renderer, c.hasRect ? &c.rect : nullptr);
            SDL_SetRenderDrawBlendMode(renderer, blend);
            break;
        }
        case Command::Kind::Copy:
            SDL_RenderCopy(renderer, c.texture, c.hasSource ? &c.source : nullptr,
                           c.hasRect ? &c.rect : nullptr);
            break;
        case Command::Kind::Clip:
            SDL_RenderSetClipRect(renderer, c.hasRect ? &c.rect : nullptr);
            break;
        }
    }
}

int quadCount(const std::vector<Command>& commands) {
    int quads = 0;
    for (const Command& c : commands) {
        // Two triangles take six indices, or six vertices when there are no indices: 4 vertices
        // with 6 indices give 6 / 6 = 1. The division is made per call and drops the remainder, so
        // a lone triangle adds 0.
        if (c.kind == Command::Kind::Geometry)
            quads += int(c.indices.empty() ? c.vertices.size() : c.indices.size()) / 6;
        else if (c.kind != Command::Kind::Clip)
            ++quads;
    }
    return quads;
}

void startImages() {
    std::lock_guard lock(gImagesLock);
    gFiles.clear();
    gDecodes = 0;
    gImages = true;
}

int decodes() {
    std::lock_guard lock(gImagesLock);
    return gDecodes;
}

std::vector<std::string> stopImages() {
    std::lock_guard lock(gImagesLock);
    // The count is left standing, so decodes() still answers after the stop, until startImages
    // sets it to zero.
    gImages = false;
    return std::move(gFiles);
}

} // namespace sdl_recorder

using namespace sdl_recorder;

extern "C" {

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int numVertices, const int* indices, int numIndices) {
    static auto real = next(&SDL_RenderGeometry, "SDL_RenderGeometry");
    if (gDrawing) {
        Command command;
        command.texture = texture;
        // The arrays are copied because the caller may reuse them as soon as the call returns.
        command.vertices.assign(vertices, vertices + numVertices);
        if (indices) command.indices.assign(indices, indices + numIndices);
        gCommands.push_back(std::move(command));
    }
    return real(renderer, texture, vertices, numVertices, indices, numIndices);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    static auto real = next(&SDL_RenderFillRect, "SDL_RenderFillRect");
    if (gDrawing) gCommands.push_back(fillOf(renderer, rect));
    return real(renderer, rect);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                   const SDL_Rect* rect) {
    static auto real = next(&SDL_RenderCopy, "SDL_RenderCopy");
    if (gDrawing) {
        Command command;
        command.kind = Command::Kind::Copy;
        command.texture = texture;
        if (source) command.source = *source;
        command.hasSource = source != nullptr;
        if (rect) command.rect = *rect;
        command.hasRect = rect != nullptr;
        gCommands.push_back(std::move(command));
    }
    return real(renderer, texture, source, rect);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    static auto real = next(&SDL_RenderSetClipRect, "SDL_RenderSetClipRect");
    if (gDrawing) {
        Command command;
        command.kind = Command::Kind::Clip;
        if (rect) command.rect = *rect;
        command.hasRect = rect != nullptr;
        gCommands.push_back(std::move(command));
    }
    return real(renderer, rect);
}

SDL_Surface* IMG_Load(const char* file) {
    static auto real = next(&IMG_Load, "IMG_Load");
    {
        // The lock ends with this block, so the decoding itself runs outside it. Counting comes
        // first, so a failed load counts too; a null name is counted but not listed.
        std::lock_guard lock(gImagesLock);
        if (gImages) ++gDecodes;
        if (gImages && file && std::find(gFiles.begin(), gFiles.end(), file) == gFiles.end())
            gFiles.emplace_back(file);
    }
    return real(file);
}

} // extern "C"
