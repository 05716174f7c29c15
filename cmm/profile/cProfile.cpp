/*
 * Keeps a profile's tags in a map from signature to an untyped pointer that the profile owns, and
 * derives the media white and black points from them. The tag class of a signature tells which C++
 * type the pointer has, unless the signature is in m_rawTags, when it is a QByteArray. Setting,
 * finding and destroying rely on that pairing, so the map and the raw set must change together.
 * Values go in by copy or by handing over an object, and FindTag lends out the stored object.
 */
#include "cProfile.h"

#include "cmm/colour/ChromaticAdaptation.h"
#include "cmm/tags/Tag2ClassAction.h"
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"

#include <QDateTime>
#include <QString>

namespace Nurvo::CMM {

namespace {

// The tag class whose objects are of type T.
template <class T> constexpr eTagClass kClassOf = TagClassUnknown;
template <> constexpr eTagClass kClassOf<QString> = TagClassText;
template <> constexpr eTagClass kClassOf<sCIEXYZ> = TagClassXYZ;
template <> constexpr eTagClass kClassOf<mat33real_t> = TagClassMatrix;
template <> constexpr eTagClass kClassOf<cGammaTable> = TagClassCurve;
template <> constexpr eTagClass kClassOf<cLUT> = TagClassLUT;
template <> constexpr eTagClass kClassOf<sCIExyYTriple> = TagClassChromaticity;
template <> constexpr eTagClass kClassOf<QDateTime> = TagClassDateTime;
// A raw block counts as the unknown class, which is how FindTag<QByteArray> finds it and the typed
// lookups do not.
template <> constexpr eTagClass kClassOf<QByteArray> = TagClassUnknown;

template <class T>
void Assign(T& target, const T& value)
{
    target = value;
}

// Copies first and swaps after, so a copy that throws leaves the stored LUT as it was.
template <>
void Assign<cLUT>(cLUT& target, const cLUT& value)
{
    cLUT copy(value);
    target.swap(copy);
}

} // namespace

cProfile::cProfile()
    : created(QDateTime::currentDateTime())
{
}

cProfile::~cProfile()
{
    for (auto& [signature, object] : m_tags)
        DestroyTag(signature, object);
}

int cProfile::ClassOfEntry(icTagSignature signature) const
{
    return IsRawTag(signature) ? TagClassUnknown : TagClassOf(signature);
}

void cProfile::DestroyTag(icTagSignature signature, void* object)
{
    TagClassAction(eTagClass(ClassOfEntry(signature)), TagActionDestroy, object, 0);
}

void cProfile::SetRawTag(icTagSignature signature, QByteArray* block)
{
    auto it = m_tags.find(signature);
    if (it != m_tags.end()) {
        // Must run before the signature joins m_rawTags: DestroyTag picks the type from that set
        // and would otherwise delete a decoded object as a byte array.
        DestroyTag(signature, it->second);
        it->second = block;
    } else {
        m_tags.emplace(signature, block);
    }
    m_rawTags.insert(signature);
}

// Takes ownership of object, which must have the type of the signature's tag class. With loading
// set, the media points are not refreshed and keep their old values until InitMemberTags runs.
void cProfile::SetTag(icTagSignature signature, void* object, bool loading)
{
    auto it = m_tags.find(signature);
    if (it != m_tags.end()) {
        Q_ASSERT(it->second != object);
        if (it->second != object)
            DestroyTag(signature, it->second);
        it->second = object;
    } else {
        m_tags.emplace(signature, object);
    }
    m_rawTags.erase(signature);
    if (!loading && (signature == Sig::wtpt || signature == Sig::bkpt || signature == Sig::chad))
        InitMemberTags(signature);
}

template <class T>
void cProfile::SetTag(icTagSignature signature, const T& value)
{
    Q_ASSERT(TagClassOf(signature) == kClassOf<T>);
    if (TagClassOf(signature) != kClassOf<T>) {
        qCritical("SetTag: value of the wrong type for tag %x\n", unsigned(signature));
        return;
    }
    auto it = m_tags.find(signature);
    if (it != m_tags.end() && IsRawTag(signature)) {
        DestroyTag(signature, it->second);
        m_rawTags.erase(signature);
        it->second = new T(value);
    } else if (it != m_tags.end()) {
        // Assigning in place keeps the object's address, so pointers obtained from FindTag still
        // refer to this tag.
        Assign(*static_cast<T*>(it->second), value);
    } else {
        m_tags.emplace(signature, new T(value));
    }
    InitMemberTags(signature);
}

void cProfile::SetTag(icTagSignature signature, const sCIExyYTriple* primaries)
{
    if (primaries)
        SetTag<sCIExyYTriple>(signature, *primaries);
}

// Returns null when the tag is absent or its class is not that of T, as with a typed lookup of a
// raw tag. The class check is what makes the cast from void* valid.
template <class T>
const T* cProfile::FindTag(icTagSignature signature) const
{
    if (ClassOfEntry(signature) != kClassOf<T>)
        return nullptr;
    auto it = m_tags.find(signature);
    return it == m_tags.end() ? nullptr : static_cast<const T*>(it->second);
}

// The template bodies live here, so other sources can link only against the types listed; a new
// type also needs its kClassOf entry.
template void cProfile::SetTag<QString>(icTagSignature, const QString&);
template void cProfile::SetTag<sCIEXYZ>(icTagSignature, const sCIEXYZ&);
template void cProfile::SetTag<mat33real_t>(icTagSignature, const mat33real_t&);
template void cProfile::SetTag<cGammaTable>(icTagSignature, const cGammaTable&);
template void cProfile::SetTag<cLUT>(icTagSignature, const cLUT&);
template void cProfile::SetTag<sCIExyYTriple>(icTagSignature, const sCIExyYTriple&);
template void cProfile::SetTag<QDateTime>(icTagSignature, const QDateTime&);
template const QString* cProfile::FindTag<QString>(icTagSignature) const;
template const sCIEXYZ* cProfile::FindTag<sCIEXYZ>(icTagSignature) const;
template const mat33real_t* cProfile::FindTag<mat33real_t>(icTagSignature) const;
template const cGammaTable* cProfile::FindTag<cGammaTable>(icTagSignature) const;
template const cLUT* cProfile::FindTag<cLUT>(icTagSignature) const;
template const sCIExyYTriple* cProfile::FindTag<sCIExyYTriple>(icTagSignature) const;
template const QDateTime* cProfile::FindTag<QDateTime>(icTagSignature) const;
template const QByteArray* cProfile::FindTag<QByteArray>(icTagSignature) const;

void cProfile::InitMemberTags(icTagSignature signature)
{
    bool white = true;
    bool black = true;
    if (signature == Sig::wtpt) {
        black = false;
    } else if (signature == Sig::bkpt) {
        white = false;
    } else if (signature == Sig::chad) {
        // Before version 4 the matrix is not applied to the points, so chad changes nothing.
        if (!IsVersion4())
            return;
    }
    if (white) {
        const sCIEXYZ* w = FindTag<sCIEXYZ>(Sig::wtpt);
        mediaWhitePoint = w ? *w : kD50XYZ;
    }
    if (black) {
        const sCIEXYZ* b = FindTag<sCIEXYZ>(Sig::bkpt);
        mediaBlackPoint = b ? *b : sCIEXYZ();
    }
    if (!IsVersion4())
        return;
    // Version 4 stores both points adapted to D50: map them back through the inverse of the
    // adaptation matrix. Without an inverse the tag values are kept as they are.
    mat33real_t m;
    // Without a chad tag this can read mediaWhitePoint, so a refreshed white must already be
    // stored above.
    ChromaticAdaptationMatrix(m);
    mat33real_t inverse;
    if (!m.InverseTo(inverse))
        return;
    if (white)
        mediaWhitePoint = inverse * mediaWhitePoint;
    if (black)
        mediaBlackPoint = inverse * mediaBlackPoint;
}

bool cProfile::TakeColorants(sCIEXYZTriple& colorants) const
{
    const sCIEXYZ* r = FindTag<sCIEXYZ>(Sig::rXYZ);
    const sCIEXYZ* g = FindTag<sCIEXYZ>(Sig::gXYZ);
    const sCIEXYZ* b = FindTag<sCIEXYZ>(Sig::bXYZ);
    // All or nothing: colorants stays untouched when one tag is missing.
    if (!r || !g || !b)
        return false;
    colorants.red = *r;
    colorants.green = *g;
    colorants.blue = *b;
    return true;
}

bool cProfile::ChromaticAdaptationMatrix(mat33real_t& result) const
{
    if (const mat33real_t* chad = FindTag<mat33real_t>(Sig::chad)) {
        result = *chad;
        return true;
    }
    // When AdaptationMatrix fails, control falls through to the identity, so the function returns
    // true on every path.
    if (deviceClass == Sig::Monitor || (flags & 1u)) {
        if (AdaptationMatrix(result, mediaWhitePoint, illuminant, nullptr))
            return true;
    }
    result = mat33real_t::Identity();
    return true;
}

} // namespace Nurvo::CMM
