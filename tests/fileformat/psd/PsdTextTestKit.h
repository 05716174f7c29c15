/*
 * Turns short lists of formatted text runs into the holder of a text layer, and captures the bytes
 * the PSD writer produces for text records and descriptors. makeHolder() walks the pieces with one
 * cursor and has formatOf() translate each into a Qt character format. Its result has text but no
 * pixels, so a caller that needs an image must give it a plane and render it. The two byte helpers
 * write into a memory buffer and return what arrived there.
 */
#pragma once

// Text layer holders built piece by piece for the type-tool tests, and the bytes the PSD
// writers give their records.

#include "datastorage/plane/PixelPlane.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/psd/PSDLayerStruct.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace Nurvo::Test::PsdText {

// Bits to be combined with |. Where SmallCaps meets AllCaps, or Super meets Sub, the later one
// wins, as formatOf() applies them in this order.
enum PieceFlags {
    Bold = 1,
    Italic = 2,
    SmallCaps = 4,
    AllCaps = 8,
    Super = 16,
    Sub = 32,
    Underline = 64,
    Strike = 128,
};

// A run of text in DejaVu Sans; "\n" alone starts a new paragraph. `align` and `indent` set
// the format of the paragraph the piece lies in.
struct Piece
{
    Piece(const char* t, int f = 0) : text(QString::fromUtf8(t)), flags(f) {}
    Piece(const QString& t, int f = 0) : text(t), flags(f) {}
    QString text;
    int flags = 0;
    Qt::Alignment align = {};
    QColor colour = Qt::black;
    double indent = 0;
    double points = 12;
    QString family = QStringLiteral("DejaVu Sans");
};

inline QTextCharFormat formatOf(const Piece& p)
{
    QTextCharFormat format;
    QFont font(p.family);
    font.setPointSizeF(p.points);
    font.setWeight(p.flags & Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(p.flags & Italic);
    font.setUnderline(p.flags & Underline);
    font.setStrikeOut(p.flags & Strike);
    // setFont() also writes the font's capitalization into the format, so the flags for capitals
    // have to come after it.
    format.setFont(font);
    if (p.flags & SmallCaps)
        format.setFontCapitalization(QFont::SmallCaps);
    if (p.flags & AllCaps)
        format.setFontCapitalization(QFont::AllUppercase);
    if (p.flags & Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (p.flags & Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    format.setForeground(QBrush(p.colour));
    return format;
}

inline Document::TextLayer::DataHolderPtr makeHolder(const std::vector<Piece>& pieces, double dpi = 72)
{
    Document::TextLayer::DataHolderPtr holder(new Document::TextLayer::sDataHolder);
    holder->plane = DataStorage::PixelPlane(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true), DataStorage::TypeU8,
        Detail::SizeT<int>(0, 0), {});
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    holder->text->setDefaultFont(font);
    // Qt's default margin would move the text away from the holder's origin.
    holder->text->setDocumentMargin(0);
    holder->SetDPI({dpi, dpi});
    QTextCursor cursor(holder->text);
    bool first = true;
    for (const Piece& p : pieces) {
        if (p.text == QLatin1String("\n")) {
            // The first paragraph exists before anything is inserted, so its character format is
            // set on the existing block.
            if (first)
                cursor.setBlockCharFormat(formatOf(p));
            first = false;
            // A fresh block format keeps the alignment and indent of the paragraph before from
            // carrying over.
            cursor.insertBlock(QTextBlockFormat(), formatOf(p));
            continue;
        }
        if (p.align || p.indent != 0) {
            // The current format is read first so that an indent given here keeps an alignment set
            // by an earlier piece of the paragraph.
            QTextBlockFormat block = cursor.blockFormat();
            if (p.align)
                block.setAlignment(p.align);
            if (p.indent != 0)
                block.setTextIndent(p.indent);
            cursor.setBlockFormat(block);
        }
        if (first)
            cursor.setBlockCharFormat(formatOf(p));
        first = false;
        cursor.insertText(p.text, formatOf(p));
    }
    return holder;
}

inline QByteArray typeToolBody(const Document::FileFormat::PSDLayerStruct& record)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    Document::FileFormat::PsdFileStruct psd(&buffer, 1);
    const unsigned n = psd.WriteLayerTextData(record);
    buffer.close();
    // When the returned count is wrong, a text takes the place of the bytes, so that a comparison
    // in the test fails and shows why.
    return bytes.size() == int(n) ? bytes : QByteArray("count differs from bytes");
}

inline QByteArray descriptorBytes(const Document::FileFormat::PContainerNode& container)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    Document::FileFormat::PsdFileStruct psd(&buffer, 1);
    psd.WriteDescriptor(container);
    buffer.close();
    return bytes;
}

} // namespace Nurvo::Test::PsdText
