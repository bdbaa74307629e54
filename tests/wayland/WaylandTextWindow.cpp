// A native Wayland text window for the tests: keeps what it was typed in a file, whole, after
// every change, and says on standard output once it has the keyboard focus.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace {

void SaveText(const QString& file, const QString& text) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(text.toUtf8());
    out.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool times = argc == 3 && QString(argv[2]) == "--times";
    if (argc != 2 && !times) {
        std::fprintf(stderr, "usage: vantrel-wayland-text-window FILE [--times]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle("vantrel-wayland-text-window");
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] {
        // Timed runs skip the file: a save per key would be what they measure.
        if (!times) SaveText(file, edit.toPlainText());
        // For benchmarks: when each change came (CLOCK_MONOTONIC, as std::steady_clock) and
        // the text's length.
        if (times) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld %d\n", now.tv_sec * 1000000000LL + now.tv_nsec,
                        static_cast<int>(edit.toPlainText().size()));
            std::fflush(stdout);
        }
    });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow* window) {
        std::printf("%s\n", window != nullptr ? "focused" : "unfocused");
        std::fflush(stdout);
    });
    edit.resize(400, 300);
    edit.show();
    return app.exec();
}
