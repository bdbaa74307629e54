// A native Wayland text window for the tests: keeps what it was typed in a file, whole, after
// every change, and says on standard output once it has the keyboard focus.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrel-wayland-text-window FILE\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle("vantrel-wayland-text-window");
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return;
        out.write(edit.toPlainText().toUtf8());
        out.commit();
    });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow* window) {
        std::printf("%s\n", window != nullptr ? "focused" : "unfocused");
        std::fflush(stdout);
    });
    edit.resize(400, 300);
    edit.show();
    return app.exec();
}
