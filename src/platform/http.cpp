/*
 * Tells http and https addresses by their scheme, whatever its case.
 */
#include "platform/http.h"

#include <cctype>

namespace fh {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    // Only `s` is lowered, so `prefix` must be lower case.
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return s.size() > i;
}

}  // namespace

bool isWebAddress(const std::string& url) { return startsWithNoCase(url, "http://") || isSecureWebAddress(url); }

bool isSecureWebAddress(const std::string& url) { return startsWithNoCase(url, "https://"); }

}  // namespace fh
