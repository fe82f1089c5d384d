// A bound on the start that needs nothing of Qt: where the window has not shown and the start is
// stuck (startup::startIsStuck), the messages held until then and one line go to standard error,
// and the game ends with status 1.
//
// A display that takes the connection and never answers, or a thread that a process limit keeps
// from starting, can hold Qt inside a call that never returns, so the bound is a timer signal
// rather than a thread (which that limit could refuse too), and what it prints is ready before.
#pragma once

#include <string>
#include <string_view>

namespace ui::watchdog {

// Starts the bound, with the line to print should the start be stuck (whole, its newline
// included).
void start(std::string line);

// The line to print from now on. At most a few are set in a start.
void expect(std::string line);

// A message held back, as it is to be printed, its newline included; from one thread at a time.
void keep(std::string_view message);

// The window has shown: the bound no longer applies.
void stop();

} // namespace ui::watchdog
