// Starts the game: the application, its one window, the event loop.
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::setUpApplication();
    ui::Form1 window;
    window.show();
    return app.exec();
}
