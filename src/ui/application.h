// The application around the window, from before Qt starts to the end of its event loop.
#pragma once

#include <QApplication>

#include <string>

class QWidget;

namespace ui {

// The program's name, as Qt, the window manager and the desktop entry know it.
inline constexpr const char* ProgramName = IRODORI_PROGRAM; // named by the build

// Style, palette, fonts, names and Qt's own texts in Japanese, so that the window looks and reads
// the same on every desktop. Once, before any widget is made.
void setUpApplication(QApplication& application);

// The application, whose steps can only come in their order: making it prepares the process, then
// starts Qt and sets it up; run then shows the window.
//
// Before Qt starts: the platform, no desktop settings (the window brings its own style, palette
// and fonts), a scale Qt can live with, a search path for programs without the working directory,
// and Qt's messages held, so that a platform or window that cannot start is reported in one line
// with exit status 1; and a bound on the start, within which one that is stuck ends the same way.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the window: the bound on the start ends, and the messages held go out through Qt's own
    // handler. Then the event loop, until the window closes; returns the exit status.
    int run(QWidget& window);

private:
    struct BeforeQt {
        BeforeQt();
    };

    BeforeQt prepared_;
    // The game takes no command line: Qt gets only the program's name, so that no option can
    // restyle the window, read a file, retitle or move it.
    std::string name_ = ProgramName;
    int argc_ = 1;
    char* argv_[2] = {name_.data(), nullptr};
    QApplication qt_{argc_, argv_};
};

} // namespace ui
