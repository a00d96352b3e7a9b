// Offset format strings of any content on any layout: a refused format leaves
// the editor's format as it was, an accepted one writes every offset as prefix,
// the value div the divisor in the radix, and suffix; the offset column's
// length, the ruler texts and the column widths stay consistent.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/layout/vid_column_widths.h"
#include "hexeditor/core/text/vid_radix.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input read front to back; past its end every read gives zeros.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = v << 8 | Byte();
        }
        return v;
    }
    // Text up to the next NUL (or the end).
    std::string Text() {
        std::string s;
        while (FPos < FSize && FData[FPos] != 0) {
            s.push_back(static_cast<char>(FData[FPos++]));
        }
        ++FPos;
        return s;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool SameRecord(const vid::TVIDOffsetFormat& a, const vid::TVIDOffsetFormat& b) {
    return a.Format == b.Format && a.Prefix == b.Prefix && a.Suffix == b.Suffix &&
           a.MinWidth == b.MinWidth && a.Flags == b.Flags && a.Radix == b.Radix &&
           a.Divisor == b.Divisor;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The offset of the last data row's first byte, the one column 0 is sized for.
int64_t LastRowOffset(const vid::TVIDEditorCore& e) {
    return (e.RowCount() - 3) * e.BytesPerRow();
}

// An accepted format writes v as prefix, digits, suffix.
void CheckOffset(vid::TVIDEditorCore& e, uint32_t v) {
    const vid::TVIDOffsetFormat& f = e.OffsetFormatRecord();
    const std::string text = e.GetOffsetString(v);
    if (f.Format.empty()) {
        Check(text.empty());
        Check(e.GetAnyOffsetString(v) == vid::IntToRadix(static_cast<int32_t>(v), 16));
        return;
    }
    Check(e.GetAnyOffsetString(v) == text);
    Check(f.Divisor > 0 && f.Radix >= 2 && f.Radix <= 16);
    Check(text.size() >= f.Prefix.size() + f.Suffix.size());
    Check(text.compare(0, f.Prefix.size(), f.Prefix) == 0);
    Check(EndsWith(text, f.Suffix));
    const std::string digits =
        text.substr(f.Prefix.size(), text.size() - f.Prefix.size() - f.Suffix.size());
    if (f.MinWidth == 0 && v == 0) {
        Check(digits.empty());
        return;
    }
    for (char c : digits) {
        Check(e.HexLowerCase() ? !std::isupper(static_cast<unsigned char>(c))
                               : !std::islower(static_cast<unsigned char>(c)));
    }
    Check(digits.size() >= static_cast<size_t>(f.MinWidth & 0xFF));
    Check(vid::RadixToInt64(digits, f.Radix) == v / static_cast<uint32_t>(f.Divisor));
    // A width computed from the last row fits every offset up to it exactly.
    if (f.Has(vid::offCalcWidth) && v <= LastRowOffset(e)) {
        Check(digits.size() == static_cast<size_t>(f.MinWidth));
    }
}

void CheckRulers(const vid::TVIDEditorCore& e) {
    const vid::TVIDGeometry& g = e.Geometry();
    const size_t units = static_cast<size_t>(g.BytesPerRow() / g.RU());
    Check(e.HexRulerText().size() == units * 2 * g.RU());
    Check(e.CharRulerText().size() == units * (g.UnicodeChars() ? g.RU() / 2 : g.RU()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    const int32_t bytesPerRow = 1 + in.Byte();
    const int32_t bytesPerColumn = 1 + in.Byte();
    const uint8_t modes = in.Byte();
    const int32_t dataSize = (in.Byte() & 0x0F) << 8 | in.Byte();
    const int32_t laterBytesPerRow = 1 + in.Byte();
    const int32_t rulerBase = in.Byte() % 20;
    const int32_t cw = in.Byte() % 40;
    const std::string first = in.Text();
    const std::string second = in.Text();
    const std::string handlerText = in.Text();
    std::vector<uint32_t> values;
    for (int i = 0; i < 4; ++i) {
        values.push_back(in.U32());
    }

    vid::TVIDEditorCore e;
    e.SetBytesPerRow(bytesPerRow);
    e.SetBytesPerColumn(bytesPerColumn);
    e.SetBytesPerUnit(1 << (modes & 3));
    e.SetRulerBytesPerUnit((modes >> 2 & 7) < 4 ? 1 << (modes >> 2 & 3) : -1);
    e.SetHexLowerCase(modes & 0x20);
    {
        const std::vector<uint8_t> bytes(static_cast<size_t>(dataSize), 0);
        vid::TVIDMemoryStream s;
        s.Write(bytes.data(), dataSize);
        e.LoadFromStream(s);
    }
    e.SetOffsetDisplayWidth();
    values.push_back(static_cast<uint32_t>(LastRowOffset(e)));

    // A format through the property: all or nothing.
    const vid::TVIDOffsetFormat before = e.OffsetFormatRecord();
    const int32_t lengthBefore = e.OffsetDisplayLength();
    try {
        e.SetOffsetFormat(first);
        Check(e.OffsetFormat() == first);
    } catch (const vid::EVIDarOdurir&) {
        Check(!first.empty());
        Check(SameRecord(before, e.OffsetFormatRecord()));
        Check(e.OffsetDisplayLength() == lengthBefore);
    }
    Check(e.OffsetDisplayLength() ==
          static_cast<int32_t>(e.GetOffsetString(static_cast<uint32_t>(LastRowOffset(e))).size()) +
              1);
    for (uint32_t v : values) {
        CheckOffset(e, v);
    }

    // The divisor follows a new layout without any check.
    e.SetBytesPerRow(laterBytesPerRow);
    Check(e.OffsetFormatRecord().Divisor > 0);
    for (uint32_t v : values) {
        CheckOffset(e, v);
    }

    // Parsing alone: refused, the record stays as it was.
    const vid::TVIDOffsetFormat parsed = e.OffsetFormatRecord();
    try {
        e.GenerateOffsetFormat(second);
        e.SetOffsetDisplayWidth();
    } catch (const vid::EVIDarOdurir&) {
        Check(SameRecord(parsed, e.OffsetFormatRecord()));
    }
    for (uint32_t v : values) {
        CheckOffset(e, v);
    }

    // A handler replaces the texts; asked from within, the built-in text answers.
    if (modes & 0x40) {
        const std::string builtIn = e.GetOffsetString(values[0]);
        bool measured = false;
        e.OnGetOffsetText = [&](vid::TVIDEditorCore& sender, int64_t number, std::string& text) {
            Check(sender.GetOffsetString(values[0]) == builtIn);
            measured = sender.OffsetWidthQuery();
            Check(measured || number == values[0]);
            text = handlerText;
        };
        Check(e.GetOffsetString(values[0]) == handlerText);
        Check(!measured);
        e.UpdateGetOffsetText();
        Check(measured);
        Check(!e.OffsetWidthQuery());
        Check(e.OffsetDisplayLength() == static_cast<int32_t>(handlerText.size()) + 1);
    }

    e.SetRulerNumberBase(rulerBase);
    Check(e.RulerNumberBase() >= 2 && e.RulerNumberBase() <= 16);
    CheckRulers(e);

    const std::vector<int32_t> widths =
        vid::ColumnWidths(e.Geometry(), cw, modes & 0x10, -1, e.OffsetDisplayLength());
    Check(widths.size() == static_cast<size_t>(e.ColCount()));
    for (int32_t w : widths) {
        Check(w >= 0);
    }
    return 0;
}
