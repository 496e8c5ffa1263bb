// graphic_context.cpp — drawing through an SDL renderer: pictures, lines, filled rectangles, and
// reading the result back. Every other platform piece draws through the primitives here.
#include "platform/graphic_context.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphic_context_impl.h"
#include "platform/platform_error.h"

// ---- texture cache -------------------------------------------------------------------------------

SDL_Texture* TextureCache::texture_for(const PixelBuffer& pixels)
{
    // Textures are keyed by the address of the picture's identity token, and each entry holds a
    // weak reference to that token. A null picture has no texture.
    if (pixels.is_null()) return nullptr;
    const std::shared_ptr<const void>& id = pixels.identity();
    auto found = entries_.find(id.get());
    if (found != entries_.end()) {
        // The weak reference keeps the token's storage allocated, so a live entry under this
        // address always belongs to this token.
        if (!found->second.owner.expired()) return found->second.texture;
        // The owner has expired, so this texture belongs to a picture that is gone and whose token
        // address has been reused. It is destroyed and a new texture is built in its place.
        SDL_DestroyTexture(found->second.texture);
        entries_.erase(found);
    }
    // A picture kept only as a texture has nothing to make one from in any other context.
    if (!pixels.has_pixels()) return nullptr;
    // After every 64 newly made textures, the textures of dropped pictures are freed, even those
    // whose addresses are never reused. sweep resets the counter.
    if (++made_since_sweep_ >= 64) sweep();

    // Rows are tightly packed, four bytes per pixel, in both the source and the converted copy.
    const int pitch = pixels.width() * 4;
    std::unique_ptr<std::uint8_t[]> converted(new std::uint8_t[std::size_t(pitch) * std::size_t(pixels.height())]);
    // Converts the RGBA32 bytes into the ARGB8888 layout the texture uses, in a temporary buffer
    // that is freed when this returns.
    SDL_ConvertPixels(pixels.width(), pixels.height(), SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch,
                      SDL_PIXELFORMAT_ARGB8888, converted.get(), pitch);
    SDL_Texture* texture = make_texture(pixels.width(), pixels.height(), converted.get());
    // A failed texture is not cached, so the next draw of the same picture tries again.
    if (texture) entries_.emplace(id.get(), Entry{id, texture});
    return texture;
}

// Converts the picture in place instead of using a second buffer, uploads it, and then drops the
// pixel memory so that only the texture remains. When the upload fails, the bytes are converted
// back and false is returned.
bool TextureCache::keep_as_texture(PixelBuffer& pixels)
{
    if (!pixels.has_pixels()) return false;
    // Writing the pixels gives the picture a fresh identity, under which the texture is kept.
    std::uint8_t* bytes = pixels.data();
    const std::size_t size = std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
    const auto to_argb = [](std::uint8_t* p) {
        // Packs the bytes into a native 32-bit ARGB word, and memcpy stores it in machine byte
        // order, which is how the packed ARGB8888 format is defined. For example, R 0x10, G 0x20,
        // B 0x30, A 0xFF becomes 0xFF102030.
        const std::uint32_t argb = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) |
                                   (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
        std::memcpy(p, &argb, 4);
    };
    for (std::size_t i = 0; i < size; i += 4) to_argb(bytes + i);
    SDL_Texture* texture = make_texture(pixels.width(), pixels.height(), bytes);
    if (!texture) {
        // Back to RGBA: the picture stays as it was.
        for (std::size_t i = 0; i < size; i += 4) {
            // The reverse: reads the word back and returns R, G, B and A to their byte positions.
            std::uint32_t argb;
            std::memcpy(&argb, bytes + i, 4);
            bytes[i] = std::uint8_t(argb >> 16);
            bytes[i + 1] = std::uint8_t(argb >> 8);
            bytes[i + 2] = std::uint8_t(argb);
            bytes[i + 3] = std::uint8_t(argb >> 24);
        }
        return false;
    }
    // With its pixels released, the picture can be drawn only in this context; texture_for
    // elsewhere finds no pixels and returns null.
    pixels.release_pixels();
    // The identity is read after data() has renewed it, so the entry sits under the token that
    // texture_for will look up.
    const std::shared_ptr<const void>& id = pixels.identity();
    entries_.emplace(id.get(), Entry{id, texture});
    return true;
}

// Returns null without uploading when creation fails. Blending makes alpha take effect, and linear
// scaling smooths pictures drawn at other sizes.
SDL_Texture* TextureCache::make_texture(int width, int height, const void* argb)
{
    // The renderer's own 32-bit layout keeps blits on the fast path; the upload converts once.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, argb, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// Destroys only the textures whose pictures have expired; live entries stay.
void TextureCache::sweep()
{
    made_since_sweep_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Destroys every texture, whether or not its picture is still alive.
void TextureCache::clear()
{
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
    entries_.clear();
}

// ---- the context ---------------------------------------------------------------------------------

GraphicContext::Impl::Impl(SDL_Renderer* r, SDL_Surface* s)
    : renderer(r), surface(s), textures(std::make_unique<TextureCache>(r))
{
    // With blending as the draw mode, fills and lines with alpha below 1 mix with what is already
    // drawn.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // An offscreen context, which has a surface, always counts as software. A window counts as
    // software only when its renderer reports itself as one. The flag picks the drawing path in
    // draw_pixels.
    software =
        surface != nullptr || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0);
}

GraphicContext::Impl::~Impl() { release(); }

void GraphicContext::Impl::release()
{
    // The textures go first, while the renderer they were made with still exists. The surface goes
    // after the renderer, which draws into it.
    textures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
}

GraphicContext GraphicContext::offscreen(int width, int height)
{
    if (width <= 0 || height <= 0) throw PlatformError("an offscreen picture needs a positive size");
    // The surface uses the same 32-bit layout as the textures.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw PlatformError(std::string("cannot make an offscreen picture: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // Nothing owns the surface yet, so it is freed here before throwing.
        SDL_FreeSurface(surface);
        throw PlatformError(std::string("cannot make an offscreen renderer: ") + SDL_GetError());
    }
    // The Impl takes ownership of both the renderer and the surface, and frees them in release.
    return GraphicContext(std::make_shared<Impl>(renderer, surface));
}

GraphicContext::GraphicContext() = default;
GraphicContext::~GraphicContext() = default;
// Copies share one Impl, and with it the renderer, the surface and the texture cache.
GraphicContext::GraphicContext(const GraphicContext&) = default;
GraphicContext& GraphicContext::operator=(const GraphicContext&) = default;
GraphicContext::GraphicContext(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {

// A default-constructed context has no Impl, so this yields null, and each drawing method returns
// early on that.
SDL_Renderer* renderer_of(const GraphicContext& gc) { return gc.impl() ? gc.impl()->renderer : nullptr; }

// Maps 0–1 to 0–255 with rounding; for example, 0.5 gives lround(127.5) = 128. Values at or above
// 1 give 255.
Uint8 channel(float c)
{
    if (!(c > 0)) return 0;  // also NaN
    if (c >= 1) return 255;
    return Uint8(std::lround(c * 255.0f));
}

void set_draw_colour(SDL_Renderer* r, const Colour& c)
{
    SDL_SetRenderDrawColor(r, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// The pixel edge a coordinate falls on: pixel i is covered when its centre i + 0.5 lies inside,
// so whole numbers stay as they are and a rectangle covers x1 … x2 − 1.
float pixel_edge(float e) { return std::ceil(e - 0.5f); }

// Far beyond any picture; coordinates are clipped to it so they convert to int safely.
constexpr float far_edge = 1 << 20;

}  // namespace

// Both size getters return 0 for a null context; the size is the renderer's output in pixels.
int GraphicContext::get_width() const
{
    int w = 0, h = 0;
    if (SDL_Renderer* r = renderer_of(*this)) SDL_GetRendererOutputSize(r, &w, &h);
    return w;
}

int GraphicContext::get_height() const
{
    int w = 0, h = 0;
    if (SDL_Renderer* r = renderer_of(*this)) SDL_GetRendererOutputSize(r, &w, &h);
    return h;
}

void GraphicContext::clear(const Colour& colour)
{
    SDL_Renderer* r = renderer_of(*this);
    if (!r) return;
    set_draw_colour(r, colour);
    SDL_RenderClear(r);
}

namespace {
// A picture as two textured triangles: exact float corners and texture coordinates, so that linear
// filtering shows sub-pixel positions smoothly and the edges of the source clamp.
void draw_quad(SDL_Renderer* r, SDL_Texture* texture, const PixelBuffer& pixels, const Rectf& src, const Rectf& dest,
               int flip, const Colour& tint, float angle_degrees, float pivot_x, float pivot_y)
{
    // Texture coordinates run from 0 to 1; for example, a source left edge of 16 on a 64-wide
    // picture gives 0.25.
    const float tw = float(pixels.width()), th = float(pixels.height());
    float u0 = src.left / tw, u1 = src.right / tw, v0 = src.top / th, v1 = src.bottom / th;
    // Mirroring swaps texture coordinates and leaves the corners in place.
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    SDL_FPoint corners[4] = {
        {dest.left, dest.top}, {dest.right, dest.top}, {dest.right, dest.bottom}, {dest.left, dest.bottom}};
    if (angle_degrees != 0.0f) {
        // With y growing downward this turns clockwise on the screen.
        const double a = double(angle_degrees) * (3.14159265358979323846 / 180.0);
        const double c = std::cos(a), s = std::sin(a);
        for (SDL_FPoint& p : corners) {
            const double dx = p.x - pivot_x, dy = p.y - pivot_y;
            // Rotates each corner about the pivot by the angle's cosine and sine.
            p = {float(pivot_x + dx * c - dy * s), float(pivot_y + dx * s + dy * c)};
        }
    }
    const SDL_Color colour{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    const SDL_Vertex vertices[4] = {{corners[0], colour, {u0, v0}},
                                    {corners[1], colour, {u1, v0}},
                                    {corners[2], colour, {u1, v1}},
                                    {corners[3], colour, {u0, v1}}};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2 and together
    // cover the quad.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, vertices, 4, order, 6);
}
}  // namespace

// Rejects empty or non-finite input, turns negative sizes into mirroring, and culls what falls
// outside the output. Unturned pictures are then clipped to ±far_edge. After that it draws either
// with float geometry or, on a software renderer, with whole-pixel copies.
void GraphicContext::draw_pixels(const PixelBuffer& pixels, const Rectf& src_in, const Rectf& dest_in,
                                 const Colour& tint, float angle_degrees, float pivot_x, float pivot_y)
{
    SDL_Renderer* r = renderer_of(*this);
    if (!r || pixels.is_null()) return;
    Rectf src = src_in, dest = dest_in;
    // An empty, inverted or NaN source draws nothing.
    if (!(src.width() > 0 && src.height() > 0)) return;
    if (!std::isfinite(dest.left) || !std::isfinite(dest.top) || !std::isfinite(dest.right) ||
        !std::isfinite(dest.bottom))
        return;

    // A negative width or height mirrors the picture.
    int flip = SDL_FLIP_NONE;
    // For example, dest left 100 and right 50 draws across 50 to 100 with the picture mirrored
    // horizontally.
    if (dest.right < dest.left) {
        std::swap(dest.left, dest.right);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (dest.bottom < dest.top) {
        std::swap(dest.top, dest.bottom);
        flip |= SDL_FLIP_VERTICAL;
    }
    if (!(dest.width() > 0 && dest.height() > 0)) return;

    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(r, &out_w, &out_h);
    // Multiples of 360 count as unturned. A NaN or infinite angle also counts as unturned, since
    // it fails isfinite.
    const bool turned = std::fmod(angle_degrees, 360.0f) != 0.0f && std::isfinite(angle_degrees);
    if (turned) {
        // Whatever the turn, the picture stays within its farthest corner's distance of the pivot.
        const float dx = std::max(std::fabs(dest.left - pivot_x), std::fabs(dest.right - pivot_x));
        const float dy = std::max(std::fabs(dest.top - pivot_y), std::fabs(dest.bottom - pivot_y));
        // Culls by the square around the circle the picture can sweep. A reach beyond far_edge is
        // skipped instead of being clipped.
        const float reach = std::sqrt(dx * dx + dy * dy);
        if (pivot_x + reach <= 0 || pivot_y + reach <= 0 || pivot_x - reach >= float(out_w) ||
            pivot_y - reach >= float(out_h) || reach > far_edge)
            return;
    } else {
        if (dest.right <= 0 || dest.bottom <= 0 || dest.left >= float(out_w) || dest.top >= float(out_h)) return;
        // Clip what lies far outside, taking the matching part off the source (whose ends swap
        // sides when the picture is mirrored).
        const float kx = src.width() / dest.width(), ky = src.height() / dest.height();
        // On a mirrored axis, the source's right or bottom end appears at the left or top. Moving
        // that end inward means decreasing it, which is why sx or sy is −1.
        float& src_at_left = (flip & SDL_FLIP_HORIZONTAL) ? src.right : src.left;
        float& src_at_right = (flip & SDL_FLIP_HORIZONTAL) ? src.left : src.right;
        float& src_at_top = (flip & SDL_FLIP_VERTICAL) ? src.bottom : src.top;
        float& src_at_bottom = (flip & SDL_FLIP_VERTICAL) ? src.top : src.bottom;
        const float sx = (flip & SDL_FLIP_HORIZONTAL) ? -1.0f : 1.0f;
        const float sy = (flip & SDL_FLIP_VERTICAL) ? -1.0f : 1.0f;
        if (dest.left < -far_edge) {
            src_at_left += sx * (-far_edge - dest.left) * kx;
            dest.left = -far_edge;
        }
        if (dest.right > far_edge) {
            src_at_right -= sx * (dest.right - far_edge) * kx;
            dest.right = far_edge;
        }
        if (dest.top < -far_edge) {
            src_at_top += sy * (-far_edge - dest.top) * ky;
            dest.top = -far_edge;
        }
        if (dest.bottom > far_edge) {
            src_at_bottom -= sy * (dest.bottom - far_edge) * ky;
            dest.bottom = far_edge;
        }
    }

    // The texture is looked up only after culling, so pictures that are off the screen never build
    // one.
    SDL_Texture* texture = impl_->textures->texture_for(pixels);
    if (!texture) return;

    if (!impl_->software) {
        // Angles that count as unturned, such as 360, are passed as 0.
        draw_quad(r, texture, pixels, src, dest, flip, tint, turned ? angle_degrees : 0.0f, pivot_x, pivot_y);
        return;
    }
    // The software renderer places pictures on whole pixels only; snap unturned ones by pixel
    // centres, as a GPU would cover them.
    if (!turned) {
        // A pixel is covered when its centre lies inside; for example, an edge at 10.4 snaps to 10
        // and one at 10.6 snaps to 11. A picture that snaps to nothing is skipped.
        dest = {pixel_edge(dest.left), pixel_edge(dest.top), pixel_edge(dest.right), pixel_edge(dest.bottom)};
        if (!(dest.width() > 0 && dest.height() > 0)) return;
    }

    // The source is snapped to whole texels the same way; for example, 0.5–10.5 becomes x 0 with
    // width 10.
    SDL_Rect source{int(pixel_edge(src.left)), int(pixel_edge(src.top)), 0, 0};
    source.w = int(pixel_edge(src.right)) - source.x;
    source.h = int(pixel_edge(src.bottom)) - source.y;
    if (source.w <= 0 || source.h <= 0) return;

    // Colour and alpha modulation stay set on the shared texture, so every draw sets them again.
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(tint.a));
    const SDL_FRect target{dest.left, dest.top, dest.width(), dest.height()};
    if (turned || flip != SDL_FLIP_NONE) {
        // SDL takes the rotation centre relative to the target's top-left corner.
        const SDL_FPoint centre{pivot_x - dest.left, pivot_y - dest.top};
        SDL_RenderCopyExF(r, texture, &source, &target, turned ? double(angle_degrees) : 0.0, &centre,
                          SDL_RendererFlip(flip));
    } else {
        SDL_RenderCopyF(r, texture, &source, &target);
    }
}

void GraphicContext::keep_as_texture(PixelBuffer& pixels)
{
    // On a null context nothing happens, and the picture keeps its pixels.
    if (renderer_of(*this)) impl_->textures->keep_as_texture(pixels);
}

void GraphicContext::draw_line(float x1, float y1, float x2, float y2, const Colour& colour)
{
    SDL_Renderer* r = renderer_of(*this);
    if (!r) return;
    // A line with any endpoint that is non-finite or beyond far_edge is skipped whole, not
    // clipped.
    for (float v : {x1, y1, x2, y2})
        if (!std::isfinite(v) || std::fabs(v) > far_edge) return;
    set_draw_colour(r, colour);
    SDL_RenderDrawLineF(r, x1, y1, x2, y2);
}

void GraphicContext::draw_outline(float x1, float y1, float x2, float y2, const Colour& colour)
{
    SDL_Renderer* r = renderer_of(*this);
    if (!r) return;
    for (float v : {x1, y1, x2, y2})
        if (!std::isfinite(v) || std::fabs(v) > far_edge) return;
    set_draw_colour(r, colour);
    // One closed path, so that a faded outline does not darken twice where the sides meet.
    const SDL_FPoint corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    // The fifth point repeats the first, which closes the path.
    SDL_RenderDrawLinesF(r, corners, 5);
}

void GraphicContext::fill_rect(float x1, float y1, float x2, float y2, const Colour& colour)
{
    SDL_Renderer* r = renderer_of(*this);
    if (!r) return;
    // Only NaN is rejected; infinite corners are clamped to ±far_edge below.
    for (float v : {x1, y1, x2, y2})
        if (std::isnan(v)) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const float lo = -far_edge, hi = far_edge;
    // The corners are snapped by pixel centres, like the pictures above. For example, 0.4 to 2.6
    // covers pixels 0, 1 and 2.
    const int left = int(pixel_edge(std::clamp(x1, lo, hi))), right = int(pixel_edge(std::clamp(x2, lo, hi)));
    const int top = int(pixel_edge(std::clamp(y1, lo, hi))), bottom = int(pixel_edge(std::clamp(y2, lo, hi)));
    // A rectangle that snaps to zero width or height draws nothing.
    if (right <= left || bottom <= top) return;
    set_draw_colour(r, colour);
    const SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_RenderFillRect(r, &rect);
}

std::uint32_t GraphicContext::read_pixel(int x, int y) const
{
    SDL_Renderer* r = renderer_of(*this);
    // Coordinates outside the picture, a null context, and a failed read all return 0. That is the
    // same value as a fully transparent black pixel.
    if (!r || x < 0 || y < 0 || x >= get_width() || y >= get_height()) return 0;
    const SDL_Rect one{x, y, 1, 1};
    Uint32 value = 0;
    // The packed RGBA8888 layout is 0xRRGGBBAA in a 32-bit word, whatever the byte order.
    if (SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA8888, &value, 4) != 0) return 0;
    return value;
}

PixelBuffer GraphicContext::read_pixels() const
{
    SDL_Renderer* r = renderer_of(*this);
    if (!r) return PixelBuffer();
    PixelBuffer picture(get_width(), get_height());
    if (picture.is_null()) return picture;
    // Reads the whole target into the picture as tightly packed RGBA32 rows.
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), picture.width() * 4);
    return picture;
}

namespace {
template <typename Save>
void save_picture(const GraphicContext& gc, const std::string& path, Save save)
{
    PixelBuffer picture = gc.read_pixels();
    if (picture.is_null()) throw PlatformError("nothing to save to '" + path + "'");
    // The surface points into picture's memory rather than copying it. picture outlives it,
    // because the surface is freed before this function returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), picture.width(), picture.height(), 32,
                                                              picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw PlatformError("cannot save '" + path + "': " + SDL_GetError());
    // The saver returns 0 on success; any other result throws with SDL_image's error.
    const int result = save(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) throw PlatformError("cannot save '" + path + "': " + IMG_GetError());
}
}  // namespace

void GraphicContext::save_png(const std::string& path) const
{
    save_picture(*this, path, [](SDL_Surface* s, const char* file) { return IMG_SavePNG(s, file); });
}

void GraphicContext::save_jpeg(const std::string& path) const
{
    // JPEG stores no alpha channel; 95 is SDL_image's quality on its 0–100 scale.
    save_picture(*this, path, [](SDL_Surface* s, const char* file) { return IMG_SaveJPG(s, file, 95); });
}

namespace draw {

// The draw namespace's functions pass their arguments unchanged to the matching context methods.
void line(GraphicContext& gc, float x1, float y1, float x2, float y2, const Colour& colour)
{
    gc.draw_line(x1, y1, x2, y2, colour);
}

void box(GraphicContext& gc, float x1, float y1, float x2, float y2, const Colour& colour)
{
    gc.draw_outline(x1, y1, x2, y2, colour);
}

void fill(GraphicContext& gc, float x1, float y1, float x2, float y2, const Colour& colour)
{
    gc.fill_rect(x1, y1, x2, y2, colour);
}

}  // namespace draw
