#include "barra_cacheada.h"

#include <QDataStream>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Style changes seen by any bar: part of every key, so that a picture of a
// style gone is never found again.
quint64 cambiosDeEstilo = 0;

}  // namespace

BarraCacheada::BarraCacheada(Qt::Orientation orientacion, QWidget* parent) : QScrollBar(orientacion, parent) {}

void BarraCacheada::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) ++cambiosDeEstilo;
    QScrollBar::changeEvent(event);
}

void BarraCacheada::mousePressEvent(QMouseEvent* event) {
    pulsada_ = true;
    QScrollBar::mousePressEvent(event);
}

void BarraCacheada::mouseReleaseEvent(QMouseEvent* event) {
    pulsada_ = false;
    QScrollBar::mouseReleaseEvent(event);
}

void BarraCacheada::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider o;
    initStyleOption(&o);
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    QStyle* estilo = style();
    // Only the position a list opens at is kept: a bar scrolled elsewhere
    // would fill the cache with pictures seen once.
    if (pulsada_ || isSliderDown() || underMouse() || value() != minimum() || testAttribute(Qt::WA_StyleSheet) ||
        estilo->styleHint(QStyle::SH_ScrollBar_Transient, &o, this)) {
        QScrollBar::paintEvent(event);
        return;
    }
    const qreal escala = devicePixelRatioF();
    // The palette's colours, not its cache key: every new window has a
    // palette of its own with the same colours.
    QByteArray datos;
    QDataStream d(&datos, QIODevice::WriteOnly);
    d << quint64(reinterpret_cast<quintptr>(estilo)) << cambiosDeEstilo
      << QByteArray(estilo->metaObject()->className()) << quint32(o.state) << qint32(o.orientation) << o.minimum
      << o.maximum << o.sliderPosition << o.sliderValue << o.pageStep << o.singleStep << o.upsideDown
      << qint32(o.direction) << o.rect.size() << escala;
    d << qint32(o.palette.currentColorGroup());
    for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo)
        for (int rol = 0; rol < QPalette::NColorRoles; ++rol) {
            const QBrush& b = o.palette.brush(QPalette::ColorGroup(grupo), QPalette::ColorRole(rol));
            d << qint32(b.style());
            if (b.style() == Qt::SolidPattern)
                d << quint64(b.color().rgba64());
            else if (b.style() != Qt::NoBrush)
                d << o.palette.cacheKey();
        }
    const QString clave = QStringLiteral("tresquel-barra-") + QString::fromLatin1(datos.toBase64());
    QPixmap imagen;
    if (!QPixmapCache::find(clave, &imagen)) {
        imagen = QPixmap(o.rect.size() * escala);
        imagen.setDevicePixelRatio(escala);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        estilo->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
        p.end();
        QPixmapCache::insert(clave, imagen);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, imagen);
}

