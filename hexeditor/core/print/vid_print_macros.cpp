/*
 * Fills header and footer templates for one page and cuts a line into its left, centre and right
 * sections. ExpandHeaderMacros copies the text one character at a time and replaces each
 * recognised two-character % macro with a value from TVIDMacroValues. SplitHeaderSections works on
 * whatever text it is given and searches only for bars.
 */
#include "hexeditor/core/print/vid_print_macros.h"

namespace vid {

std::string ExpandHeaderMacros(std::string_view text, const TVIDMacroValues& v) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A % as the last character has no letter after it, so it is copied as is; this check also
        // keeps text[++i] in range.
        if (c != '%' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        // The letter is consumed here, so "%%p" gives "%%p": the second % is taken as an unknown
        // macro letter, and p is then copied as plain text.
        const char m = text[++i];
        switch (m) {
        case 'F':
            out += v.FullFileName;
            break;
        case 'f': {
            // Only '/' counts as a separator: "/a/b.bin" gives "b.bin", and a name with no slash
            // is used whole.
            const size_t slash = v.FullFileName.find_last_of('/');
            out += slash == std::string::npos ? v.FullFileName : v.FullFileName.substr(slash + 1);
            break;
        }
        case 'p':
            out += std::to_string(v.Page);
            break;
        case 'P':
            out += std::to_string(v.PageCount);
            break;
        case 'd':
            out += v.Date;
            break;
        case 't':
            out += v.Time;
            break;
        case '<':
        case '>':
            // %< and %> differ only in the last argument, which is true for %<.
            out += CharacterCodeName(v.Translation, v.UnicodeChars, v.UnicodeBigEndian, m == '<');
            break;
        default:
            out.push_back('%');
            out.push_back(m);
            break;
        }
    }
    return out;
}

TVIDHeaderSections SplitHeaderSections(std::string_view text) {
    TVIDHeaderSections s;
    // With no bar, first is npos and substr(0, npos) takes the whole text as Left. For "a||", Left
    // is "a" and both other sections are empty.
    const size_t first = text.find('|');
    s.Left = std::string(text.substr(0, first));
    if (first == std::string_view::npos) {
        return s;
    }
    const std::string_view rest = text.substr(first + 1);
    const size_t second = rest.find('|');
    s.Centre = std::string(rest.substr(0, second));
    if (second != std::string_view::npos) {
        s.Right = std::string(rest.substr(second + 1));
    }
    return s;
}

} // namespace vid
