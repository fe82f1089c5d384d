// The page beneath Qt in the browser: the window is the whole page, the bell a short tone through
// the page's audio, and the clock holds still while the page is hidden.
#include "desktop.h"

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

namespace {

// A short, soft tone. The page may start its audio only once the player has touched it, and the
// bell always follows a tap or a click on a board cell, so the context is made at the first bell.
// Nothing where the browser has no Web Audio.
EM_JS(void, playTone, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context)
        return;
    if (!Module.irodoriAudio)
        Module.irodoriAudio = new Context();
    const audio = Module.irodoriAudio;
    if (audio.state == 'suspended')
        audio.resume();
    const start = audio.currentTime + 0.01;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = 'triangle';
    tone.frequency.value = 660; // in the range that ageing ears keep best
    level.gain.setValueAtTime(0, start);
    level.gain.linearRampToValueAtTime(0.5, start + 0.01);
    level.gain.exponentialRampToValueAtTime(0.001, start + 0.2);
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + 0.2);
});

// Swallows the clock's ticks while the page is hidden. The play logic still starts and stops the
// timer as it likes meanwhile; only the ticks are not delivered.
class HiddenPageFilter : public QObject {
public:
    using QObject::QObject;
    bool hidden = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return hidden && event->type() == QEvent::Timer;
    }
};

bool visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* filter) {
    static_cast<HiddenPageFilter*>(filter)->hidden = event->hidden;
    return false;
}

} // namespace

namespace ui::desktop {

// The browser's one platform starts wherever the page does.
std::optional<FailureLine> choosePlatform(void (*)(const FailureLine&)) { return std::nullopt; }

FailureLine startFailureLine() {
    return {"ゲームを表示できませんでした", "the game could not be shown"};
}

// The page has no bell of a desktop's to ring or ask about: every beep is the page's tone.
void ringBell(quintptr) {}

BellCheck bellCheck() { return {}; }

void plainBeep() { playTone(); }

// The page's title names the game; Qt's window has no other name to give.
void nameWindow(QWidget&) {}

// The window is the page, with no frame around it.
std::optional<FrameExtents> frameExtents(QWidget&) { return std::nullopt; }

bool watchFrame(QWidget&, std::function<void(std::optional<FrameExtents>)>) { return false; }

bool fillsScreen() { return true; }

// A hidden tab gets a timer's ticks late (once a second at best, once a minute after a while in
// Chromium) and a phone stops them altogether, so the clock would count on unevenly or not at
// all. It holds still instead, as a game waits for its player: the ticks of the hidden time are
// not made up, and the count goes on where it stood. One clock, for the life of the program.
void holdWhileHidden(QTimer& clock) {
    auto* filter = new HiddenPageFilter(&clock);
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS)
        filter->hidden = now.hidden;
    clock.installEventFilter(filter);
    emscripten_set_visibilitychange_callback(filter, false, visibilityChanged);
}

} // namespace ui::desktop
