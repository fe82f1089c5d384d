// Qt's messages held back while the application starts.
#include "heldmessages.h"

#include "watchdog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace ui::heldmessages {

namespace {

// A message Qt logged while the application started, kept whole for Qt's own handler.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler qtHandler = nullptr;
std::string (*fatalLineNow)() = nullptr;
std::mutex heldMutex; // Qt's own threads may log while the application starts
bool holding = false;
std::vector<HeldMessage> heldMessages;

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(heldMutex);
    if (!holding) { // released while this message was on its way
        lock.unlock();
        qtHandler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs(fatalLineNow().c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1); // nothing is set up yet that would need tearing down
    }
    heldMessages.push_back(
        {type, context.file, context.function, context.category, context.line, text});
    // Should the start's bound pass, the message is printed as Qt's own handler would print it.
    if (const QString shown = qFormatLogMessage(type, context, text); !shown.isNull())
        watchdog::keep((shown + QLatin1Char('\n')).toLocal8Bit().toStdString());
}

} // namespace

void hold(std::string (*fatalLine)()) {
    const std::lock_guard lock(heldMutex);
    fatalLineNow = fatalLine;
    holding = true;
    qtHandler = qInstallMessageHandler(holdWhileStarting);
}

void release() {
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
}

} // namespace ui::heldmessages
