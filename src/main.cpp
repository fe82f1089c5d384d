// Starts the game: the application, its one window, the event loop.
#include "application.h"
#include "form1.h"

#include <QApplication>

#include <string>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#endif

namespace {

// Qt needs a UTF-8 character type. Where the environment's locale has none, as in a shell started
// with an empty environment, Qt 6.8 switches the character type to C.UTF-8 itself and says so in
// four lines on every start. The game names that character type before Qt looks, so it starts
// quietly: its texts are fixed Japanese in any locale, and the other categories stay as the
// environment has them.
void chooseUtf8CharacterType() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool utf8 = std::setlocale(LC_ALL, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_ALL, "C"); // Qt reads the environment again as it starts
    if (utf8)
        return;
    // LC_ALL outranks LC_CTYPE, so its locale moves to each of the other categories.
    if (const char* all = std::getenv("LC_ALL"); all && *all) {
        const std::string locale = all;
        for (const char* category :
             {"LC_COLLATE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LC_PAPER",
              "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            setenv(category, locale.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", "C.UTF-8", 1);
#endif
}

} // namespace

int main(int, char*[]) {
    // The game takes no command line: Qt gets only the program's name, so that no option can
    // restyle the window, read a file, retitle or move it.
    std::string name = ui::ProgramName;
    int argc = 1;
    char* argv[] = {name.data(), nullptr};

    chooseUtf8CharacterType();
    ui::prepareApplication();
    QApplication app(argc, argv);
    ui::setUpApplication();
    ui::Form1 window;
    window.show();
    return app.exec();
}
