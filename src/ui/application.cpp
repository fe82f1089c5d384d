// The application around the window: its platform, its look, its names, its translation and its
// start.
#include "application.h"

#include "desktop.h"
#include "fonts.h"
#include "heldmessages.h"
#include "layout.h"
#include "process.h"
#include "startup.h"
#include "watchdog.h"

#include <QByteArray>
#include <QFont>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

// The terminal's character encoding, read before Qt switches the program to UTF-8.
std::string terminalEncoding;

// The whole line as the game prints it, in the terminal's encoding: Japanese and English where the
// encoding holds both (UTF-8, EUC-JP, Shift_JIS), English alone where it cannot.
std::string lineFor(const startup::FailureLine& line) {
    std::string shown = line.japanese + " (" + line.english + ")";
    if (!terminalEncoding.empty() && terminalEncoding != "UTF-8")
        shown = process::inEncoding(shown, terminalEncoding).value_or(line.english);
    return std::string(ProgramName) + ": " + shown + "\n";
}

// The line the start's bound ends with, from now on.
void expectLine(const startup::FailureLine& line) { watchdog::expect(lineFor(line)); }

// The line for a fatal message before the window shows: what could not be opened.
std::string startFailure() { return lineFor(desktop::startFailureLine()); }

// The environment as the start changes it, before Qt reads it.
void apply(const startup::Changes& changes) {
    for (const auto& [name, value] : changes)
        if (value)
            qputenv(name.c_str(), QByteArray::fromStdString(*value));
        else
            qunsetenv(name.c_str());
}

void dropUnusableScales() {
    const startup::ScaleCheck check = startup::usableScales(
        startup::environmentOf({"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}));
    for (const std::string& line : check.lines)
        std::fprintf(stderr, "%s: %s\n", ProgramName, line.c_str());
    apply(check.changes);
}

} // namespace

Application::BeforeQt::BeforeQt() {
    terminalEncoding = process::terminalEncoding();
    apply(startup::utf8CharacterType(startup::environmentOf({"LC_ALL"}), terminalEncoding));
    process::searchAbsoluteDirectoriesOnly();
    // From here until the window shows, a start that is stuck ends within the bound: a display
    // that takes the connection and never answers, a thread that a process limit keeps from
    // starting and Qt waits for.
    watchdog::start(lineFor(startup::windowSilenceLine()));
    dropUnusableScales();
    if (const auto failure = desktop::choosePlatform(expectLine)) {
        std::fputs(lineFor(*failure).c_str(), stderr);
        std::exit(1);
    }
    QGuiApplication::setDesktopSettingsAware(false);

    // A developer who makes Qt's warnings fatal wants each message as it comes, before Qt
    // aborts: nothing is held then.
    if (!startup::qtMakesMessagesFatal(
            startup::environmentOf({"QT_FATAL_WARNINGS", "QT_FATAL_CRITICALS"})))
        heldmessages::hold(startFailure);
}

Application::Application() {
    // The platform has started: what may still hold the start up is the window.
    expectLine(startup::windowSilenceLine());
    setUpApplication(qt_);
}

int Application::run(QWidget& window) {
    window.show();
    watchdog::stop();
    heldmessages::release();
    return qt_.exec();
}

void setUpApplication(QApplication& application) {
    // First, before anything asks Qt about a font: Qt lists every face it is offered.
    offerOnlyTheWindowsFaces();

    // A fixed style and palette, so that a desktop theme cannot change the look.
    application.setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    application.setPalette(application.style()->standardPalette());

    installFontSubstitutes();
    application.setFont(QFont(familyFor(PGothic), 9));

    // Qt's own texts, such as the text boxes' context menu, in the window's language whatever
    // the locale.
    auto* translation = new QTranslator(&application);
    if (translation->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translation);

    // The class of the window on X11: ASCII, as the desktop entry's StartupWMClass names it.
    application.setApplicationName(QString::fromLatin1(ProgramName));
    application.setApplicationVersion(QStringLiteral(IRODORI_VERSION));
    application.setDesktopFileName(QStringLiteral(IRODORI_APP_ID));
}

} // namespace ui
