// Random player events over the play logic and the fake surface, each checked against the
// invariants.
#pragma once

#include "fake_surface.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace randomplay {

using core::Colour;

// splitmix64: small, fast and the same on every platform, so a seed replays anywhere.
class Rng {
public:
    // The seed is the whole starting state, so two generators given the same seed yield the same
    // draws in the same order.
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // Each draw steps the state by a fixed odd constant and then mixes a copy of it. The mixing
    // never feeds back into the state, so the n-th draw depends on nothing but the seed and n.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would turn
    // into a huge unsigned modulus.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(1, 10) is 1 + below(10), which gives 1 to 10. hi must not be
    // less than lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool oneIn(int n) { return below(n) == 0; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& a) {
        // N must be at least 1, since below() cannot take zero.
        return a[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t state_;
};

// What a typed text means as a number, worked out apart from the program's own reader, so that a
// fault there cannot hide itself: the UTF-8 decoded to code points, the full-width forms a
// Japanese input method types taken as their ASCII forms, the blanks around it trimmed, the
// decimal grammar checked, and the value left to strtod. A magnitude too large for a double is
// no number; one too small reads as zero.
inline std::optional<double> referenceNumber(const std::string& text) {
    std::u32string points;
    // The step forward is at the end of the body, because a code point takes one to four bytes.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell the length: 0x41 gives 1, 0xC3 gives 2, 0xEF gives 3.
        // A continuation byte such as 0x80, or a lead of 0xF8 and up, matches no pattern and gives
        // 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A sequence cut off by the end of the text makes the whole text no number, and the test
        // keeps the loop below inside the string: "\xE3\x80" announces three bytes but has two.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For EF BC 91 the lead leaves 0xF, then 0x3FC and 0xFF11 follow as six
        // bits are added twice, which is the full-width digit one.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto more = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((more & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (more & 0x3F);
        }
        points += c;
        i += static_cast<std::size_t>(length);
    }
    std::string ascii;
    // One code point without an ASCII counterpart, such as the kanji U+4E09, rejects the whole
    // text. Blanks are translated wherever they stand; those in the middle are left for the
    // grammar to refuse.
    for (const char32_t c : points) {
        if (c < 0x80)
            ascii += static_cast<char>(c);
        else if (c == U'\u3000' || c == U'\u00A0') // ideographic and no-break space
            ascii += ' ';
        else if (c >= U'\uFF10' && c <= U'\uFF19') // full-width digits
            ascii += static_cast<char>('0' + (c - U'\uFF10'));
        else if (c == U'\uFF0B')
            ascii += '+';
        else if (c == U'\uFF0D' || c == U'\u2212') // full-width hyphen-minus, minus sign
            ascii += '-';
        else if (c == U'\uFF0E')
            ascii += '.';
        else if (c == U'\uFF25' || c == U'\uFF45')
            ascii += 'e';
        else
            return std::nullopt;
    }
    // The ideographic and no-break spaces need no mention here, as they have become plain spaces
    // by now.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = ascii.size();
    // The begin < end test matters for text made of blanks alone: both ends then meet, number is
    // empty and the state machine stays in Start, which is not accepted.
    while (begin < end && blank(ascii[begin]))
        ++begin;
    while (end > begin && blank(ascii[end - 1]))
        --end;
    const std::string number = ascii.substr(begin, end - begin);

    // sign? (digits [. digits?] | . digits) ([eE] sign? digits)?
    enum State { Start, Sign, Whole, Point, Fraction, E, ESign, Exponent, Bad };
    // For "1.5e-3" the states run Whole, Fraction, Fraction, E, ESign, Exponent. The grammar has
    // to be checked before strtod, which by itself would also take "nan", "inf", hexadecimal forms
    // and a valid beginning followed by junk.
    State state = Start;
    for (const char c : number) {
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        switch (state) {
        case Start:
            state = sign ? Sign : digit ? Whole : c == '.' ? Point : Bad;
            break;
        case Sign:
            state = digit ? Whole : c == '.' ? Point : Bad;
            break;
        case Whole:
            // A point after a digit leads straight to Fraction, an accepting state, so "5." is a
            // number while "." alone, which stops in Point, is not.
            state = digit ? Whole : c == '.' ? Fraction : c == 'e' || c == 'E' ? E : Bad;
            break;
        case Point: // a point with no digit before it needs one after it
            state = digit ? Fraction : Bad;
            break;
        case Fraction:
            state = digit ? Fraction : c == 'e' || c == 'E' ? E : Bad;
            break;
        case E:
            state = sign ? ESign : digit ? Exponent : Bad;
            break;
        case ESign:
        case Exponent:
            state = digit ? Exponent : Bad;
            break;
        // Nothing leads out of Bad, so one wrong character decides the result however the text
        // goes on.
        case Bad:
            break;
        }
    }
    // The other states mean the text stopped too early: "" ends in Start, "+" in Sign, "." in
    // Point, "1e" in E and "1e+" in ESign.
    if (state != Whole && state != Fraction && state != Exponent)
        return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would be mistaken for its own.
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    // ERANGE can come from overflow and from underflow, and the infinity tells them apart: "1e309"
    // is refused, while "1e-400" is returned as zero.
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value;
}

// What the player typed into Text1: mostly problem numbers in their many written forms, often
// texts that read as no number or as one far outside the problems.
inline std::string oddText(Rng& rng) {
    // clang-format off
    static const std::array<const char*, 10> fullWidth{
        "\uFF10", "\uFF11", "\uFF12", "\uFF13", "\uFF14",
        "\uFF15", "\uFF16", "\uFF17", "\uFF18", "\uFF19"};
    // The stated size must match the number of texts. A larger one would fill the rest with null
    // pointers, from which no std::string may be built.
    static const std::array<const char*, 62> odd{
        "", " ", "\u3000", "\t", "abc", "x1", "1x", "nan", "NaN", "-nan", "inf", "-inf", "Infinity",
        "1e308", "1e309", "-1e309", "1e-400", "-1e-400", "4.9e-324", "2.2250738585072014e-308",
        "1.7976931348623157e308", "-1.7976931348623157e308", "1.797693134862315e308",
        "1.79769313486231e308", "9.999999999999999e22", "123456789012345678", "0.1e1", "1e22",
        "32767", "32767.5", "32768", "-32768", "-32768.5", "-32769", "65536", "0x10", "0X1p3",
        "1,5", "1e", "1e+", ".", "-", "+", "+-1", "--1", "1 2", "1..2", "\xEF\xBC", "\xFF",
        "\xE3\x80", "\xC3\xA9", "\u4E09", "\uFF11\uFF45\uFF11", "\uFF0D\uFF10", "-0", "+0",
        "0.0000001", "\u22123", "1e-5", "99.99999999999999", "2.1", "0.1"};
    // Fragments of numbers, blanks, letters and lone UTF-8 bytes, strung together further down.
    // The size must match the list here too, for the same reason as above.
    static const std::array<const char*, 24> pieces{
        "0", "1", "2", "5", "9", ".", "e", "E", "+", "-", " ", "\t", "\u3000", "\uFF11", "\uFF0E",
        "\uFF0D", "\uFF45", "\u2212", "a", "x", "\xEF", "\xBC", "00", "99"};
    // clang-format on

    // Pasted or typed with blanks around it, as a Japanese input method or a copy leaves them.
    if (rng.oneIn(6)) {
        static const std::array<const char*, 7> blanks{" ",  "\t",   "\u3000",  "\u00A0",
                                                       "\n", "\r\n", "\t\u3000"};
        std::string padded = rng.oneIn(2) ? rng.pick(blanks) : "";
        // The call recurses, so padding can be nested and mixed. Each level goes deeper with a
        // chance of one in six, which keeps the depth small.
        padded += oddText(rng);
        if (rng.oneIn(2))
            padded += rng.pick(blanks);
        return padded;
    }

    char buf[64];
    // Out of 20 values, 7 give a problem number, 3 a whole number around the selector's range, 2 a
    // fraction, 3 an entry of odd, 1 an arbitrary double, 3 a string of pieces and 1 a very long
    // text.
    const int kind = rng.below(20);
    if (kind < 7) { // a problem number, written some way
        const std::string n = std::to_string(rng.between(1, 10));
        // The forms differ in spelling but not in value: for n = 3 they include "03", "3.0", "+3"
        // and "3e0", and referenceNumber reads each as 3.
        switch (rng.below(7)) {
        case 0:
            return "0" + n;
        case 1:
            return n + ".0";
        case 2:
            return " " + n + "\u3000";
        case 3:
            return "+" + n;
        case 4:
            return n + "e0";
        case 5: { // full-width, as a Japanese input method types it, now and then signed too
            std::string s = rng.oneIn(4) ? "\uFF0B" : "";
            // n holds ASCII digits alone, so the offset from '0' is a valid index: "10" becomes
            // the full-width one followed by the full-width zero.
            for (const char c : n)
                s += fullWidth[static_cast<std::size_t>(c - '0')];
            // A full-width ".0" leaves the value whole, so the text still names the same problem.
            if (rng.oneIn(4))
                s += "\uFF0E\uFF10";
            return s;
        }
        default:
            return n;
        }
    }
    // The range passes both bounds that checkStep clamps to, 1 below and 100 above.
    if (kind < 10) // around the selector's bounds
        return std::to_string(rng.between(-20, 130));
    if (kind < 12) { // a fraction
        // Dividing by 97 gives values from about -5.2 to 123.7, most of them not whole. Printing
        // one to three places can still round to a whole number: 97 / 97 prints as "1.0" or
        // longer.
        std::snprintf(buf, sizeof buf, "%.*f", rng.between(1, 3), rng.between(-500, 12000) / 97.0);
        return buf;
    }
    if (kind < 15)
        return rng.pick(odd);
    if (kind < 16) { // any double at all, nan and inf included
        double x;
        const std::uint64_t bits = rng.next();
        // Copying the bytes is the defined way to read 64 random bits as a double; a pointer cast
        // would break the aliasing rules.
        std::memcpy(&x, &bits, sizeof x);
        // Seventeen significant digits are enough to read the same double back. The "%a" form is
        // hexadecimal, which referenceNumber refuses although strtod would accept it.
        std::snprintf(buf, sizeof buf, rng.oneIn(4) ? "%a" : "%.17g", x);
        return buf;
    }
    if (kind < 19) {
        std::string s;
        for (int k = rng.between(1, 12); k > 0; --k)
            s += rng.pick(pieces);
        return s;
    }
    // very long
    std::string s(static_cast<std::size_t>(rng.oneIn(10) ? 100'000 : rng.between(300, 5000)), '0');
    // The leading digits may be zeros. A text with more than 309 digits after them and no point or
    // exponent is too large for a double and so counts as no number.
    for (char& c : s)
        c = static_cast<char>('0' + rng.below(10));
    // A point can land at either end or anywhere between, and an early one brings even 100,000
    // digits back into the range of a double.
    if (rng.oneIn(2))
        s[static_cast<std::size_t>(rng.below(static_cast<int>(s.size())))] = '.';
    // A negative exponent can offset the length: 1000 digits with a nonzero first one and "e-995"
    // come to between 10000 and 100000. A larger one takes the value down to zero.
    if (rng.oneIn(3))
        s += "e-" + std::to_string(rng.between(0, 6000));
    // The trailing letter makes the text no number, whatever the digits before it say.
    if (rng.oneIn(5))
        s += "z";
    return s;
}

// How far the random play reached: each figure tells that a part of the game was exercised.
struct Tally {
    long actions = 0;       // what the player did: a click, a wait of an hour, a restart
    long controlEvents = 0; // the events the window would deliver for them, each checked
    // Set-ups that found a whole number from 1 to 10 in Text1; other set-ups are not counted here.
    long problemsSet = 0;
    long rightMoves = 0;
    long mistakes = 0;
    long solved = 0; // boards filled by a right move
    // Clicks whose mistake brought MistakeCount up to the limit. Such a click can count in
    // timeOver as well.
    long failed = 0;
    long timeOver = 0;     // clicks after the time limit
    long ticksAtLimit = 0; // ticks that found the clock at its largest count
    long restarts = 0;

    // Adds another run's figures to this one. A field added to Tally needs a line here, or it is
    // silently missing from the sums.
    Tally& operator+=(const Tally& o) {
        actions += o.actions;
        controlEvents += o.controlEvents;
        problemsSet += o.problemsSet;
        rightMoves += o.rightMoves;
        mistakes += o.mistakes;
        solved += o.solved;
        failed += o.failed;
        timeOver += o.timeOver;
        ticksAtLimit += o.ticksAtLimit;
        restarts += o.restarts;
        return *this;
    }
};

// A player clicking at random over a window that starts fresh; after every control event the
// checks below compare the fake controls with the play state and with a small shadow of what
// the player saw happen.
class Player {
public:
    // restart() runs in the body, after the members have their initial values, and builds the
    // first table. It draws nothing from rng_, so the first draw goes to the first action.
    explicit Player(std::uint64_t seed) : rng_(seed) { restart(); }

    // Plays one random action and checks the invariants after each control event it gives.
    // Returns what broke, with the events that led there, or nothing.
    std::optional<std::string> play() {
        ++tally_.actions;
        pending_.clear();
        // The whole action is planned before its first event runs, so aim() and wait() decide by
        // the state the action starts from.
        planAction();
        // The first event that breaks something ends the action; the events planned after it are
        // not run.
        for (const Op& op : pending_)
            if (auto broken = run(op))
                return broken;
        return std::nullopt;
    }

    const Tally& tally() const { return tally_; }

private:
    enum class Kind {
        SetUp,
        Click,
        Press,
        Show,
        Raise,
        Lower,
        Toggle,
        Tick,
        Type1,
        Type2,
        Type3,
        Restart
    };
    // One event for run() to carry out. index is the cell for Click and the swatch for Press and
    // Show, text is what the three Type kinds enter, and the other kinds use neither.
    struct Op {
        Kind kind;
        int index = 0;
        std::string text;
    };

    // What the player does, with how often a wild and a careful player do it.
    enum class Action {
        Click,
        Aim,
        Press,
        Choose,
        SetUp,
        Raise,
        Lower,
        Toggle,
        Wait,
        Type1,
        TypeOther
    };
    // Weights by position in Action, so a new action needs an entry in both arrays at the same
    // place. Wild adds up to 90 and Careful to 61: the careful player aims in 40 of 61 actions,
    // the wild one in 8 of 90.
    static constexpr std::array<int, 11> Wild{25, 8, 4, 10, 6, 4, 4, 5, 15, 7, 2};
    static constexpr std::array<int, 11> Careful{3, 40, 2, 4, 2, 1, 1, 3, 3, 1, 1};

    // One action as the window's events; a careful player aims, a wild one clicks anywhere.
    void planAction() {
        if (rng_.oneIn(5000)) { // the window is closed at any moment and started again
            add(Kind::Restart);
            return;
        }
        const auto& weights = careful_ ? Careful : Wild;
        // The draw stays below the sum of the weights, which ensures that the loop below stops
        // inside the array.
        int r = rng_.below(std::accumulate(weights.begin(), weights.end(), 0));
        std::size_t action = 0;
        // Takes weights off until the rest falls inside one. With Wild and r = 30, Click takes 25
        // and leaves 5, which is below the 8 of Aim, so Aim is chosen.
        while (r >= weights[action])
            r -= weights[action++];
        switch (static_cast<Action>(action)) {
        case Action::Click:
            add(Kind::Click, rng_.below(16));
            break;
        case Action::Aim:
            aim();
            break;
        case Action::Press:
            add(Kind::Press, rng_.below(core::SwatchCount));
            break;
        case Action::Choose:
            choose(rng_.below(core::SwatchCount));
            break;
        case Action::SetUp:
            // Six set-ups in ten are preceded by typing a valid problem number. The rest take
            // whatever Text1 holds, so set-ups that find no problem are tried as well.
            if (rng_.below(10) < 6)
                add(Kind::Type1, 0, std::to_string(rng_.between(1, 10)));
            add(Kind::SetUp);
            // The manner of play is drawn anew with each planned set-up and applies from the next
            // action on. One in three turns careful, which gives boards a fair chance of being
            // solved.
            careful_ = rng_.oneIn(3);
            break;
        case Action::Raise:
            add(Kind::Raise);
            break;
        case Action::Lower:
            add(Kind::Lower);
            break;
        case Action::Toggle:
            add(Kind::Toggle);
            break;
        case Action::Wait:
            wait();
            break;
        case Action::Type1:
            add(Kind::Type1, 0, oddText(rng_));
            break;
        case Action::TypeOther:
            add(rng_.oneIn(2) ? Kind::Type2 : Kind::Type3, 0, oddText(rng_));
            break;
        }
    }

    void add(Kind kind, int index = 0, std::string text = {}) {
        pending_.push_back({kind, index, std::move(text)});
    }
    // Two events are needed: the press sets SelectedColor, and the show brings that colour to the
    // indicator, which is the colour checkClick holds a painted cell to.
    void choose(int swatch) {
        add(Kind::Press, swatch);
        add(Kind::Show, swatch);
    }
    // Picks the right colour for an empty cell and places it: how boards get solved.
    void aim() {
        const auto& s = table_->surface;
        std::vector<int> empty;
        for (int i = 0; i < core::BoardCellCount; ++i)
            if (s.board[static_cast<std::size_t>(i)] == core::EmptyColour)
                empty.push_back(i);
        // A board with no empty cell still gets a random click, which tests clicks before the
        // first problem and after a solved one.
        if (empty.empty()) {
            add(Kind::Click, rng_.below(16));
            return;
        }
        const int cell =
            empty[static_cast<std::size_t>(rng_.below(static_cast<int>(empty.size())))];
        // The swatch is compared with the answer cell itself, and choose() must come before the
        // click so that the indicator already shows the right colour when the cell is judged.
        for (int k = 0; k < 4; ++k)
            if (s.swatch[static_cast<std::size_t>(k)] == s.answer[static_cast<std::size_t>(cell)])
                choose(k);
        add(Kind::Click, cell);
    }
    // Ticks come only while the clock runs; now and then the player leaves it for hours.
    void wait() {
        // The action then has no events and play() finds nothing to check. A tick planned here
        // would be reported by checkEvent as one that came while the clock was stopped.
        if (table_->surface.timerPeriod == 0)
            return;
        int ticks = 1;
        // 33,000 ticks are more than an int16_t can count (32,767), so a wait this long takes
        // ElapsedSeconds to its limit from any starting count.
        if (rng_.oneIn(1500))
            ticks = 33'000;
        else if (!careful_ && rng_.oneIn(3))
            ticks = rng_.between(1, 80);
        for (int k = 0; k < ticks; ++k)
            add(Kind::Tick);
    }

    void restart() {
        table_ = std::make_unique<fake::Table>(); // runs InitClock, as the window's creation does
        // The shadow goes back to the state of a window that has seen no set-up. It has to be
        // reset together with the table, or checkAlways would compare the new window with the old
        // one's history.
        careful_ = false;
        running_ = false;
        setUpOnce_ = false;
        laidOut_ = false;
        board_.fill(fake::Face);
        // Read after the new table has been built, because its start-up sets the count.
        // checkAlways holds the count to this value until the first set-up.
        startValue_ = table_->game.ElapsedSeconds;
    }

    // Everything an event could change, taken before it.
    struct Snapshot {
        // snapshot() fills these members by position, so their order and the order of its
        // initialiser must change together.
        std::array<Colour, 16> board, answer;
        std::array<bool, 16> visible;
        std::array<Colour, 5> swatch;
        std::string text1, text2, text3, label3, clockText;
        bool label14;
        std::int32_t timer;
        int beeps;
        // The length alone is enough, since wrote() looks at the entries added beyond it.
        std::size_t logSize;
        std::int16_t mistakes, elapsed, selected, problemNumber;
    };
    Snapshot snapshot() const {
        const auto& s = table_->surface;
        const auto& g = table_->game;
        return {s.board,         s.answer,       s.answerVisible, s.swatch,       s.text1Value,
                s.text2,         s.text3,        s.label3,        g.ClockText,    s.label14Visible,
                s.timerPeriod,   s.beeps,        s.log.size(),    g.MistakeCount, g.ElapsedSeconds,
                g.SelectedColor, g.ProblemNumber};
    }

    // The fields an event may change; every other one must be as it was.
    enum Field : unsigned {
        // One bit for each field, combined into the mask that mayChange() returns and
        // unchangedFields() tests.
        Board = 1u << 0,
        Answer = 1u << 1,
        Visible = 1u << 2,
        Swatch = 1u << 3,
        Text1 = 1u << 4,
        Text2 = 1u << 5,
        Text3 = 1u << 6,
        Label3 = 1u << 7,
        Label14 = 1u << 8,
        Timer = 1u << 9,
        Beeps = 1u << 10,
        Mistakes = 1u << 11,
        Elapsed = 1u << 12,
        Selected = 1u << 13,
        Number = 1u << 14,
        Clock = 1u << 15,
        Log = 1u << 16,
    };
    // The mask is a permission, not a demand: what an event has to change is tested in checkEvent.
    // A kind without a case falls through to 0 and may change nothing.
    static unsigned mayChange(Kind kind) {
        switch (kind) {
        case Kind::SetUp:
            return Board | Answer | Visible | Text2 | Text3 | Label3 | Label14 | Timer | Mistakes |
                   Elapsed | Clock | Log;
        // Text1 and Elapsed are missing on purpose: a click may neither rewrite the number typed
        // nor move the clock, which lets checkClick read both from the later snapshot.
        case Kind::Click:
            return Board | Visible | Text2 | Text3 | Label3 | Label14 | Timer | Beeps | Mistakes |
                   Number | Clock | Log;
        case Kind::Press:
            return Selected;
        case Kind::Show:
            return Swatch;
        case Kind::Raise:
        case Kind::Lower:
        case Kind::Type1:
            return Text1;
        case Kind::Toggle:
            return Visible;
        case Kind::Tick:
            // Timer is not in the list, so a tick that stopped the clock or altered its period
            // would be reported.
            return Elapsed | Clock | Text3 | Log;
        case Kind::Type2:
            return Text2;
        case Kind::Type3:
            return Text3;
        case Kind::Restart:
            return ~0u;
        }
        return 0;
    }
    // Returns the names of the fields that differ without being allowed to, separated by commas,
    // or an empty string if there are none. With allowed = 0 it demands that nothing changed at
    // all.
    static std::string unchangedFields(const Snapshot& a, const Snapshot& b, unsigned allowed) {
        std::string changed;
        const auto check = [&](unsigned field, bool same, const char* name) {
            if (!(allowed & field) && !same)
                changed += std::string(changed.empty() ? "" : ", ") + name;
        };
        check(Board, a.board == b.board, "board");
        check(Answer, a.answer == b.answer, "answer colours");
        check(Visible, a.visible == b.visible, "answer visibility");
        check(Swatch, a.swatch == b.swatch, "swatches");
        check(Text1, a.text1 == b.text1, "Text1");
        check(Text2, a.text2 == b.text2, "Text2");
        check(Text3, a.text3 == b.text3, "Text3");
        check(Label3, a.label3 == b.label3, "Label3");
        check(Label14, a.label14 == b.label14, "Label14");
        check(Timer, a.timer == b.timer, "Timer1");
        check(Beeps, a.beeps == b.beeps, "beeps");
        check(Mistakes, a.mistakes == b.mistakes, "MistakeCount");
        check(Elapsed, a.elapsed == b.elapsed, "ElapsedSeconds");
        check(Selected, a.selected == b.selected, "SelectedColor");
        check(Number, a.problemNumber == b.problemNumber, "ProblemNumber");
        check(Clock, a.clockText == b.clockText, "ClockText");
        check(Log, a.logSize == b.logSize, "control writes");
        return changed;
    }

    // Puts a blank in the place of the sign when the number is not negative: 5 gives " 5" and -3
    // gives "-3".
    static std::string field(int v) {
        std::string text(v < 0 ? 0 : 1, ' ');
        return text += std::to_string(v);
    }
    // 3725 seconds give " 1: 2: 5". Division rounds towards zero, so a negative count keeps its
    // sign in the parts that are not zero: -1 gives " 0: 0:-1".
    static std::string clockOf(int s) {
        return field(s / 3600) + ":" + field(s / 60 % 60) + ":" + field(s % 60);
    }
    // The order is that of the first four swatches, as checkAlways compares them by index.
    static constexpr std::array<Colour, 4> Palette{core::Red, core::Blue, core::Yellow,
                                                   core::Green};
    static bool isPalette(Colour c) {
        return std::find(Palette.begin(), Palette.end(), c) != Palette.end();
    }
    // Makes typed text readable in a report: bytes outside printable ASCII appear as \xNN, and
    // after 40 bytes the text is cut and its full length given, because oddText can return 100,000
    // characters.
    static std::string show(const std::string& text) {
        std::string out = "\"";
        for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : hex;
        }
        out += text.size() > 40 ? "...\" (" + std::to_string(text.size()) + " bytes)" : "\"";
        return out;
    }
    static std::string describe(const Op& op) {
        switch (op.kind) {
        case Kind::SetUp:
            return "SetProblem";
        case Kind::Click:
            return "PlaceColor(" + std::to_string(op.index) + ")";
        case Kind::Press:
            return "SelectSwatch(" + std::to_string(op.index) + ")";
        case Kind::Show:
            return "ShowSelectedColor(" + std::to_string(op.index) + ")";
        case Kind::Raise:
            return "RaiseProblemNumber";
        case Kind::Lower:
            return "LowerProblemNumber";
        case Kind::Toggle:
            return "ToggleAnswers";
        case Kind::Tick:
            // run() compares the last recorded event with this exact text to merge ticks, so the
            // two must stay the same.
            return "ClockTick";
        case Kind::Type1:
            return "Text1 <- " + show(op.text);
        case Kind::Type2:
            return "Text2 <- " + show(op.text);
        case Kind::Type3:
            return "Text3 <- " + show(op.text);
        case Kind::Restart:
            return "the window closed and opened again";
        }
        return "?";
    }
    // Tells whether the current event wrote to a control, even if it wrote the value already
    // there, which comparing snapshots cannot show. The "=" in the prefix keeps a control's name
    // from matching a longer one.
    bool wrote(const Snapshot& before, const char* control) const {
        const auto& log = table_->surface.log;
        const std::string prefix = std::string(control) + "=";
        return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(before.logSize), log.end(),
                           [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    }

    std::optional<std::string> run(const Op& op) {
        // Ticks run in the tens of thousands; only the last few are kept for a report.
        if (op.kind != Kind::Tick || recent_.empty() || recent_.back() != "ClockTick")
            recent_.push_back(describe(op));
        else
            recent_.back() = "ClockTick";
        // Ticks in a row share one entry, so even a wait of 33,000 of them does not push out the
        // events that came before it.
        if (recent_.size() > 12)
            recent_.pop_front();
        ++tally_.controlEvents;

        // The fake keeps every write; the checks only look at those of the event at hand.
        if (table_->surface.log.size() > 4096)
            table_->surface.log.clear();
        auto& t = *table_;
        // Has to follow the trimming of the log: logSize then marks where this event's writes
        // begin. Clearing the log later would leave it pointing past the end.
        Snapshot before = snapshot();
        switch (op.kind) {
        case Kind::SetUp:
            t.game.SetProblem();
            break;
        case Kind::Click:
            t.game.PlaceColor(static_cast<std::int16_t>(op.index));
            break;
        case Kind::Press:
            // The arguments after the index are random because the outcome may not depend on them:
            // the press must remember its swatch and change nothing else.
            t.game.SelectSwatch(static_cast<std::int16_t>(op.index), 1 << rng_.below(3),
                                rng_.below(8), static_cast<float>(rng_.below(3000)) / 7,
                                static_cast<float>(rng_.below(3000)) / 7);
            break;
        case Kind::Show:
            t.game.ShowSelectedColor(static_cast<std::int16_t>(op.index));
            break;
        case Kind::Raise:
            t.game.RaiseProblemNumber();
            break;
        case Kind::Lower:
            t.game.LowerProblemNumber();
            break;
        case Kind::Toggle:
            t.game.ToggleAnswers();
            break;
        case Kind::Tick:
            t.game.ClockTick();
            break;
        case Kind::Type1:
            // Typing sets the surface directly and must add nothing to the log. checkAlways takes
            // a logged Text2 or Text3 write for the game's own and would compare it with the count
            // or the clock.
            t.surface.text1Value = op.text;
            break;
        case Kind::Type2:
            t.surface.text2 = op.text;
            break;
        case Kind::Type3:
            t.surface.text3 = op.text;
            break;
        case Kind::Restart:
            // This replaces the table, so the reference t is dangling from here on; the checks
            // below reach the new table through table_.
            restart();
            before.logSize = 0; // every write so far is the new window's
            break;
        }

        // checkEvent comes first because it also moves the shadow on: board_, running_ and
        // setUpOnce_ must reflect this event before checkAlways compares the controls with them.
        std::string broken = checkEvent(op, before);
        if (broken.empty())
            broken = checkAlways(before);
        if (broken.empty())
            return std::nullopt;
        std::string report =
            "after " + describe(op) + ": " + broken + "\n  events, last one first:";
        for (auto e = recent_.rbegin(); e != recent_.rend(); ++e)
            report += "\n    " + *e;
        return report;
    }

    // What holds after every event, whichever it was.
    std::string checkAlways(const Snapshot& before) const {
        const auto& s = table_->surface;
        const auto& g = table_->game;
        if (g.MistakeCount < 0 || g.MistakeCount > core::MistakeLimit)
            return "MistakeCount is " + std::to_string(g.MistakeCount);
        // The text is compared only when this event wrote it, since the player may have typed
        // something else into Text2 earlier.
        if (wrote(before, "Text2") && s.text2 != std::to_string(g.MistakeCount))
            return "Text2 shows " + show(s.text2) + " for MistakeCount " +
                   std::to_string(g.MistakeCount);
        // Searches for two neighbours that differ; finding none means the cells agree. The event
        // checks rely on this when they look at visible[0] alone.
        if (std::adjacent_find(s.answerVisible.begin(), s.answerVisible.end(),
                               std::not_equal_to<>()) != s.answerVisible.end())
            return "some answer cells are shown and some hidden";
        for (int i = 0; i < core::BoardCellCount; ++i) {
            const Colour c = s.board[static_cast<std::size_t>(i)];
            if (c != fake::Face && c != core::EmptyColour && !isPalette(c))
                return "board cell " + std::to_string(i) + " has colour " + std::to_string(c);
        }
        // board_ is moved on in two places, by a set-up that lays out a problem and by a right
        // move, so a cell painted in any other way shows up here.
        if (s.board != board_)
            return "a board cell changed that no right move painted";
        for (std::size_t k = 0; k < Palette.size(); ++k)
            if (s.swatch[k] != Palette[k])
                return "swatch " + std::to_string(k) + " changed";
        if (s.swatch[4] != core::EmptyColour && !isPalette(s.swatch[4]))
            return "the indicator shows a colour no swatch has";
        if (g.SelectedColor < 0 || g.SelectedColor >= core::SwatchCount)
            return "SelectedColor is " + std::to_string(g.SelectedColor);
        // running_ is true from a set-up until a click that ends the attempt, and the timer must
        // agree with it after each event.
        if (s.timerPeriod != (running_ ? core::TickPeriod : 0))
            return "Timer1 period is " + std::to_string(s.timerPeriod) +
                   (running_ ? " while the clock should run" : " after the clock stopped");
        // Before the first set-up the count must still be the start-up value; from then on it must
        // not be negative.
        if (setUpOnce_ ? g.ElapsedSeconds < 0 : g.ElapsedSeconds != startValue_)
            return "ElapsedSeconds is " + std::to_string(g.ElapsedSeconds);
        if (g.ClockText != clockOf(g.ElapsedSeconds))
            return "ClockText " + show(g.ClockText) + " for " + std::to_string(g.ElapsedSeconds) +
                   " seconds";
        if (wrote(before, "Text3") && s.text3 != g.ClockText)
            return "Text3 shows " + show(s.text3) + " while ClockText is " + show(g.ClockText);
        return {};
    }

    // What the event itself must have done, and the shadow it moves on.
    std::string checkEvent(const Op& op, const Snapshot& before) {
        const Snapshot after = snapshot();
        // Unpermitted changes are ruled out first, so the cases below need to look only at the
        // fields their event may touch.
        if (const auto changed = unchangedFields(before, after, mayChange(op.kind));
            !changed.empty())
            return describe(op) + " changed " + changed;
        switch (op.kind) {
        case Kind::SetUp:
            return checkSetUp(before, after);
        case Kind::Click:
            return checkClick(op.index, before, after);
        case Kind::Press:
            return after.selected == op.index ? "" : "the press did not remember its swatch";
        case Kind::Show:
            // The comparison uses the swatch remembered by the last press and not the index passed
            // to this event.
            return after.swatch[4] == before.swatch[static_cast<std::size_t>(before.selected)]
                       ? ""
                       : "the indicator does not show the swatch pressed last";
        case Kind::Raise:
            return checkStep(before, after, +1);
        case Kind::Lower:
            return checkStep(before, after, -1);
        case Kind::Toggle:
            return after.visible[0] != before.visible[0] ? ""
                                                         : "the toggle did not flip the answers";
        case Kind::Tick: {
            if (!running_)
                return "a tick came while the clock was stopped";
            // The addition is done in int, so it cannot overflow at the largest int16_t count. At
            // the limit the expected value stays where it is.
            const int want = std::min(before.elapsed + 1, int{core::MaxElapsedSeconds});
            if (before.elapsed == core::MaxElapsedSeconds)
                ++tally_.ticksAtLimit;
            // The write to Text3 is demanded even at the limit, where the count and the text no
            // longer change.
            if (after.elapsed != want || !wrote(before, "Text3"))
                return "the tick took the count from " + std::to_string(before.elapsed) + " to " +
                       std::to_string(after.elapsed);
            return {};
        }
        case Kind::Type1:
        case Kind::Type2:
        case Kind::Type3:
            return {};
        case Kind::Restart:
            ++tally_.restarts;
            return after.timer == 0 && after.elapsed < 0 && after.text3 == clockOf(after.elapsed)
                       ? ""
                       : "the window started with its clock running or its start-up text missing";
        }
        return {};
    }

    std::string checkSetUp(const Snapshot& before, const Snapshot& after) {
        // Set before Text1 is looked at: each set-up starts the clock and a fresh attempt, whether
        // or not it finds a problem to lay out.
        running_ = true;
        setUpOnce_ = true;
        if (after.mistakes != 0 || after.elapsed != 0 || after.text2 != "0" ||
            after.text3 != " 0: 0: 0" || after.label3 != "お手つきは１０回までです。")
            return "the set-up did not start a fresh attempt";
        if (after.visible[0])
            return "the set-up left the answers shown";
        const auto x = referenceNumber(after.text1);
        // Only whole numbers from 1 to 10 name a problem, in whatever form they are written: "3.0"
        // and "1e0" do, "2.1" and "11" do not.
        const bool problem = x && *x >= 1 && *x <= 10 && *x == std::floor(*x);
        // A write to Label14 is the sign that a problem was laid out. The log is used because the
        // label may have been hidden already, and then its visibility does not change.
        if (problem != wrote(before, "Label14"))
            return problem ? "problem " + show(after.text1) + " was not laid out"
                           : "text " + show(after.text1) + " laid out a problem";
        if (!problem)
            return after.board == before.board && after.answer == before.answer &&
                           after.label14 == before.label14
                       ? ""
                       : "a set-up without a problem changed the board";
        ++tally_.problemsSet;
        laidOut_ = true;
        for (std::size_t i = 0; i < 16; ++i) {
            if (!isPalette(after.answer[i]))
                return "answer cell " + std::to_string(i) + " holds no palette colour";
            // A cell is either left empty for the player or given in its answer colour, so the
            // board starts without wrong cells.
            if (after.board[i] != core::EmptyColour && after.board[i] != after.answer[i])
                return "given cell " + std::to_string(i) + " disagrees with its answer";
        }
        // From here the shadow holds the new givens, and checkClick adds the right moves to it.
        board_ = after.board;
        return after.label14 ? "the how-to-play text stayed shown" : "";
    }

    std::string checkClick(int i, const Snapshot& before, const Snapshot& after) {
        const auto cell = static_cast<std::size_t>(i);
        if (!laidOut_) // no puzzle yet: the click must have done nothing at all
            return unchangedFields(before, after, 0).empty()
                       ? ""
                       : "a click before any problem was laid out changed " +
                             unchangedFields(before, after, 0);
        // Once the limit is reached clicks are no longer judged: they neither paint nor add a
        // mistake until a set-up takes the count back to 0.
        const bool judged = before.mistakes < core::MistakeLimit;
        const bool painted = after.board[cell] != before.board[cell];
        if (painted) {
            // A painted cell must have been empty, and the indicator, the answer and the new
            // colour must agree. The state before the click is used because the move was judged by
            // that.
            if (!judged || before.board[cell] != core::EmptyColour ||
                before.answer[cell] != before.swatch[4] || after.board[cell] != before.swatch[4])
                return "cell " + std::to_string(i) + " was painted by a move that was not right";
            board_[cell] = after.board[cell];
            ++tally_.rightMoves;
        }
        const int mistake = after.mistakes - before.mistakes;
        // A judged click that paints nothing costs one mistake, even on a cell that is already
        // filled or on a board already solved.
        if (mistake != (judged && !painted ? 1 : 0))
            return "MistakeCount went from " + std::to_string(before.mistakes) + " to " +
                   std::to_string(after.mistakes);
        tally_.mistakes += mistake;
        if (after.visible[0])
            return "the click left the answers shown";

        // The old number stays unless Text1 reads as a number that rounds into the range of
        // int16_t. In the default rounding mode halves go to the even side: "2.5" gives 2,
        // "32767.5" rounds to 32768 and is left out, while "-32768.5" gives -32768 and fits.
        std::int16_t number = before.problemNumber;
        if (const auto x = referenceNumber(after.text1); x && std::isfinite(*x)) {
            const double nearest = std::nearbyint(*x);
            if (nearest >= INT16_MIN && nearest <= INT16_MAX)
                number = static_cast<std::int16_t>(nearest);
        }
        if (after.problemNumber != number)
            return "ProblemNumber is " + std::to_string(after.problemNumber) + " for Text1 " +
                   show(after.text1);

        const bool failed = mistake == 1 && after.mistakes == core::MistakeLimit;
        // True again for clicks made after the board was solved, so these bring the ending message
        // once more.
        const bool full = std::find(after.board.begin(), after.board.end(), core::EmptyColour) ==
                          after.board.end();
        const bool late = after.elapsed > core::TimeLimit;
        // The flags count as 0 or 1. A wrong click after the time limit with cells still empty
        // gives 1 + 0 + 1 = 2 beeps; reaching the mistake limit adds none of its own.
        if (after.beeps - before.beeps != mistake + full + late)
            return std::to_string(after.beeps - before.beeps) + " beeps";
        if (!failed && !full && !late)
            return after.label3 == before.label3 && after.label14 == before.label14
                       ? ""
                       : "a message came without an ending";
        running_ = false;
        tally_.failed += failed;
        // A further click on a full board is an ending too, so the painted test keeps one solved
        // board from being counted twice.
        tally_.solved += painted && full;
        tally_.timeOver += late;
        // When several endings meet, lateness goes before a full board, and a full board before
        // the mistake limit. A board completed after the time limit therefore shows the time-over
        // message.
        const std::string message =
            late   ? "残念でした。　第" + field(after.problemNumber) + "問はタイムオーバーでした。"
            : full ? "正解です。時間は" + after.clockText + "でした。"
                   : "お手つきを１０回したのでやり直しです。";
        if (after.label3 != message)
            return "the ending shows " + show(after.label3);
        if (after.timer != 0 || !after.label14)
            return "the ending left the clock running or the how-to-play text hidden";
        return {};
    }

    // The forms ▲ and ▼ write: digits with a point for a fraction and a minus when negative, or
    // for the largest and smallest magnitudes one digit, a fraction and an exponent ("1E+15").
    static bool plainForm(const std::string& t) {
        // The length test keeps a lone "-" from being taken for a sign; the count of digits then
        // comes to zero and the text is refused.
        std::size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
        const auto digits = [&] { // how many digits from i on, moving past them
            const std::size_t from = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9')
                ++i;
            return i - from;
        };
        const std::size_t whole = digits();
        // i stands past the digits, so i - whole is the first of them: "07" is refused and "0" is
        // accepted.
        if (whole == 0 || (whole > 1 && t[i - whole] == '0')) // no leading zeros
            return false;
        if (i < t.size() && t[i] == '.') {
            ++i;
            // After digits() the character before i is the last digit of the fraction, so "1.50"
            // is refused and "1.5" is accepted.
            if (digits() == 0 || t[i - 1] == '0') // no trailing zeros
                return false;
        }
        // Zero has no sign in plain form, while "-0.5" returns true here.
        if (i == t.size())
            return t != "-0";
        const bool exponent = t.compare(i, 2, "E+") == 0 || t.compare(i, 2, "E-") == 0;
        // With an exponent there must be exactly one digit before the point: "1.5E+15" passes and
        // "15E+14" does not.
        if (whole != 1 || !exponent)
            return false;
        i += 2;
        // The exponent has at least two digits and ends the text: "1E+05" passes, "1E+5" does not.
        return digits() >= 2 && i == t.size();
    }

    // ▲ and ▼ write back a number in plain form, or leave text that is no number alone.
    static std::string checkStep(const Snapshot& before, const Snapshot& after, int step) {
        const auto x = referenceNumber(before.text1);
        if (!x)
            return after.text1 == before.text1 ? "" : "a step rewrote text that is no number";
        const auto y = referenceNumber(after.text1);
        if (!y || !plainForm(after.text1))
            return "a step wrote " + show(after.text1) + ", which is no number in plain form";
        const double bound = step > 0 ? 100 : 1;
        // The clamp goes by the number before the step and not by the result: up from 100 or more
        // gives 100, but up from 99.5 gives 100.5, and down from 1.5 gives 0.5.
        const bool clamped = step > 0 ? *x >= bound : *x <= bound;
        const double want = clamped ? bound : *x + step;
        // The margin is relative to allow for the rounding of the written digits. When the
        // expected value is 0, as for a step up from -1, it shrinks to nothing and the text must
        // read as exactly zero.
        if (std::abs(*y - want) > 1e-14 * std::abs(want))
            return "a step from " + show(before.text1) + " wrote " + show(after.text1);
        return {};
    }

    // One stream serves the planning, the typed texts and the arguments of a press, so an added or
    // removed draw changes everything that follows for the same seed.
    Rng rng_;
    // Owned here and replaced as a whole on a restart, so no reference to it may be kept from one
    // event to the next.
    std::unique_ptr<fake::Table> table_;
    // The events of the current action, in the order run() carries them out; play() empties it
    // before planning the next.
    std::vector<Op> pending_;
    // Descriptions of the latest events, at most twelve, which a report lists from the newest
    // back.
    std::deque<std::string> recent_;
    // Kept across restarts, so it covers the windows opened since this player was made.
    Tally tally_;
    bool careful_ = false;

    // The shadow: what the player has seen the game do so far.
    bool running_ = false;   // set up, and no ending since
    bool setUpOnce_ = false; // since the window started
    bool laidOut_ = false;   // a set-up has laid out a problem since the window started
    std::int16_t startValue_ = 0;
    std::array<Colour, 16> board_{}; // the givens of the last set-up, plus the right moves since
};

} // namespace randomplay
