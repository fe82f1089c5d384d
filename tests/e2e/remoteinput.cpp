// Real input through a Wayland compositor, for the end-to-end tests: a virtual pointer and
// keyboard of mutter's remote-desktop interface on the session bus. The compositor ends the
// session when its caller goes, so this one process holds it and takes commands line by line:
//
//   key KEYSYM    a key pressed and released (KEYSYM as X names it, in hexadecimal: 0xffe1)
//   move DX DY    the pointer moved by so many pixels (it stops at the screen's edges)
//   click         the left button pressed and released
//
// It prints "ready" once the session has started, then "ok" once the compositor has taken each
// command, or "error: ..." and ends. It ends at the end of its input.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int LeftButton = 0x110; // BTN_LEFT, as the kernel numbers buttons

bool failed(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    std::printf("error: %s\n", qPrintable(reply.errorMessage()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusInterface desktop(QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                           QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                           QStringLiteral("org.gnome.Mutter.RemoteDesktop"), bus);
    const QDBusReply<QDBusObjectPath> created = desktop.call(QStringLiteral("CreateSession"));
    if (!created.isValid()) {
        std::printf("error: %s\n", qPrintable(created.error().message()));
        return 1;
    }
    QDBusInterface session(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), created.value().path(),
                           QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), bus);
    if (failed(session.call(QStringLiteral("Start"))))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    for (std::string line; std::getline(std::cin, line);) {
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString& command = words.first();
        bool done = true;
        if (command == QLatin1String("key") && words.size() == 2) {
            bool ok = false;
            const uint keysym = words[1].toUInt(&ok, 0);
            done = ok &&
                   !failed(session.call(QStringLiteral("NotifyKeyboardKeysym"), keysym, true)) &&
                   !failed(session.call(QStringLiteral("NotifyKeyboardKeysym"), keysym, false));
        } else if (command == QLatin1String("move") && words.size() == 3) {
            done = !failed(session.call(QStringLiteral("NotifyPointerMotionRelative"),
                                        words[1].toDouble(), words[2].toDouble()));
        } else if (command == QLatin1String("click") && words.size() == 1) {
            done = !failed(session.call(QStringLiteral("NotifyPointerButton"), LeftButton, true)) &&
                   !failed(session.call(QStringLiteral("NotifyPointerButton"), LeftButton, false));
        } else {
            std::printf("error: unknown command '%s'\n", line.c_str());
            done = false;
        }
        if (!done)
            return 1;
        std::printf("ok\n");
        std::fflush(stdout);
    }
    session.call(QStringLiteral("Stop"));
    return 0;
}
