// font.cpp — system fonts: found by typeface through fontconfig, sized by cell height, and drawn
// line by line from the first line's baseline. Rendered lines are kept in a small cache.
#include "platform/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <unordered_map>

#include "platform/font_service.h"
#include "platform/graphic_context.h"
#include "platform/pixel_buffer.h"
#include "platform/platform_error.h"

// Builds a pattern asking for the family and a scalable face, applies configuration rules and then
// defaults, and lets fontconfig choose its best match. That match can be a different family when
// the asked-for one is not installed.
std::string find_font_file(const std::string& typeface)
{
    if (!FcInit()) throw PlatformError("cannot start fontconfig to find the font '" + typeface + "'");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(typeface.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The match is a pattern of its own, so the query pattern can be freed as soon as matching is
    // done.
    FcPatternDestroy(pattern);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    // An empty file covers both no match at all and a match that names no file.
    if (file.empty()) throw PlatformError("no installed font matches the typeface '" + typeface + "'");
    return file;
}

// Copies of a Font share one Impl, so the face, its metrics and the line cache are shared between
// them.
struct Font::Impl {
    TTF_Font* face = nullptr;
    // The font_service generation current when the face was opened; the destructor compares it
    // against the current generation.
    int generation = 0;
    // ascent, line_step and cell_height are read once, after the constructor settles on a size.
    int ascent = 0;
    int line_step = 0;
    int cell_height = 0;

    // Rendered lines in white, most recently used first; the draw tints them.
    static constexpr std::size_t cache_limit = 256;
    using Line = std::pair<std::string, std::shared_ptr<const PixelBuffer>>;
    // The list keeps the lines in order of use, and the map finds a line's node by its text. List
    // iterators stay valid across splice, so a hit never has to update the map.
    std::list<Line> recent;
    std::unordered_map<std::string, std::list<Line>::iterator> lookup;

    ~Impl()
    {
        // A face belongs to one start of the library; after it has shut down the face is gone with it.
        if (face && font_service::running() && font_service::generation() == generation) TTF_CloseFont(face);
    }

    // On a hit, the node moves to the front and its picture is returned. On a miss, the line is
    // rendered, put at the front, and the least recently used line is dropped once there are more
    // than 256. A failed render's null picture is cached like any other.
    std::shared_ptr<const PixelBuffer> rendered(const std::string& line)
    {
        if (auto found = lookup.find(line); found != lookup.end()) {
            recent.splice(recent.begin(), recent, found->second);
            return found->second->second;
        }
        auto pixels = std::make_shared<const PixelBuffer>(render(line));
        recent.emplace_front(line, pixels);
        lookup[line] = recent.begin();
        if (recent.size() > cache_limit) {
            // The key is read from the back node, so the map entry has to go before pop_back
            // removes that node.
            lookup.erase(recent.back().first);
            recent.pop_back();
        }
        return pixels;
    }

    PixelBuffer render(const std::string& line) const
    {
        // The line is rendered in white so that the tint in draw_pixels gives it its colour;
        // blended rendering gives anti-aliased edges through alpha.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return PixelBuffer();
        PixelBuffer pixels(surface->w, surface->h);
        if (!pixels.is_null()) {
            // Locking makes surface->pixels readable for surfaces that need it. The copy is
            // converted into tightly packed RGBA32 rows, which is the layout the texture cache
            // expects from a PixelBuffer.
            SDL_LockSurface(surface);
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_RGBA32, pixels.data(), surface->w * 4);
            SDL_UnlockSurface(surface);
        }
        SDL_FreeSurface(surface);
        return pixels;
    }
};

// The context is not used: lines become PixelBuffers, and each context builds its own textures
// from them when they are drawn.
Font::Font(GraphicContext& gc, const std::string& typeface, int height) : Font(typeface, height) { (void)gc; }

Font::Font(const std::string& typeface, int height)
{
    // The file is found before the library is started, so an unknown typeface throws without
    // starting SDL_ttf.
    const std::string file = find_font_file(typeface);
    if (!font_service::ensure_started())
        throw PlatformError(std::string("cannot start the font library: ") + TTF_GetError());
    // A zero or negative height is treated as 1.
    const int wanted = height > 0 ? height : 1;

    auto impl = std::make_shared<Impl>();
    impl->generation = font_service::generation();
    // A point size's cell height is roughly 1.1–1.2 times the size; open near it, then settle on
    // the size whose ascent + descent comes closest to the wanted height (the smaller on a tie).
    int size = std::max(1, int(std::lround(wanted / 1.16)));
    impl->face = TTF_OpenFont(file.c_str(), size);
    if (!impl->face) throw PlatformError("cannot open the font file '" + file + "': " + TTF_GetError());
    // The large starting error lets the first size that can be set win at first. If no candidate
    // can be set, best_size stays at the opening size.
    int best_size = size, best_error = 1 << 30;
    for (int candidate = std::max(1, size - 4); candidate <= size + 4; ++candidate) {
        if (TTF_SetFontSize(impl->face, candidate) != 0) continue;
        const int error = std::abs(TTF_FontHeight(impl->face) - wanted);
        // Only a strictly smaller error replaces the current best, and candidates rise from small
        // to large, so the smaller size wins a tie.
        if (error < best_error) {
            best_error = error;
            best_size = candidate;
        }
    }
    // The loop leaves the face at its last candidate, so it is set back to the chosen size before
    // the metrics are read.
    TTF_SetFontSize(impl->face, best_size);
    impl->ascent = TTF_FontAscent(impl->face);
    impl->line_step = TTF_FontLineSkip(impl->face);
    impl->cell_height = TTF_FontHeight(impl->face);
    // impl_ is set only after everything has succeeded. The one throw after the Impl is made
    // happens while face is still null, so its destructor has nothing to close.
    impl_ = std::move(impl);
}

Font::~Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;

// Nothing is drawn for a null font, a null context, or an alpha that is zero, negative or NaN.
void Font::draw_text(GraphicContext& gc, float x, float y, const std::string& text, const Colour& colour) const
{
    if (!impl_ || gc.is_null() || !(colour.a > 0)) return;
    std::size_t start = 0;
    float baseline = y;
    // Each pass takes the text up to the next '\n' or the end. Empty lines draw nothing but still
    // move the baseline; for example, "a\n\nb" puts "b" two line steps below "a".
    while (start <= text.size()) {
        // find gives npos when no newline is left, and min turns that into the text's length.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.empty()) {
            const auto pixels = impl_->rendered(line);
            if (!pixels->is_null()) {
                const float w = float(pixels->width()), h = float(pixels->height());
                // The rendered picture's top row lies one ascent above the baseline.
                const float top = baseline - float(impl_->ascent);
                gc.draw_pixels(*pixels, Rectf{0, 0, w, h}, Rectf{x, top, x + w, top + h}, colour);
            }
        }
        // When the text ends with '\n', one more pass runs with an empty line, and then it stops
        // here.
        if (end == text.size()) break;
        start = end + 1;
        baseline += float(impl_->line_step);
    }
}

// A default-constructed Font has no Impl, so this and the two getters below return 0.
int Font::get_line_step() const { return impl_ ? impl_->line_step : 0; }

int Font::get_ascent() const { return impl_ ? impl_->ascent : 0; }

int Font::get_cell_height() const { return impl_ ? impl_->cell_height : 0; }
