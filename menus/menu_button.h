// menu_button.h — the one interactive element of the menus: a rectangle with a normal and a hover
// image that answers the mouse. A tutorial bubble is a button that also shows a text while hovered.
#pragma once
#include <memory>
#include <string>
#include "platform/font.h"
#include "platform/sprite.h"

class GraphicContext;
class InputDevice;

// The bubbles' font, made the first time a hovered bubble is drawn and kept for the run.
extern Font bubble_font;

struct MenuButton {
    MenuButton(int x, int y, int width, int height);

    // Loads base + "0.png" (normal) and base + "1.png" (hover) from the data directory;
    // the button is drawn from then on.
    void load_images(const std::string& base, GraphicContext& gc);
    // Hovered while the pointer is inside the rectangle; the mouse buttons play no part.
    void update_hover(const InputDevice& mouse);
    // A level, not a click: true in every frame the left button is down with the pointer inside.
    bool is_pressed(const InputDevice& mouse) const;
    void draw(GraphicContext& gc) const;

    // The rectangle is closed on all four sides: (width + 1) × (height + 1) pixels.
    bool contains(int px, int py) const;

    int x;
    int y;
    int width;
    int height;
    std::unique_ptr<Sprite> normal_sprite;
    std::unique_ptr<Sprite> hover_sprite;
    bool visible = false;
    bool not_hovered = true;
    const char* text = nullptr;  // not owned; "\n" breaks the line
    bool has_text = false;
    int text_dx = 0;
    int text_dy = 0;
};
