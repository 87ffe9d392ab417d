/*
 * Translates Qt key and modifier values without keeping state: equal or evenly offset ranges are
 * handled first, and a switch covers the single keys.
 */
#include "keys.h"

#include <Qt>

namespace runtime {

int VbKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 'A'..'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;  // '0'..'9'
    // Both numberings run without gaps from F1 to F12, so F5 gives 112 + 4 = 116; F13 and above
    // fall through to 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vbKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab, so it must give the Tab code too; the Shift itself
    // shows in VbShiftState.
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    default: return 0;
    }
}

// The bits combine: Shift with Alt gives 1 + 4 = 5. Other modifiers, such as Meta, are dropped.
int VbShiftState(int qtModifiers) {
    int state = 0;
    if (qtModifiers & Qt::ShiftModifier) state |= 1;
    if (qtModifiers & Qt::ControlModifier) state |= 2;
    if (qtModifiers & Qt::AltModifier) state |= 4;
    return state;
}

}  // namespace runtime
