// The application around the window: its platform, its look, its names, its translation and its
// start.
#include "application.h"

#include "desktop.h"
#include "fonts.h"
#include "layout.h"
#include "startup.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#if !defined(Q_OS_WIN) && __has_include(<langinfo.h>) && __has_include(<iconv.h>)
#define IRODORI_TERMINAL_ENCODING
#include <iconv.h>
#include <langinfo.h>
#endif

#ifndef Q_OS_WIN
#include "watchdog.h"
#endif

namespace ui {

namespace {

#ifndef Q_OS_WIN // there the platform always starts: no start can fail for want of a display
// A message Qt logged while the application started, kept whole for Qt's own handler.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler qtHandler = nullptr;
std::mutex heldMutex; // Qt's own threads may log while the application starts
bool holding = false;
std::vector<HeldMessage> heldMessages;

// The terminal's character encoding, read before Qt switches the program to UTF-8.
std::string terminalEncoding;

// The line in the terminal's encoding: Japanese and English where the encoding holds both
// (UTF-8, EUC-JP, Shift_JIS), English alone where it cannot.
std::string forTerminal(const startup::FailureLine& line) {
    const std::string both = line.japanese + " (" + line.english + ")";
#ifdef IRODORI_TERMINAL_ENCODING
    if (terminalEncoding.empty() || terminalEncoding == "UTF-8")
        return both;
    const iconv_t convert = iconv_open(terminalEncoding.c_str(), "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return line.english;
    std::string in = both, out(both.size() * 2 + 16, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t fromLeft = in.size(), toLeft = out.size();
    const bool whole =
        iconv(convert, &from, &fromLeft, &to, &toLeft) != std::size_t(-1) && fromLeft == 0;
    iconv_close(convert);
    if (!whole)
        return line.english;
    out.resize(out.size() - toLeft);
    return out;
#else
    return both;
#endif
}

// The whole line as the game prints it.
std::string lineFor(const startup::FailureLine& line) {
    return std::string(ProgramName) + ": " + forTerminal(line) + "\n";
}

// The line the start's bound ends with, from now on.
void expectLine(const startup::FailureLine& line) { watchdog::expect(lineFor(line)); }

// Whether Qt makes warnings or criticals fatal (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS: a number
// counts down to the fatal one, any other text is fatal at once).
bool fatalSwitch(const char* name) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return false;
    bool number = false;
    const int count = value.toInt(&number);
    return !number || count != 0;
}

// Until the window is shown, Qt's messages wait: if its platform or the window cannot start, Qt
// would print several lines, suggest reinstalling and abort with a core file. Instead the player
// reads one line and the game ends with status 1.
void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(heldMutex);
    if (!holding) { // released while this message was on its way
        lock.unlock();
        qtHandler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs(lineFor(desktop::startFailureLine()).c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1); // nothing is set up yet that would need tearing down
    }
    heldMessages.push_back(
        {type, context.file, context.function, context.category, context.line, text});
    // Should the start's bound pass, the message is printed as Qt's own handler would print it.
    if (const QString shown = qFormatLogMessage(type, context, text); !shown.isNull())
        watchdog::keep((shown + QLatin1Char('\n')).toLocal8Bit().toStdString());
}

// libdbus, where no session bus is named, starts dbus-launch to find one, and where that is not
// installed in its own place it searches PATH: an entry relative to the working directory (".",
// or an empty one, which means it) would start whatever program lies there. So the programs the
// game's libraries start are searched for in absolute directories only.
void searchAbsoluteDirectoriesOnly() {
    const startup::Environment environment = startup::environmentOf({"PATH"});
    if (environment.empty())
        return; // the C library's own search path, which is absolute
    const std::string& path = environment.begin()->second;
    const std::optional<std::string> kept = startup::withoutRelativeEntries(path);
    if (!kept)
        qunsetenv("PATH");
    else if (*kept != path)
        qputenv("PATH", QByteArray::fromStdString(*kept));
}

#endif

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

void prepareApplication() {
#ifdef IRODORI_TERMINAL_ENCODING
    // What the terminal shows is the user's locale; the program itself still runs in "C" here,
    // and Qt reads the environment again as it starts.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, ""))
        terminalEncoding = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    apply(startup::utf8CharacterType(startup::environmentOf({"LC_ALL"}), terminalEncoding));
#endif
#ifndef Q_OS_WIN
    searchAbsoluteDirectoriesOnly();
    // From here until the window shows, a start that is stuck ends within the bound: a display
    // that takes the connection and never answers, a thread that a process limit keeps from
    // starting and Qt waits for.
    watchdog::start(lineFor(startup::windowSilenceLine()));
#endif
    dropUnusableScales();
#ifndef Q_OS_WIN
    if (const auto failure = desktop::choosePlatform(expectLine)) {
        std::fputs(lineFor(*failure).c_str(), stderr);
        std::exit(1);
    }
#else
    desktop::choosePlatform(nullptr);
#endif
    QGuiApplication::setDesktopSettingsAware(false);

#ifndef Q_OS_WIN
    // A developer who makes Qt's warnings fatal wants each message as it comes, before Qt
    // aborts: nothing is held then.
    if (fatalSwitch("QT_FATAL_WARNINGS") || fatalSwitch("QT_FATAL_CRITICALS"))
        return;
    const std::lock_guard lock(heldMutex);
    holding = true;
    qtHandler = qInstallMessageHandler(holdWhileStarting);
#endif
}

void setUpApplication() {
#ifndef Q_OS_WIN
    // The platform has started: what may still hold the start up is the window.
    expectLine(startup::windowSilenceLine());
#endif

    // First, before anything asks Qt about a font: Qt lists every face it is offered.
    offerOnlyTheWindowsFaces();

    // A fixed style and palette, so that a desktop theme cannot change the look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    installFontSubstitutes();
    QApplication::setFont(QFont(familyFor(PGothic), 9));

    // Qt's own texts, such as the text boxes' context menu, in the window's language whatever
    // the locale.
    auto* translation = new QTranslator(qApp);
    if (translation->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translation);

    // The class of the window on X11: ASCII, as the desktop entry's StartupWMClass names it.
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QApplication::setApplicationVersion(QStringLiteral(IRODORI_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(IRODORI_APP_ID));
}

void releaseStartupMessages() {
#ifndef Q_OS_WIN
    watchdog::stop();
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(heldMutex);
        if (!qtHandler)
            return; // nothing was held: Qt's handler was never replaced
        holding = false;
        held.swap(heldMessages);
        qInstallMessageHandler(qtHandler);
    }
    const auto orNull = [](const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); };
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function),
                                         orNull(m.category));
        qtHandler(m.type, context, m.text);
    }
#endif
}

} // namespace ui
