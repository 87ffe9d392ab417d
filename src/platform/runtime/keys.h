// Key codes: Qt's keys mapped once to the codes the system's handlers test.
#pragma once

namespace runtime {

enum VbKey : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
    vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46,
    vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116,
    vbKeyF6 = 117, vbKeyF7 = 118, vbKeyF8 = 119, vbKeyF9 = 120, vbKeyF10 = 121,
    vbKeyF11 = 122, vbKeyF12 = 123,
};

// The system's code for a Qt key (Qt::Key_*); letters and digits give their
// upper-case character code; 0 for a key the system does not know.
int VbKeyCode(int qtKey);
// Shift/Ctrl/Alt state as the runtime gives it (1 Shift, 2 Ctrl, 4 Alt).
int VbShiftState(int qtModifiers);

}  // namespace runtime
