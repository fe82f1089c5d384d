// The application around the window: its look, its names, its translation and its start.
#include "application.h"

#include "fonts.h"
#include "layout.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace ui {

namespace {

QtMessageHandler qtHandler = nullptr;
std::mutex heldMutex; // Qt's own threads may log while the application starts
std::vector<std::string>* heldMessages = nullptr;

// The one line a player sees in the terminal when there is no screen to show the window on.
std::string noDisplayLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return "ウィンドウを表示できませんでした (the \"" + platform.toStdString() +
               "\" platform could not start)";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "画面を開けませんでした: DISPLAY が設定されていません (cannot open display: "
               "DISPLAY is not set)";
    return "画面 \"" + display.toStdString() + "\" を開けませんでした (cannot open display \"" +
           display.toStdString() + "\")";
}

// While the application object starts, Qt's messages wait: if its platform cannot start, Qt
// would print several lines, suggest reinstalling and abort with a core file.
void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, noDisplayLine().c_str());
        std::fflush(stderr);
        std::_Exit(1); // nothing is set up yet that would need tearing down
    }
    const std::lock_guard lock(heldMutex);
    if (heldMessages)
        heldMessages->push_back(qFormatLogMessage(type, context, text).toStdString());
    else if (qtHandler)
        qtHandler(type, context, text);
}

} // namespace

void prepareApplication() {
    QGuiApplication::setDesktopSettingsAware(false);
    heldMessages = new std::vector<std::string>;
    qtHandler = qInstallMessageHandler(holdWhileStarting);
}

void setUpApplication() {
    const std::lock_guard lock(heldMutex);
    if (heldMessages) { // the platform started: Qt's messages go out as they would have
        qInstallMessageHandler(qtHandler);
        for (const std::string& text : *heldMessages)
            std::fprintf(stderr, "%s\n", text.c_str());
        delete heldMessages;
        heldMessages = nullptr;
    }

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
    QApplication::setApplicationVersion(QString::fromUtf8(ApplicationVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.irodori.IrodoriPuzzle"));
}

} // namespace ui
