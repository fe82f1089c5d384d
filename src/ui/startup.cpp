// What the start decides from its environment before Qt runs: plain functions of an environment.
#include "startup.h"

#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#if __has_include(<sys/un.h>)
#include <sys/un.h>
#endif

namespace ui::startup {

namespace {

// The longest path a socket address holds, its terminating zero included.
#if __has_include(<sys/un.h>)
constexpr std::size_t SocketPathBytes = sizeof(sockaddr_un{}.sun_path);
#else
constexpr std::size_t SocketPathBytes = 108;
#endif

// The length of the UTF-8 character text starts with, and the character; a length of 0 where it
// starts with a byte that begins no well-formed character.
std::pair<std::size_t, char32_t> firstCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads a byte before any check of the length, so text must not be empty; quote calls this
    // only while bytes remain. The cast in byte keeps values from 0x80 up from comparing as
    // negative where char is signed.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {1, lead};
    // The second byte's range, which rules out overlong forms, surrogates and values past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    // Leads 0xC0 and 0xC1 are left out, as they could only spell overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 0};
    }
    // The length test must come first: it stops byte(1) from reading past the end of a character
    // cut short.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        // Each further byte adds six bits. For E3 81 82 the value goes from 0x3 to 0xC1 to 0x3042.
        value = value << 6 | (byte(i) & 0x3F);
    }
    return {length, value};
}

// Characters that end a line or turn its direction, which a terminal would act on.
bool actsOnTheLine(char32_t c) {
    // Control characters up to 0x1F and from 0x7F to 0x9F, the line and paragraph separators, then
    // the marks, embeddings, overrides and isolates that set text direction.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escaped(char32_t c) {
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    char text[16];
    if (c < 0x80)
        std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(c));
    else
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(c));
    return text;
}

// DISPLAY ":0", or that the variable is not set.
std::string named(const Environment& environment, const char* variable, bool japanese) {
    // A variable set to nothing counts as not set, here as in the rest of the decisions, since
    // valueOf gives an empty view for both.
    const std::string_view value = valueOf(environment, variable);
    if (value.empty())
        return std::string(variable) + (japanese ? " は未設定" : " is not set");
    return std::string(variable) + " " + quote(value);
}

// A server's reply may end in a line break, which quote would otherwise spell out as \n. Text of
// blanks alone becomes empty, and the callers then leave the reply out.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Where the game chose the platform itself: what became of either display.
FailureLine bothDisplays(const Environment& environment, const Start& start) {
    const std::string said = trimmed(start.x.said);
    const auto x = [&](bool japanese) {
        std::string part = named(environment, "DISPLAY", japanese);
        if (!said.empty())
            part += (japanese ? "、サーバーの返事 " : ", whose server said ") + quote(said);
        return part;
    };
    const std::string xJa = "X の画面 (" + x(true) + ")", xEn = "X display (" + x(false) + ")";
    const std::string wJa = "Wayland の画面 (" + named(environment, "WAYLAND_DISPLAY", true) + ")";
    const std::string wEn =
        "Wayland display (" + named(environment, "WAYLAND_DISPLAY", false) + ")";
    const std::string ja = "画面を開けませんでした: ", en = "cannot open a display: ";
    // Where both displays failed in the same way, one sentence covers them; otherwise each gets
    // its own verb.
    if (start.x.silent == start.wayland.silent) {
        const bool silent = start.x.silent;
        return {ja + xJa + " も " + wJa + (silent ? " も応答しません" : " も開けません"),
                en + "neither an " + xEn + " nor a " + wEn +
                    (silent ? " answers" : " could be opened")};
    }
    // From here on exactly one of the two was silent, so if it was not X it was Wayland.
    if (start.x.silent)
        return {ja + xJa + " は応答せず、" + wJa + " は開けません",
                en + "the " + xEn + " does not answer, and the " + wEn + " could not be opened"};
    return {ja + xJa + " は開けず、" + wJa + " は応答しません",
            en + "the " + xEn + " could not be opened, and the " + wEn + " does not answer"};
}

} // namespace

Environment environmentOf(std::initializer_list<const char*> names) {
    Environment environment;
    // A name that is not set gets no entry at all, while one set to nothing gets an empty value.
    for (const char* name : names)
        if (const char* value = std::getenv(name))
            environment.emplace(name, value);
    return environment;
}

std::string_view valueOf(const Environment& environment, std::string_view name) {
    const auto found = environment.find(name);
    return found == environment.end() ? std::string_view() : std::string_view(found->second);
}

namespace {

// Text without the blanks around it, which Qt allows around a number.
std::string_view unpadded(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// A number as Qt reads one from text: in the C locale's notation.
bool usableScale(std::string_view text) {
    text = unpadded(text);
    if (text.empty())
        return false;
    // readDecimal sees the number without its plus sign, so "+1.5" is read as "1.5".
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double scale = 0;
    const auto [end, error] = core::readDecimal(text.data(), text.data() + text.size(), scale);
    // The whole text must be the number, so "1.5x" fails. Both bounds are allowed: 0.1 and 10
    // themselves pass.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(scale) &&
           scale >= 0.1 && scale <= 10;
}

std::string ignoredLine(std::string_view what, std::string_view value) {
    return "ignoring " + std::string(what) + " " + quote(value) +
           ": not a number from 0.1 to 10; the desktop's scale is used";
}

} // namespace

// Only reports and changes nothing itself. In changes, nullopt stands for a variable to remove and
// a text for its new value; lines holds one message for each value turned down.
ScaleCheck usableScales(const Environment& environment) {
    ScaleCheck check;
    if (const std::string_view value = valueOf(environment, "QT_SCALE_FACTOR");
        !value.empty() && !usableScale(value)) {
        check.lines.push_back(ignoredLine("QT_SCALE_FACTOR", value));
        check.changes["QT_SCALE_FACTOR"] = std::nullopt;
    }
    // A factor for each screen in turn, or name=factor, separated by semicolons, as Qt reads it.
    const std::string_view screens = valueOf(environment, "QT_SCREEN_SCALE_FACTORS");
    if (screens.empty())
        return check;
    std::string kept;
    // Without a further semicolon, end is the text's length and at becomes one more, which ends
    // the loop. The "<=" lets an empty last entry be visited, and it is skipped like other empty
    // ones.
    for (std::size_t at = 0; at <= screens.size();) {
        const std::size_t end = std::min(screens.find(';', at), screens.size());
        const std::string_view entry = screens.substr(at, end - at);
        at = end + 1;
        if (entry.empty())
            continue;
        // The last equals sign divides name from factor, so a screen name may itself contain one.
        const std::size_t equals = entry.rfind('=');
        if (!usableScale(equals == std::string_view::npos ? entry : entry.substr(equals + 1))) {
            check.lines.push_back(ignoredLine("QT_SCREEN_SCALE_FACTORS entry", entry));
            continue;
        }
        if (!kept.empty())
            kept += ';';
        // The entry is kept as written, name included: "A=1.5;x;2" becomes "A=1.5;2", with one
        // line about "x".
        kept += entry;
    }
    // With no entry left the variable is removed rather than set to nothing. Empty entries alone
    // also cause a change, without a line: "1;;2" becomes "1;2".
    if (kept.empty())
        check.changes["QT_SCREEN_SCALE_FACTORS"] = std::nullopt;
    else if (kept != screens)
        check.changes["QT_SCREEN_SCALE_FACTORS"] = kept;
    return check;
}

Changes utf8CharacterType(const Environment& environment, std::string_view encoding) {
    Changes changes;
    // Nothing changes where the encoding is unknown or already UTF-8. The comparison is exact, so
    // another spelling of the name goes on to the changes below.
    if (encoding.empty() || encoding == "UTF-8")
        return changes;
    // LC_ALL outranks LC_CTYPE, so its locale moves to each of the other categories.
    if (const std::string_view all = valueOf(environment, "LC_ALL"); !all.empty()) {
        for (const char* category :
             {"LC_COLLATE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LC_PAPER",
              "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            changes[category] = std::string(all);
        // Left in place, LC_ALL would override the LC_CTYPE set next. With LC_ALL=ja_JP.eucJP the
        // eleven categories above take that locale, and only the character type becomes UTF-8.
        changes["LC_ALL"] = std::nullopt;
    }
    changes["LC_CTYPE"] = "C.UTF-8";
    return changes;
}

std::string quote(std::string_view value) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < value.size()) {
        const auto [length, c] = firstCharacter(value.substr(at));
        // A byte that begins no character is taken alone, so reading picks up again at the very
        // next byte.
        const std::size_t taken = length == 0 ? 1 : length;
        // The limit counts bytes of the value, not of the longer escaped output, and is tested
        // before a whole character is taken, so the cut never falls inside one.
        if (at + taken > MaxQuotedBytes)
            break;
        if (length == 0) {
            char text[8];
            std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned char>(value[at]));
            out += text;
        } else if (c == '"' || c == '\\') {
            // Escaping the backslash too keeps the output unambiguous: a typed \n shows as \\n, a
            // real line break as \n.
            out += '\\';
            out += static_cast<char>(c);
        } else if (actsOnTheLine(c)) {
            out += escaped(c);
        } else {
            out += value.substr(at, length);
        }
        at += taken;
    }
    out += '"';
    // Bytes remain only if the limit stopped the loop. The dots stand outside the quotes, so they
    // cannot be taken for part of the value.
    if (at < value.size())
        out += "...";
    return out;
}

bool qtMakesMessagesFatal(const Environment& environment) {
    // Qt's number: blanks around it, a sign, decimal digits that fit an int; a zero in any
    // spelling of it is the one number that makes nothing fatal.
    const auto fatal = [&](std::string_view name) {
        const std::string_view value = valueOf(environment, name);
        if (value.empty())
            return false;
        std::string_view number = unpadded(value);
        if (number.starts_with('+') || number.starts_with('-'))
            number.remove_prefix(1);
        // "0", "-00" and " +0 " are zeros and make nothing fatal. "1" and "yes" do, and so does a
        // value of blanks or a sign alone, which leaves number empty.
        return number.empty() || number.find_first_not_of('0') != std::string_view::npos;
    };
    return fatal("QT_FATAL_WARNINGS") || fatal("QT_FATAL_CRITICALS");
}

// Splits at colons and keeps the entries that start with a slash, in their order:
// ":/usr/bin:.:/bin" becomes "/usr/bin:/bin".
std::optional<std::string> withoutRelativeEntries(std::string_view path) {
    std::string kept;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t end = std::min(path.find(':', from), path.size());
        const std::string_view entry = path.substr(from, end - from);
        if (!entry.empty() && entry.front() == '/') {
            if (!kept.empty())
                kept += ':';
            kept += entry;
        }
        from = end + 1;
    }
    // An empty PATH can itself mean the working directory, so nullopt tells the caller that no
    // entry is left instead of handing back an empty text.
    if (kept.empty())
        return std::nullopt;
    return kept;
}

// Tests only whether an address can be formed and fits a socket's path; it does not connect, so
// true does not mean that a compositor answers.
bool waylandCanConnect(const Environment& environment) {
    if (!valueOf(environment, "WAYLAND_SOCKET").empty())
        return true; // a connection handed down, no address to form
    std::string_view name = valueOf(environment, "WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::size_t length = name.size();
    // An absolute name is the whole path. Any other is looked up in XDG_RUNTIME_DIR, which must
    // then be absolute too.
    if (name.front() != '/') {
        const std::string_view runtime = valueOf(environment, "XDG_RUNTIME_DIR");
        if (runtime.empty() || runtime.front() != '/')
            return false;
        length += runtime.size() + 1;
    }
    // The extra one is the terminating zero: /run/user/1000 and wayland-0 need 14 + 1 + 9 = 24
    // bytes, and 25 with it.
    return length + 1 <= SocketPathBytes;
}

PlatformKind kindOf(std::string_view platform) {
    // Semicolons make a list of platforms, which belongs to no single kind.
    if (platform.find(';') != std::string_view::npos)
        return PlatformKind::Other;
    // What follows a colon is the platform's options, so they do not hide its name. Without a
    // colon substr takes the whole text.
    const std::string_view name = platform.substr(0, platform.find(':'));
    if (name == "xcb")
        return PlatformKind::X11;
    if (name.substr(0, 7) == "wayland")
        return PlatformKind::Wayland; // wayland, wayland-egl and the like
    return PlatformKind::Other;
}

// Says whether to ask the X display before Qt starts, and the seconds to allow. A platform named
// by the user is asked about only if it is X11; otherwise XProbeSeconds applies where Wayland
// could take over.
XQuestion xQuestionFor(const Environment& environment) {
    if (valueOf(environment, "DISPLAY").empty())
        return {};
    const std::string_view platform = valueOf(environment, "QT_QPA_PLATFORM");
    if (!platform.empty())
        return {kindOf(platform) == PlatformKind::X11, 0};
    const bool waylandToo =
        !valueOf(environment, "WAYLAND_DISPLAY").empty() && waylandCanConnect(environment);
    return {true, waylandToo ? XProbeSeconds : 0};
}

Choice choose(const Environment& environment, const std::optional<XReply>& x) {
    Choice choice;
    Start& start = choice.start;
    // An empty x means that the display was not asked, which is not the same as asked and failed;
    // only the latter fills start.x.
    const bool xAnswers = x && x->answer == XAnswer::Answers;
    start.xAnswered = xAnswers;
    if (x && !xAnswers)
        start.x = {x->answer == XAnswer::Silent, x->said};
    start.platform = valueOf(environment, "QT_QPA_PLATFORM");
    if (!start.platform.empty()) { // the user's choice
        const PlatformKind kind = kindOf(start.platform);
        // With xcb named and DISPLAY set but no reply at hand, this does not fail, and the attempt
        // is left to Qt.
        const bool xFails = kind == PlatformKind::X11 &&
                            (valueOf(environment, "DISPLAY").empty() || (x && !xAnswers));
        const bool waylandFails = kind == PlatformKind::Wayland && !waylandCanConnect(environment);
        if (xFails || waylandFails)
            choice.failure = failureLine(environment, start);
        // The user's platform is kept even where it fails; no other one is tried in its place.
        return choice;
    }
    // X11 wherever an X display answers, Xwayland in a Wayland session too: there the window
    // opens at its place, the desktop's bell rings and the desktop draws the title bar.
    start.chosenHere = true;
    if (xAnswers) {
        // Wayland below needs WAYLAND_DISPLAY to be set: the default name that waylandCanConnect
        // falls back on is not enough to choose it.
        start.platform = "xcb";
    } else if (!valueOf(environment, "WAYLAND_DISPLAY").empty() && waylandCanConnect(environment)) {
        start.platform = "wayland";
    } else {
        choice.failure = failureLine(environment, start);
    }
    return choice;
}

FailureLine failureLine(const Environment& environment, const Start& start) {
    // chosenHere must be set before this is called, as choose does, or the line would speak of a
    // single platform instead of both displays.
    if (start.chosenHere)
        return bothDisplays(environment, start);
    switch (kindOf(start.platform)) {
    case PlatformKind::X11: {
        const std::string_view display = valueOf(environment, "DISPLAY");
        if (display.empty())
            return {"画面を開けませんでした: DISPLAY が設定されていません",
                    "cannot open display: DISPLAY is not set"};
        const std::string name = quote(display);
        // A silent server sent no reply, so this line leaves start.x.said aside; a refusal below
        // quotes it where there is one.
        if (start.x.silent)
            return {"画面 " + name + " が応答しません", "display " + name + " does not answer"};
        FailureLine line{"画面 " + name + " を開けませんでした", "cannot open display " + name};
        if (const std::string said = trimmed(start.x.said); !said.empty()) {
            line.japanese += ": サーバーの返事 " + quote(said);
            line.english += ": the server said " + quote(said);
        }
        return line;
    }
    case PlatformKind::Wayland:
        if (start.wayland.silent)
            return {"Wayland の画面 (" + named(environment, "WAYLAND_DISPLAY", true) +
                        ") が応答しません",
                    "the Wayland display (" + named(environment, "WAYLAND_DISPLAY", false) +
                        ") does not answer"};
        // Wayland that failed without being silent gets the general line at the end, which names
        // the platform as the user wrote it.
        break;
    case PlatformKind::Other:
        break;
    }
    return {"ウィンドウを表示できませんでした",
            "the " + quote(start.platform) + " platform could not start"};
}

// Works on its own copy of start, so marking a display silent does not reach the caller's. An X
// display that had answered is not blamed: the platform is.
FailureLine silenceLine(const Environment& environment, Start start) {
    const PlatformKind kind = kindOf(start.platform);
    if (kind == PlatformKind::Other || (kind == PlatformKind::X11 && start.xAnswered))
        return {"ウィンドウを表示できませんでした: " + quote(start.platform) +
                    " のプラットフォームが始まらないままです",
                "the " + quote(start.platform) + " platform did not start"};
    if (kind == PlatformKind::X11)
        start.x.silent = true;
    else
        start.wayland.silent = true;
    // The flag just set selects the wording. If X refused and the Wayland chosen here then hung,
    // bothDisplays says that X could not be opened and Wayland does not answer.
    return failureLine(environment, start);
}

// Names neither display nor platform, as a window that stalls does not show which one is the
// cause.
FailureLine windowSilenceLine() {
    return {"ウィンドウを表示できませんでした: 起動が進まなくなりました",
            "the window did not show: the start stopped making progress"};
}

} // namespace ui::startup
