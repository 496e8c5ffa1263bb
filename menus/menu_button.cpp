/*
 * Builds, hit-tests and draws the menus' buttons. load_images gives a button its two pictures and
 * makes it visible. update_hover records, once per frame, whether the pointer is inside the
 * button, and draw picks the picture from that record, so update_hover must run before draw for
 * the hover picture to show. A bubble's text appears only in the hovered branch, drawn with a font
 * made on first use.
 */
#include "menus/menu_button.h"

#include "menus/menu_sprite.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "shell/common/data_path.h"

Font bubble_font;

MenuButton::MenuButton(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}

void MenuButton::load_images(const std::string& base, GraphicContext& gc)
{
    // Moving a freshly made sprite in releases the old one; the two can never be the same.
    normal_sprite = load_menu_sprite(gc, data_path(base) + "0" + ".png");
    hover_sprite = load_menu_sprite(gc, data_path(base) + "1" + ".png");
    visible = true;
}

// With x = 400 and width = 230, both px = 400 and px = 630 count as inside.
bool MenuButton::contains(int px, int py) const { return x <= px && px <= x + width && y <= py && py <= y + height; }

void MenuButton::update_hover(const InputDevice& mouse) { not_hovered = !contains(mouse.get_x(), mouse.get_y()); }

bool MenuButton::is_pressed(const InputDevice& mouse) const
{
    if (!mouse.get_keycode(key_code::mouse_left)) return false;
    return contains(mouse.get_x(), mouse.get_y());
}

void MenuButton::draw(GraphicContext& gc) const
{
    if (!visible) return;
    if (not_hovered) {
        normal_sprite->draw(gc, x, y);
        return;
    }
    hover_sprite->draw(gc, x, y);
    if (has_text && text != nullptr) {
        if (bubble_font.is_null()) bubble_font = Font(gc, "Tahoma", 20);
        bubble_font.draw_text(gc, float(x + text_dx), float(y + text_dy), text, Colour::black);
    }
}
