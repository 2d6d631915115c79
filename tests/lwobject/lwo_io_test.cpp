/*
 * Checks the lowest layer of the LWO reader and writer: padded strings, variable-length indices,
 * big-endian numbers and chunk ids over a ChunkBuff. Values are compared with hand-written bytes
 * on writing and, for strings and indices, read back from the same bytes. The last test covers
 * running out of room, which sets the buffer's fault flag.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lwobject/lwo_io.h"

namespace {

// Returns the bytes that fn wrote, cut at the writer's position. What fn writes must fit the
// 64-byte buffer; the longest use here takes 14.
std::vector<uint8_t> write_with(auto&& fn)
{
    uint8_t buf[64] = {};
    ChunkBuff c = ChunkBuff::writer(buf, sizeof(buf));
    fn(c);
    return std::vector<uint8_t>(buf, buf + c.pos);
}

}  // namespace

TEST(LwoPrimitives, S0PadsToEvenLength)
{
    // The length is the text plus its terminator, rounded up to even: "ab" needs 3 bytes and takes
    // 4.
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"", {0, 0}},
        {"a", {'a', 0}},
        {"ab", {'a', 'b', 0, 0}},
        {"abc", {'a', 'b', 'c', 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(write_with([&](ChunkBuff& w) { EXPECT_EQ(LwoBufWriteS0(w, c.text), int(c.bytes.size())); }), c.bytes);
        EXPECT_EQ(LwoSizeS0(c.text), int(c.bytes.size()));
        ChunkBuff r = ChunkBuff::reader(c.bytes.data(), uint32_t(c.bytes.size()));
        char out[256];
        EXPECT_EQ(LwoBufReadS0(r, out, sizeof(out)), int(c.bytes.size()));
        EXPECT_STREQ(out, c.text);
        EXPECT_FALSE(r.fault);
    }
}

TEST(LwoPrimitives, VxTwoOrFourBytes)
{
    // Values below 0xFF00 take two bytes. From there on four are used with 0xFF in the top one, so
    // a leading 0xFF tells the reader which form follows.
    const struct {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0, 0}},
        {0x1234, {0x12, 0x34}},
        {0xFEFF, {0xFE, 0xFF}},
        {0xFF00, {0xFF, 0x00, 0xFF, 0x00}},
        {0x123456, {0xFF, 0x12, 0x34, 0x56}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(write_with([&](ChunkBuff& w) { LwoBufWriteVX(w, c.value); }), c.bytes);
        EXPECT_EQ(LwoSizeVX(c.value), int(c.bytes.size()));
        ChunkBuff r = ChunkBuff::reader(c.bytes.data(), uint32_t(c.bytes.size()));
        uint32_t v = 0;
        EXPECT_EQ(LwoBufReadVX(r, &v), int(c.bytes.size()));
        EXPECT_EQ(v, c.value);
    }
}

TEST(LwoPrimitives, BigEndianNumbersAndIds)
{
    auto bytes = write_with([](ChunkBuff& w) {
        LwoBufWriteID4(w, LwoMakeId("FORM"));
        LwoBufPutU2(w, 0x0102);
        LwoBufPutU4(w, 0x03040506);
        LwoBufPutF4(w, 1.0f);
    });
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'F', 'O', 'R', 'M', 1, 2, 3, 4, 5, 6, 0x3F, 0x80, 0, 0}));
    EXPECT_STREQ(LwoIdText(LwoMakeId("SURF")), "SURF");
}

TEST(LwoPrimitives, ReadsPastTheEndGiveZerosAndFault)
{
    const uint8_t data[3] = {1, 2, 3};
    ChunkBuff r = ChunkBuff::reader(data, 3);
    uint32_t v;
    // The count and the position advance by the full four bytes even though three exist; the
    // missing low byte reads as zero.
    EXPECT_EQ(LwoBufReadU4(r, &v), 4);
    EXPECT_EQ(v, 0x01020300u);
    EXPECT_TRUE(r.fault);
    EXPECT_EQ(r.pos, 4u);

    const uint8_t unterminated[4] = {'a', 'b', 'c', 'd'};
    ChunkBuff s = ChunkBuff::reader(unterminated, 4);
    char out[3];
    LwoBufReadS0(s, out, sizeof(out));
    EXPECT_STREQ(out, "ab");  // cut to the room, never past it
    EXPECT_TRUE(s.fault);

    uint8_t small[2];
    ChunkBuff w = ChunkBuff::writer(small, 2);
    LwoBufPutU4(w, 0xAABBCCDD);
    EXPECT_TRUE(w.fault);
    // The bytes that fit are stored before the fault, high byte first.
    EXPECT_EQ(small[0], 0xAA);
    EXPECT_EQ(small[1], 0xBB);
}
