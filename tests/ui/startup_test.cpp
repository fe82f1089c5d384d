// The start's decisions from its environment: the platform, the lines it ends with, the values it
// quotes, the scales and locale it leaves Qt, whether Qt's messages are fatal, the PATH its
// children search and whether a Wayland address can be formed.
#include "startup.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ui::startup;

namespace {

TEST(Quote, KeepsALineOneLineAndShort) {
    // The limit is 80 bytes of the value, counted before quoting, not 80 characters. 79 letters
    // and あ are 80 characters but 79 + 3 = 82 bytes, so the cut falls inside あ and the whole
    // character goes, leaving 79. The dots stand after the closing quote, so they cannot be taken
    // for part of the value.
    const std::string a80(80, 'a');
    const struct {
        std::string value, line;
    } cases[] = {
        {"", R"("")"},
        {":0", R"(":0")"},
        {"画面", "\"画面\""},
        {R"(a"b\c)", R"("a\"b\\c")"},
        {":5\nFAKE LINE", R"(":5\nFAKE LINE")"},
        {"\t\r\x1b[31m\x7f", R"("\t\r\x1B[31m\x7F")"},
        {"\xc2\x85", R"("\u0085")"},                   // a C1 line break
        {"\xe2\x80\xa8", R"("\u2028")"},               // the line separator
        {"a\u202Eb", R"("a\u202Eb")"},                 // a right-to-left override
        {"\xff", R"("\xFF")"},                         // no UTF-8
        {"\xc0\xaf", R"("\xC0\xAF")"},                 // an overlong slash
        {"\xed\xa0\x80", R"("\xED\xA0\x80")"},         // a UTF-16 surrogate
        {"\xe3\x81", R"("\xE3\x81")"},                 // a character cut short
        {"\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"}, // past U+10FFFF
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},  // a four-byte character stays
        {a80, "\"" + a80 + "\""},
        {a80 + "b", "\"" + a80 + "\"..."},
        {std::string(79, 'a') + "あ", "\"" + std::string(79, 'a') + "\"..."}, // not split
        {std::string(64 * 1024, 'x'), "\"" + std::string(80, 'x') + "\"..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quote(c.value), c.line) << c.value;
}

TEST(UsableScales, KeepOnlyWhatAScreenCanUse) {
    // Builds the expected line with the value between the quotes as it stands, with no escaping,
    // which is enough for the plain values in this table.
    const auto ignored = [](const std::string& what, const std::string& value) {
        return "ignoring " + what + " \"" + value +
               "\": not a number from 0.1 to 10; the desktop's scale is used";
    };
    // For the list of screens the line names one entry rather than the whole variable, and quotes
    // that entry with its screen's name, as in "DP-1=0".
    const std::string entry = "QT_SCREEN_SCALE_FACTORS entry";
    const struct {
        const char* name;
        Environment environment;
        // What is to be done to the environment: a text replaces the variable's value, nullopt
        // removes the variable, and a variable not listed here stays as it was. For example
        // "1.5;DP-1=0;;2" is rewritten to "1.5;2", but "inf;-1" leaves no entry, so the variable
        // itself is removed.
        Changes changes;
        // One line for each rejected entry, in the order of the list. An empty entry is dropped
        // without a line: ";2;" becomes "2" and nothing is reported.
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing set", {}, {}, {}},
        {"empty values", {{"QT_SCALE_FACTOR", ""}, {"QT_SCREEN_SCALE_FACTORS", ""}}, {}, {}},
        {"usable factors stay",
         {{"QT_SCALE_FACTOR", "1.5"}, {"QT_SCREEN_SCALE_FACTORS", "2;HDMI-1=0.1;10"}},
         {},
         {}},
        {"blanks and a sign as Qt reads them", {{"QT_SCALE_FACTOR", " +2 "}}, {}, {}},
        {"zero",
         {{"QT_SCALE_FACTOR", "0"}},
         {{"QT_SCALE_FACTOR", std::nullopt}},
         {ignored("QT_SCALE_FACTOR", "0")}},
        {"not a number",
         {{"QT_SCALE_FACTOR", "nan"}},
         {{"QT_SCALE_FACTOR", std::nullopt}},
         {ignored("QT_SCALE_FACTOR", "nan")}},
        {"too large",
         {{"QT_SCALE_FACTOR", "1000"}},
         {{"QT_SCALE_FACTOR", std::nullopt}},
         {ignored("QT_SCALE_FACTOR", "1000")}},
        {"just too small",
         {{"QT_SCALE_FACTOR", "0.09"}},
         {{"QT_SCALE_FACTOR", std::nullopt}},
         {ignored("QT_SCALE_FACTOR", "0.09")}},
        {"a number and more",
         {{"QT_SCALE_FACTOR", "2x"}},
         {{"QT_SCALE_FACTOR", std::nullopt}},
         {ignored("QT_SCALE_FACTOR", "2x")}},
        {"hexadecimal",
         {{"QT_SCALE_FACTOR", "0x2"}},
         {{"QT_SCALE_FACTOR", std::nullopt}},
         {ignored("QT_SCALE_FACTOR", "0x2")}},
        {"one screen's entry of several goes",
         {{"QT_SCREEN_SCALE_FACTORS", "1.5;DP-1=0;;2"}},
         {{"QT_SCREEN_SCALE_FACTORS", "1.5;2"}},
         {ignored(entry, "DP-1=0")}},
        {"every entry goes",
         {{"QT_SCREEN_SCALE_FACTORS", "inf;-1"}},
         {{"QT_SCREEN_SCALE_FACTORS", std::nullopt}},
         {ignored(entry, "inf"), ignored(entry, "-1")}},
        {"only the empty entries go",
         {{"QT_SCREEN_SCALE_FACTORS", ";2;"}},
         {{"QT_SCREEN_SCALE_FACTORS", "2"}},
         {}},
    };
    for (const auto& c : cases) {
        const ScaleCheck check = usableScales(c.environment);
        // Changes and lines are compared whole, so a change or a message too many fails a case
        // just as a missing one does.
        EXPECT_EQ(check.changes, c.changes) << c.name;
        EXPECT_EQ(check.lines, c.lines) << c.name;
    }
}

// The second argument is the name of the character encoding the current locale uses. A change is
// wanted where that name is known and is not UTF-8; an empty name gives no ground for one.
TEST(Utf8CharacterType, NamedOnlyWhereTheLocaleHasNone) {
    EXPECT_EQ(utf8CharacterType({{"LC_ALL", "ja_JP.UTF-8"}}, "UTF-8"), Changes());
    EXPECT_EQ(utf8CharacterType({{"LC_ALL", "C"}}, ""), Changes()); // no locale could be read
    // ANSI_X3.4-1968 is the C library's name for plain ASCII, which is what a start with no locale
    // variables gets. Setting LC_CTYPE alone is enough here, since no LC_ALL stands above it.
    EXPECT_EQ(utf8CharacterType({}, "ANSI_X3.4-1968"), (Changes{{"LC_CTYPE", "C.UTF-8"}}));
    // An empty LC_ALL counts as not set, so it does not outrank LC_CTYPE and need not be removed.
    EXPECT_EQ(utf8CharacterType({{"LC_ALL", ""}}, "ANSI_X3.4-1968"),
              (Changes{{"LC_CTYPE", "C.UTF-8"}}));

    // LC_ALL would outrank the character type: its locale goes to every other category instead.
    const Changes moved = utf8CharacterType({{"LC_ALL", "ja_JP.eucJP"}}, "EUC-JP");
    // The removal has to be an entry holding nullopt, not a missing entry, which would leave
    // LC_ALL in force. at() throws where the name is missing, so the two cannot be confused here.
    EXPECT_EQ(moved.at("LC_ALL"), std::nullopt);
    EXPECT_EQ(moved.at("LC_CTYPE"), "C.UTF-8");
    // Without LC_ALL these categories would fall back to LANG or the C locale, and the user's
    // dates, sorting and messages would change along with the character type. LC_CTYPE is left out
    // of the list because it gets the UTF-8 locale.
    for (const char* category :
         {"LC_COLLATE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LC_PAPER",
          "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
        EXPECT_EQ(moved.at(category), "ja_JP.eucJP") << category;
    // The 11 categories above, LC_CTYPE and the removed LC_ALL make 13; a further change would
    // show up here.
    EXPECT_EQ(moved.size(), 13u);
}

// An entry stays where it begins with a slash. "~/z" goes too, because the tilde is expanded by a
// shell and not by a search of PATH, where it would be a directory named ~ under the working
// directory. The entries that stay keep their order, which decides which program is found first.
TEST(WithoutRelativeEntries, LeavesOnlyAbsoluteDirectories) {
    const struct {
        const char* path;
        // nullopt where no absolute entry is left. An empty text would not do instead: it would
        // read as one empty entry, which again means the working directory.
        std::optional<std::string> kept;
    } cases[] = {
        {"/usr/bin:/bin", "/usr/bin:/bin"},
        {".:/usr/bin:/bin", "/usr/bin:/bin"},
        {"/usr/bin:/bin:", "/usr/bin:/bin"}, // an empty entry is the working directory
        {":/usr/bin", "/usr/bin"},
        {"/usr/bin::/bin", "/usr/bin:/bin"},
        {"bin:./x:../y:~/z:/usr/local/bin", "/usr/local/bin"},
        {"/", "/"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"::", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutRelativeEntries(c.path), c.kept) << c.path;
}

// Qt's own rule: a number counts down to the fatal message, any other text is fatal at once.
TEST(QtMakesMessagesFatal, AsQtReadsTheSwitches) {
    // White space around a number is skipped, tabs, vertical tabs and form feeds included, but a
    // blank alone is text and so fatal. The number is read in base 10 as an int: "0x0" and "0.0"
    // are text although they look like zero, and 2147483648, one past the largest int, no longer
    // converts and is fatal as text. A long row of zeros is still zero.
    const struct {
        const char* value;
        bool fatal;
    } cases[] = {
        {"", false},
        {"0", false},
        {"00", false},
        {"-0", false},
        {"+0", false},
        {" 0 ", false},
        {"0\t", false},
        {"\v0\f", false},
        {"1", true},
        {"-1", true},
        {" 2\n", true},
        {"+7", true},
        {"x", true},
        {" ", true},
        {"+", true},
        {"-", true},
        {"0x0", true},
        {"1e3", true},
        {"0 0", true},
        {"0.0", true},
        {"2147483647", true},
        {"2147483648", true},
        {"00000000000000000000000", false},
        {"１", true}, // a full-width digit is no number to Qt
    };
    // Both switches are read by the same rule, so every value is tried under each name alone.
    for (const char* name : {"QT_FATAL_WARNINGS", "QT_FATAL_CRITICALS"})
        for (const auto& c : cases) {
            EXPECT_EQ(qtMakesMessagesFatal({{name, c.value}}), c.fatal) << name << "=" << c.value;
            // Qt itself, on the same text.
            bool number = false;
            // toInt returns 0 both for a zero and for text it cannot read; number tells the two
            // apart.
            const int count = QByteArray(c.value).toInt(&number);
            // Checks the table itself against the Qt the test is linked with, so a Qt that parses
            // numbers differently is noticed here. For " " number is false and the value is not
            // empty, so fatal is expected; for "00" number is true and count is 0, so it is not.
            EXPECT_EQ(c.fatal, *c.value != '\0' && (!number || count != 0)) << c.value;
        }
    EXPECT_FALSE(qtMakesMessagesFatal({}));
    EXPECT_FALSE(qtMakesMessagesFatal({{"QT_FATAL_WARNINGS", "0"}, {"QT_FATAL_CRITICALS", ""}}));
    // One switch is enough: a zero in the other does not cancel it.
    EXPECT_TRUE(qtMakesMessagesFatal({{"QT_FATAL_WARNINGS", "0"}, {"QT_FATAL_CRITICALS", "1"}}));
    EXPECT_FALSE(qtMakesMessagesFatal({{"QT_FATAL_OTHER", "1"}}));
}

// The answer is about the address alone: a true result says that a path can be formed or a
// connection was inherited, not that a display is listening there. With 104 bytes of name the path
// is 3 + 104 = 107 bytes, and the terminating zero fills the 108th. WAYLAND_SOCKET holds the
// number of an already open descriptor, so it needs neither a directory nor a name.
TEST(WaylandCanConnect, NeedsAnAddressLibwaylandCanForm) {
    // A socket address holds 107 bytes of path: "/r/" and a name of 104 fit, not of 105.
    const struct {
        const char* what;
        Environment environment;
        bool can;
    } cases[] = {
        {"a name in the runtime directory",
         {{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         true},
        {"the default name", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, true},
        {"no runtime directory", {{"WAYLAND_DISPLAY", "wayland-1"}}, false},
        {"a relative runtime directory",
         {{"XDG_RUNTIME_DIR", "run"}, {"WAYLAND_DISPLAY", "w"}},
         false},
        {"an absolute name needs none", {{"WAYLAND_DISPLAY", "/tmp/wayland-1"}}, true},
        {"the longest name",
         {{"XDG_RUNTIME_DIR", "/r"}, {"WAYLAND_DISPLAY", std::string(104, 'w')}},
         true},
        {"one byte more",
         {{"XDG_RUNTIME_DIR", "/r"}, {"WAYLAND_DISPLAY", std::string(105, 'w')}},
         false},
        {"a 64 KB name",
         {{"XDG_RUNTIME_DIR", "/r"}, {"WAYLAND_DISPLAY", std::string(65536, 'w')}},
         false},
        {"a connection handed down", {{"WAYLAND_SOCKET", "3"}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(waylandCanConnect(c.environment), c.can) << c.what;
}

// X is asked where DISPLAY is set and the platform is either left open or X11. The wait is cut
// short only where a reachable Wayland display could take over; where X is the sole way, or the
// user's own choice, giving up early would gain nothing.
TEST(XQuestion, AsksWhereverQtMayTalkX) {
    // The runtime directory is what makes "wayland-1" reachable. The case of a Wayland display out
    // of reach leaves it out by not going through with().
    const Environment runtime = {{"XDG_RUNTIME_DIR", "/run/user/1000"}};
    const auto with = [&](Environment more) {
        // insert keeps a name that is already there, so a case could bring its own runtime
        // directory.
        more.insert(runtime.begin(), runtime.end());
        return more;
    };
    const struct {
        const char* what;
        Environment environment;
        bool ask;
        // 0 is no time limit of its own: beside ask = true it leaves the wait to the bound on the
        // whole start, and beside ask = false it means nothing.
        int seconds;
    } cases[] = {
        {"no DISPLAY", with({{"WAYLAND_DISPLAY", "wayland-1"}}), false, 0},
        {"DISPLAY alone: until the start's bound", with({{"DISPLAY", ":0"}}), true, 0},
        {"beside a Wayland display: briefly",
         with({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}), true, XProbeSeconds},
        {"beside a Wayland display it cannot reach",
         {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         true,
         0},
        {"X11 the user's choice",
         with({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "xcb"}}),
         true, 0},
        {"Wayland the user's choice", with({{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}),
         false, 0},
        {"another platform", with({{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}), false, 0},
    };
    for (const auto& c : cases) {
        const XQuestion question = xQuestionFor(c.environment);
        EXPECT_EQ(question.ask, c.ask) << c.what;
        EXPECT_EQ(question.seconds, c.seconds) << c.what;
    }
}

// A start is stuck where it has waited: past the bound with next to no processor time in the last
// check; a start that keeps working goes on, up to the cap.
TEST(StartIsStuck, WhereItWaitsPastTheBound) {
    const struct {
        // Seconds since the start began. The cases at 300 need BoundSeconds to be at most 300 and
        // BoundCapSeconds to be above it, so they must move along if either bound crosses that
        // value.
        int seconds;
        // Processor time used since the previous check, not since the start. Between the bound and
        // the cap it decides alone: less than IdleMicroseconds is waiting, and exactly that much
        // already counts as working. From the cap on it is no longer looked at.
        long microseconds;
        bool stuck;
    } cases[] = {
        {BoundSeconds, 0, true},
        {BoundSeconds, IdleMicroseconds - 1, true},
        {BoundSeconds, IdleMicroseconds, false}, // slow, working
        {BoundSeconds - 1, 0, false},            // not yet
        {300, 0, true},                          // worked a while, then waited
        {300, 4'000'000, false},                 // valgrind on a busy machine
        {BoundCapSeconds - 1, 5'000'000, false},
        {BoundCapSeconds, 5'000'000, true}, // working without end
    };
    for (const auto& c : cases)
        EXPECT_EQ(startIsStuck(c.seconds, c.microseconds), c.stuck)
            << c.seconds << " s, " << c.microseconds << " µs";
}

const XReply answers{XAnswer::Answers, {}};
// The reason ends with a line break, as a server's message may; the lines expected below quote it
// without one, so it has to be trimmed rather than escaped as \n.
const XReply refused{XAnswer::Refused, "Maximum number of clients reached\n"};
const XReply silent{XAnswer::Silent, {}};

TEST(Choose, TakesXWhereItAnswersAndWaylandOnlyWhereItDoesNot) {
    // A session where both displays can be tried: the runtime directory is needed for Wayland to
    // count as a way out when X refuses or stays silent. The cases below take one variable away
    // from it or add the user's platform.
    const Environment session = {
        {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    const auto except = [&](const char* name) {
        Environment e = session;
        e.erase(name);
        return e;
    };
    const auto plus = [&](const char* platform) {
        Environment e = session;
        e["QT_QPA_PLATFORM"] = platform;
        return e;
    };
    const struct {
        const char* what;
        Environment environment;
        // The answer to the question put to X, or nullopt where it was not asked, as without a
        // DISPLAY or with a platform of the user's that is not X11.
        std::optional<XReply> x;
        std::string platform; // what Qt is to start, where it can
    } cases[] = {
        {"X answers", session, answers, "xcb"},
        {"X refuses", session, refused, "wayland"},
        {"X never answers", session, silent, "wayland"},
        {"no X display", except("DISPLAY"), std::nullopt, "wayland"},
        {"X answers, no Wayland", except("WAYLAND_DISPLAY"), answers, "xcb"},
        {"the user's X11", plus("xcb"), answers, "xcb"},
        {"the user's X11 with options", plus("xcb:nogl"), answers, "xcb:nogl"},
        {"the user's Wayland", plus("wayland"), std::nullopt, "wayland"},
        {"the user's other platform", plus("offscreen"), std::nullopt, "offscreen"},
        {"the user's list of platforms", plus("wayland;xcb"), std::nullopt, "wayland;xcb"},
    };
    for (const auto& c : cases) {
        const Choice choice = choose(c.environment, c.x);
        // The message is evaluated only when the expectation fails, which is when there is a
        // failure to read, so the empty optional is not dereferenced.
        EXPECT_FALSE(choice.failure) << c.what << ": " << choice.failure->english;
        EXPECT_EQ(choice.start.platform, c.platform) << c.what;
        // A platform counts as chosen here where the user named none. The lines for a failed start
        // depend on it: a choice made here reports on both displays, the user's own on that
        // platform alone.
        EXPECT_EQ(choice.start.chosenHere, c.environment.count("QT_QPA_PLATFORM") == 0) << c.what;
    }
}

// The whole line each way a start can fail: at once where the game can tell, or from Qt.
TEST(Choose, NamesWhatCouldNotBeOpened) {
    // With QT_QPA_PLATFORM set, the line speaks of the one platform asked for; without it, of X
    // and Wayland both, each with its variable's quoted value or a note that it is not set. A
    // refusal that came without a reason leaves out the part about the server's words instead of
    // quoting an empty text.
    const struct {
        const char* what;
        Environment environment;
        std::optional<XReply> x;
        // The same message in Japanese and in English, in that order; both are compared.
        FailureLine line;
    } cases[] = {
        {"nothing set",
         {},
         std::nullopt,
         {"画面を開けませんでした: X の画面 (DISPLAY は未設定) も Wayland の画面 (WAYLAND_DISPLAY "
          "は未設定) も開けません",
          "cannot open a display: neither an X display (DISPLAY is not set) nor a Wayland display "
          "(WAYLAND_DISPLAY is not set) could be opened"}},
        {"a full X server, Wayland out of reach",
         {{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         refused,
         {"画面を開けませんでした: X の画面 (DISPLAY \":5\"、サーバーの返事 \"Maximum number of "
          "clients reached\") も Wayland の画面 (WAYLAND_DISPLAY \"wayland-1\") も開けません",
          "cannot open a display: neither an X display (DISPLAY \":5\", whose server said "
          "\"Maximum number of clients reached\") nor a Wayland display (WAYLAND_DISPLAY "
          "\"wayland-1\") could be opened"}},
        {"the user's X11 without DISPLAY",
         {{"QT_QPA_PLATFORM", "xcb"}},
         std::nullopt,
         {"画面を開けませんでした: DISPLAY が設定されていません",
          "cannot open display: DISPLAY is not set"}},
        {"the user's X11, a full server",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":5"}},
         refused,
         {"画面 \":5\" を開けませんでした: サーバーの返事 \"Maximum number of clients reached\"",
          "cannot open display \":5\": the server said \"Maximum number of clients reached\""}},
        {"the user's X11, a refusal without a reason",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":5"}},
         XReply{XAnswer::Refused, {}},
         {"画面 \":5\" を開けませんでした", "cannot open display \":5\""}},
        {"the user's Wayland without a runtime directory",
         {{"QT_QPA_PLATFORM", "wayland"}},
         std::nullopt,
         {"ウィンドウを表示できませんでした", "the \"wayland\" platform could not start"}},
    };
    for (const auto& c : cases) {
        const Choice choice = choose(c.environment, c.x);
        // ASSERT rather than EXPECT, because the next line dereferences the failure.
        ASSERT_TRUE(choice.failure) << c.what;
        EXPECT_EQ(*choice.failure, c.line) << c.what << ": " << choice.failure->english;
        // The same line where Qt, not the game, finds the platform cannot start.
        EXPECT_EQ(failureLine(c.environment, choice.start), c.line) << c.what;
    }
}

// The line for a display that took the connection and never answered, by what the start had
// found before.
TEST(SilenceLine, NamesTheDisplayThatDidNotAnswer) {
    const Environment x = {{"DISPLAY", ":5"}};
    const Environment wayland = {{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/r"}};
    // The two environments share no variable, so the insert loses nothing.
    Environment both = x;
    both.insert(wayland.begin(), wayland.end());
    const struct {
        const char* what;
        Environment environment;
        // The platform comes first, then whether it was chosen here. The trailing true in one case
        // records that the X display had answered before; the blame then moves from the display to
        // the platform: "does not answer" becomes "did not start". Where a case takes its start
        // from choose(), the X answer given there is carried along in the same way, which is how
        // the last case knows that X was silent before Wayland was.
        Start start;
        FailureLine line;
    } cases[] = {
        {"the user's X11",
         x,
         {"xcb", false, {}, {}},
         {"画面 \":5\" が応答しません", "display \":5\" does not answer"}},
        {"the user's X11, where the display answered the game",
         x,
         {"xcb", false, {}, {}, true},
         {"ウィンドウを表示できませんでした: \"xcb\" のプラットフォームが始まらないままです",
          "the \"xcb\" platform did not start"}},
        {"X, chosen here, where the display answered the game",
         x,
         choose(x, answers).start,
         {"ウィンドウを表示できませんでした: \"xcb\" のプラットフォームが始まらないままです",
          "the \"xcb\" platform did not start"}},
        {"the user's Wayland",
         wayland,
         {"wayland", false, {}, {}},
         {"Wayland の画面 (WAYLAND_DISPLAY \"wayland-1\") が応答しません",
          "the Wayland display (WAYLAND_DISPLAY \"wayland-1\") does not answer"}},
        {"the user's other platform",
         {},
         {"linuxfb", false, {}, {}},
         {"ウィンドウを表示できませんでした: \"linuxfb\" のプラットフォームが始まらないままです",
          "the \"linuxfb\" platform did not start"}},
        {"X, chosen here, no Wayland",
         x,
         {"xcb", true, {}, {}},
         {"画面を開けませんでした: X の画面 (DISPLAY \":5\") は応答せず、Wayland の画面 "
          "(WAYLAND_DISPLAY は未設定) は開けません",
          "cannot open a display: the X display (DISPLAY \":5\") does not answer, and the Wayland "
          "display (WAYLAND_DISPLAY is not set) could not be opened"}},
        {"Wayland, chosen here, no X",
         wayland,
         {"wayland", true, {}, {}},
         {"画面を開けませんでした: X の画面 (DISPLAY は未設定) は開けず、Wayland の画面 "
          "(WAYLAND_DISPLAY \"wayland-1\") は応答しません",
          "cannot open a display: the X display (DISPLAY is not set) could not be opened, and the "
          "Wayland display (WAYLAND_DISPLAY \"wayland-1\") does not answer"}},
        {"Wayland, chosen here, X silent too",
         both,
         choose(both, silent).start,
         {"画面を開けませんでした: X の画面 (DISPLAY \":5\") も Wayland の画面 (WAYLAND_DISPLAY "
          "\"wayland-1\") も応答しません",
          "cannot open a display: neither an X display (DISPLAY \":5\") nor a Wayland display "
          "(WAYLAND_DISPLAY \"wayland-1\") answers"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(silenceLine(c.environment, c.start), c.line) << c.what;
    // This line takes no environment and names no display: it reports a start that stopped making
    // progress, without laying it on either server.
    EXPECT_EQ(windowSilenceLine(),
              (FailureLine{"ウィンドウを表示できませんでした: 起動が進まなくなりました",
                           "the window did not show: the start stopped making progress"}));
}

// Where X never answered and Wayland then failed at once, as a dead socket does.
TEST(FailureLine, SaysXDidNotAnswerWhereItWaitedInVain) {
    // The address can be formed, so choose() itself reports no failure and picks Wayland; that
    // nobody listens there only shows when Qt tries to connect.
    const Environment both = {
        {"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-gone"}, {"XDG_RUNTIME_DIR", "/r"}};
    // The start handed over from choose() carries X's silence. Without it the line could not tell
    // a display that "does not answer" from one that could not be opened, the wording used where X
    // refused.
    EXPECT_EQ(failureLine(both, choose(both, silent).start).english,
              "cannot open a display: the X display (DISPLAY \":5\") does not answer, and the "
              "Wayland display (WAYLAND_DISPLAY \"wayland-gone\") could not be opened");
}

} // namespace
