// The faces Qt is offered where it draws with fontconfig's (Linux and BSD desktops, whatever
// the window system): the window's own and one face for each script they lack, in a
// configuration for this process alone that keeps every rule of the user's.
#include "faces.h"

#include "fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui::faces {

namespace {

// The scripts a text typed or pasted into a text box may hold beyond what the window's faces
// draw, by the languages Qt names when it looks for a face for a script; zh-cn and zh-tw for the
// Han characters outside Japanese use, vi for Latin with many accents, und-zsye for emoji.
constexpr const char* FallbackLanguages[] = {
    "el", "ru", "hy",  "he", "ar", "syr", "dv",    "hi",    "bn", "pa",      "gu",
    "or", "ta", "te",  "kn", "ml", "si",  "th",    "lo",    "bo", "my",      "ka",
    "ko", "am", "chr", "km", "mn", "ii",  "zh-cn", "zh-tw", "vi", "und-zsye"};

bool isLanguage(const FcLangSet* languages, const char* language) {
    return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}

const FcLangSet* languagesOf(FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch ? languages : nullptr;
}

// Whether a face is one of the window's own: the layout's font of that name, or its substitute.
bool windowsOwn(FcPattern* font) {
    FcChar8* family = nullptr;
    for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k)
        for (const auto& s : FontSubstitutes)
            for (const char* own : {s.layout, s.substitute})
                if (std::strcmp(reinterpret_cast<const char*>(family), own) == 0)
                    return true;
    return false;
}

// A face fit to stand in for a script: scalable, upright, of normal width, about regular weight.
bool plainFace(FcPattern* font) {
    FcBool scalable = FcFalse;
    int slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    double weight = 0;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
           FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultTypeMismatch &&
           slant == FC_SLANT_ROMAN &&
           FcPatternGetInteger(font, FC_WIDTH, 0, &width) != FcResultTypeMismatch &&
           width == FC_WIDTH_NORMAL &&
           FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) == FcResultMatch &&
           weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_MEDIUM;
}

// A family name as fontconfig compares it: without blanks, and in any case.
std::string comparable(const FcChar8* family) {
    std::string name;
    for (const char* c = reinterpret_cast<const char*>(family); *c; ++c)
        if (*c != ' ')
            name += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    return name;
}

// What Qt asks fontconfig for when the window's gothic face lacks a character, with the families
// the user's configuration prefers in their order, but only those the candidates have: the others
// change no ranking among them, and each ranking would compare them all.
FcPattern* rankingPattern(FcConfig* config,
                          const std::vector<std::pair<FcPattern*, const FcLangSet*>>& candidates) {
    FcPattern* full = FcPatternCreate();
    FcPatternAddString(full, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(FontSubstitutes[0].substitute));
    FcConfigSubstitute(config, full, FcMatchPattern);
    FcDefaultSubstitute(full);

    std::set<std::string> theirs;
    for (const auto& candidate : candidates) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(candidate.first, FC_FAMILY, k, &family) == FcResultMatch;
             ++k)
            theirs.insert(comparable(family));
    }
    FcPattern* wanted = FcPatternDuplicate(full);
    FcPatternDel(wanted, FC_FAMILY);
    FcValue value;
    FcValueBinding binding;
    for (int k = 0; FcPatternGetWithBinding(full, FC_FAMILY, k, &value, &binding) == FcResultMatch;
         ++k) {
        if (k > 0 && (value.type != FcTypeString || !theirs.count(comparable(value.u.s))))
            continue;
        if (binding == FcValueBindingWeak)
            FcPatternAddWeak(wanted, FC_FAMILY, value, FcTrue);
        else
            FcPatternAdd(wanted, FC_FAMILY, value, FcTrue);
    }
    FcPatternDestroy(full);
    return wanted;
}

// For each language of FallbackLanguages that none of the faces so far covers, the face among the
// candidates that fontconfig ranks first for text in that language after the window's gothic
// face, as Qt asks for it when that face lacks a character.
std::vector<FcPattern*> fallbackFaces(FcConfig* config, const std::vector<FcPattern*>& own,
                                      const std::vector<FcPattern*>& candidates) {
    const auto coveredBy = [](const std::vector<FcPattern*>& faces, const char* language) {
        return std::any_of(faces.begin(), faces.end(), [&](FcPattern* f) {
            const FcLangSet* languages = languagesOf(f);
            return languages && isLanguage(languages, language);
        });
    };
    std::vector<const char*> open;
    FcLangSet* anyOpen = FcLangSetCreate();
    for (const char* language : FallbackLanguages)
        if (!coveredBy(own, language)) {
            open.push_back(language);
            FcLangSetAdd(anyOpen, reinterpret_cast<const FcChar8*>(language));
        }
    // Those that cover any of them, each with its languages: one quick comparison of two sets
    // leaves out most faces before each language is looked up on its own.
    std::vector<std::pair<FcPattern*, const FcLangSet*>> fitting;
    for (FcPattern* font : candidates) {
        const FcLangSet* languages = languagesOf(font);
        if (languages && FcLangSetCompare(languages, anyOpen) == FcLangEqual)
            fitting.emplace_back(font, languages);
    }
    FcLangSetDestroy(anyOpen);

    FcPattern* wanted = rankingPattern(config, fitting);
    std::vector<FcPattern*> chosen;
    for (const char* language : open) {
        if (coveredBy(chosen, language))
            continue;
        std::vector<FcPattern*> fit;
        for (const auto& [font, languages] : fitting)
            if (isLanguage(languages, language))
                fit.push_back(font);
        if (fit.empty())
            continue;
        FcFontSet among{static_cast<int>(fit.size()), static_cast<int>(fit.size()), fit.data()};
        FcFontSet* sets[] = {&among};
        FcPatternDel(wanted, FC_LANG);
        FcPatternAddString(wanted, FC_LANG, reinterpret_cast<const FcChar8*>(language));
        FcResult result = FcResultNoMatch;
        if (FcFontSet* sorted = FcFontSetSort(config, sets, 1, wanted, FcFalse, nullptr, &result)) {
            if (sorted->nfont > 0)
                chosen.push_back(sorted->fonts[0]);
            FcFontSetSortDestroy(sorted);
        }
    }
    FcPatternDestroy(wanted);
    return chosen;
}

// The faces Qt is offered, found in fontconfig's caches of the font folders: the window's own, and
// one for each script they lack (see above), so that a pasted text draws and Qt, which loads a
// face for every script it meets, loads few. They join the configuration as application fonts,
// as fonts Qt adds itself do.
std::set<std::string> offerFaces(FcConfig* config) {
    std::vector<FcFontSet*> folders;
    std::vector<FcPattern*> own, plain;
    // The configured folders and every folder below them, each once, as building the
    // configuration would have read them: from the cache where it is valid, else scanned.
    std::vector<std::string> dirs;
    std::set<std::string> seen;
    if (FcStrList* configured = FcConfigGetFontDirs(config)) {
        while (const FcChar8* dir = FcStrListNext(configured))
            dirs.emplace_back(reinterpret_cast<const char*>(dir));
        FcStrListDone(configured);
    }
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        if (!seen.insert(dirs[d]).second)
            continue;
        FcCache* cache =
            FcDirCacheRead(reinterpret_cast<const FcChar8*>(dirs[d].c_str()), FcFalse, config);
        if (!cache)
            continue;
        for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
            dirs.emplace_back(reinterpret_cast<const char*>(FcCacheSubdir(cache, i)));
        FcFontSet* fonts = FcCacheCopySet(cache); // holds the cache while it lives
        FcDirCacheUnload(cache);
        if (!fonts)
            continue;
        folders.push_back(fonts);
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            if (windowsOwn(font))
                own.push_back(font);
            else if (plainFace(font))
                plain.push_back(font);
        }
    }

    std::set<std::string> installed; // of the layout's own families
    for (FcPattern* font : own) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k)
            for (const auto& s : FontSubstitutes)
                if (std::strcmp(reinterpret_cast<const char*>(family), s.layout) == 0)
                    installed.insert(s.layout);
    }

    std::vector<FcPattern*> offered = own;
    const std::vector<FcPattern*> fallback = fallbackFaces(config, own, plain);
    offered.insert(offered.end(), fallback.begin(), fallback.end());
    FcFontSet* application = FcConfigGetFonts(config, FcSetApplication);
    if (!application) { // made by the first application font, here one that is not there
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>("/nonexistent"));
        application = FcConfigGetFonts(config, FcSetApplication);
    }
    for (FcPattern* font : offered) {
        FcPatternReference(font); // its folder's set lets go of it below
        if (!application || !FcFontSetAdd(application, font))
            FcPatternDestroy(font);
    }
    for (FcFontSet* fonts : folders)
        FcFontSetDestroy(fonts);
    return installed;
}

} // namespace

std::optional<std::set<std::string>> offer() {
    // The user's configuration as fontconfig reads it, every rule of it, and one rule more: no
    // face and no folder below the configured ones joins the configuration by itself, so that
    // building it reads only the configured folders. The glob names every absolute path: a
    // relative one, as "*", fontconfig 2.15 takes as relative to the working directory.
    FcConfig* config = FcInitLoadConfig();
    if (!config)
        return std::nullopt;
    const char* rejectAll = "<fontconfig><selectfont><rejectfont><glob>/*</glob></rejectfont></"
                            "selectfont></fontconfig>";
    std::optional<std::set<std::string>> installed;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rejectAll),
                                       FcTrue) &&
        FcConfigBuildFonts(config) && FcConfigSetCurrent(config))
        installed = offerFaces(config);
    FcConfigDestroy(config);
    return installed;
}

} // namespace ui::faces
