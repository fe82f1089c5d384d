// The window placed as the desktop's facts come: the screen and its work area from Qt, the frame
// from the window system, and where the window manager really put the window.
#include "windowplacer.h"

#include "desktop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace ui {

namespace {

Rect fromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect toQRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// The screen the layout's place falls on, else the primary one.
QScreen* screenOfLayout() {
    QScreen* screen = QGuiApplication::screenAt(toQRect(layoutPlace()).center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

DesktopFacts factsOf(const QScreen* screen) {
    if (!screen)
        return {};
    DesktopFacts facts;
    facts.screen = fromQRect(screen->geometry());
    facts.available = fromQRect(screen->availableGeometry());
    facts.pixelRatio = screen->devicePixelRatio();
    return facts;
}

} // namespace

WindowPlacer::WindowPlacer(QWidget& window, std::function<void(double)> rescale)
    : window_(window), rescale_(std::move(rescale)), fills_(desktop::fillsScreen()),
      keeper_(factsOf(screenOfLayout())) {
    clock_.start();
    if (fills_) {
        window_.setWindowFlag(Qt::FramelessWindowHint);
        filled_ = fillFor(factsOf(screenOfLayout()).available);
    }
    scale_ = place().scale;
    // Before the native window is made: one made at Qt's default size would be told back as a
    // size the window manager chose.
    window_.setGeometry(toQRect(place().client));
    if (!fills_) {
        frameFromQt_ =
            !desktop::watchFrame(window_, [this](const std::optional<FrameExtents>& frame) {
                follow(keeper_.frameTold(frame, now()));
            });
        qtFrameToRead_ = frameFromQt_;
    }
    window_.winId(); // where watchFrame has not made it
    QWindow* handle = window_.windowHandle();
    handle->installEventFilter(this);
    connect(handle, &QWindow::screenChanged, this, &WindowPlacer::followScreen);
    followScreen(handle->screen());
}

void WindowPlacer::catchUp() {
    if (!fills_ && !frameFromQt_)
        follow(keeper_.frameTold(desktop::frameExtents(window_), now()));
}

void WindowPlacer::showing() {
    keeper_.shown(now());
    catchUp();
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (fills_)
        return false; // its place is the screen's to say, and no one else's
    auto* handle = static_cast<QWindow*>(watched);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Where the window system has put it; the window's own requests are not spontaneous.
        if (event->spontaneous())
            follow(keeper_.configured(fromQRect(handle->geometry()), now()));
        break;
    case QEvent::Expose:
        if (qtFrameToRead_ && handle->isExposed()) {
            qtFrameToRead_ = false; // once: it is known from the first showing on
            const QMargins m = handle->frameMargins();
            const qreal ratio = handle->devicePixelRatio();
            const auto onScreen = [ratio](int pixels) {
                return static_cast<std::uint32_t>(std::lround(std::max(0, pixels) * ratio));
            };
            follow(keeper_.frameTold(FrameExtents{onScreen(m.left()), onScreen(m.right()),
                                                  onScreen(m.top()), onScreen(m.bottom())},
                                     now()));
        }
        break;
    default:
        break;
    }
    return false;
}

void WindowPlacer::follow(const std::optional<WindowPlace>& place) {
    if (!place)
        return;
    if (place->scale != scale_) {
        scale_ = place->scale;
        rescale_(scale_);
    }
    const QRect client = toQRect(place->client);
    if (window_.geometry() != client)
        window_.setGeometry(client);
}

void WindowPlacer::followScreen(QScreen* screen) {
    if (screen_)
        disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (screen_) {
        connect(screen_, &QScreen::geometryChanged, this, &WindowPlacer::screenChanged);
        connect(screen_, &QScreen::availableGeometryChanged, this, &WindowPlacer::screenChanged);
    }
    screenChanged();
}

void WindowPlacer::screenChanged() {
    const DesktopFacts facts = factsOf(screen_);
    if (fills_) {
        filled_ = fillFor(facts.available);
        follow(filled_);
        return;
    }
    follow(keeper_.screenChanged(facts.screen, facts.available, facts.pixelRatio, now()));
}

PlaceKeeper::Time WindowPlacer::now() const { return PlaceKeeper::Time(clock_.elapsed()); }

} // namespace ui
