/*
 * Checks how single tags other than LUTs are turned into objects and back: texts, XYZ numbers,
 * curves and unknown blocks. The tests put handmade tag bytes into a small profile, load it, look
 * the tag up by its expected class and in places compare the saved bytes. A tag that cannot be
 * decoded must not fail the load; it is found as a QByteArray instead and written back unchanged.
 * MessageCapture objects are created before the load whose log output they check.
 */
#include "cmm/tags/Tag2ClassAction.h"
#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"

#include "common/MessageCapture.h"
#include "cmm/profile/ProfileBytes.h"
#include "cmm/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {

// The version matters to callers because the same curve tag is saved differently for version 2 and
// version 4 profiles.
cProfile::ptr_t LoadTag(uint32_t sig, const QByteArray& tag, uint32_t version = 0x02100000)
{
    HeaderFields h;
    h.version = version;
    return LoadBytes(BuildProfile({{sig, tag}}, h));
}

// A tag that does not decode: nothing is built from it, the profile keeps its bytes as they
// were and writes them back unchanged.
void ExpectKeptUndecoded(uint32_t sig, const QByteArray& tag, uint32_t version = 0x02100000)
{
    const cProfile::ptr_t p = LoadTag(sig, tag, version);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->IsRawTag(sig));
    ASSERT_NE(p->FindTag<QByteArray>(sig), nullptr);
    EXPECT_EQ(*p->FindTag<QByteArray>(sig), tag);
    // Lookups are typed, so a half-built object of one of these classes would show up as a
    // non-null pointer.
    EXPECT_EQ(p->FindTag<QString>(sig), nullptr);
    EXPECT_EQ(p->FindTag<sCIEXYZ>(sig), nullptr);
    EXPECT_EQ(p->FindTag<cGammaTable>(sig), nullptr);
    EXPECT_EQ(TagBytes(SaveBytes(*p), sig), tag);
}

QByteArray MlucTag(const std::vector<std::pair<QByteArray, QString>>& records, uint32_t recordSize = 12)
{
    Bytes b;
    b.base("mluc").u32(uint32_t(records.size())).u32(recordSize);
    // Offsets count from the start of the tag: 16 header bytes plus 12 per record, so a single
    // text begins at byte 28 and the first of two at 40. The recordSize argument only changes the
    // declared size; the records written still have 12 bytes.
    uint32_t offset = 16 + 12 * uint32_t(records.size());
    for (const auto& r : records) {
        // A key such as "enUS" splits into language and country. Lengths are in bytes, two for
        // each UTF-16 code unit.
        b.raw(r.first.left(2)).raw(r.first.mid(2, 2)).u32(uint32_t(2 * r.second.size())).u32(offset);
        offset += uint32_t(2 * r.second.size());
    }
    for (const auto& r : records)
        for (QChar c : r.second)
            b.u16(c.unicode());
    return b.data();
}

TEST(TagTypesTest, DescriptionText)
{
    const cProfile::ptr_t empty = LoadTag(Sig4("desc"), Bytes().base("desc").u32(0).zeros(78).data());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->FindTag<QString>(Sig::desc)->isEmpty());

    // The count of 6 includes the terminating NUL, which must not appear in the decoded string.
    const cProfile::ptr_t named = LoadTag(Sig4("desc"), Bytes().base("desc").u32(6).raw("Hello").u8(0).zeros(78).data());
    ASSERT_TRUE(named);
    EXPECT_EQ(*named->FindTag<QString>(Sig::desc), QStringLiteral("Hello"));

    MessageCapture log;
    ExpectKeptUndecoded(Sig4("desc"), Bytes().base("desc").u32(100).zeros(48).data()); // 60-byte tag
    EXPECT_TRUE(log.Contains("Invalid TextDescriptionType structure"));
}

TEST(TagTypesTest, PlainTextAndTheCprtSignatureAsType)
{
    const cProfile::ptr_t p = LoadTag(Sig4("cprt"), Bytes().base("cprt").raw("Free\0junk").data());
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->FindTag<QString>(Sig::cprt), QStringLiteral("Free"));
    // A text tag that ends right after its type header is valid and decodes to an empty string.
    const cProfile::ptr_t e = LoadTag(Sig4("cprt"), Bytes().base("text").data());
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->FindTag<QString>(Sig::cprt)->isEmpty());
}

// American English wins over other English, other English over the rest, and without English the
// first record is taken. The first and last cases differ in order, so neither "first English" nor
// "last English" would pass both.
TEST(TagTypesTest, MultiLocalisedTextPicksEnglish)
{
    struct Case
    {
        std::vector<std::pair<QByteArray, QString>> records;
        QString expected;
    } cases[] = {
        {{{"deDE", "Deutsch"}, {"enGB", "British"}, {"enUS", "American"}}, "American"},
        {{{"deDE", "Deutsch"}, {"frFR", "Français"}}, "Deutsch"},
        {{{"deDE", "Deutsch"}, {"enGB", "British"}, {"frFR", "Français"}}, "British"},
        {{{"enUS", "first"}, {"enGB", "second"}}, "first"},
    };
    for (const Case& c : cases) {
        const cProfile::ptr_t p = LoadTag(Sig4("desc"), MlucTag(c.records), 0x04300000);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p->FindTag<QString>(Sig::desc), c.expected);
    }
    MessageCapture log;
    // A declared record size of 16 does not match the 12-byte layout. The result is an empty text
    // without a log message, not an undecoded tag.
    const cProfile::ptr_t odd = LoadTag(Sig4("desc"), MlucTag({{"enUS", "x"}}, 16), 0x04300000);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->FindTag<QString>(Sig::desc)->isEmpty());
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST(TagTypesTest, MultiLocalisedTextEndsAtItsFirstNul)
{
    // Version 4 profiles made by common tools count a terminating NUL into the string.
    const QChar nul(0);
    struct Case
    {
        QString stored;
        QString expected;
    } cases[] = {
        {QStringLiteral("sRGB-elle-V4-g10.icc") + nul, "sRGB-elle-V4-g10.icc"},
        {QStringLiteral("front") + nul + QStringLiteral("junk") + nul, "front"},
        {QString(nul), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Both signatures go through the same text rules, so the NUL handling is checked for each.
        for (uint32_t sig : {Sig4("desc"), Sig4("cprt")}) {
            const cProfile::ptr_t p = LoadTag(sig, MlucTag({{"enUS", c.stored}}), 0x04300000);
            ASSERT_TRUE(p);
            EXPECT_EQ(*p->FindTag<QString>(sig), c.expected);
        }
    }
}

TEST(TagTypesTest, MultiLocalisedTextIsBounded)
{
    // Longer than 20480 bytes: cut to 10240 code units.
    const QString longText(12000, QChar(u'ß'));
    const cProfile::ptr_t p = LoadTag(Sig4("desc"), MlucTag({{"enUS", longText}}), 0x04300000);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->FindTag<QString>(Sig::desc), longText.left(10240));

    // Records or a string reaching past the tag give the empty text, reading nothing beyond it.
    QByteArray pastEnd = MlucTag({{"enUS", "abc"}});
    // Byte 20 is the length field of the first record, after the 16-byte header and the 4-byte
    // key. The whole tag has only 34 bytes.
    pastEnd.replace(20, 4, Bytes().u32(4000).data()); // length
    const cProfile::ptr_t q = LoadTag(Sig4("desc"), pastEnd, 0x04300000);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->FindTag<QString>(Sig::desc)->isEmpty());
    QByteArray manyRecords = MlucTag({{"enUS", "abc"}});
    // Byte 8 is the record count; this many 12-byte records would take 3 GiB.
    manyRecords.replace(8, 4, Bytes().u32(0x10000000).data());
    const cProfile::ptr_t r = LoadTag(Sig4("desc"), manyRecords, 0x04300000);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->FindTag<QString>(Sig::desc)->isEmpty());
}

TEST(TagTypesTest, XYZNumbers)
{
    const cProfile::ptr_t p = LoadTag(Sig4("bkpt"), XYZTag(96.42, 100.0, 82.49));
    ASSERT_TRUE(p);
    // A black point stored on a 0 to 100 scale is brought to 0 to 1, so 96.42 reads as 0.9642. The
    // small values of the colorant below come through unscaled.
    EXPECT_NEAR(p->FindTag<sCIEXYZ>(Sig::bkpt)->X, 0.9642f, 1e-5f);
    EXPECT_NEAR(p->mediaBlackPoint.Y, 1.0f, 1e-5f);
    // The broken type signature found in some embedded profiles is accepted.
    QByteArray broken = XYZTag(0.5, 0.25, -0.125);
    broken.replace(0, 4, Bytes().u32(0x07C3B10C).data());
    const cProfile::ptr_t q = LoadTag(Sig4("rXYZ"), broken);
    ASSERT_TRUE(q);
    // Exact comparison works because -0.125 is representable both in s15Fixed16 and in float.
    EXPECT_EQ(q->FindTag<sCIEXYZ>(Sig::rXYZ)->Z, -0.125f);
}

TEST(TagTypesTest, UndecodableTagsAreKeptVerbatim)
{
    // Each case should fail for one known reason, named by its message. For example, 24 bytes of
    // chad data are six numbers, or 2 entries of three, and 60 bytes are 5, while a 3 x 3 matrix
    // needs 3.
    struct Case
    {
        const char* name;
        uint32_t sig;
        QByteArray tag;
        const char* message;
    } cases[] = {
        {"zero type", Sig4("wtpt"), Bytes().u32(0).u32(0).s15(1).s15(1).s15(1).data(), "Bad icTagBase"},
        {"wrong type", Sig4("wtpt"), Bytes().base("curv").u32(0).data(), "Bad tag signature 63757276 found"},
        {"chad too small", Sig4("chad"), Bytes().base("sf32").zeros(24).data(), "Bad array size of 2 entries."},
        {"chad too large", Sig4("chad"), Bytes().base("sf32").zeros(60).data(), "Bad array size of 5 entries."},
        {"chrm channels", Sig4("chrm"), Bytes().base("chrm").u16(4).u16(0).zeros(32).data(), "Bad channels count 4."},
        {"curve too long", Sig4("kTRC"), Bytes().base("curv").u32(70000).data(), "Too large curve table: 70000 items."},
        {"curve past tag", Sig4("kTRC"), Bytes().base("curv").u32(1000).u16(1).u16(2).data(), "exceeds its tag"},
        {"para type 5", Sig4("kTRC"), Bytes().base("para").u16(5).u16(0).zeros(28).data(), "Unknown parametric curve type '5' found."},
        {"short text", Sig4("cprt"), Bytes().base("desc").u32(5).raw("ab").data(), "Invalid TextDescriptionType structure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture log;
        ExpectKeptUndecoded(c.sig, c.tag);
        // On failure the captured messages are printed, which shows what the reader complained
        // about instead.
        EXPECT_TRUE(log.Contains(c.message)) << log.Messages().join('|').toStdString();
        EXPECT_TRUE(log.Contains(QStringLiteral("cannot be decoded and is kept as it is")));
    }
    // A short fixed-size tag is not decoded either (its reader fails silently).
    ExpectKeptUndecoded(Sig4("wtpt"), Bytes().base("XYZ ").s15(1).data());
    // A date needs six 16-bit numbers; only the year is present.
    ExpectKeptUndecoded(Sig4("calt"), Bytes().base("dtim").u16(2020).data());
    // An undecoded white point leaves the media white at D50.
    const cProfile::ptr_t p = LoadTag(Sig4("wtpt"), Bytes().base("XYZ ").s15(0.5).data());
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->mediaWhitePoint.X, 0.9642f);
    // Setting the tag anew replaces the raw block by a decoded object.
    p->SetTag(Sig::wtpt, sCIEXYZ{0.95f, 1.0f, 1.09f});
    EXPECT_FALSE(p->IsRawTag(Sig::wtpt));
    EXPECT_FLOAT_EQ(p->FindTag<sCIEXYZ>(Sig::wtpt)->X, 0.95f);
}

TEST(TagTypesTest, CurveTags)
{
    const cProfile::ptr_t identity = LoadTag(Sig4("kTRC"), Bytes().base("curv").u32(0).data());
    ASSERT_TRUE(identity);
    // A count of zero means identity, held as a table with just the two end points.
    EXPECT_EQ(identity->FindTag<cGammaTable>(Sig::kTRC)->table, (std::vector<uint16_t>{0, 0xFFFF}));

    // u8Fixed8 gamma 0x0233 = 2.19921875.
    HeaderFields h;
    const QByteArray bytes = BuildProfile({{Sig4("kTRC"), Bytes().base("curv").u32(1).u16(0x0233).data()}}, h);
    const cProfile::ptr_t gamma = LoadBytes(bytes);
    ASSERT_TRUE(gamma);
    const cGammaTable* g = gamma->FindTag<cGammaTable>(Sig::kTRC);
    EXPECT_EQ(g->type, 1);
    EXPECT_EQ(g->params[0], 2.19921875f);
    // The gamma is expanded to 4096 entries for use, yet saving must write the single stored
    // number again, so the parameters have to be kept beside the table.
    EXPECT_EQ(g->Count(), 4096);
    EXPECT_EQ(TagBytes(SaveBytes(*gamma), Sig::kTRC), Bytes().base("curv").u32(1).u16(0x0233).data());

    // para function 3 (sRGB) in s15Fixed16.
    const QByteArray para = Bytes().base("para").u16(3).u16(0).s15(2.4).s15(1 / 1.055).s15(0.055 / 1.055).s15(1 / 12.92).s15(0.04045).data();
    for (uint32_t version : {0x02100000u, 0x04200000u}) {
        const cProfile::ptr_t p = LoadTag(Sig4("rTRC"), para, version);
        ASSERT_TRUE(p);
        const cGammaTable* c = p->FindTag<cGammaTable>(Sig::rTRC);
        // Function 3 in the tag is held as type 4, one higher than the stored number.
        EXPECT_EQ(c->type, 4);
        EXPECT_NEAR(c->params[4], 0.04045f, 1e-5f);
        const QByteArray written = TagBytes(SaveBytes(*p), Sig::rTRC);
        // Version 4 profiles get the parametric form back; for version 2 the same curve is sampled
        // into a 4096-entry table.
        if (version >= 0x04000000) {
            EXPECT_EQ(written, para); // 'para' function 3, five parameters, exactly as read
        } else {
            EXPECT_EQ(written.left(4), QByteArray("curv"));
            EXPECT_EQ(ReadU32(written, 8), 4096u);
        }
    }
}

TEST(TagTypesTest, UnknownTagsAreKeptByteForByte)
{
    QByteArray block = Bytes().base("vcgt").data();
    // The odd step of 13 runs through all 256 byte values before repeating, so shifted or swapped
    // bytes would show. With the 8-byte header the block has 1000 bytes.
    for (int i = 0; i < 992; ++i)
        block.append(char(i * 13 + 1));
    const QByteArray bytes = BuildProfile({{Sig4("vcgt"), block}, {Sig4("desc"), TextTag("x")}});
    const cProfile::ptr_t p = LoadBytes(bytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->FindTag<QByteArray>(Sig4("vcgt")), block);
    EXPECT_EQ(TagBytes(SaveBytes(*p), Sig4("vcgt")), block);

    // Declared longer than the data: refused.
    QByteArray cut = bytes;
    // The tag table starts at byte 132, after the 128-byte header and the tag count. An entry is
    // signature, offset, size, so byte 8 of the first entry is its size. Unlike an undecodable
    // tag, a bad size fails the whole load.
    cut.replace(132 + 8, 4, Bytes().u32(uint32_t(block.size() + 4096)).data());
    EXPECT_FALSE(LoadBytes(cut));
}

TEST(TagTypesTest, DispatchCreatesAndDestroysByClass)
{
    const QString text = QStringLiteral("copy me");
    // The dispatcher works on void pointers, so the signature alone tells it which class to copy.
    // The const_cast only satisfies the parameter type; the source must be a QString for desc.
    void* copy = Tag2ClassAction(Sig::desc, TagActionCreate, const_cast<QString*>(&text), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*static_cast<QString*>(copy), text);
    // The copy belongs to the caller and has to be released through the same signature, since a
    // different one could select another class.
    Tag2ClassAction(Sig::desc, TagActionDestroy, copy, 0);
    EXPECT_EQ(TagClassOf(Sig::gamt), TagClassLUT);
    EXPECT_EQ(TagClassOf(Sig::kTRC), TagClassCurve);
    EXPECT_EQ(TagClassOf(MakeSig("meta")), TagClassUnknown);
}

} // namespace
