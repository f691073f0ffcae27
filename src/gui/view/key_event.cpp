/*
 * Turns a Qt key into a tool event in two steps: the key becomes a virtual-key code, then
 * EventForKey names two of those codes and cuts the others to one character. No state is kept
 * between presses.
 */
#include "gui/view/key_event.h"

#include <Qt>

namespace quorvel::gui {

namespace {

// Qt and Windows agree on letters, digits and space; elsewhere the virtual-key code is looked up.
int VirtualKeyOf(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
        qtKey == Qt::Key_Space)
        return qtKey;
    // Both numberings run without gaps here: F5 is 4 past F1, giving 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
        return 0xBC;
    case Qt::Key_Minus:
        return 0xBD;
    // Qt's own code for the period is 0x2E, which is Delete's virtual-key code; passed through
    // unchanged, it would come out of EventForKey as "DEL".
    case Qt::Key_Period:
        return 0xBE;
    case Qt::Key_Slash:
        return 0xBF;
    default:
        return qtKey;
    }
}

} // namespace

std::string EventForKey(int qtKey)
{
    const int vk = VirtualKeyOf(qtKey);
    if (vk == 0x1B)
        return "ESC";
    if (vk == 0x2E)
        return "DEL";
    // The count of 1 gives a one-character string even for a zero byte. Codes above 0x7F, such as
    // 0xBB for plus, are negative where char is signed.
    return std::string(1, static_cast<char>(vk & 0xFF));
}

} // namespace quorvel::gui
