// A canvas for layout tests: a cell is one pixel per point of font size and
// a line as high as the size; every drawn text and line is recorded.
#pragma once

#include "hexeditor/core/print/vid_canvas_printer.h"

#include <string>
#include <vector>

// The metrics scale with size: at size 10 a cell and a line are 10, and "abc" is 30 wide.
// TextWidth counts bytes, so a multibyte UTF-8 character counts once per byte.
struct FakePrintCanvas : vid::TVIDPrintCanvas {
    // A position and text; ruler is set only for composed lines.
    struct Drawn {
        int32_t x, y;
        std::string text;
        bool ruler = false;
    };
    int32_t size = 10;
    // SaveFont pushes and RestoreFont pops, so calls must pair and nested saves restore in reverse
    // order.
    std::vector<int32_t> savedSizes;
    std::vector<Drawn> texts;
    std::vector<Drawn> lines; // composed lines
    // The whole composed lines, for checks beyond the text kept in lines.
    std::vector<vid::TVIDPrintLine> composed;
    // Counts FillRect calls; rects and colours are not kept.
    int32_t fills = 0;
    // Counts Line calls; their coordinates are not kept.
    int32_t rules = 0;

    int32_t FontSize() const override { return size; }
    void SetFontSize(int32_t points) override { size = points; }
    void SaveFont() override { savedSizes.push_back(size); }
    void RestoreFont() override {
        size = savedSizes.back();
        savedSizes.pop_back();
    }
    int32_t CellWidth() override { return size; }
    int32_t LineHeight() override { return size; }
    int32_t TextWidth(std::string_view utf8) override {
        return static_cast<int32_t>(utf8.size()) * size;
    }
    void SetBrush(vid::TVIDColor) override {}
    void SetFontColor(vid::TVIDColor) override {}
    void FillRect(const vid::TVIDPrintRect&) override { ++fills; }
    void Line(int32_t, int32_t, int32_t, int32_t) override { ++rules; }
    void TextOut(int32_t x, int32_t y, std::string_view utf8) override {
        texts.push_back({x, y, std::string(utf8)});
    }
    // Only the low byte of each Ch is kept, so the recorded text reads right only for single-byte
    // characters. The width, flags and style are ignored.
    void DrawPrintLine(const vid::TVIDPrintLine& line, int32_t x, int32_t y, int32_t, bool ruler,
                       vid::TVIDPrintFlags, const vid::TVIDPrintCellStyle&) override {
        std::string s;
        for (const vid::TVIDPrintChar& c : line) {
            s.push_back(static_cast<char>(c.Ch));
        }
        lines.push_back({x, y, s, ruler});
        composed.push_back(line);
    }
};
