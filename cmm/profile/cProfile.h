#pragma once

#include "ICCSignatures.h"
#include "cmm/colour/mat33real_t.h"
#include "cmm/colour/sCIEXYZ.h"
#include "cmm/colour/sCIExyY.h"

#include "base/RefCounted.h"
#include "base/SmartPtr.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <set>

class QBuffer;
class QDataStream;

namespace Nurvo::CMM {

class cGammaTable;
class cLUT;

// Direction in which a profile serves a transform (the column of the intent-to-tag table).
enum eUsedDirection : int { eUsedAsInput = 0, eUsedAsOutput = 1, eUsedAsProof = 2 };

// An ICC profile in memory: the header as typed members, one decoded object per tag (owned
// through the tag classes, so the untyped map never needs to know the type) and the media
// white and black points derived from the tags. Built on one thread (constructor, SetTag,
// Load, built-in constructors), then shared read-only through ptr_t; only Save still writes,
// the ID of a version 4 profile, so one such profile must not be saved by two threads at once.
class cProfile : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<cProfile>;
    using TagMap = std::map<icTagSignature, void*>;

    cProfile();
    ~cProfile() override;
    cProfile(const cProfile&) = delete;
    cProfile& operator=(const cProfile&) = delete;

    // Takes ownership of an object made by the tag class of the signature; a present tag is
    // destroyed first. Unless loading, 'wtpt', 'bkpt' and 'chad' refresh the derived points.
    void SetTag(icTagSignature signature, void* object, bool loading);
    // Stores a copy of the value (T = QString, sCIEXYZ, mat33real_t, cGammaTable, cLUT,
    // QDateTime) and refreshes the derived points. The type must be the tag class's type.
    template <class T>
    void SetTag(icTagSignature signature, const T& value);
    // 'chrm': stores a copy of the primaries the pointer addresses.
    void SetTag(icTagSignature signature, const sCIExyYTriple* primaries);
    void SetTag(icTagSignature signature, sCIExyYTriple* primaries)
    {
        SetTag(signature, static_cast<const sCIExyYTriple*>(primaries));
    }
    // The stored object as a T, or null when absent or of another tag class. A tag that could
    // not be decoded on loading is held as a QByteArray whatever its signature.
    template <class T>
    const T* FindTag(icTagSignature signature) const;
    bool HasTag(icTagSignature signature) const { return m_tags.count(signature) != 0; }
    const TagMap& Tags() const { return m_tags; }

    // -1 (0xFFFFFFFF) refreshes both points.
    void InitMemberTags(icTagSignature signature);
    bool TakeColorants(sCIEXYZTriple& colorants) const;
    void SetRenderingIntent(icRenderingIntent intent) { renderingIntent = intent; }
    // Always true: 'chad', else Bradford from the media white to the illuminant for
    // monitors (or flag bit 0), else the identity.
    bool ChromaticAdaptationMatrix(mat33real_t& result) const;
    bool IsVersion4() const { return version >= kVersion4; }

    // Reading: from a file, a memory block or a big-endian stream whose device position 0 is
    // the profile's first byte. False, with a critical message, for anything damaged; a
    // profile that failed to load must be discarded.
    bool Load(const QString& path);
    bool Load(const unsigned char* data, unsigned long size);
    bool Load(QDataStream& stream, QString name);
    // Writing into a buffer (opened ReadWrite | Truncate; closed on failure) or into a
    // readable, writable, seekable big-endian stream starting at device position 0.
    bool Save(QBuffer& buffer) const;
    bool Save(QDataStream& stream) const;

    // Built-in profiles; an empty holder on failure. Every argument may be null; `curves`
    // points at three curves (red, green, blue).
    static ptr_t CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves);
    static ptr_t CreateXYZ();
    static ptr_t CreateLab(const sCIExyY* white);
    static ptr_t CreateGray(const sCIExyY* white, const cGammaTable* curve);
    static ptr_t Create_sRGB();
    // Read from the resource ":/profile/cmyk.icc".
    static ptr_t Create_CMYK();

    // Whether the profile has the tag for the intent and direction, or else is a
    // matrix-shaper; a device link supports exactly its header intent.
    bool IsIntentSupported(icRenderingIntent intent, eUsedDirection direction) const;
    // RGB with the three colorants and TRCs, or gray with 'kTRC'.
    bool IsMatrixShaper() const;
    // The LUT tag the table gives for intent (0..3) and direction (0..2), or 0.
    static icTagSignature IntentTag(icRenderingIntent intent, int direction);

    icProfileClassSignature deviceClass = 0xFFFFFFFF;
    icColorSpaceSignature colorSpace = Sig::RGB;
    icColorSpaceSignature pcs = Sig::XYZ;
    icRenderingIntent renderingIntent = 0;
    sCIEXYZ illuminant = kD50XYZ;
    sCIEXYZ mediaWhitePoint = kD50XYZ;
    sCIEXYZ mediaBlackPoint;
    uint32_t version = 0x02300000;
    uint32_t flags = 0;
    uint32_t attributes = 0;
    icSignature cmmId = Sig::Nurvo;
    icPlatformSignature platform = Sig::Apple;
    icSignature manufacturer = Sig::Nurvo;
    uint32_t model = 0;
    icSignature creator = Sig::Nurvo;
    QDateTime created;
    // Written by Save for version 4 profiles.
    mutable uint8_t profileId[16] = {};

    // True when the tag is held as the raw block it was read as (its decoding failed).
    bool IsRawTag(icTagSignature signature) const { return m_rawTags.count(signature) != 0; }

private:
    int ClassOfEntry(icTagSignature signature) const;
    void DestroyTag(icTagSignature signature, void* object);
    void SetRawTag(icTagSignature signature, QByteArray* block);
    bool LoadTags(const QByteArray& data, const QString& name);

    TagMap m_tags;
    // Signatures whose object is a raw block although their tag class decodes.
    std::set<icTagSignature> m_rawTags;
};

} // namespace Nurvo::CMM
