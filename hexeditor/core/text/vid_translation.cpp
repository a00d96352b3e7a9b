/*
 * Translates bytes between ANSI and the document's character code, by kind: tkAsIs copies
 * unchanged, the two OEM kinds use the ANSI/OEM helpers, and tkMac, tkBCD and tkCustom index one
 * of the two tables of their TVIDCharConv. Buffer conversions share TranslateBuffer, where the
 * direction picks the table; the single-character functions repeat the dispatch so they can refuse
 * or mask each byte.
 */
#include "hexeditor/core/text/vid_translation.h"

#include "hexeditor/core/text/vid_byte_map.h"
#include "hexeditor/core/text/vid_code_pages.h"

#include <cstring>

namespace vid {

// constinit builds the identity tables at compile time, so the pair is ready before any dynamic
// initializer translates with it.
constinit TVIDCharConv ROZCustomCharConv = {{IdentityCharConvTable(), IdentityCharConvTable()}};

namespace {

// The table pair of a table-driven kind, or null.
const TVIDCharConv* TableOf(TVIDTranslationKind kind) {
    switch (kind) {
    case TVIDTranslationKind::tkMac:
        return &ROZ_CCONV_MAC;
    case TVIDTranslationKind::tkBCD:
        return &ROZ_CCONV_BCD38;
    case TVIDTranslationKind::tkCustom:
        return &ROZCustomCharConv;
    default:
        return nullptr;
    }
}

void TranslateBuffer(TVIDTranslationKind kind, TVIDCharConvType direction, const void* source,
                     void* dest, int32_t count) {
    if (count <= 0) {
        return;
    }
    // Callers may keep flags in the high bit of the kind.
    kind = static_cast<TVIDTranslationKind>(static_cast<uint8_t>(kind) & 0x7F);
    switch (kind) {
    case TVIDTranslationKind::tkAsIs:
        // memmove allows overlapping ranges; the same buffer needs no copy at all.
        if (source != dest) {
            std::memmove(dest, source, static_cast<size_t>(count));
        }
        return;
    case TVIDTranslationKind::tkDos8:
    case TVIDTranslationKind::tkASCII:
        if (direction == TVIDCharConvType::cctFromAnsi) {
            AnsiToOemBuff(source, dest, count);
        } else {
            OemToAnsiBuff(source, dest, count);
        }
        return;
    default:
        if (const TVIDCharConv* conv = TableOf(kind)) {
            // An unknown kind gives no table and leaves dest untouched.
            MapBytes((*conv)[direction], source, dest, count);
        }
        return;
    }
}

} // namespace

std::string_view CharacterCodeName(TVIDTranslationKind kind, bool unicodeChars,
                                   bool unicodeBigEndian, bool shortName) {
    if (unicodeChars) {
        if (unicodeBigEndian) {
            return shortName ? ROZUnicodeBEDescShort : ROZUnicodeBEDesc;
        }
        return shortName ? ROZUnicodeLEDescShort : ROZUnicodeLEDesc;
    }
    // The ordinal indexes the name arrays; a value past the last kind returns an empty name
    // instead of reading beyond them.
    const auto i = static_cast<size_t>(kind);
    if (i >= ROZTranslationDesc.size()) {
        return {};
    }
    return shortName ? ROZTranslationDescShort[i] : ROZTranslationDesc[i];
}

void TranslateBufferFromAnsi(TVIDTranslationKind Kind, const void* Source, void* Dest,
                             int32_t Count) {
    TranslateBuffer(Kind, TVIDCharConvType::cctFromAnsi, Source, Dest, Count);
}

void TranslateBufferToAnsi(TVIDTranslationKind Kind, const void* Source, void* Dest,
                           int32_t Count) {
    TranslateBuffer(Kind, TVIDCharConvType::cctToAnsi, Source, Dest, Count);
}

uint8_t TranslateFromAnsiChar(TVIDTranslationKind Kind, uint8_t AByte, const TVIDCharSet& masked) {
    uint8_t r = 0;
    switch (Kind) {
    case TVIDTranslationKind::tkAsIs:
        r = AByte;
        break;
    case TVIDTranslationKind::tkDos8:
    case TVIDTranslationKind::tkASCII:
        // Leaving r at 0 refuses bytes below 32 and, for ASCII 7 Bit, bytes 0x80 and above: 0xE9
        // under tkASCII gives 0.
        if (AByte > 31 && (Kind == TVIDTranslationKind::tkDos8 || AByte < 0x80)) {
            // A character the OEM code page lacks is refused rather than
            // stored as a substitute the user did not type.
            r = AnsiToOemChar(AByte).value_or(0);
        }
        break;
    default:
        if (const TVIDCharConv* conv = TableOf(Kind)) {
            r = (*conv)[TVIDCharConvType::cctFromAnsi][AByte];
        }
        break;
    }
    // Checked on the translated result, so with the default masked set any result below 32 is
    // refused as 0.
    return masked[r] ? 0 : r;
}

uint8_t TranslateToAnsiChar(TVIDTranslationKind Kind, uint8_t AByte, uint8_t maskChar,
                            const TVIDCharSet& masked) {
    // Starting at maskChar makes an ASCII 7 Bit byte above 0x7F, and a kind without table, draw as
    // maskChar.
    uint8_t r = maskChar;
    switch (Kind) {
    case TVIDTranslationKind::tkAsIs:
        r = AByte;
        break;
    case TVIDTranslationKind::tkDos8:
    case TVIDTranslationKind::tkASCII:
        if (Kind == TVIDTranslationKind::tkDos8 || AByte <= 0x7F) {
            r = OemToAnsiChar(AByte).value_or(kCodePageDefaultChar);
        }
        break;
    default:
        if (const TVIDCharConv* conv = TableOf(Kind)) {
            r = (*conv)[TVIDCharConvType::cctToAnsi][AByte];
        }
        break;
    }
    return MaskAnsiChar(r, maskChar, masked);
}

} // namespace vid
