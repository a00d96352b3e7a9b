// Any text either sets the properties it names or changes nothing; a written
// property string read into a fresh sheet writes the same string again.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/strings/vid_property_sheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// One property of each kind over plain fields; BytesPerRow refuses 0 through
// its setter, as the control's setters refuse values.
struct Sheet {
    // Starting values of the five numeric properties, in the same order as names and kinds below;
    // slot i is the field that property i reads and writes.
    int64_t numbers[5] = {16, static_cast<int32_t>(0x80000005u), '.', 0, 6};
    int64_t flag = 0;
    std::string text = "-!10:0x|";
    vid::TVIDPropertySheet sheet;

    Sheet() {
        const char* names[] = {"BytesPerRow", "Colors.Background", "MaskChar", "CaretKind",
                               "PrintOptions.Flags"};
        const vid::TVIDPropKind kinds[] = {vid::TVIDPropKind::Integer, vid::TVIDPropKind::Integer,
                                           vid::TVIDPropKind::Char, vid::TVIDPropKind::Enum,
                                           vid::TVIDPropKind::Set};
        // Each getter and setter holds a reference into numbers, or this, so the sheet works on
        // this struct's own fields; a copied Sheet would still point at the original's.
        for (int i = 0; i < 5; ++i) {
            vid::TVIDProperty p;
            p.Name = names[i];
            p.Kind = kinds[i];
            // Only the Char property gets a range, 0 to 255; Enum and Set properties name their
            // values through Idents instead.
            if (i == 2) {
                p.Min = 0;
                p.Max = 255;
            }
            if (i == 3) {
                p.Idents = {"ckFull", "ckLeft", "ckBottom", "ckAuto"};
            }
            if (i == 4) {
                p.Idents = {"pfSelectionOnly", "pfSelectionBold", "pfMonochrome"};
            }
            int64_t& field = numbers[i];
            p.GetNumber = [&field] { return field; };
            // Capturing i by value lets one setter body apply the refusal to index 0, BytesPerRow,
            // alone.
            p.SetNumber = [&field, i](int64_t v) {
                if (i == 0 && v == 0) {
                    throw vid::EVIDarOdurir("refused");
                }
                field = v;
            };
            sheet.Add(p);
        }
        vid::TVIDProperty b;
        b.Name = "ShowRuler";
        b.Kind = vid::TVIDPropKind::Bool;
        b.GetNumber = [this] { return flag; };
        b.SetNumber = [this](int64_t v) { flag = v; };
        sheet.Add(b);
        vid::TVIDProperty s;
        s.Name = "OffsetFormat";
        s.Kind = vid::TVIDPropKind::String;
        s.GetText = [this] { return text; };
        s.SetText = [this](const std::string& v) { text = v; };
        sheet.Add(s);
    }
    std::string Write() const { return sheet.Write(vid::InPublicPropertyTable); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Sheet a;
    // Snapshot taken before reading, so a refused read can be checked against every starting value
    // at once.
    const std::string before = a.Write();
    try {
        a.sheet.Read(input, vid::InPublicPropertyTable);
    } catch (const std::runtime_error&) {
        // A read that throws must leave the whole sheet as it was; one that set some properties
        // before failing on a later name aborts here.
        if (a.Write() != before) {
            std::abort();
        }
        return 0;
    }
    const std::string once = a.Write();
    Sheet b;
    // The written string goes into a sheet with default values and is not guarded by a try, so
    // throwing on its own output also ends the run; writing again must give the same string.
    b.sheet.Read(once, vid::InPublicPropertyTable);
    if (b.Write() != once) {
        std::abort();
    }
    return 0;
}
