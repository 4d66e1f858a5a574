#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {
// Every live texture, so a renderer's uploads can be released before it goes.
std::unordered_set<Texture*>& registry() {
    static std::unordered_set<Texture*> textures;
    return textures;
}

// Stretched copies of parts of textures (see stretchedOn), for all textures.
struct Stretch {
    const Texture* owner;
    SDL_Renderer* renderer;
    SDL_Rect src;
    int w, h;
    SDL_Texture* copy = nullptr; // none while asked for once only
    std::uint64_t used = 0;      // when last asked for
    std::size_t bytes() const { return copy ? std::size_t(w) * std::size_t(h) * 4 : 0; }
};
// At most 64 MB of copies (five screens of 2048 x 1536) and 256 remembered requests.
constexpr std::size_t kStretchBudget = std::size_t(64) << 20;
constexpr std::size_t kStretchRequests = 256;

// Never destroyed: textures held by other statics may go after it.
std::vector<Stretch>& stretches() {
    static auto* all = new std::vector<Stretch>;
    return *all;
}

template <typename Pred> void dropStretches(Pred pred) {
    std::erase_if(stretches(), [&](const Stretch& s) {
        if (!pred(s)) return false;
        if (s.copy) SDL_DestroyTexture(s.copy);
        return true;
    });
}

// Stretches the part src of source to w x h as the software renderer does
// while drawing it scaled: a linear stretch of its pixels, without blending.
SDL_Texture* stretchedCopy(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& src, int w,
                           int h) {
    if (SDL_GetRenderTarget(renderer)) return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const bool made = SDL_SetRenderTarget(renderer, copy) == 0 &&
                      SDL_RenderCopy(renderer, source, &src, nullptr) == 0;
    SDL_SetRenderTarget(renderer, nullptr); // draws the copy
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}
} // namespace

SDL_Texture* Texture::stretchedOn(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h) {
    SDL_Texture* source = on(renderer);
    if (!source || w <= 0 || h <= 0) return nullptr;
    static std::uint64_t clock = 0;
    std::vector<Stretch>& all = stretches();
    auto it = std::find_if(all.begin(), all.end(), [&](const Stretch& s) {
        return s.owner == this && s.renderer == renderer && s.w == w && s.h == h &&
               s.src.x == src.x && s.src.y == src.y && s.src.w == src.w && s.src.h == src.h;
    });
    if (it == all.end()) {
        // First asked for: remembered, not made.
        if (all.size() >= kStretchRequests) {
            auto oldest =
                std::min_element(all.begin(), all.end(),
                                 [](const auto& a, const auto& b) { return a.used < b.used; });
            if (oldest->copy) SDL_DestroyTexture(oldest->copy);
            all.erase(oldest);
        }
        all.push_back({this, renderer, src, w, h, nullptr, ++clock});
        return nullptr;
    }
    it->used = ++clock;
    if (it->copy) return it->copy;
    const std::size_t need = std::size_t(w) * std::size_t(h) * 4;
    if (need > kStretchBudget / 4) return nullptr; // too large to keep
    std::size_t held = 0;
    for (const Stretch& s : all)
        held += s.bytes();
    while (held + need > kStretchBudget) {
        auto oldest = all.end();
        for (auto s = all.begin(); s != all.end(); ++s)
            if (s->copy && (oldest == all.end() || s->used < oldest->used)) oldest = s;
        if (oldest == all.end()) break;
        held -= oldest->bytes();
        SDL_DestroyTexture(oldest->copy);
        oldest->copy = nullptr;
    }
    it->copy = stretchedCopy(renderer, source, src, w, h);
    return it->copy;
}

void Texture::releaseAll(SDL_Renderer* renderer) {
    dropStretches([renderer](const Stretch& s) { return s.renderer == renderer; });
    for (Texture* t : registry()) {
        if (t->mRenderer != renderer) continue;
        if (t->mTexture) SDL_DestroyTexture(t->mTexture);
        t->mTexture = nullptr;
        t->mRenderer = nullptr;
    }
}

namespace {
// A surface made by `converted` that only views the pixels of the surface it
// came from holds that surface as its user data: freed with it.
void freeSurface(SDL_Surface* surface) {
    if (!surface) return;
    auto* owner = static_cast<SDL_Surface*>(surface->userdata);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(owner);
}

// Swaps the lowest and third bytes of n pixels in place; in runs of eight,
// which the compiler turns into vector instructions.
void swapRedBlue(Uint32* p, int n) {
    auto swap = [](Uint32 v) {
        return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            p[i + k] = swap(p[i + k]);
    for (; i < n; ++i)
        p[i] = swap(p[i]);
}

// One pixel format for every image, with alpha. Takes over what it is given:
// an image already in it is kept; one decoded as bytes R, G, B, A (a PNG with
// alpha) has its red and blue swapped in place and is viewed in the format;
// anything else is converted into a new surface.
SDL_Surface* converted(SDL_Surface* surface, const std::string& name) {
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface)) {
        if (SDL_Surface* view =
                SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                   surface->pitch, SDL_PIXELFORMAT_ARGB8888)) {
            for (int row = 0; row < surface->h; ++row)
                swapRedBlue(reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                      row * surface->pitch),
                            surface->w);
            view->userdata = surface;
            return view;
        }
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    freeSurface(surface);
    if (!argb) throw std::runtime_error("cannot convert image \"" + name + "\": " + SDL_GetError());
    return argb;
}

SDL_Surface* decode(const std::string& file) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw std::runtime_error("cannot load image \"" + file + "\": " + IMG_GetError());
    return converted(surface, file);
}

// A decode asked for ahead.
struct DecodeJob {
    std::string file;
    std::promise<SDL_Surface*> image;

    void run() {
        try {
            image.set_value(decode(file));
        } catch (...) {
            image.set_exception(std::current_exception());
        }
    }
};

// The decodes asked for ahead (see decodeAhead): those not started, in the
// order asked, and the image to come of every file not taken yet.
struct Ahead {
    std::mutex mutex;
    std::deque<std::unique_ptr<DecodeJob>> waiting;
    std::unordered_map<std::string, std::future<SDL_Surface*>> images;
    int workers = 0; // threads decoding
    int busy = 0;    // of those, decoding now

    // Decodes started (running or done) whose image no load has taken: every
    // file asked for and not taken either waits or has started.
    int started() const { return int(images.size() - waiting.size()); }
};
// Never destroyed: a decode still running at exit is not waited for.
Ahead& ahead() {
    static auto* decodes = new Ahead;
    return *decodes;
}

// Threads that decode ahead at most: one core is left to the caller. As
// many images at most are decoded (or decoding) and not taken yet, which
// bounds the memory they hold.
int maxWorkers() {
    return std::clamp(SDL_GetCPUCount() - 1, 1, 4);
}

int runDecodes(void*);

// Starts a decoding thread when a decode waits and there is room for it.
// Called with the queue locked.
void startWorker(Ahead& decodes) {
    const int idle = decodes.workers - decodes.busy;
    if (decodes.waiting.empty() || decodes.workers >= maxWorkers() ||
        decodes.started() + idle >= maxWorkers())
        return;
    // Without a thread the job waits for its load, which decodes it then.
    if (SDL_Thread* thread = SDL_CreateThread(runDecodes, "image decode", nullptr)) {
        ++decodes.workers;
        SDL_DetachThread(thread);
    }
}

// The body of a decoding thread: decodes what waits while there is room, then
// ends. An SDL thread, so that what SDL keeps for the thread (its error text)
// is freed when it ends.
int runDecodes(void*) {
    Ahead& decodes = ahead();
    for (bool ran = false;; ran = true) {
        std::unique_ptr<DecodeJob> job;
        {
            std::lock_guard lock(decodes.mutex);
            if (ran) --decodes.busy;
            if (decodes.waiting.empty() || decodes.started() >= maxWorkers()) {
                --decodes.workers;
                return 0;
            }
            job = std::move(decodes.waiting.front());
            decodes.waiting.pop_front();
            ++decodes.busy;
        }
        job->run();
    }
}

// The file's image: the one decoded ahead for it, else decoded now (the
// decodes ahead go on meanwhile).
SDL_Surface* decodeForLoad(const std::string& file) {
    Ahead& decodes = ahead();
    std::future<SDL_Surface*> image;
    std::unique_ptr<DecodeJob> notStarted;
    {
        std::lock_guard lock(decodes.mutex);
        auto found = decodes.images.find(file);
        if (found != decodes.images.end()) {
            image = std::move(found->second);
            decodes.images.erase(found);
            auto waiting = std::find_if(decodes.waiting.begin(), decodes.waiting.end(),
                                        [&file](const auto& job) { return job->file == file; });
            if (waiting != decodes.waiting.end()) {
                notStarted = std::move(*waiting);
                decodes.waiting.erase(waiting);
            } else {
                startWorker(decodes); // its room is free for the next
            }
        }
    }
    if (!image.valid()) return decode(file);
    if (notStarted) notStarted->run();
    return image.get(); // throws what the decode threw
}
} // namespace

void Texture::decodeAhead(const std::string& file) {
    Ahead& decodes = ahead();
    std::lock_guard lock(decodes.mutex);
    if (decodes.images.count(file)) return;
    auto job = std::make_unique<DecodeJob>();
    job->file = file;
    decodes.images.emplace(file, job->image.get_future());
    decodes.waiting.push_back(std::move(job));
    startWorker(decodes);
}

void Texture::dropDecodesAhead() {
    Ahead& decodes = ahead();
    std::deque<std::unique_ptr<DecodeJob>> notStarted;
    std::vector<std::future<SDL_Surface*>> images;
    {
        std::lock_guard lock(decodes.mutex);
        notStarted.swap(decodes.waiting);
        for (auto& [file, image] : decodes.images)
            images.push_back(std::move(image));
        decodes.images.clear();
    }
    notStarted.clear(); // their images never come
    for (std::future<SDL_Surface*>& image : images) {
        try {
            freeSurface(image.get());
        } catch (const std::exception&) { // a load would have reported it
        }
    }
}

std::shared_ptr<Texture> Texture::load(const std::string& file) {
    std::shared_ptr<Texture> texture(new Texture());
    SDL_Surface* argb = decodeForLoad(file);
    texture->mSurface = argb;
    texture->mWidth = argb->w;
    texture->mHeight = argb->h;
    texture->mName = texture->mFile = file;
    registry().insert(texture.get());
    return texture;
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) throw std::runtime_error("no image for texture \"" + name + "\"");
    SDL_Surface* argb = converted(surface, name);
    std::shared_ptr<Texture> texture(new Texture());
    texture->mSurface = argb;
    texture->mWidth = argb->w;
    texture->mHeight = argb->h;
    texture->mName = name;
    registry().insert(texture.get());
    return texture;
}

Texture::~Texture() {
    registry().erase(this);
    dropStretches([this](const Stretch& s) { return s.owner == this; });
    if (mTexture) SDL_DestroyTexture(mTexture);
    freeSurface(mSurface);
}

std::shared_ptr<const SDL_Surface> Texture::pixels() const {
    if (mSurface) return {mSurface, [](const SDL_Surface*) {}}; // held by the texture
    if (mFile.empty()) return nullptr;
    try {
        return {decode(mFile),
                [](const SDL_Surface* s) { freeSurface(const_cast<SDL_Surface*>(s)); }};
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool Texture::canDrawOn(SDL_Renderer* renderer) const {
    return (mTexture && mRenderer == renderer) || mSurface || !mFile.empty();
}

SDL_Texture* Texture::on(SDL_Renderer* renderer) {
    if (mTexture && mRenderer == renderer) return mTexture;
    dropStretches([this](const Stretch& s) { return s.owner == this; });
    if (mTexture) SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    mRenderer = renderer;
    if (!mSurface && !mFile.empty()) {
        try {
            mSurface = decode(mFile);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    if (!mSurface) return nullptr;
    mTexture = SDL_CreateTextureFromSurface(renderer, mSurface);
    if (!mTexture) return nullptr;
    SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(mTexture, SDL_ScaleModeLinear);
    // The renderer holds the pixels now.
    freeSurface(mSurface);
    mSurface = nullptr;
    return mTexture;
}

} // namespace engine
