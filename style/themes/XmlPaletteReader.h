#pragma once

#include "style/themes/ExtendedPalette.h"

#include <QPalette>
#include <QXmlStreamReader>

class QIODevice;

namespace Nurvo {
namespace Style {

// Reads one ".palette" document: "color" elements wherever they stand, keyed by their "name"
// attribute. A standard document sets the brushes of Qt's colour roles in the three groups,
// an extended one fills an ExtendedPalette. Unknown keys and malformed colours skip their
// element; an XML error anywhere (a truncated file too) gives back the defaults; a document
// type other than "palette" throws std::runtime_error. The device is not owned and must stay
// open for reading while the reader lives.
class XmlPaletteReader
{
public:
    explicit XmlPaletteReader(QIODevice* device);

    QPalette readStdPalette(const QPalette& defaults);
    ExtendedPalette readExtPalette(ExtendedPalette defaults);

    // Read the attributes of the "color" element the stream stands at into `palette`.
    void readColor(QPalette& palette);
    void readColor(ExtendedPalette& palette);

private:
    template <class Palette>
    Palette readDocument(const Palette& defaults);

    QXmlStreamReader xml_;
};

} // namespace Style
} // namespace Nurvo
