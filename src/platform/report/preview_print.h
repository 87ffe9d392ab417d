// The print button of Qt's print preview, taken over by the engine.
#pragma once

#include <functional>

class QPrintPreviewDialog;

namespace report {

// Runs `print` when the preview's print button is pressed, in place of
// Qt's own step. What it throws is reported as an event's error. False when
// the button was not found (Qt's step stays).
bool TomaBotonImprimir(QPrintPreviewDialog* dialog, std::function<void()> print);

}  // namespace report
