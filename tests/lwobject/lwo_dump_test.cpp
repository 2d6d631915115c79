/*
 * Pins down the text that LwoDumpObject and LwoDumpRawBlock write. Objects are built as file
 * bytes, saved to a temporary path, loaded as format 2 and dumped into a memory stream, so the
 * tests cover what the loader stored as well as how it is printed. The small object is compared as
 * a whole; the larger one is searched for selected passages.
 */
#include <gtest/gtest.h>

#include <string>

#include "lwo_test_util.h"
#include "lwobject/lwo_sub.h"

using lwofix::Bytes;

namespace {

std::string dump(LwoObject* obj)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    LwoDumpObject(obj, f);
    // open_memstream brings text and size up to date on a flush or close, so the stream is closed
    // before they are read. The buffer then belongs to the caller and is released with free.
    std::fclose(f);
    std::string s(text, size);
    free(text);
    return s;
}

}  // namespace

TEST(LwoDump, SmallObject)
{
    Bytes c;
    c.chunk("TAGS", Bytes().s0("Skin"));
    c.chunk("LAYR", Bytes().u2(0).u2(0).vec(0, 0, 0).s0("L"));
    c.chunk("PNTS", Bytes().vec(0, 0, 0).vec(1, 0, 0).vec(0, 1, 0));
    c.chunk("POLS", Bytes().id("FACE").u2(3).vx(0).vx(1).vx(2));
    c.chunk("PTAG", Bytes().id("SURF").vx(0).u2(0));
    c.chunk("SURF", Bytes().s0("Skin").s0("").sub("DIFF", Bytes().f4(1).vx(0)).sub("SIDE", Bytes().u2(1)));
    const std::string path = lwotest::temp_path(".lwo");
    ASSERT_TRUE(lwofix::write_file(path, lwofix::form("LWO2", c)));
    LwoObject* obj = LwoNewObject(0);
    ASSERT_EQ(LwoLoad(obj, path.c_str(), 2, nullptr), 0);
    // SIZE <20> counts the sub-chunks without the two names before them: DIFF takes 6 + 6 bytes
    // and SIDE 6 + 2. The bbox stays at zero although the points reach 1, since the input has no
    // BBOX chunk and the test does not compute one.
    const std::string want =
        "\n++++++++++++++++++ LWO2 FILE DUMP ++++++++++++++++++++\n"
        "NAME       [" + path + "]\n"
        "TYPE       [LWO2]\n"
        "NLAYR      [1]\n"
        "\n**************  L A Y E R  I N F O  ******************\n"
        "Layer      [0][L]\n"
        "parent_no  [-1]\n"
        "pivot      [0.000000,0.000000,0.000000]\n"
        "numPnts    [3]\n"
        "numNorms   [0]\n"
        "numMaps    [0]\n"
        "numCols    [0]\n"
        "numEdges   [0]\n"
        "numVMaps   [0]\n"
        "numVMads   [0]\n"
        "bbox <0.000000,0.000000,0.000000> <0.000000,0.000000,0.000000>\n"
        "\n"
        "PNTS [0] <0.000000,0.000000,0.000000> EDGE_NO <-1>\n"
        "PNTS [1] <1.000000,0.000000,0.000000> EDGE_NO <-1>\n"
        "PNTS [2] <0.000000,1.000000,0.000000> EDGE_NO <-1>\n"
        "\n"
        "NEW POLS CHUNK TYPE [FACE]\n\n"
        "NPOLS      [1]\n"
        "[0] POLS [3] SURF<Skin> SURF_NO<0> EDGE_NO<-1> FLAG<0x0000> PNTS<0,1,2>\n"
        "NPTAG      [1]\n"
        "PTAG [0] TYPE<SURF> NPOL<1>\n"
        "POLID <0> TAG<0>\n"
        "\n"
        "\n"
        "NSURF      [1]\n"
        "SURF [Skin] SIZE <20> INDEX <0>\n"
        "[DIFF] (6) <1.000000> <0>\n"
        "[SIDE] (2) <1>\n"
        "\n"
        "NTAGS      [1]\n"
        "TAGS  NAME[Skin] FLAGS[0] TYPE[SURF]\n"
        "\n";
    EXPECT_EQ(dump(obj), want);
    LwoDumpObject(obj, nullptr);  // nothing
    LwoFreeObject(&obj);
}

TEST(LwoDump, ClipsEnvelopesAndRawBlocks)
{
    const std::string path = lwotest::temp_path(".lwo");
    ASSERT_TRUE(lwofix::write_file(path, lwofix::lwo2_quad_clip_envelope()));
    LwoObject* obj = LwoNewObject(0);
    ASSERT_EQ(LwoLoad(obj, path.c_str(), 2, nullptr), 0);
    const std::string text = dump(obj);
    // The clip body is a 6-byte header plus 16 bytes of terminated path, 22 in all. NAME shows the
    // path with a backslash, while the STIL line keeps the slash from the file.
    EXPECT_NE(text.find("NCLIP      [1]\nCLIP INDEX[1] SIZE[22] NAME <images\\wood.tga>\n[STIL] (16) <images/wood.tga>\n\n"),
              std::string::npos);
    // 74 is the size of the input body: 8 + 8 + 14 + 14 + 22 + 8. The listing has its own order,
    // with PRE ahead of TYPE, and prints a 4-byte span after the first key, which the input does
    // not contain.
    EXPECT_NE(text.find("NENVL      [1]\nENVELOPE INDEX[1] SIZE[74]\n[PRE ] (2) <1>\n[TYPE] (2) <0201>\n"
                        "[KEY ] (8) <0.000000> <1.000000>\n[SPAN] (4) <>\n"
                        "[KEY ] (8) <1.000000> <2.000000>\n[SPAN] (16) <TCB > <0.000000> <0.000000> <0.000000>\n"
                        "[POST] (2) <1>\n\n"),
              std::string::npos);
    // Sizes leave out a block's own 6-byte header but include those of its children: IMAP is 2 for
    // the ordinal, then 10 for CHAN, 14 for OPAC and 8 for ENAB, so 34. One more tab marks one
    // more level of nesting.
    EXPECT_NE(text.find("[BLOK] (222)\n\t[IMAP] (34) <\x80>\n\t\t[CHAN] (4) <COLR>\n"), std::string::npos);
    EXPECT_NE(text.find("\t[TMAP] (98)\n\t\t[CNTR] (14) <0.000000,0.000000,0.000000> <0>\n"), std::string::npos);
    LwoFreeObject(&obj);

    char* raw = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&raw, &size);
    const uint8_t eight[8] = {0, 1, 2, 3, 4, 5, 6, 255};
    LwoDumpRawBlock(f, eight, 8);
    std::fclose(f);
    EXPECT_EQ(std::string(raw, size), "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xff\n\n");
    free(raw);

    // Without clips or envelopes neither line is written.
    obj = LwoNewObject(0);
    EXPECT_EQ(dump(obj).find("NCLIP"), std::string::npos);
    LwoFreeObject(&obj);
}
