// What the game's process takes from the system around it, and keeps from it, before Qt starts.
// One implementation a platform, chosen by the build from src/platform: posix/ where the C
// library names the locale's encoding and converts text, generic/ elsewhere.
#pragma once

#include <optional>
#include <string>

namespace ui::process {

// The encoding of the terminal the game was started from, as the user's locale names it; empty
// where it is not known. Read it before Qt switches the program to UTF-8.
std::string terminalEncoding();

// UTF-8 text in that encoding; nullopt where the encoding cannot hold all of it.
std::optional<std::string> inEncoding(const std::string& text, const std::string& encoding);

// Where the libraries the game loads may start a program by searching PATH (libdbus, where no
// session bus is named, starts dbus-launch), PATH keeps only its absolute directories: a relative
// entry ("." or an empty one) would start whatever lies in the working directory.
void searchAbsoluteDirectoriesOnly();

} // namespace ui::process
