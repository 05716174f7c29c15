/*
 * Converts the body of a profile tag to and from a heap object, one load and save pair per tag
 * class. TagClassOf maps a signature to its class, and TagClassAction picks the object type and
 * hands the action to Dispatch, which copies, destroys, loads or saves through untyped pointers.
 * Loaders and savers share the sTagIO, whose stream, size and signature steer them. Objects from
 * create and load belong to the caller and must be destroyed under the same class, since the
 * pointer carries no type.
 */
#include "Tag2ClassAction.h"

#include "TagBase.h"
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"
#include "cmm/profile/icHeader.h"
#include "cmm/colour/mat33real_t.h"
#include "cmm/colour/sCIEXYZ.h"
#include "cmm/colour/sCIExyY.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <initializer_list>

namespace Nurvo::CMM {

namespace {

// ---- text: 'text', 'desc', 'mluc' ---------------------------------------------------------

constexpr uint16_t kLanguageEn = 0x656E; // 'en'
constexpr uint16_t kCountryUS = 0x5553;  // 'US'
// A longer string is cut to this many bytes, 10240 UTF-16 units, and not rejected.
constexpr uint32_t kMlucMaxBytes = 20480;

// Returns a new string, or null when the type is not accepted or a plain or descriptive text is
// malformed. Damage in an 'mluc' tag past its two header words gives an empty string instead, so
// such a tag still loads.
QString* LoadText(sTagIO& io)
{
    QDataStream& s = *io.stream;
    const icTagTypeSignature type = ReadTagBase(io, {Sig::textType, Sig::cprt, Sig::descType, Sig::mlucType});
    if (!type)
        return nullptr;

    if (type == Sig::textType || type == Sig::cprt) {
        // The size counts the 8 bytes of the type base, so 8 means there is no text at all.
        if (io.size == 8)
            return new QString();
        QByteArray bytes(int(io.size - 8), '\0');
        if (io.size < 8 || s.readRawData(bytes.data(), bytes.size()) != bytes.size()) {
            FailTag(s, "Invalid plane text structure\n");
            return nullptr;
        }
        return new QString(DecodeTagText(bytes));
    }

    if (type == Sig::descType) {
        uint32_t count = 0;
        s >> count;
        // 12 is the type base plus the count word. Testing the size first keeps io.size - 12 from
        // wrapping; a tag of 20 bytes allows a count of up to 8.
        if (s.status() != QDataStream::Ok || io.size < 12 || count > io.size - 12) {
            FailTag(s, "Invalid TextDescriptionType structure\n");
            return nullptr;
        }
        if (count == 0)
            return new QString();
        QByteArray bytes(int(count), '\0');
        if (s.readRawData(bytes.data(), bytes.size()) != bytes.size()) {
            FailTag(s, "Invalid TextDescriptionType structure\n");
            return nullptr;
        }
        // Only the first, counted string is used; the Unicode and ScriptCode parts behind it are
        // left unread.
        return new QString(DecodeTagText(bytes));
    }

    // 'mluc': the en-US record, else the last 'en' record, else the first record.
    uint32_t records = 0;
    uint32_t recordSize = 0;
    s >> records >> recordSize;
    if (s.status() != QDataStream::Ok)
        return nullptr;
    // The records start at byte 16, after the type base and the two header words. The product is
    // taken in 64 bits because a large record count would wrap in 32 and pass the test.
    if (recordSize != 12 || records == 0 || uint64_t(records) * 12 + 16 > io.size)
        return new QString();
    uint32_t chosenLength = 0;
    uint32_t chosenOffset = 0;
    for (uint32_t r = 0; r < records; ++r) {
        uint16_t language = 0, country = 0;
        uint32_t length = 0, offset = 0;
        s >> language >> country >> length >> offset;
        if (r == 0 || language == kLanguageEn) {
            chosenLength = length;
            chosenOffset = offset;
            if (country == kCountryUS)
                break;
        }
    }
    if (s.status() != QDataStream::Ok || chosenLength == 0 || chosenOffset == 0)
        return new QString();
    // Clearing the lowest bit keeps whole 16-bit units: a length of 7 reads 6 bytes, or 3 units.
    const uint32_t bytes = std::min(chosenLength, kMlucMaxBytes) & ~1u;
    // The offset counts from the start of the tag and goes to seek unchanged, so position 0 of the
    // device must be the first byte of the tag.
    if (uint64_t(chosenOffset) + bytes > io.size || !s.device()->seek(chosenOffset))
        return new QString();
    QString text;
    text.resize(int(bytes / 2));
    for (int i = 0; i < text.size(); ++i) {
        uint16_t unit = 0;
        s >> unit;
        text[i] = QChar(unit);
    }
    if (s.status() != QDataStream::Ok)
        return new QString();
    // Some writers count a terminating NUL into the string, as the other text types end there.
    const int end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return new QString(text);
}

// 'targ' is plain text in every version and 'cprt' only before version 4; other text becomes
// 'mluc' in version 4 and 'desc' before it. Without a profile the older forms are written.
bool SaveText(sTagIO& io, const QString& text)
{
    QDataStream& s = *io.stream;
    const bool v4 = io.profile && io.profile->IsVersion4();
    icTagTypeSignature type;
    if (io.signature == Sig::targ || (!v4 && io.signature == Sig::cprt))
        type = Sig::textType;
    else
        type = v4 ? Sig::mlucType : Sig::descType;
    if (!WriteTagBase(io, type))
        return false;

    if (type == Sig::textType) {
        const QByteArray bytes = EncodeTagText(text);
        // No length is stored here: LoadText derives it from the tag size.
        s.writeRawData(bytes.constData(), bytes.size());
        s << uint8_t(0);
    } else if (type == Sig::descType) {
        const QByteArray bytes = EncodeTagText(text);
        // The count includes the terminating NUL written after the bytes.
        s << uint32_t(bytes.size() + 1);
        s.writeRawData(bytes.constData(), bytes.size());
        s << uint8_t(0);
        // Unicode language and count, ScriptCode code and count, 67 bytes of Macintosh text.
        const char zeros[78] = {};
        // 4 + 4 bytes for Unicode, 2 + 1 for ScriptCode and the 67 of text make 78.
        s.writeRawData(zeros, 78);
    } else {
        // One record of 12 bytes. The length is in bytes, 8 for a text of four units, and the
        // string starts at 28: 8 of type base, 8 of header and 12 of record.
        s << uint32_t(1) << uint32_t(12) << kLanguageEn << kCountryUS
          << uint32_t(2 * text.size()) << uint32_t(28);
        for (QChar c : text)
            s << uint16_t(c.unicode());
    }
    return s.status() == QDataStream::Ok;
}

// ---- XYZ -----------------------------------------------------------------------------------

sCIEXYZ* LoadXYZ(sTagIO& io)
{
    // Both type signatures are accepted on reading, but SaveXYZ writes only XYZType, so a tag read
    // with the other one changes its type when saved.
    if (!ReadTagBase(io, {Sig::XYZType, Sig::XYZTypeBroken}))
        return nullptr;
    icXYZNumber n;
    *io.stream >> n;
    // Checked before the allocation, so a failed read leaves nothing to free.
    if (io.stream->status() != QDataStream::Ok)
        return nullptr;
    auto* xyz = new sCIEXYZ;
    Set(*xyz, n);
    return xyz;
}

bool SaveXYZ(sTagIO& io, const sCIEXYZ& xyz)
{
    if (!WriteTagBase(io, Sig::XYZType))
        return false;
    icXYZNumber n;
    Set(n, xyz);
    *io.stream << n;
    return io.stream->status() == QDataStream::Ok;
}

// ---- adaptation matrix ('sf32') --------------------------------------------------------------

mat33real_t* LoadMatrix(sTagIO& io)
{
    if (!ReadTagBase(io, {Sig::sf32Type}))
        return nullptr;
    // Nine 4-byte numbers after the 8-byte base need 44 bytes. Up to 11 surplus bytes are
    // tolerated; at 56 there would be room for a fourth row of three.
    if (io.size < 44 || io.size > 55) {
        FailTag(*io.stream, "Bad array size of %lu entries.\n", (unsigned long)(io.size / 12));
        return nullptr;
    }
    auto* m = new mat33real_t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row by row, the order SaveMatrix writes.
            int32_t v = 0;
            *io.stream >> v;
            m->m[i][j] = FromS15Fixed16(v);
        }
    if (io.stream->status() != QDataStream::Ok) {
        delete m;
        return nullptr;
    }
    return m;
}

bool SaveMatrix(sTagIO& io, const mat33real_t& m)
{
    if (!WriteTagBase(io, Sig::sf32Type))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            *io.stream << ToS15Fixed16(m.m[i][j]);
    return io.stream->status() == QDataStream::Ok;
}

// ---- chromaticity ------------------------------------------------------------------------------

sCIExyYTriple* LoadChromaticity(sTagIO& io)
{
    QDataStream& s = *io.stream;
    if (!ReadTagBase(io, {Sig::chrmType}))
        return nullptr;
    uint16_t channels = 0, colorant = 0;
    s >> channels >> colorant;
    if (s.status() != QDataStream::Ok)
        return nullptr;
    // The object holds exactly red, green and blue, so another count cannot be represented. The
    // colorant word is read to advance the stream and then dropped; SaveChromaticity writes 0 in
    // its place.
    if (channels != 3) {
        FailTag(s, "Bad channels count %d.\n", int(channels));
        return nullptr;
    }
    auto* t = new sCIExyYTriple;
    for (sCIExyY* p : {&t->red, &t->green, &t->blue}) {
        int32_t x = 0, y = 0;
        s >> x >> y;
        p->x = FromS15Fixed16(x);
        p->y = FromS15Fixed16(y);
        // The tag stores only x and y, so Y is set to 1 here and ignored on saving.
        p->Y = 1.0f;
    }
    // A QDataStream keeps its error status until it is reset, so one test after the loop covers
    // all six reads.
    if (s.status() != QDataStream::Ok) {
        delete t;
        return nullptr;
    }
    return t;
}

bool SaveChromaticity(sTagIO& io, const sCIExyYTriple& t)
{
    if (!WriteTagBase(io, Sig::chrmType))
        return false;
    *io.stream << uint16_t(3) << uint16_t(0);
    for (const sCIExyY* p : {&t.red, &t.green, &t.blue})
        *io.stream << ToS15Fixed16(p->x) << ToS15Fixed16(p->y);
    return io.stream->status() == QDataStream::Ok;
}

// ---- date and time -----------------------------------------------------------------------------

QDateTime* LoadDateTime(sTagIO& io)
{
    if (!ReadTagBase(io, {Sig::dtimType}))
        return nullptr;
    icDateTimeNumber d;
    *io.stream >> d;
    if (io.stream->status() != QDataStream::Ok)
        return nullptr;
    auto* dt = new QDateTime;
    Set(*dt, d);
    return dt;
}

bool SaveDateTime(sTagIO& io, const QDateTime& dt)
{
    if (!WriteTagBase(io, Sig::dtimType))
        return false;
    icDateTimeNumber d;
    Set(d, dt);
    *io.stream << d;
    return io.stream->status() == QDataStream::Ok;
}

// ---- curves and LUTs ---------------------------------------------------------------------------

cGammaTable* LoadCurve(sTagIO& io)
{
    auto* c = new cGammaTable;
    // The table reads its own type base, so ReadTagBase is not called here; the same holds for
    // LoadLUT.
    if (!c->Load(io)) {
        delete c;
        return nullptr;
    }
    return c;
}

cLUT* LoadLUT(sTagIO& io)
{
    auto* lut = new cLUT;
    if (!lut->Load(io)) {
        delete lut;
        return nullptr;
    }
    // Runs only after a successful load, as it works on the loaded object.
    lut->CalcEvaluators();
    return lut;
}

// ---- unknown: the whole tag as read ------------------------------------------------------------

QByteArray* LoadUnknown(sTagIO& io, unsigned long size)
{
    // The length comes from the size argument and not from io.size, so a caller that fills in only
    // io.size ends here, and qFatal ends the program.
    if (size == 0)
        qFatal("create_sUnknownTag: Block size not defined\n");
    QByteArray bytes(int(size), '\0');
    if (io.stream->readRawData(bytes.data(), bytes.size()) != bytes.size())
        return nullptr;
    return new QByteArray(bytes);
}

// Writes no type base, because LoadUnknown keeps the tag from its first byte, type included; the
// bytes go back as they came.
bool SaveUnknown(sTagIO& io, const QByteArray& bytes)
{
    return io.stream->writeRawData(bytes.constData(), bytes.size()) == bytes.size()
        && io.stream->status() == QDataStream::Ok;
}

// One row of the dispatch table per class; T is the class's object type.
template <class T>
struct TagClass
{
    static void* Create(void* from) { return new T(*static_cast<const T*>(from)); }
    static void Destroy(void* object) { delete static_cast<T*>(object); }
};

// The argument depends on the action: the object to copy for create, the object to delete for
// destroy, and an sTagIO, which must not be null, for load and save. A successful save returns
// io->object merely as a sign of success; it passes no ownership.
template <class T, class LoadFn, class SaveFn>
void* Dispatch(eTagAction action, void* argument, unsigned long size, LoadFn load, SaveFn save)
{
    switch (action) {
    case TagActionCreate:
        return argument ? TagClass<T>::Create(argument) : nullptr;
    case TagActionDestroy:
        TagClass<T>::Destroy(argument);
        return nullptr;
    case TagActionLoad: {
        auto* io = static_cast<sTagIO*>(argument);
        // A size already set in the sTagIO wins over the argument. Most loaders see the size only
        // through this field.
        if (io->size == 0)
            io->size = uint32_t(size);
        return load(*io, size);
    }
    case TagActionSave: {
        auto* io = static_cast<sTagIO*>(argument);
        if (!io->object)
            return nullptr;
        return save(*io, *static_cast<const T*>(io->object)) ? io->object : nullptr;
    }
    }
    return nullptr;
}

} // namespace

eTagClass TagClassOf(icTagSignature sig)
{
    switch (sig) {
    case Sig::desc: case Sig::dmnd: case Sig::dmdd: case Sig::cprt: case Sig::vued: case Sig::targ:
        return TagClassText;
    case Sig::rXYZ: case Sig::gXYZ: case Sig::bXYZ: case Sig::wtpt: case Sig::bkpt:
        return TagClassXYZ;
    case Sig::chad:
        return TagClassMatrix;
    case Sig::rTRC: case Sig::gTRC: case Sig::bTRC: case Sig::kTRC:
        return TagClassCurve;
    case Sig::A2B0: case Sig::A2B1: case Sig::A2B2: case Sig::B2A0: case Sig::B2A1: case Sig::B2A2:
    case Sig::pre0: case Sig::pre1: case Sig::pre2: case Sig::gamt:
        return TagClassLUT;
    case Sig::chrm:
        return TagClassChromaticity;
    case Sig::calt:
        return TagClassDateTime;
    default:
        // An unlisted signature is kept as raw bytes, so its tag survives a load and save without
        // being understood.
        return TagClassUnknown;
    }
}

void* Tag2ClassAction(icTagSignature signature, eTagAction action, void* argument, unsigned long size)
{
    return TagClassAction(TagClassOf(signature), action, argument, size);
}

// T must be the type that the class's loader allocates, because Dispatch casts the loader's void
// pointer back to T when copying, saving and destroying. The lambdas give all loaders one
// signature; only LoadUnknown uses the size. A class outside the list yields null.
void* TagClassAction(eTagClass tagClass, eTagAction action, void* argument, unsigned long size)
{
    switch (tagClass) {
    case TagClassText:
        return Dispatch<QString>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadText(io); }, SaveText);
    case TagClassXYZ:
        return Dispatch<sCIEXYZ>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadXYZ(io); }, SaveXYZ);
    case TagClassMatrix:
        return Dispatch<mat33real_t>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadMatrix(io); }, SaveMatrix);
    case TagClassCurve:
        return Dispatch<cGammaTable>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadCurve(io); },
            [](sTagIO& io, const cGammaTable& c) { return c.Save(io); });
    case TagClassLUT:
        return Dispatch<cLUT>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadLUT(io); },
            [](sTagIO& io, const cLUT& l) { return l.Save(io); });
    case TagClassChromaticity:
        return Dispatch<sCIExyYTriple>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadChromaticity(io); }, SaveChromaticity);
    case TagClassDateTime:
        return Dispatch<QDateTime>(action, argument, size,
            [](sTagIO& io, unsigned long) -> void* { return LoadDateTime(io); }, SaveDateTime);
    case TagClassUnknown:
        return Dispatch<QByteArray>(action, argument, size,
            [](sTagIO& io, unsigned long n) -> void* { return LoadUnknown(io, n); }, SaveUnknown);
    }
    return nullptr;
}

} // namespace Nurvo::CMM
