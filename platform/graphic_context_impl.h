// graphic_context_impl.h — what a graphic context is underneath: an SDL renderer, the offscreen
// surface it may draw into, and the textures made for it. Seen only inside the platform layer.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/graphic_context.h"

// Textures made lazily from pixel buffers. Each is keyed on the buffer's identity token and holds
// that token weakly: an entry whose picture is gone is never handed out again and is swept away.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache() { clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for these pixels, made on first use; null when it cannot be made.
    SDL_Texture* texture_for(const PixelBuffer& pixels);
    // Makes the texture of a picture that is only ever drawn from its own pixels, turned into the
    // texture's layout where they lie, and then frees them. False, the picture unchanged, when
    // no texture can be made.
    bool keep_as_texture(PixelBuffer& pixels);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        SDL_Texture* texture = nullptr;
    };
    void sweep();
    SDL_Texture* make_texture(int width, int height, const void* argb);

    SDL_Renderer* renderer_;
    std::unordered_map<const void*, Entry> entries_;
    std::size_t made_since_sweep_ = 0;
};

struct GraphicContext::Impl {
    // Takes ownership of the renderer and, when given, of the surface it draws into.
    Impl(SDL_Renderer* renderer, SDL_Surface* surface);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Lets go of the renderer and its textures; afterwards every draw does nothing.
    // The window calls it before it closes, since copies of its context may outlive it.
    void release();

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen only
    bool software = true;            // draws on whole pixels only
    std::unique_ptr<TextureCache> textures;
};
