// font.h — a system font found by typeface name, drawing text from its baseline.
#pragma once
#include <memory>
#include <string>
#include "platform/colour.h"

class GraphicContext;

class Font {
public:
    Font() = default;
    // The typeface is resolved to the closest installed font ("Tahoma" becomes DejaVu Sans or similar).
    // height is the cell height in pixels (ascent + descent).
    Font(GraphicContext& gc, const std::string& typeface, int height);
    Font(const std::string& typeface, int height);
    ~Font();
    Font(const Font&);
    Font& operator=(const Font&);

    // The left end of the first line's baseline at (x, y); "\n" starts a new line one line step lower.
    // The colour's alpha fades the text.
    void draw_text(GraphicContext& gc, float x, float y, const std::string& text,
                   const Colour& colour = Colour::black) const;
    int get_line_step() const;
    int get_ascent() const;
    int get_cell_height() const;  // ascent + descent
    bool is_null() const { return !impl_; }

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// The file of the installed font closest to a typeface name; throws PlatformError when there is none.
std::string find_font_file(const std::string& typeface);
