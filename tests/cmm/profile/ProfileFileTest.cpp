/*
 * Checks what cProfile writes, what it reads back and which damaged input it refuses.
 * MakeRGBProfile supplies a profile with many kinds of tag, and SaveBytes and LoadBytes carry it
 * through memory. The written bytes are then inspected at fixed header and table offsets, or given
 * to exiftool and md5sum as independent judges. Most refusal tests take a small valid profile,
 * overwrite one field in place and expect a null result with a certain message. A MessageCapture
 * has to exist before the load whose messages it should hold.
 */
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"

#include "common/MessageCapture.h"
#include "ProfileBytes.h"
#include "ProfileTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {

// A matrix-shaper RGB profile with every kind of decoded tag and one unknown tag.
cProfile::ptr_t MakeRGBProfile(uint32_t version)
{
    cProfile::ptr_t p(new cProfile);
    p->version = version;
    p->deviceClass = Sig::Monitor;
    p->flags = 0x00010000;
    p->attributes = 0x12345678;
    p->renderingIntent = 1;
    p->model = 0x6D6F646C;
    p->created = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
    p->SetTag(Sig::desc, QStringLiteral("Test RGB"));
    p->SetTag(Sig::cprt, QStringLiteral("No copyright"));
    p->SetTag(Sig::targ, QStringLiteral("target"));
    p->SetTag(Sig::wtpt, kD50XYZ);
    p->SetTag(Sig::rXYZ, sCIEXYZ{0.4361f, 0.2225f, 0.0139f});
    p->SetTag(Sig::gXYZ, sCIEXYZ{0.3851f, 0.7169f, 0.0971f});
    p->SetTag(Sig::bXYZ, sCIEXYZ{0.1431f, 0.0606f, 0.7142f});
    // The order is exponent, scale, offset, slope and threshold. From 0.04045 upwards the curve is
    // ((x + 0.055) / 1.055) to the power 2.4, and below that it is x / 12.92.
    const float srgb[5] = {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f};
    cGammaTable curve;
    curve.Build(1024, 4, srgb);
    p->SetTag(Sig::rTRC, curve);
    const float g = 2.2f;
    // The same curve object is refilled for the second and third channel, so what SetTag stores
    // has to be independent of it.
    curve.Build(4096, 1, &g);
    p->SetTag(Sig::gTRC, curve);
    // The three channels cover three forms: a parametric curve, a pure gamma and a short sampled
    // table. The gamma build leaves type 1 behind, so type goes back to 0 for entries that no
    // formula describes.
    curve.table = {0, 100, 30000, 0xFFFF};
    curve.type = 0;
    p->SetTag(Sig::bTRC, curve);
    const sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.3f, 0.6f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    p->SetTag(Sig::chrm, &primaries);
    p->SetTag(Sig::calt, QDateTime(QDate(2022, 12, 31), QTime(23, 59, 58), Qt::LocalTime));
    p->SetTag(Sig::chad, mat33real_t::Diagonal(1.0f, 1.0f, 1.0f));
    // Eight bytes of tag base and 992 of pattern make 1000. The step of 7 shares no factor with
    // 256, so the pattern runs through every byte value, including zero and those above 127.
    QByteArray unknown = Bytes().base("zzzz").data();
    for (int i = 0; i < 992; ++i)
        unknown.append(char(i * 7));
    p->SetTag(MakeSig("priv"), new QByteArray(unknown), false);
    return p;
}

TEST(ProfileFileTest, WrittenLayoutFollowsTheFileFormat)
{
    const cProfile::ptr_t p = MakeRGBProfile(0x02300000);
    const QByteArray bytes = SaveBytes(*p);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(ReadU32(bytes, 0), uint32_t(bytes.size()));
    EXPECT_EQ(ReadU32(bytes, 36), MakeSig("acsp"));
    // 0.9642 times 65536 is 63189.8, rounded to 63190 or 0xF6D6. The Z value 0.8249 gives 54061 or
    // 0xD32D in the same way.
    EXPECT_EQ(ReadU32(bytes, 68), 0x0000F6D6u); // illuminant D50 in s15Fixed16
    EXPECT_EQ(ReadU32(bytes, 72), 0x00010000u);
    EXPECT_EQ(ReadU32(bytes, 76), 0x0000D32Du);
    EXPECT_EQ(bytes.mid(84, 44), QByteArray(44, '\0')); // no ID below version 4
    const uint32_t count = ReadU32(bytes, 128);
    ASSERT_EQ(count, uint32_t(p->Tags().size()));
    uint32_t previous = 0;
    // The table starts at 132 with 12 bytes an entry, so no tag may begin before this point. With
    // two entries that would be 156.
    uint32_t end = 132 + 12 * count;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t sig = ReadU32(bytes, 132 + 12 * int(i));
        const uint32_t offset = ReadU32(bytes, 136 + 12 * int(i));
        const uint32_t size = ReadU32(bytes, 140 + 12 * int(i));
        // Strictly ascending order also rules out a signature listed twice. Starting from 0 lets
        // the first entry pass.
        EXPECT_GT(sig, previous) << "tags in ascending signature order";
        previous = sig;
        EXPECT_EQ(offset % 4, 0u);
        EXPECT_GE(offset, end) << "tags follow one another without sharing bytes";
        // The unpadded end is kept, so the next tag may leave a gap for alignment but may not
        // overlap this one.
        end = offset + size;
    }
    EXPECT_LE(end, uint32_t(bytes.size()));
    // Fewer than four bytes may follow the last tag, which leaves room for its padding and nothing
    // else.
    EXPECT_GT(end + 4, uint32_t(bytes.size()));
}

TEST(ProfileFileTest, RoundTripKeepsHeaderAndEveryTag)
{
    // The two versions encode texts and some curves differently, so both paths of the writer and
    // the reader are covered.
    for (uint32_t version : {0x02300000u, 0x04300000u}) {
        SCOPED_TRACE(version);
        const cProfile::ptr_t p = MakeRGBProfile(version);
        const QByteArray bytes = SaveBytes(*p);
        const cProfile::ptr_t q = LoadBytes(bytes);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->version, version);
        EXPECT_EQ(q->deviceClass, Sig::Monitor);
        EXPECT_EQ(q->flags, 0x00010000u);
        EXPECT_EQ(q->attributes, 0x12345678u);
        EXPECT_EQ(q->renderingIntent, 1);
        EXPECT_EQ(q->model, 0x6D6F646Cu);
        EXPECT_EQ(q->created, p->created);
        EXPECT_NEAR(q->illuminant.X, 0.9642f, 1e-5f);
        ASSERT_EQ(q->Tags().size(), p->Tags().size());
        for (const auto& entry : p->Tags())
            EXPECT_TRUE(q->HasTag(entry.first)) << std::hex << entry.first;
        EXPECT_EQ(*q->FindTag<QString>(Sig::desc), QStringLiteral("Test RGB"));
        EXPECT_EQ(*q->FindTag<QString>(Sig::cprt), QStringLiteral("No copyright"));
        EXPECT_EQ(*q->FindTag<QString>(Sig::targ), QStringLiteral("target"));
        EXPECT_NEAR(q->FindTag<sCIEXYZ>(Sig::gXYZ)->Y, 0.7169f, 1.0f / 65536);
        EXPECT_EQ(q->FindTag<cGammaTable>(Sig::bTRC)->table, (std::vector<uint16_t>{0, 100, 30000, 0xFFFF}));
        // The gamma must come back as a type 1 curve and not as a plain table, or its exponent
        // would be lost on the next save.
        EXPECT_EQ(q->FindTag<cGammaTable>(Sig::gTRC)->type, 1);
        // Version 4 writes the sRGB curve as 'para', read back as 4096 entries of the same curve.
        for (int x = 0; x <= 0xFFFF; x += 255)
            ASSERT_NEAR(q->FindTag<cGammaTable>(Sig::rTRC)->Eval(uint16_t(x)), p->FindTag<cGammaTable>(Sig::rTRC)->Eval(uint16_t(x)), 2);
        // chrm holds fixed-point numbers too, so one step of 1/65536 is allowed here as well.
        EXPECT_NEAR(q->FindTag<sCIExyYTriple>(Sig::chrm)->blue.y, 0.06f, 1.0f / 65536);
        EXPECT_EQ(*q->FindTag<QDateTime>(Sig::calt), *p->FindTag<QDateTime>(Sig::calt));
        EXPECT_EQ(*q->FindTag<QByteArray>(MakeSig("priv")), *p->FindTag<QByteArray>(MakeSig("priv")));
        // Written again, the bytes are the same.
        EXPECT_EQ(SaveBytes(*q), bytes);
    }
}

TEST(ProfileFileTest, TextTypesDependOnVersion)
{
    // Version 2 uses 'text' for cprt and targ and 'desc' for the descriptions. Version 4 moves
    // them to 'mluc', except for targ, which stays 'text'.
    struct Case
    {
        uint32_t version;
        uint32_t sig;
        const char* type;
    } cases[] = {
        {0x02300000, Sig::cprt, "text"}, {0x02300000, Sig::targ, "text"}, {0x02300000, Sig::desc, "desc"},
        {0x02300000, Sig::dmdd, "desc"}, {0x04300000, Sig::targ, "text"}, {0x04300000, Sig::cprt, "mluc"},
        {0x04300000, Sig::desc, "mluc"}, {0x04300000, Sig::vued, "mluc"},
    };
    for (const Case& c : cases) {
        cProfile p;
        p.version = c.version;
        p.SetTag(c.sig, QStringLiteral("x"));
        // A tag's data begins with its type signature, so the first four bytes show which encoding
        // the writer chose.
        const QByteArray tag = TagBytes(SaveBytes(p), c.sig);
        EXPECT_EQ(tag.left(4), QByteArray(c.type)) << std::hex << c.version << " " << c.sig;
    }
}

// Non-ASCII text used to come back garbled from the 8-bit text types (written in the
// locale's encoding, read back as Latin-1); every text type now keeps it.
TEST(ProfileFileTest, NonAsciiTextSurvivesTheRoundTrip)
{
    // The dash in the first text lies outside Latin-1, so an 8-bit Latin-1 path could not carry
    // it. The second needs scripts beyond Latin altogether, and the plain one guards the ordinary
    // case.
    const QString texts[] = {
        QStringLiteral("Écran calibré – Ünïcødé"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd0\xbf\xd1\x80\xd0\xbe\xd1\x84\xd0\xb8\xd0\xbb\xd1\x8c"),
        QStringLiteral("plain ASCII"),
    };
    for (uint32_t version : {0x02100000u, 0x04400000u}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            cProfile p;
            p.version = version;
            // In version 2 these signatures use both 'text' and 'desc', so the older text
            // encodings are both exercised.
            for (uint32_t sig : {Sig::desc, Sig::cprt, Sig::targ, Sig::dmnd})
                p.SetTag(sig, text);
            const cProfile::ptr_t q = LoadBytes(SaveBytes(p));
            ASSERT_TRUE(q);
            for (uint32_t sig : {Sig::desc, Sig::cprt, Sig::targ, Sig::dmnd})
                EXPECT_EQ(*q->FindTag<QString>(sig), text) << std::hex << sig;
        }
    }
    // Latin-1 bytes that are not UTF-8 still read as Latin-1.
    const QByteArray latin = BuildProfile({{Sig4("desc"), Bytes().base("text").raw("Gr\xfc\xdf").u8(0).data()}});
    // The byte 0xFC cannot start a UTF-8 character, so decoding as UTF-8 fails and the reader has
    // to fall back.
    const cProfile::ptr_t q = LoadBytes(latin);
    ASSERT_TRUE(q);
    EXPECT_EQ(*q->FindTag<QString>(Sig::desc), QString::fromLatin1("Gr\xfc\xdf"));
}

// exiftool, reading what our writer wrote, finds the description and the copyright of each
// profile kind as the profile holds them.
TEST(ProfileFileTest, WrittenDescriptionAndCopyrightAreReadByExifTool)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool not installed (libimage-exiftool-perl)";
    auto withTexts = [](uint32_t version, const QString& text) {
        cProfile::ptr_t p = MakeRGBProfile(version);
        p->SetTag(Sig::desc, text);
        p->SetTag(Sig::cprt, text + QStringLiteral(" (c)"));
        return p;
    };
    const QString accented = QStringLiteral("Écran calibré – Ünïcødé");
    struct Case
    {
        const char* what;
        cProfile::ptr_t profile;
    };
    const Case cases[] = {
        {"version 2 texts", MakeRGBProfile(0x02100000)},
        {"version 4 texts", MakeRGBProfile(0x04400000)},
        {"version 2, not ASCII", withTexts(0x02100000, accented)},
        {"version 4, not ASCII", withTexts(0x04400000, accented)},
        {"built-in sRGB", cProfile::Create_sRGB()},
        {"built-in CMYK", cProfile::Create_CMYK()},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.profile);
        const QString* desc = c.profile->FindTag<QString>(Sig::desc);
        const QString* cprt = c.profile->FindTag<QString>(Sig::cprt);
        // Both pointers are dereferenced at the end of the loop, so a profile lacking one of the
        // texts has to stop the test here.
        ASSERT_TRUE(desc && cprt);
        const QString path = dir.filePath(QStringLiteral("written.icc"));
        QFile file(path);
        // One path serves all cases. Truncating removes the rest of a longer profile written
        // before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(SaveBytes(*c.profile));
        // Closing flushes the buffered bytes to disk. exiftool, a separate process, could
        // otherwise find a partial file.
        file.close();
        QProcess proc;
        proc.start(exiftool, {QStringLiteral("-charset"), QStringLiteral("UTF8"), QStringLiteral("-s3"),
                              QStringLiteral("-ICC_Profile:ProfileDescription"),
                              QStringLiteral("-ICC_Profile:ProfileCopyright"), path});
        ASSERT_TRUE(proc.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n'));
        // value() gives an empty string for a missing line, so short output fails the comparison
        // instead of reading past the list.
        EXPECT_EQ(lines.value(0), *desc);
        EXPECT_EQ(lines.value(1), *cprt);
    }
}

// The ID of a version 4 profile is the MD5 of its bytes with flags, rendering intent and ID
// zeroed (ICC.1:2010 7.2.18), checked with md5sum.
TEST(ProfileFileTest, Version4ProfileIdIsTheIccMd5)
{
    const QString md5sum = QStandardPaths::findExecutable(QStringLiteral("md5sum"));
    if (md5sum.isEmpty())
        GTEST_SKIP() << "md5sum not installed";
    cProfile::ptr_t p = MakeRGBProfile(0x04400000);
    // Saving also stores the computed ID in the profile object, as the check on p->profileId below
    // shows.
    const QByteArray bytes = SaveBytes(*p);
    QByteArray zeroed = bytes;
    // The three ranges are the flags at 44, the intent at 64 and the 16-byte ID at 84. They are
    // overwritten with the same number of zeros, so the other bytes keep their positions.
    zeroed.replace(44, 4, QByteArray(4, '\0'));
    zeroed.replace(64, 4, QByteArray(4, '\0'));
    zeroed.replace(84, 16, QByteArray(16, '\0'));
    QProcess proc;
    proc.start(md5sum, QStringList());
    ASSERT_TRUE(proc.waitForStarted());
    proc.write(zeroed);
    // md5sum reads until its input ends. Without closing the channel it would go on waiting, and
    // waitForFinished would time out.
    proc.closeWriteChannel();
    ASSERT_TRUE(proc.waitForFinished());
    // The output starts with 32 hex digits, two for each of the 16 bytes, followed by the name of
    // the input.
    const QByteArray hex = proc.readAllStandardOutput().left(32);
    EXPECT_EQ(bytes.mid(84, 16).toHex(), hex);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p->profileId), 16).toHex(), hex);

    // Flags and intent do not enter the ID; a written profile reads back with its ID.
    p->flags = 3;
    // Both values differ from those of the first save, so an equal ID proves that neither was
    // hashed.
    p->renderingIntent = 2;
    const QByteArray again = SaveBytes(*p);
    EXPECT_EQ(again.mid(84, 16), bytes.mid(84, 16));
    const cProfile::ptr_t q = LoadBytes(again);
    ASSERT_TRUE(q);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(q->profileId), 16), bytes.mid(84, 16));
}

TEST(ProfileFileTest, HeaderValuesOnTheHundredScale)
{
    // Illuminant and white written as 96.42, 100, 82.49.
    Bytes wp;
    wp.base("XYZ ").s15(96.42).s15(100.0).s15(82.49);
    QByteArray bytes = BuildProfile({{Sig4("wtpt"), wp.data()}});
    // Overwrites the 12 bytes of the illuminant at offset 68. The reader has to bring both this
    // and the white tag back to the scale where Y is 1: 96.42 becomes 0.9642.
    bytes.replace(68, 12, Bytes().s15(96.42).s15(100.0).s15(82.49).data());
    const cProfile::ptr_t p = LoadBytes(bytes);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->illuminant.X, 0.9642f, 1e-5f);
    EXPECT_NEAR(p->illuminant.Y, 1.0f, 1e-5f);
    EXPECT_NEAR(p->mediaWhitePoint.Z, 0.8249f, 1e-5f);
    // BuildProfile puts this fixed date in the header, and it is read as local time.
    EXPECT_EQ(p->created, QDateTime(QDate(2020, 5, 17), QTime(13, 45, 30), Qt::LocalTime));
}

TEST(ProfileFileTest, LoadFromFileAndMissingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.icc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SaveBytes(*MakeRGBProfile(0x02300000)));
    // The file must be closed first, or the load could miss bytes still in the write buffer.
    f.close();
    cProfile p;
    EXPECT_TRUE(p.Load(path));
    EXPECT_EQ(*p.FindTag<QString>(Sig::desc), QStringLiteral("Test RGB"));

    MessageCapture log;
    cProfile missing;
    EXPECT_FALSE(missing.Load(dir.filePath(QStringLiteral("absent.icc"))));
    // The comparison stops after the colon, since the reason that follows comes from the system
    // and may vary.
    EXPECT_TRUE(log.Contains(QStringLiteral("Failed to open file %1: ").arg(dir.filePath(QStringLiteral("absent.icc")))));
}

// ---- damaged and hostile profiles -------------------------------------------------------------

QByteArray ValidSmall()
{
    // Two entries end the table at 156. The 12-byte description sits there and the 20-byte white
    // point at 168, for 188 bytes in all. The entries start at 132 and 144, each with signature,
    // offset at +4 and size at +8, which the tests below use to patch single fields.
    return BuildProfile({{Sig4("desc"), TextTag("abc")}, {Sig4("wtpt"), XYZTag(0.9642, 1.0, 0.8249)}});
}

TEST(ProfileFileTest, BrokenHeadersAreRefused)
{
    {
        MessageCapture log;
        HeaderFields h;
        // One less than the 128 bytes of the header. The signature field is intact, so the log
        // must not call the header corrupted.
        h.sizeOverride = 127;
        EXPECT_FALSE(LoadBytes(BuildProfile({{Sig4("desc"), TextTag("abc")}}, h)));
        EXPECT_TRUE(log.Contains("Invalid 'MemoryBlock' profile header"));
        EXPECT_FALSE(log.Contains("Corrupted profile header"));
    }
    {
        MessageCapture log;
        HeaderFields h;
        // One letter off from "acsp". Here both messages are expected: the cause and the refusal
        // that names the source.
        h.magic = Sig4("acsq");
        EXPECT_FALSE(LoadBytes(BuildProfile({{Sig4("desc"), TextTag("abc")}}, h)));
        EXPECT_TRUE(log.Contains("Corrupted profile header"));
        EXPECT_TRUE(log.Contains("Invalid 'MemoryBlock' profile header"));
    }
    {
        MessageCapture log;
        // Shorter than the 128-byte header, so there is no complete header to examine.
        EXPECT_FALSE(LoadBytes(QByteArray(100, 'x')));
        EXPECT_TRUE(log.Contains("Corrupted profile header"));
    }
}

TEST(ProfileFileTest, BrokenTablesAreRefused)
{
    {
        MessageCapture log;
        // A profile with no tags has a well-formed header and a count of 0, yet it is refused at
        // the table.
        EXPECT_FALSE(LoadBytes(BuildProfile({})));
        EXPECT_TRUE(log.Contains("Corrupted 'MemoryBlock' profile structure"));
    }
    {
        // A count of 10 cannot fit a size field of 200.
        QByteArray b = ValidSmall();
        // Fills the 188 bytes up to 200, so the new size field is backed by data and the count
        // remains the one thing wrong. Ten entries would need 132 + 120 = 252 bytes.
        b.append(QByteArray(200 - b.size(), '\0'));
        b.replace(0, 4, Bytes().u32(200).data());
        b.replace(128, 4, Bytes().u32(10).data());
        MessageCapture log;
        EXPECT_FALSE(LoadBytes(b));
        EXPECT_TRUE(log.Contains("Corrupted 'MemoryBlock' profile structure"));
        // The count is rejected before single entries are looked at, so no entry may be reported.
        EXPECT_FALSE(log.Contains("Invalid icTags"));
    }
    {
        // The second entry points into the header.
        QByteArray b = ValidSmall();
        // 148 is the offset field of the second entry. The value 64 falls inside the 128-byte
        // header.
        b.replace(132 + 12 + 4, 4, Bytes().u32(64).data());
        MessageCapture log;
        EXPECT_FALSE(LoadBytes(b));
        // Entries are numbered from 1 in the message. The size of 20 is 8 bytes of tag base and
        // three 4-byte numbers.
        EXPECT_TRUE(log.Contains(QString::asprintf("Invalid icTags2[%X], offset: 64, size: 20", unsigned(Sig4("wtpt")))));
    }
    {
        QByteArray b = ValidSmall();
        // 140 is the size field of the first entry. A tag of no bytes has no room even for its
        // type signature.
        b.replace(132 + 8, 4, Bytes().u32(0).data());
        MessageCapture log;
        EXPECT_FALSE(LoadBytes(b));
        EXPECT_TRUE(log.Contains("Invalid icTags1["));
    }
    {
        // A tag reaching past the end of the profile.
        QByteArray b = ValidSmall();
        // The white point starts at 168, so a size of 4000 would end at 4168 in a profile of 188
        // bytes.
        b.replace(132 + 12 + 8, 4, Bytes().u32(4000).data());
        MessageCapture log;
        EXPECT_FALSE(LoadBytes(b));
        EXPECT_TRUE(log.Contains("Invalid icTags2["));
    }
    {
        // A negative count.
        QByteArray b = ValidSmall();
        // All bits set reads as -1 when the count is taken as a signed number. It must not slip
        // past a check for too many entries.
        b.replace(128, 4, Bytes().u32(0xFFFFFFFF).data());
        MessageCapture log;
        EXPECT_FALSE(LoadBytes(b));
        EXPECT_TRUE(log.Contains("Corrupted 'MemoryBlock' profile structure"));
    }
}

// A profile cut short anywhere is refused, never reported as loaded with the tags that
// happened to arrive.
TEST(ProfileFileTest, TruncatedProfilesAreRefused)
{
    const QByteArray full = SaveBytes(*MakeRGBProfile(0x04300000));
    // The whole profile has to load first. Otherwise the refusals below would say nothing about
    // the cut.
    ASSERT_TRUE(LoadBytes(full));
    MessageCapture log;
    // Tries each length up to 200, which covers the header and the start of the table. Then it
    // goes in steps of 7, an odd number, so the cuts still fall on all positions within a 4-byte
    // word.
    for (int length = 0; length < full.size(); length += (length < 200 ? 1 : 7)) {
        ASSERT_FALSE(LoadBytes(full.left(length))) << "length " << length;
    }
    // The log gathers messages from the whole loop. Very short pieces fail for other reasons, so
    // it is enough that this one appears somewhere.
    EXPECT_TRUE(log.Contains("Truncated 'MemoryBlock' profile"));
}

TEST(ProfileFileTest, SizeFieldFarBeyondTheDataIsRefusedCheaply)
{
    // The size field now claims almost 4 GB for 188 bytes of data. The refusal must come with a
    // message and without memory being reserved for the claim.
    QByteArray b = ValidSmall();
    b.replace(0, 4, Bytes().u32(0xFFFFFF00).data());
    MessageCapture log;
    EXPECT_FALSE(LoadBytes(b));
    EXPECT_FALSE(log.Messages().isEmpty());
    b.replace(0, 4, Bytes().u32(0x0FFFFF00).data());
    EXPECT_FALSE(LoadBytes(b)); // within the cap, but the data is not there
}

// Table entries may share bytes, but not so many that the profile would copy one block again
// and again; a signature listed twice keeps its last entry.
TEST(ProfileFileTest, SharedBytesStayInProportion)
{
    QByteArray block = Bytes().base("blob").data();
    block.append(QByteArray(4000, '\x11'));
    // The two descriptions have different texts, so the result shows which of the entries was
    // kept.
    QByteArray b = BuildProfile({{Sig4("u000"), block}, {Sig4("desc"), TextTag("first")}, {Sig4("desc"), TextTag("second")}});
    const cProfile::ptr_t p = LoadBytes(b);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->FindTag<QString>(Sig::desc), QStringLiteral("second"));

    // 2000 entries over the same 4 KB block: 8 MB of copies from a 30 KB profile.
    const int entries = 2000;
    Bytes table;
    table.u32(uint32_t(entries));
    // The table takes 4 + 24000 bytes after the header, so the block starts at 24132.
    const uint32_t blockAt = 128 + 4 + 12 * entries;
    // The signatures differ from one another, so no entry replaces an earlier one. All of them
    // give the same offset and size.
    for (int i = 0; i < entries; ++i)
        table.u32(0x75000000u + uint32_t(i)).u32(blockAt).u32(uint32_t(block.size()));
    // The header comes from the profile that loaded above, and its size field is corrected to
    // 28140. Each entry taken alone lies within the file, so the sum of the sizes, about 8 million
    // bytes, is the reason left for refusing.
    QByteArray hostile = b.left(128) + table.data() + block;
    hostile.replace(0, 4, Bytes().u32(uint32_t(hostile.size())).data());
    MessageCapture log;
    EXPECT_FALSE(LoadBytes(hostile));
    EXPECT_TRUE(log.Contains("Corrupted 'MemoryBlock' profile structure"));
}

TEST(ProfileFileTest, TrailingBytesAfterTheProfileAreIgnored)
{
    QByteArray b = ValidSmall();
    // The size field still says 188 while the data is now 252 bytes long. The reader goes by the
    // field.
    b.append(QByteArray(64, '\x55'));
    const cProfile::ptr_t p = LoadBytes(b);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->FindTag<QString>(Sig::desc), QStringLiteral("abc"));
}

} // namespace
