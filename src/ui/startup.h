// What the start decides from its environment before Qt runs: the platform, the lines it prints
// where no window can be made, the scales and locale it leaves Qt, whether Qt's messages are held,
// the PATH its children search. Plain functions of an environment, so that a test can hand them
// any.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::startup {

// Variables by name; one that is not set has no entry.
using Environment = std::map<std::string, std::string, std::less<>>;

// The named variables as the process has them.
Environment environmentOf(std::initializer_list<const char*> names);

// A variable's value, empty where it is not set.
std::string_view valueOf(const Environment& environment, std::string_view name);

// The start's bound. A start is stuck once it has gone on for BoundSeconds and used next to no
// processor time in the last BoundCheckSeconds: it waits for what never comes, a display's answer
// or a thread that never starts. A slow start keeps working, under valgrind on a busy machine too,
// and goes on, up to BoundCapSeconds, after which even one that works is taken for stuck.
inline constexpr int BoundSeconds = 60;
inline constexpr int BoundCheckSeconds = 5;
inline constexpr int BoundCapSeconds = 600;
// Next to no processor time in a check: a start that waits uses none, and one that runs, however
// slowly, gets far more as its share of even a thousand others on two cores.
inline constexpr long IdleMicroseconds = 10'000;
// Whether a start that has gone on for seconds, and used the processor for microseconds in the
// last check, is stuck. Called from a signal handler: it must stay a plain calculation.
constexpr bool startIsStuck(int seconds, long microseconds) {
    return seconds >= BoundCapSeconds ||
           (seconds >= BoundSeconds && microseconds < IdleMicroseconds);
}

// How long an X display is given to answer where a Wayland display could be used instead.
inline constexpr int XProbeSeconds = 10;

// A value as a line quotes it: in double quotes, at most MaxQuotedBytes of it, cut between
// characters and followed by "..." where it goes on; control characters, the ones that turn a
// line's direction among them, and bytes that are no UTF-8 are escaped, so that the line stays one
// line and reads as it is.
inline constexpr std::size_t MaxQuotedBytes = 80;
std::string quote(std::string_view value);

// What the start changes in its environment before Qt reads it: each variable to set, or, with
// nullopt, to unset.
using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;

// Qt reads a scale as any number: at 0 or NaN it never makes a window, and at 1000 it makes one
// of 32767 pixels square. The scale variables keep only what a screen can use, a number from 0.1
// to 10: QT_SCALE_FACTOR goes where it is another, and so does each such entry (a factor, or
// name=factor) of QT_SCREEN_SCALE_FACTORS. Each one left out has its line, without the program's
// name.
struct ScaleCheck {
    Changes changes;
    std::vector<std::string> lines;
};
ScaleCheck usableScales(const Environment& environment);

// Qt needs a UTF-8 character type. Where the locale's encoding (as nl_langinfo names it) is
// another, as in a shell started with an empty environment, Qt 6.8 switches the character type to
// C.UTF-8 itself and says so in four lines on every start. The game names that character type
// before Qt looks: its texts are fixed Japanese in any locale, and the other categories stay as
// the environment has them, LC_ALL's locale (the one variable it reads) moved to each of them.
// Nothing changes where the encoding is unknown or UTF-8 already.
Changes utf8CharacterType(const Environment& environment, std::string_view encoding);

// Whether Qt makes its warnings or criticals fatal (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS): a
// number, as Qt reads one, counts down to the fatal message, and any other text is fatal at once;
// only an unset or empty value, or a zero, is not.
bool qtMakesMessagesFatal(const Environment& environment);

// PATH without the entries that are relative to the working directory (an empty one is that
// directory itself); nullopt where none is left.
std::optional<std::string> withoutRelativeEntries(std::string_view path);

// Whether libwayland could form the address of the compositor's socket: it needs an absolute
// runtime directory for a name that is not a path, and a path that fits a socket address. Where
// it cannot, it says so in a line of its own.
bool waylandCanConnect(const Environment& environment);

// What a player reads where no window can be made: what could not be opened, in Japanese and in
// English.
struct FailureLine {
    std::string japanese;
    std::string english;
    bool operator==(const FailureLine&) const = default;
};

enum class PlatformKind { X11, Wayland, Other };
// What a QT_QPA_PLATFORM value starts; a list of platforms to try is Qt's to report.
PlatformKind kindOf(std::string_view platform);

// What the start learnt of a display it did not get.
struct Verdict {
    bool silent = false; // it took the connection and never answered
    std::string said;    // what a refusing server said, if anything
};

// The start as far as it went: the platform Qt is to start and what failed on the way.
struct Start {
    std::string platform; // QT_QPA_PLATFORM, the user's or the game's
    bool chosenHere = false;
    Verdict x, wayland;
    bool xAnswered = false; // the game's own connection had its answer
};

// Whether the X display is asked before Qt starts, and for how long (0: as long as the start's
// bound allows). It is asked wherever Qt may talk X, so that a display that refuses or never
// answers is named in the game's own line, without Xlib's.
struct XQuestion {
    bool ask = false;
    int seconds = 0;
};
XQuestion xQuestionFor(const Environment& environment);

// The X display's answer to that question.
enum class XAnswer { Answers, Refused, Silent };
struct XReply {
    XAnswer answer;
    std::string said; // what it said when it refused
};

// The platform for Qt to start, or, where none can, the line to end with. The user's
// QT_QPA_PLATFORM stands; where there is none, X11 wherever an X display answers and Wayland only
// where none does.
struct Choice {
    Start start;
    std::optional<FailureLine> failure;
};
Choice choose(const Environment& environment, const std::optional<XReply>& x);

// The line for a start whose platform could not start.
FailureLine failureLine(const Environment& environment, const Start& start);
// The line for a platform that had not started when the start was stuck: its display never
// answered, or, where the game had its answer, the platform did not start (Qt waits for a thread
// that a process limit keeps from starting, say).
FailureLine silenceLine(const Environment& environment, Start start);
// The line for a window that had not shown when the start was stuck, the platform started.
FailureLine windowSilenceLine();

} // namespace ui::startup
