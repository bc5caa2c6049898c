/*
 * Picks a run's language by asked code, then locale, then list order, and looks the engine's texts
 * up through it anew at each call.
 */
#include "platform/languages.h"

#include <cctype>
#include <cstdlib>

#include "platform/engine.h"

namespace fh {

namespace {

// Whether a locale name ("ko_KR.UTF-8") is of the language `code`.
bool localeOf(const std::string& locale, const std::string& code) {
    // No letter may follow the code: "en" fits "en_US" but not "eng".
    return !code.empty() && locale.rfind(code, 0) == 0 &&
           (locale.size() == code.size() || !std::isalpha(static_cast<unsigned char>(locale[code.size()])));
}

}  // namespace

// The result points into `languages`, which must outlive it.
const Language* runLanguage(const std::vector<Language>& languages, const std::string& asked) {
    if (languages.empty()) return nullptr;
    for (const Language& l : languages)
        if (l.code == asked) return &l;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        for (const Language& l : languages)
            if (localeOf(v, l.code)) return &l;
        // The first variable set decides alone: if LC_ALL names an unknown language, LANG is not
        // read.
        break;
    }
    return &languages.front();
}

const EngineTexts& engineTexts() {
    static const EngineTexts none;
    if (!Engine::exists()) return none;
    const EngineServices& s = engine().services();
    const Language* l = runLanguage(s.languages, s.language);
    return l ? l->texts : none;
}

}  // namespace fh
