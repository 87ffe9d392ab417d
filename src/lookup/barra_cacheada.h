// BarraCacheada: a scroll bar that paints its resting picture from the
// pixmap cache. The common style draws a long slider's edges pixel by pixel,
// and the raster engine hands such runs to its thread pool in batches: a
// bar as wide as the lookup window costs about a millisecond per paint,
// more than the list below it. A lookup opens on the same bars every time,
// so the picture of a bar at its start is kept, keyed on everything the
// style reads: the style (and a count of style changes, so a new style at
// the old one's address finds nothing), the slider's values, state, size
// and palette colours. A bar that a style sheet styles (its own, an
// ancestor's or the application's) reads rules no key holds, so it is
// painted by the style as usual, as is a bar elsewhere, under the mouse,
// pressed or of a fading style.
#pragma once

#include <QScrollBar>

class BarraCacheada : public QScrollBar {
public:
    explicit BarraCacheada(Qt::Orientation orientacion, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool pulsada_ = false;
};
