// The game clock: its text, its ticks and when it runs.
#include "clock.h"
#include "fake_surface.h"

#include <gtest/gtest.h>

namespace {

// Checks the game clock at two levels: the text made from a count of seconds, and the count, text
// and timer period as a game runs. No real timer is involved: Table::ticks calls ClockTick
// directly, so an hour of play passes at once. Table has already run InitClock when a test gets
// it, and setUp then starts the count from 0.
TEST(BuildClockText, WritesHoursMinutesAndSecondsInSignedPlaceForm) {
    const struct {
        std::int16_t seconds;
        const char* text;
    } cases[] = {
        {0, " 0: 0: 0"},     {9, " 0: 0: 9"},      {59, " 0: 0: 59"},  {60, " 0: 1: 0"},
        {61, " 0: 1: 1"},    {3599, " 0: 59: 59"}, {3600, " 1: 0: 0"}, {3661, " 1: 1: 1"},
        {32767, " 9: 6: 7"}, {-1, " 0: 0:-1"},     {-61, " 0:-1:-1"},
    };
    // For 32767, 9 hours take 32400, and the 367 left are 6 minutes and 7 seconds. For -61 the
    // minutes and the seconds each carry their own sign.
    for (const auto& c : cases)
        EXPECT_EQ(core::BuildClockText(c.seconds), c.text) << c.seconds;
}

TEST(GameClock, StartsStoppedShowingItsStartUpValue) {
    fake::FakeSurface surface;
    core::Game game(surface);
    game.InitClock();
    EXPECT_EQ(surface.timerPeriod, 0);
    EXPECT_EQ(game.ElapsedSeconds, -1); // the negation of 1
    EXPECT_EQ(surface.text3, " 0: 0:-1");
    EXPECT_EQ(game.ClockText, " 0: 0:-1");
}

TEST(GameClock, TicksShowEachNewSecond) {
    fake::Table t;
    t.setUp("1");
    EXPECT_EQ(t.surface.timerPeriod, 1000);
    t.ticks(1);
    EXPECT_EQ(t.surface.text3, " 0: 0: 1");
    t.ticks(58);
    EXPECT_EQ(t.surface.text3, " 0: 0: 59");
    t.ticks(1);
    EXPECT_EQ(t.surface.text3, " 0: 1: 0");
    // The ticks so far make 60, so these bring the count to 3661: one hour, one minute and one
    // second.
    t.ticks(3601);
    EXPECT_EQ(t.surface.text3, " 1: 1: 1");
    EXPECT_EQ(t.game.ClockText, " 1: 1: 1");
    // Past the time limit the tick alone ends nothing.
    EXPECT_EQ(t.surface.timerPeriod, 1000);
    EXPECT_EQ(t.surface.label3, "お手つきは１０回までです。");
    EXPECT_FALSE(t.surface.label14Visible);
}

TEST(GameClock, TickReplacesTypedClockText) {
    fake::Table t;
    t.setUp("2");
    t.surface.text3 = "typed";
    t.ticks(1);
    EXPECT_EQ(t.surface.text3, " 0: 0: 1");
}

TEST(GameClock, StopsAtItsLargestCountInsteadOfWrapping) {
    fake::Table t;
    t.setUp("1");
    t.game.ElapsedSeconds = 32766;
    t.ticks(1);
    EXPECT_EQ(t.surface.text3, " 9: 6: 7");
    // The count is already 32767, the most a 16-bit signed integer holds, so five more ticks must
    // leave it there.
    t.ticks(5);
    EXPECT_EQ(t.game.ElapsedSeconds, 32767);
    EXPECT_EQ(t.surface.text3, " 9: 6: 7");
}

TEST(GameClock, SetUpRestartsARunningClockFromZero) {
    fake::Table t;
    t.setUp("4");
    t.ticks(30);
    t.setUp("4");
    EXPECT_EQ(t.game.ElapsedSeconds, 0);
    EXPECT_EQ(t.surface.text3, " 0: 0: 0");
    EXPECT_EQ(t.surface.timerPeriod, 1000);
}

} // namespace
