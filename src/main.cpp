// Starts the game: the application, its one window, the event loop.
#include "application.h"
#include "form1.h"

#include <QApplication>

#include <string>

int main(int, char*[]) {
    // The game takes no command line: Qt gets only the program's name, so that no option can
    // restyle the window, read a file, retitle or move it.
    std::string name = ui::ProgramName;
    int argc = 1;
    char* argv[] = {name.data(), nullptr};

    ui::prepareApplication();
    QApplication app(argc, argv);
    ui::setUpApplication();
    ui::Form1 window;
    window.show();
    ui::releaseStartupMessages();
    return app.exec();
}
