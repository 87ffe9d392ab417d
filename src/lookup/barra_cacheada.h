// BarraCacheada: a scroll bar that paints its resting picture from the
// pixmap cache. The common style draws a long slider's edges pixel by pixel,
// and the raster engine hands such runs to its thread pool in batches: a
// bar as wide as the lookup window costs about a millisecond per paint,
// more than the list below it. A lookup opens on the same bars every time,
// so the picture of a bar at its start is kept, keyed on everything the
// style reads. A bar elsewhere, under the mouse, pressed or of a fading
// style is painted by the style as usual.
#pragma once

#include <QScrollBar>

class BarraCacheada : public QScrollBar {
public:
    explicit BarraCacheada(Qt::Orientation orientacion, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pulsada_ = false;
};
