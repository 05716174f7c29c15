// Every profile that Debian's colord-data and icc-profiles-free install loads, reads as
// exiftool reads it, and survives writing and reading again. Skipped where the folder or
// exiftool is missing; CI installs both.
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"

#include "ProfileTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {

const char* const kFolder = "/usr/share/color/icc";

QStringList InstalledProfiles()
{
    QStringList files;
    QDirIterator it(QString::fromLatin1(kFolder), {QStringLiteral("*.icc"), QStringLiteral("*.icm")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The name filters are case sensitive on Linux; take '.ICC' / '.ICM' too.
    QDirIterator upper(QString::fromLatin1(kFolder), {QStringLiteral("*.ICC"), QStringLiteral("*.ICM")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (upper.hasNext())
        files << upper.next();
    // The directory iterator promises no order. Sorting gives the files a stable order, so
    // failures show up in the same sequence from run to run.
    files.sort();
    return files;
}

// exiftool's reading of each file: the first value of each tag, numbers unformatted (-n). One
// run reads them all (a run a file cost a second and a half of Perl's start each); it heads
// each file's lines with "======== <file>" when there are several.
QHash<QString, QHash<QString, QString>> ExifTool(const QString& exiftool, const QStringList& files)
{
    // Runs exiftool over the whole list and splits its output into one table of tag names and
    // values per file. A run that fails to start or times out yields few or no entries, which the
    // caller notices as an empty table.
    QProcess proc;
    // -args prints each tag as -Name=value, the form the loop below parses. -a also prints
    // repeated tags, and the charset option matches the UTF-8 decoding of the lines.
    proc.start(exiftool, QStringList{QStringLiteral("-a"), QStringLiteral("-args"), QStringLiteral("-n"),
                                     QStringLiteral("-charset"), QStringLiteral("UTF8"),
                                     QStringLiteral("-ICC-header:all"), QStringLiteral("-ICC_Profile:all")}
                             + files);
    proc.waitForFinished(120000);
    QHash<QString, QHash<QString, QString>> read;
    // A single file gets no heading, so its table is chosen in advance. With several files the
    // pointer stays null until the first heading. It points into the hash and an insertion there
    // can move the entries, so it is set anew whenever a file is added.
    QHash<QString, QString>* values = files.size() == 1 ? &read[files.front()] : nullptr;
    const QList<QByteArray> lines = proc.readAllStandardOutput().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("======== "))) {
            // The heading mark is eight equals signs and a blank, so the file name starts at
            // position 9.
            values = &read[line.mid(9)];
            continue;
        }
        if (!values || !line.startsWith(QLatin1Char('-')))
            continue;
        // Cuts at the first equals sign, so a value may contain more of them. In
        // "-ProfileCopyright=a=b" the sign is at 17, which gives the 16 letters of the key and the
        // value "a=b".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.mid(1, eq - 1);
        // Repeated names can occur because of -a. The first value stays and later ones are
        // dropped.
        if (!values->contains(key))
            values->insert(key, line.mid(eq + 1));
    }
    return read;
}

// A signature as exiftool prints it with -n: its characters without NULs and trailing blanks.
QString SigText(uint32_t sig)
{
    // Reads the four bytes from the highest down. 0x52474220 gives "RGB" once the trailing blank
    // is cut, and a signature of zero gives an empty string.
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((sig >> shift) & 0xFF);
        if (c)
            s += QLatin1Char(c);
    }
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Splits a blank-separated list into doubles. Empty text gives an empty vector and a word that is
// no number gives 0, so callers check the size before they index.
std::vector<double> Numbers(const QString& text)
{
    std::vector<double> v;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        v.push_back(part.toDouble());
    return v;
}

// Compares an XYZ tag with exiftool's three numbers. The tag has to be present on both sides or
// absent on both. A failed ASSERT leaves just this helper, and the calling test goes on with its
// next tag.
void ExpectXYZ(const QHash<QString, QString>& tool, const char* key, const sCIEXYZ* xyz)
{
    if (!tool.contains(QLatin1String(key))) {
        EXPECT_EQ(xyz, nullptr) << key;
        return;
    }
    ASSERT_NE(xyz, nullptr) << key;
    const std::vector<double> v = Numbers(tool.value(QLatin1String(key)));
    ASSERT_EQ(v.size(), 3u) << key;
    EXPECT_NEAR(xyz->X, v[0], 1e-4) << key;
    EXPECT_NEAR(xyz->Y, v[1], 1e-4) << key;
    EXPECT_NEAR(xyz->Z, v[2], 1e-4) << key;
}

class InstalledProfilesTest : public ::testing::Test
{
protected:
    // A skip here ends SetUp and keeps the test body from running, so the tests can rely on
    // m_files having at least one entry.
    void SetUp() override
    {
        if (!QDir(QString::fromLatin1(kFolder)).exists())
            GTEST_SKIP() << kFolder << " is absent (install colord-data and icc-profiles-free)";
        m_files = InstalledProfiles();
        if (m_files.isEmpty())
            GTEST_SKIP() << "no profiles under " << kFolder;
    }
    QStringList m_files;
};

TEST_F(InstalledProfilesTest, LoadAndAgreeWithExifTool)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool not installed (libimage-exiftool-perl)";
    const QHash<QString, QHash<QString, QString>> read = ExifTool(exiftool, m_files);
    for (const QString& file : m_files) {
        SCOPED_TRACE(file.toStdString());
        cProfile p;
        ASSERT_TRUE(p.Load(file));
        const QHash<QString, QString> t = read.value(file);
        // An empty table means exiftool said nothing about this file. Stopping here avoids a long
        // row of misleading mismatches.
        ASSERT_FALSE(t.isEmpty());

        EXPECT_EQ(SigText(p.cmmId), t.value("ProfileCMMType"));
        // exiftool's raw version is the upper half of the header field as a decimal number.
        // Version 2.1, 0x02100000, becomes 0x0210 and prints as 528.
        EXPECT_EQ(QString::number(p.version >> 16), t.value("ProfileVersion"));
        EXPECT_EQ(SigText(p.deviceClass), t.value("ProfileClass"));
        EXPECT_EQ(SigText(p.colorSpace), t.value("ColorSpaceData"));
        EXPECT_EQ(SigText(p.pcs), t.value("ProfileConnectionSpace"));
        // A header date that is no date (Ghostscript's profiles have zeros, or year 0 and day 0)
        // is held as none; exiftool prints its numbers as they stand.
        const QString format = QStringLiteral("yyyy:MM:dd HH:mm:ss");
        const QString date = t.value("ProfileDateTime");
        // An invalid QDateTime formats as an empty string, so a header without a usable date must
        // give exactly that.
        EXPECT_EQ(p.created.toString(format), QDateTime::fromString(date, format).isValid() ? date : QString());
        EXPECT_EQ(SigText(p.platform), t.value("PrimaryPlatform"));
        EXPECT_EQ(QString::number(p.flags), t.value("CMMFlags"));
        EXPECT_EQ(SigText(p.manufacturer), t.value("DeviceManufacturer"));
        EXPECT_EQ(SigText(p.model), t.value("DeviceModel"));
        // exiftool prints this field as more than one number. The first is the one that
        // p.attributes must match.
        EXPECT_EQ(QString::number(p.attributes), t.value("DeviceAttributes").split(QLatin1Char(' ')).value(0));
        EXPECT_EQ(QString::number(p.renderingIntent), t.value("RenderingIntent"));
        EXPECT_EQ(SigText(p.creator), t.value("ProfileCreator"));
        // The ID is compared as decimal bytes joined by blanks, the way exiftool prints it with
        // -n.
        QStringList id;
        for (uint8_t b : p.profileId)
            id << QString::number(b);
        EXPECT_EQ(id.join(QLatin1Char(' ')), t.value("ProfileID"));
        const std::vector<double> illuminant = Numbers(t.value("ConnectionSpaceIlluminant"));
        ASSERT_EQ(illuminant.size(), 3u);
        EXPECT_NEAR(p.illuminant.X, illuminant[0], 1e-4);
        EXPECT_NEAR(p.illuminant.Y, illuminant[1], 1e-4);
        EXPECT_NEAR(p.illuminant.Z, illuminant[2], 1e-4);

        // exiftool drops trailing blanks from the texts it prints.
        auto shown = [](QString s) {
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
            return s;
        };
        const QString* desc = p.FindTag<QString>(Sig::desc);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(shown(*desc), t.value("ProfileDescription"));
        if (const QString* cprt = p.FindTag<QString>(Sig::cprt))
            EXPECT_EQ(shown(*cprt), t.value("ProfileCopyright"));
        else
            EXPECT_FALSE(t.contains("ProfileCopyright"));

        ExpectXYZ(t, "MediaWhitePoint", p.FindTag<sCIEXYZ>(Sig::wtpt));
        ExpectXYZ(t, "MediaBlackPoint", p.FindTag<sCIEXYZ>(Sig::bkpt));
        ExpectXYZ(t, "RedMatrixColumn", p.FindTag<sCIEXYZ>(Sig::rXYZ));
        ExpectXYZ(t, "GreenMatrixColumn", p.FindTag<sCIEXYZ>(Sig::gXYZ));
        ExpectXYZ(t, "BlueMatrixColumn", p.FindTag<sCIEXYZ>(Sig::bXYZ));
        if (const mat33real_t* chad = p.FindTag<mat33real_t>(Sig::chad)) {
            // Nine numbers in row order: index 5 is row 1, column 2.
            const std::vector<double> v = Numbers(t.value("ChromaticAdaptation"));
            ASSERT_EQ(v.size(), 9u);
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(chad->m[i / 3][i % 3], v[size_t(i)], 1e-4) << "chad " << i;
        } else {
            EXPECT_FALSE(t.contains("ChromaticAdaptation"));
        }
    }
}

// Compares two tables by shape, by grid and then by what they compute. The shape checks come first
// because the evaluation below uses the channel counts of a for both tables.
void ExpectSameLUT(const cLUT& a, const cLUT& b)
{
    ASSERT_EQ(a.IsValid(), b.IsValid());
    ASSERT_EQ(a.Inputs(), b.Inputs());
    ASSERT_EQ(a.Outputs(), b.Outputs());
    EXPECT_EQ(a.GridTable(), b.GridTable());
    if (!a.IsValid())
        return;
    // The fixed seed gives the same 300 random inputs on each run, so a failure can be repeated.
    std::mt19937 rng(1);
    for (int trial = 0; trial < 300; ++trial) {
        // ICC colour spaces go up to 15 colours, so 16 slots are enough for inputs and outputs.
        uint16_t in[16], oa[16], ob[16];
        for (int k = 0; k < a.Inputs(); ++k)
            in[k] = uint16_t(rng());
        a.Eval(in, oa);
        b.Eval(in, ob);
        for (int k = 0; k < a.Outputs(); ++k)
            ASSERT_EQ(oa[k], ob[k]);
    }
}

// Takes each file through two cycles: original bytes to p, p to written, written to q, and q to
// bytes again. The first cycle may change the encoding of decoded tags, so it is judged by their
// values. The second must reproduce the bytes exactly.
TEST_F(InstalledProfilesTest, SaveAndLoadKeepsEveryTag)
{
    for (const QString& file : m_files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        const cProfile::ptr_t p = LoadBytes(original);
        ASSERT_TRUE(p);
        const QByteArray written = SaveBytes(*p);
        ASSERT_FALSE(written.isEmpty());
        const cProfile::ptr_t q = LoadBytes(written);
        ASSERT_TRUE(q);
        ASSERT_EQ(q->Tags().size(), p->Tags().size());
        EXPECT_EQ(q->version, p->version);
        EXPECT_EQ(q->colorSpace, p->colorSpace);
        EXPECT_EQ(q->created, p->created);
        // FindTag gives null when the tag holds another type, so the chain below finds the branch
        // that fits the stored object. A type without a branch, such as a date, gets just the
        // presence check.
        for (const auto& [sig, object] : p->Tags()) {
            SCOPED_TRACE(SigText(sig).toStdString());
            ASSERT_TRUE(q->HasTag(sig));
            if (const QByteArray* raw = p->FindTag<QByteArray>(sig)) {
                // Tags the engine does not decode are written back byte for byte.
                EXPECT_EQ(*q->FindTag<QByteArray>(sig), *raw);
                // Looks at the files themselves as well, so an error made alike in reading and
                // writing cannot hide.
                EXPECT_EQ(TagBytes(written, sig), TagBytes(original, sig));
            } else if (const QString* s = p->FindTag<QString>(sig)) {
                EXPECT_EQ(*q->FindTag<QString>(sig), *s);
            } else if (const sCIEXYZ* x = p->FindTag<sCIEXYZ>(sig)) {
                // One step of the s15Fixed16 format is 1/65536, so a value may move by one step
                // through rounding.
                EXPECT_NEAR(q->FindTag<sCIEXYZ>(sig)->X, x->X, 1.0 / 65536);
                EXPECT_NEAR(q->FindTag<sCIEXYZ>(sig)->Y, x->Y, 1.0 / 65536);
                EXPECT_NEAR(q->FindTag<sCIEXYZ>(sig)->Z, x->Z, 1.0 / 65536);
            } else if (const cGammaTable* c = p->FindTag<cGammaTable>(sig)) {
                // Curves are compared entry by entry without tolerance.
                EXPECT_EQ(q->FindTag<cGammaTable>(sig)->table, c->table);
            } else if (const cLUT* l = p->FindTag<cLUT>(sig)) {
                ExpectSameLUT(*l, *q->FindTag<cLUT>(sig));
            } else if (const mat33real_t* m = p->FindTag<mat33real_t>(sig)) {
                for (int i = 0; i < 9; ++i)
                    EXPECT_EQ(q->FindTag<mat33real_t>(sig)->m[i / 3][i % 3], m->m[i / 3][i % 3]);
            } else if (const sCIExyYTriple* t = p->FindTag<sCIExyYTriple>(sig)) {
                EXPECT_EQ(q->FindTag<sCIExyYTriple>(sig)->green.x, t->green.x);
                EXPECT_EQ(q->FindTag<sCIExyYTriple>(sig)->blue.y, t->blue.y);
            }
        }
        // A second cycle changes nothing more.
        EXPECT_EQ(SaveBytes(*q), written);
    }
}

} // namespace
