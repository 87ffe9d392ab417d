// The start-up bench's baselines: an empty Qt window with a title, shown at
// once; with --etiqueta, the same window holding one label, so that it pays
// what any window with text pays before it shows (the font set-up). The
// bench times each to its window mapped, as it times the program.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool etiqueta = argc > 1 && QByteArray(argv[1]) == "--etiqueta";
    QWidget w;
    w.setWindowTitle(etiqueta ? QStringLiteral("ventana con etiqueta") : QStringLiteral("ventana vacia"));
    if (etiqueta) (new QVBoxLayout(&w))->addWidget(new QLabel(QStringLiteral("Desde:"), &w));
    w.resize(400, 300);
    w.show();
    return app.exec();
}
