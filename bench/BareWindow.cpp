// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's peers: a bare Qt window, shown as soon as the application exists;
// built as bare_text_window it shows one line of text, so that it loads fonts as every window
// with text must.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef BARE_WINDOW_WITH_TEXT
    QLabel window(QStringLiteral("Bare window"));
#else
    QWidget window;
#endif
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
