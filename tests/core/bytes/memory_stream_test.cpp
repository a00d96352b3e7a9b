/*
 * Tests TVIDMemoryStream. Reads and writes at an offset must leave the position and size unchanged
 * and throw EVIDarOdurir outside the data. Bytes must survive SetSize across the large-block
 * threshold and back. Move must handle overlap, Write must grow the stream, and Read must stop at
 * the end. Fill makes each byte's value tell its position.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

using namespace vid;

namespace {

// Byte i holds i modulo 256.
void Fill(TVIDMemoryStream& s, int32_t size) {
    s.SetSize(size);
    for (int32_t i = 0; i < size; ++i) {
        s.Memory()[i] = static_cast<uint8_t>(i);
    }
}

} // namespace

TEST(MemoryStream, PositionalReadsAndWritesStayInsideTheData) {
    TVIDMemoryStream s;
    Fill(s, 10);
    s.SetPosition(3);
    uint8_t out[4] = {};
    s.ReadBufferAt(out, 6, 4);
    // Bytes 6 to 9 hold 6 to 9 from Fill.
    EXPECT_EQ(0, std::memcmp(out, "\x06\x07\x08\x09", 4));
    EXPECT_EQ(3, s.GetPosition()) << "positional access keeps the stream position";
    const uint8_t in[2] = {0xAA, 0xBB};
    s.WriteBufferAt(in, 8, 2);
    EXPECT_EQ(0xBB, s.Memory()[9]);
    EXPECT_EQ(10, s.GetSize()) << "a positional write never grows the buffer";
}

TEST(MemoryStream, RangesBeyondTheEndAreRefused) {
    TVIDMemoryStream s;
    Fill(s, 10);
    uint8_t buf[16] = {};
    struct Case {
        int32_t pos, count;
    };
    for (Case c :
         {Case{8, 3}, Case{10, 1}, Case{0, 11}, Case{-1, 2}, Case{2, -1}, Case{2147483647, 2}}) {
        SCOPED_TRACE(testing::Message() << c.pos << "," << c.count);
        try {
            s.ReadBufferAt(buf, c.pos, c.count);
            FAIL() << "read accepted";
        } catch (const EVIDarOdurir& e) {
            EXPECT_STREQ("Data position/length out of data bounds", e.what());
        }
        EXPECT_THROW(s.WriteBufferAt(buf, c.pos, c.count), EVIDarOdurir);
    }
    // A zero-length read at the end is accepted, since its end equals the size.
    EXPECT_NO_THROW(s.ReadBufferAt(buf, 10, 0));
    EXPECT_NO_THROW(s.CheckBounds(-5)) << "a negative end passes the bounds check";
}

TEST(MemoryStream, GrowingKeepsBytesAcrossTheLargeBlockThreshold) {
    TVIDMemoryStream s;
    Fill(s, 1000);
    s.SetSize(3 << 20); // moves from the heap to a mapped block
    s.SetSize(7 << 20); // grows the mapped block
    for (int32_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(static_cast<uint8_t>(i), s.Memory()[i]);
    }
    // This is the last byte of the 7 MiB block, index 7340031.
    s.Memory()[(7 << 20) - 1] = 0x5A;
    s.SetSize(100); // back to the heap
    for (int32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(static_cast<uint8_t>(i), s.Memory()[i]);
    }
    s.Clear();
    EXPECT_EQ(0, s.GetSize());
    EXPECT_EQ(0, s.Capacity());
}

TEST(MemoryStream, MoveHandlesOverlap) {
    TVIDMemoryStream s;
    Fill(s, 8);
    // Six bytes go from 0 to 2 over an overlapping range. The result 0,1,0,1,2,3,4,5 requires the
    // source to be read before it is overwritten; a forward byte-by-byte copy would give
    // 0,1,0,1,0,1,0,1.
    s.Move(0, 2, 6);
    std::vector<uint8_t> got(s.Memory(), s.Memory() + 8);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 1, 2, 3, 4, 5}), got);
}

TEST(MemoryStream, SequentialWriteGrowsAndReadStopsAtTheEnd) {
    TVIDMemoryStream s;
    s.Write("abc", 3);
    s.Write("de", 2);
    EXPECT_EQ(5, s.GetSize());
    s.SetPosition(3);
    char out[8] = {};
    // Only the 2 bytes after position 3 of 5 are returned, not 8. out starts zeroed, so it stays
    // NUL-terminated for STREQ.
    EXPECT_EQ(2, s.Read(out, 8));
    EXPECT_STREQ("de", out);
}
