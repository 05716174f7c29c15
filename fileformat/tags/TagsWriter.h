#pragma once

// Helpers of the tag directory writer (the writing members of TagsFileStruct): the rational
// approximation used for RATIONAL and SRATIONAL values, the creating-software text the file
// writers record, and the image-directory entries they carry over from a document.

#include "document/model/BaseScriptablePtr.h"
#include "fileformat/meta/ContainerNode.h"

#include <QtGlobal>

namespace Nurvo::Document {
class MetaData;
}

namespace Nurvo::Document::FileFormat {

// The text the file writers record as the creating software.
extern const char* const NurvoSoftware;

// Adds to `ifd0` the entries of the document's image directory ("/TMP/IFD0" as it was read)
// that describe the picture, not its pixels: titles, descriptions, ratings, the processing
// software and the chroma siting. Texts become local 8-bit ASCII values. The writers make every
// layout entry themselves, so nothing of the old file's structure comes back.
void AddDescriptiveTags(const PContainerNode& ifd0, const shared_ptr<MetaData>& meta);

// A signed rational as an SRATIONAL element stores it: numerator first.
struct Rational
{
    qint32 numerator;
    qint32 denominator;
};

// An unsigned rational as a RATIONAL element stores it.
struct URational
{
    quint32 numerator;
    quint32 denominator;
};

// Approximates `value` by a fraction with 32-bit signed terms, refining until the error is
// below a millionth of the value. When a refinement would no longer fit 32 bits it stops at
// the closest fraction that fits; values beyond the range saturate, NaN gives 0/1.
template <class Float>
Rational FloatToRational(Float value);

// The same with unsigned terms, for RATIONAL elements: negative values and NaN give 0/1.
template <class Float>
URational FloatToURational(Float value);

extern template Rational FloatToRational<double>(double value);
extern template URational FloatToURational<double>(double value);

} // namespace Nurvo::Document::FileFormat
