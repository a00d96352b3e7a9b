// A seeded random run of editing operations checked against a deliberately
// naive model: a byte vector with a flag per byte for its change mark, a stack
// of snapshots for undo and one for redo. A second copy of the bytes follows
// only the change notices (range and kind): it must stay equal to the data.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core_ex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

using namespace vid;

namespace {

using Bytes = std::vector<uint8_t>;
using Marks = std::vector<bool>;

// The full state the model restores on undo or redo: the bytes, the modified flag and one mark per
// byte.
struct Snapshot {
    Bytes bytes;
    bool modified;
    std::vector<bool> marks;
};

// Reference the editor is compared against after every step; undo is a stack of whole snapshots
// and redo is a single slot.
struct Model {
    Bytes bytes;
    bool modified = false;
    std::vector<bool> marks;    // overwritten bytes, one flag per byte
    std::vector<Snapshot> undo; // oldest first
    std::optional<Snapshot> redo;

    // An edit that records one undo step.
    template <typename F> void Edit(F&& change) {
        // The snapshot is taken before the change, so popping it restores the state the edit
        // started from; any new edit empties the redo slot.
        undo.push_back({bytes, modified, marks});
        redo.reset();
        change(bytes, marks);
        // Stays true even if the change leaves the bytes equal; only undo and redo bring back an
        // earlier flag.
        modified = true;
    }
};

class Runner {
public:
    // checkMarks: also compare the change marks. Mode switches stay out of
    // such a run: they drop every mark, which the naive model cannot undo.
    Runner(uint64_t seed, bool checkMarks) : FGen(seed), FCheckMarks(checkMarks) {
        // Every notice updates FShadow, and Check requires FShadow to equal the data after each
        // step. FShadow starts empty, so loading must also be reported through this handler.
        FEditor.Document().OnDataChange = [this](const TVIDDataChange& c) { Follow(c); };
    }

    void Run(long operations) {
        TVIDMemoryStream initial;
        // Drawn from the seeded generator, so the same seed replays the same run.
        Bytes start = RandomBytes(64);
        initial.Write(start.data(), static_cast<int64_t>(start.size()));
        FEditor.LoadFromStream(initial);
        FModel.bytes = start;
        FModel.marks.assign(start.size(), false);
        // With 0 the editor must be able to undo whenever the model can (see Undo). With 4096, old
        // records may drop out, and Check trims the model to match.
        FEditor.SetMaxUndo(Pick(0, 1) ? 0 : 4096);
        // Stops at the first failing step, so FTrace ends on the operation that broke the run.
        for (FStep = 0; FStep < operations; ++FStep) {
            Step();
            Check();
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }

private:
    // Inclusive on both ends: Pick(0, 1) gives 0 or 1.
    int32_t Pick(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(FGen);
    }

    Bytes RandomBytes(int32_t n) {
        Bytes b(static_cast<size_t>(n));
        for (auto& v : b) {
            // Keeps the low 8 bits of a 64-bit draw.
            v = static_cast<uint8_t>(FGen());
        }
        return b;
    }

    int32_t Size() const { return static_cast<int32_t>(FModel.bytes.size()); }

    void Step() {
        const int32_t size = Size();
        // Keep documents small so the check after each step stays cheap.
        const int op = size > 2048 ? Pick(0, 3) : Pick(0, 15);
        FTrace.push_back(op);
        switch (op) {
        case 0: // delete a selection
            if (size > 0) {
                // a and b may come in either order or be equal; the model removes the inclusive
                // range between them, e.g. a = 5 and b = 2 removes bytes 2 to 5.
                int32_t a = Pick(0, size - 1), b = Pick(0, size - 1);
                FEditor.NewSelection(a, b);
                FEditor.CheckSelectUnit(a, b);
                const int32_t lo = std::min(a, b), hi = std::max(a, b);
                FEditor.DeleteSelection();
                Record([&](Bytes& m, Marks& k) {
                    m.erase(m.begin() + lo, m.begin() + hi + 1);
                    k.erase(k.begin() + lo, k.begin() + hi + 1);
                });
            }
            break;
        case 1: // shrink
            if (size > 0) {
                // n can be 0, which empties the data; it is always below the size, so the data
                // really shrinks.
                const int32_t n = Pick(0, size - 1);
                FEditor.SetDataSize(n);
                Record([&](Bytes& m, Marks& k) {
                    m.resize(static_cast<size_t>(n));
                    k.resize(static_cast<size_t>(n));
                });
            }
            break;
        case 2:
        case 3:
            Undo();
            break;
        case 4:
            Redo();
            break;
        case 5: { // overwrite a byte
            if (size > 0) {
                const int32_t p = Pick(0, size - 1);
                // v may equal old; the editor then records nothing, and so neither does the model.
                const uint8_t old = FEditor.GetDataAt(p), v = static_cast<uint8_t>(FGen());
                const TVIDCell cell = FEditor.GetCursorAtPos(p, false);
                FEditor.IntChangeByte(old, v, p, cell.Col, cell.Row);
                if (old != v) {
                    Record([&](Bytes& m, Marks& k) {
                        m[static_cast<size_t>(p)] = v;
                        // The model marks an overwritten byte only outside insert mode.
                        k[static_cast<size_t>(p)] = !FEditor.GetInsertMode();
                    });
                }
            }
            break;
        }
        case 6: { // insert
            // p may equal the size, which inserts at the end.
            const int32_t p = Pick(0, size);
            const Bytes b = RandomBytes(Pick(1, 40));
            FEditor.InsertBuffer(b.data(), static_cast<int32_t>(b.size()), p, {}, Pick(0, 1));
            Record([&](Bytes& m, Marks& k) {
                m.insert(m.begin() + p, b.begin(), b.end());
                // Inserted bytes enter unmarked, and the marks after p move along with their
                // bytes.
                k.insert(k.begin() + p, b.size(), false);
            });
            break;
        }
        case 7: { // append
            const Bytes b = RandomBytes(Pick(1, 40));
            FEditor.AppendBuffer(b.data(), static_cast<int32_t>(b.size()), {}, Pick(0, 1));
            Record([&](Bytes& m, Marks& k) {
                m.insert(m.end(), b.begin(), b.end());
                k.insert(k.end(), b.size(), false);
            });
            break;
        }
        case 8: { // replace a range
            if (size > 0) {
                const int32_t p = Pick(0, size - 1);
                // The old count is capped by the bytes left from p on, e.g. size 10 and p 7 allow
                // at most 3.
                const int32_t oldCount = Pick(0, std::min(20, size - p));
                const Bytes b = RandomBytes(Pick(0, 20));
                const auto n = static_cast<int32_t>(b.size());
                // With nothing to remove and nothing to insert the editor would record no step,
                // while Record would still push one.
                if (oldCount == 0 && n == 0) {
                    break;
                }
                FEditor.Replace(b.data(), p, oldCount, n, {}, Pick(0, 1));
                Record([&](Bytes& m, Marks& k) {
                    m.erase(m.begin() + p, m.begin() + p + oldCount);
                    m.insert(m.begin() + p, b.begin(), b.end());
                    k.erase(k.begin() + p, k.begin() + p + oldCount);
                    k.insert(k.begin() + p, b.size(), false);
                });
            }
            break;
        }
        case 9: { // nibbles
            if (size > 0) {
                const int32_t p = Pick(0, size - 1);
                // Chooses which half of byte p the shift starts at; ShiftNibbles derives the same
                // nibble index from it.
                const bool high = Pick(0, 1);
                if (Pick(0, 1)) {
                    FEditor.InsertNibble(p, high);
                    Record([&](Bytes& m, Marks& k) { ShiftNibbles(m, k, p, high, true); });
                } else {
                    FEditor.DeleteNibble(p, high);
                    Record([&](Bytes& m, Marks& k) { ShiftNibbles(m, k, p, high, false); });
                }
            }
            break;
        }
        case 10: { // grow
            const int32_t n = size + Pick(1, 30);
            FEditor.SetDataSize(n);
            Record([&](Bytes& m, Marks& k) {
                // New bytes take the editor's FillByte and start unmarked.
                m.resize(static_cast<size_t>(n), FEditor.FillByte);
                k.resize(static_cast<size_t>(n), false);
            });
            break;
        }
        case 11: // mode switches change no bytes
            if (!FCheckMarks) {
                FEditor.SetInsertMode(!FEditor.InsertModeFlag());
            }
            break;
        case 12:
            // Units of 1, 2 or 4 bytes; no byte changes.
            FEditor.SetBytesPerUnit(1 << Pick(0, 2));
            break;
        case 13: { // a batch collapses into one step
            // The first batch is described, which switches range undo on for good:
            // from then on every batch that changes something is one step.
            FEditor.UndoBeginUpdate(FBatched && Pick(0, 1) ? "" : "batch");
            FBatched = true;
            // Taken before the batch, so one undo brings back the state from before all of its
            // edits.
            Snapshot before{FModel.bytes, FModel.modified, FModel.marks};
            FModel.redo.reset(); // the batch's opening step discards the redo step
            const int edits = Pick(0, 3);
            bool changed = false;
            // An empty document runs no edits; single byte changes keep Size() fixed within the
            // batch.
            for (int i = 0; i < edits && Size() > 0; ++i) {
                const int32_t p = Pick(0, Size() - 1);
                const uint8_t old = FEditor.GetDataAt(p), v = static_cast<uint8_t>(FGen());
                const TVIDCell cell = FEditor.GetCursorAtPos(p, false);
                FEditor.IntChangeByte(old, v, p, cell.Col, cell.Row);
                if (old != v) {
                    FModel.bytes[static_cast<size_t>(p)] = v;
                    FModel.marks[static_cast<size_t>(p)] = !FEditor.GetInsertMode();
                    FModel.modified = true;
                    changed = true;
                }
            }
            FEditor.UndoEndUpdate();
            // A batch that changed nothing leaves no undo step, although the redo slot was already
            // emptied above.
            if (changed) {
                FModel.undo.push_back(before);
                FModel.redo.reset();
            }
            break;
        }
        case 14: { // convert a range between translations
            if (size > 0) {
                // b is drawn from a upward, so the range is never reversed and holds b - a + 1
                // bytes; the marks stay as they are.
                const int32_t a = Pick(0, size - 1), b = Pick(a, size - 1);
                FEditor.ConvertRange(a, b, TVIDTranslationKind::tkAsIs, TVIDTranslationKind::tkMac);
                Record([&](Bytes& m, Marks&) {
                    TranslateBufferFromAnsi(TVIDTranslationKind::tkMac, m.data() + a, m.data() + a,
                                            b - a + 1);
                });
            }
            break;
        }
        case 15: // cursor moves change no bytes
            if (size > 0) {
                FEditor.Seek(Pick(0, size - 1), 0);
            }
            break;
        }
    }

    // Every recorded edit goes through Model::Edit, so each one pushes exactly one undo snapshot.
    template <typename F> void Record(F&& change) { FModel.Edit(change); }

    // A nibble shift rewrites every byte from p on, which loses their marks.
    static void ShiftNibbles(Bytes& m, Marks& k, int32_t p, bool high, bool insert) {
        // Half bytes as a list, edited, packed again.
        std::vector<uint8_t> h;
        // Worked example: {0xAB, 0xCD} with p 0, the high half and insert gives nibbles A B C D,
        // then 0 A B C D, then 0 A B C D 0, packed as {0x0A, 0xBC, 0xD0}.
        for (uint8_t b : m) {
            h.push_back(b >> 4);
            h.push_back(b & 15);
        }
        // Nibble index of the shift: 2p for the high half, 2p + 1 for the low half.
        const size_t at = static_cast<size_t>(2 * p + (high ? 0 : 1));
        if (insert) {
            h.insert(h.begin() + static_cast<long>(at), 0);
            // An insert adds two nibbles (the new zero and a zero pad), so the data grows by one
            // byte.
            h.push_back(0);
        } else {
            h.erase(h.begin() + static_cast<long>(at));
            // The pad takes the place of the removed nibble, keeping the nibble count even and the
            // byte count unchanged.
            h.push_back(0);
        }
        m.assign(h.size() / 2, 0);
        for (size_t i = 0; i < m.size(); ++i) {
            m[i] = static_cast<uint8_t>(h[2 * i] << 4 | h[2 * i + 1]);
        }
        k.resize(m.size(), false);
        // Marks before p keep their values; every mark from p on is cleared.
        std::fill(k.begin() + p, k.end(), false);
    }

    // The editor may lack an undo step the model still has only when MaxUndo bounds the storage.
    void Undo() {
        if (!FEditor.GetCanUndo()) {
            EXPECT_TRUE(FModel.undo.empty() || FEditor.MaxUndo() > 0) << "step " << FStep;
            return;
        }
        ASSERT_FALSE(FModel.undo.empty()) << "step " << FStep;
        // The state being undone becomes the single redo snapshot and replaces any earlier one.
        FModel.redo = Snapshot{FModel.bytes, FModel.modified, FModel.marks};
        const Snapshot s = FModel.undo.back();
        FModel.undo.pop_back();
        FModel.bytes = s.bytes;
        FModel.modified = s.modified;
        FModel.marks = s.marks;
        FEditor.Undo();
    }

    void Redo() {
        // The editor's redo availability must match the model's single slot exactly.
        EXPECT_EQ(FModel.redo.has_value(), FEditor.GetCanRedo()) << "step " << FStep;
        if (!FModel.redo || !FEditor.GetCanRedo()) {
            return;
        }
        FModel.undo.push_back({FModel.bytes, FModel.modified, FModel.marks});
        FModel.bytes = FModel.redo->bytes;
        FModel.modified = FModel.redo->modified;
        FModel.marks = FModel.redo->marks;
        FModel.redo.reset();
        // Redo must report success whenever it is reached.
        EXPECT_TRUE(FEditor.Redo());
    }

    // Applies a change notice to the shadow copy, taking only the bytes the
    // notice names from the document.
    void Follow(const TVIDDataChange& c) {
        // Notices carry only a position and a count, so the new bytes are read from the document,
        // which already holds them.
        const uint8_t* d = FEditor.GetFastPointer();
        const auto p = static_cast<size_t>(c.Pos);
        const auto n = static_cast<size_t>(c.Count);
        switch (c.Kind) {
        case TVIDDataChangeKind::dcOverwrite:
            // A failing ASSERT here only returns from Follow; the failure it records makes Run
            // stop after this step.
            ASSERT_LE(p + n, FShadow.size());
            std::copy(d + p, d + p + n, FShadow.begin() + static_cast<long>(p));
            break;
        case TVIDDataChangeKind::dcInsert:
            ASSERT_LE(p, FShadow.size());
            FShadow.insert(FShadow.begin() + static_cast<long>(p), d + p, d + p + n);
            break;
        case TVIDDataChangeKind::dcDelete:
            ASSERT_LE(p + n, FShadow.size());
            FShadow.erase(FShadow.begin() + static_cast<long>(p),
                          FShadow.begin() + static_cast<long>(p + n));
            break;
        case TVIDDataChangeKind::dcResize:
            ASSERT_LE(p, FShadow.size());
            // Keeps the shadow up to Pos and takes the rest from the data. Growing 8 to 11 with
            // Pos 8 copies 3 bytes; shrinking to 5 with Pos 5 copies none.
            FShadow.resize(p);
            FShadow.insert(FShadow.end(), d + p, d + FEditor.GetDataSize());
            break;
        }
    }

    void Check() {
        ASSERT_EQ(FShadow,
                  Bytes(FEditor.GetFastPointer(), FEditor.GetFastPointer() + FEditor.GetDataSize()))
            << "change notices missed a change at step " << FStep;
        // Old records dropped for MaxUndo are gone from the model too.
        const auto kept = static_cast<size_t>(FEditor.UndoStorage().Count());
        // The storage may hold fewer records than the model, but never more.
        ASSERT_LE(kept, FModel.undo.size()) << "step " << FStep;
        // Drops the oldest model snapshots down to the count kept, e.g. 10 in the model with 7
        // kept removes the first 3.
        FModel.undo.erase(FModel.undo.begin(),
                          FModel.undo.begin() + static_cast<long>(FModel.undo.size() - kept));
        ASSERT_EQ(FModel.bytes.size(), static_cast<size_t>(FEditor.GetDataSize()))
            << "step " << FStep;
        ASSERT_TRUE(std::equal(FModel.bytes.begin(), FModel.bytes.end(), FEditor.GetFastPointer()))
            << "step " << FStep;
        // RawModified must follow edits, undo and redo alike.
        ASSERT_EQ(FModel.modified, FEditor.RawModified()) << "step " << FStep;
        if (FCheckMarks) {
            for (int32_t p = 0; p < Size(); ++p) {
                ASSERT_EQ(FModel.marks[static_cast<size_t>(p)], FEditor.HasChanged(p))
                    << "step " << FStep << " position " << p;
            }
        }
        if (FEditor.MaxUndo() > 0 && FEditor.UndoStorage().Count() > 1) {
            // At most one record beyond the bound: the newest, whose length ends the stream.
            const auto image = FEditor.UndoStorage().Image();
            int32_t last;
            // The newest record's length is read as a 4-byte int32 in host byte order.
            std::memcpy(&last, image.data() + image.size() - 4, 4);
            // Everything before the newest record must fit the bound, e.g. a 5000-byte image whose
            // last record is 1200 bytes leaves 3800, within 4096.
            ASSERT_LE(static_cast<int64_t>(image.size()) - last, FEditor.MaxUndo())
                << "step " << FStep;
        }
    }

    // Every random choice draws from this in turn, so adding or reordering a draw changes every
    // later step of a seed.
    std::mt19937_64 FGen;
    TVIDEditorCoreEx FEditor;
    Model FModel;
    // Copy of the data built only from change notices.
    Bytes FShadow;
    long FStep = 0;
    // Set by the first batch; until then the description is always "batch".
    bool FBatched = false;
    bool FCheckMarks;

public:
    // Operation numbers in the order drawn, read by RunSeeds to print the tail after a failure.
    std::vector<int> FTrace;
};

long Operations() {
    // KORVANE_MODEL_OPS=10000000 for a long run.
    const char* env = std::getenv("KORVANE_MODEL_OPS");
    // A value atol cannot parse gives 0, which runs no operations.
    return env ? std::atol(env) : 100000;
}

} // namespace

static void RunSeeds(bool checkMarks) {
    const long total = Operations();
    // The total is split evenly over four fixed seeds.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Runner r(seed, checkMarks);
        r.Run(total / 4);
        if (testing::Test::HasFailure()) {
            std::string t;
            // Starts 12 entries from the end, e.g. a trace of 30 prints indices 18 to 29.
            for (size_t i = r.FTrace.size() > 12 ? r.FTrace.size() - 12 : 0; i < r.FTrace.size();
                 ++i)
                t += std::to_string(r.FTrace[i]) + " ";
            ADD_FAILURE() << "last ops: " << t;
            // Once one seed fails, the later seeds are skipped.
            return;
        }
    }
}

TEST(EditorModel, RandomEditsUndoAndRedoMatchTheNaiveModel) {
    // Marks are not compared here, so mode switches are drawn as well.
    RunSeeds(false);
}

TEST(EditorModel, ChangeMarksFollowTheirBytesThroughEditsUndoAndRedo) {
    RunSeeds(true);
}
