// MostrarNotificacion: places, shows and grows the notification window
// beside the taskbar, or slides it down and unloads it.
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class FrmNotificacionRecepcioon;

// Where the window goes. Edges: 1 bottom (also with no taskbar), 2 right,
// 3 left, 4 top, 0 none (the window stays where it is: moves is false).
struct ColocacionNotificacion {
    int edge = 1;
    int thickness = 0;  // twips
    bool moves = true;
    int left = 0;       // twips
    int top = 0;
};

// The placement for a screen of screenPx pixels, a taskbar rectangle in
// pixels relative to the screen (right and bottom exclusive; none when the
// screen has no taskbar) and a window of sizeTwips.
ColocacionNotificacion ColocaNotificacion(QSize screenPx, std::optional<QRect> taskbarPx,
                                          QSize sizeTwips);

// The taskbar of a screen: what geometry() holds beyond availableGeometry(),
// relative to the screen; none when they are equal.
std::optional<QRect> RectanguloBarraTareas(const QRect& geometry, const QRect& available);

// Milliseconds each step of a slide takes (0: the window takes its end
// place at once; tests set it).
extern int PausaPasoNotificacionMs;

// cerrar not 0: slide down (up to a top taskbar) to below 520 twips and
// unload. Otherwise place beside the taskbar, make translucent (alpha 0 to
// 255), show on top without taking the focus and grow to above 1515 twips.
// paso, ancho and alto in twips. The slide is an animation of the event
// loop: the call returns at once, the window's twips hold the end place, and
// a new call stops a slide still running (its unload included).
void MostrarNotificacion(FrmNotificacionRecepcioon& form, long cerrar, int alpha, int paso,
                         int ancho, int alto);
