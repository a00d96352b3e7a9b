// The two 8-bit code pages the editor works with: the ANSI code page, in which
// the view draws and the keyboard delivers characters (Windows-1252), and the
// OEM (DOS) code page of the Dos 8 Bit and ASCII 7 Bit translations (code
// page 437). Both are built in, so the conversions do not depend on the
// locale of the machine.
#pragma once

#include <cstdint>
#include <optional>

namespace vid {

// What the buffer conversions store for a character the other code page lacks.
inline constexpr uint8_t kCodePageDefaultChar = '?';

// The 16-bit character of a byte. Every byte has one; Windows-1252's five
// unassigned bytes stand for the C1 controls of the same value.
char16_t AnsiToUnicode(uint8_t c);
char16_t OemToUnicode(uint8_t c);

// The byte of a 16-bit character, or nothing when the code page lacks it.
std::optional<uint8_t> UnicodeToAnsi(char16_t c);
std::optional<uint8_t> UnicodeToOem(char16_t c);

// One character between the two code pages, or nothing when the target code
// page has no such character.
std::optional<uint8_t> AnsiToOemChar(uint8_t c);
std::optional<uint8_t> OemToAnsiChar(uint8_t c);

// Count bytes between the two code pages; a character the target lacks becomes
// kCodePageDefaultChar. Source and Dest may be the same buffer. Count <= 0
// converts nothing.
void AnsiToOemBuff(const void* Source, void* Dest, int32_t Count);
void OemToAnsiBuff(const void* Source, void* Dest, int32_t Count);

} // namespace vid
