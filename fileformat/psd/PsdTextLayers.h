#pragma once

// Text layers on their way into and out of a PSD file: the visitor asks for a text layer's
// type-tool data when editable text is wanted, the record writer appends that data as the
// record's "TySh" block, and the reader turns such a block back into a text layer. Included by
// the PSD sources and their tests only: it pulls in Qt's text classes.

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/meta/ContainerNode.h"

#include <QFont>
#include <QString>
#include <QTextFormat>
#include <QtGlobal>

#include <vector>

class QTextDocument;

namespace Nurvo::Document::FileFormat {

class PsdFileStruct;
struct PSDLayerStruct;

// One entry of a text's font table: runs share an entry when name and flags are equal.
struct PSDFont
{
    int index = 0;
    QString name;
    int synthetic = 0; // bit 0 italic, bit 1 bold, to be synthesised by the reader
};

// A text document cut into the runs the engine data describes. Every length counts UTF-16
// units with the paragraph separator, so both length lists add up to the text plus one
// carriage return per paragraph.
struct PsdTextRuns
{
    std::vector<int> paragraphLengths;
    std::vector<QTextBlockFormat> paragraphFormats;
    std::vector<int> styleLengths;
    std::vector<QTextCharFormat> styleFormats;
    std::vector<int> styleFonts; // index into fonts
    std::vector<PSDFont> fonts;
};

// The PostScript name of the face that the font's family finds (its regular face for the bold
// or italic style of a family), or, when the family is not installed, the font's name without
// blanks.
QString psdFontName(const QFont& font);
// Bit 0: italic wanted but the found face is not italic; bit 1: the same for bold.
int PsdSyntheticFlags(const QFont& font);
// The installed font that carries a font-set name, else a font of the family the name spells,
// else the application's font.
QFont PsdFontFromName(const QString& name);

PsdTextRuns CollectTextRuns(const QTextDocument& document);
// `text` has its paragraphs separated by one carriage return and no trailing one.
PContainerNode BuildEngineDict(const PsdTextRuns& runs, const QString& text, const TextLayer::sDataHolder& holder);
PContainerNode BuildResourceDict(const std::vector<PSDFont>& fonts, const QFont& defaultFont);

// Fills record.textDescriptor with the layer's type-tool data (transform, rectangle, "TxLr" and
// "warp"), placing the text at the record's rectangle. False, with the container left empty,
// when the layer has no text document.
bool WriteTextEngineData(PSDLayerStruct& record, const TextLayer::DataHolderPtr& text);

// Appends the record's "TySh" block at the stream's position; false, with nothing written,
// when the record carries no text. `written` receives the bytes.
bool WriteTextLayerData(PsdFileStruct& psd, const PSDLayerStruct& record, quint64& written);

// Where a type layer's transform puts its text: the layer offset and the holder's angle,
// scales and shear.
struct PsdTextPlacement
{
    Detail::PointT<int> offset;
    float angle = 0;
    double scaleX = 1;
    double scaleY = 1;
    double shear = 0;
};

// `m` is xx, xy, yx, yy, tx, ty; `bounds` the holder's bounds size; `anchored` point text,
// which hangs from its first baseline at the justification's edge (1 right, 2 centre);
// `baseline` the distance from the text's top to its first baseline. A degenerate matrix gives
// finite values.
PsdTextPlacement PlaceText(const double m[6], const Detail::SizeT<int>& bounds, bool anchored, int justification,
                           double baseline);
// The least x and y of the text box corners (-a, h - b), (-a, -b), (w - a, -b), (w - a, h - b)
// under the matrix with rows (xx, yx) and (xy, yy): where the turned box's bounds start.
Detail::PointT<double> PsdLeastCorner(double xx, double xy, double yx, double yy, double w, double h, double a,
                                      double b);
// The height of the first line that text of `font` gives on `device`: ascent and leading, for
// box text less the ink height of "^".
double PsdFirstLineHeight(const QFont& font, QPaintDevice* device, bool box);

} // namespace Nurvo::Document::FileFormat
