// The process on a POSIX system: the locale's encoding from nl_langinfo, conversion by iconv.
#include "process.h"

#include "startup.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace ui::process {

std::string terminalEncoding() {
    // What the terminal shows is the user's locale; the program itself still runs in "C" here.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::string encoding;
    if (std::setlocale(LC_CTYPE, ""))
        encoding = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return encoding;
}

std::optional<std::string> inEncoding(const std::string& text, const std::string& encoding) {
    const iconv_t convert = iconv_open(encoding.c_str(), "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in = text, out(text.size() * 2 + 16, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t fromLeft = in.size(), toLeft = out.size();
    const bool whole =
        iconv(convert, &from, &fromLeft, &to, &toLeft) != std::size_t(-1) && fromLeft == 0;
    iconv_close(convert);
    if (!whole)
        return std::nullopt;
    out.resize(out.size() - toLeft);
    return out;
}

void searchAbsoluteDirectoriesOnly() {
    const startup::Environment environment = startup::environmentOf({"PATH"});
    if (environment.empty())
        return; // the C library's own search path, which is absolute
    const std::string& path = environment.begin()->second;
    const std::optional<std::string> kept = startup::withoutRelativeEntries(path);
    if (!kept)
        unsetenv("PATH");
    else if (*kept != path)
        setenv("PATH", kept->c_str(), 1);
}

} // namespace ui::process
