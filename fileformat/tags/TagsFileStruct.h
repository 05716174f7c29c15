#pragma once

// Reader of TIFF-structured directories (TIFF and camera RAW files, EXIF blocks of JPEG and PSD
// files) into the metadata node tree. It is the byte stream itself and keeps no data of its
// own: a walk's state lives in the stream, the tree passed in and the visited-directory set.
// Every directory reader restores the stream position it found and catches the errors of its
// own directory, so a broken directory ends its own chain and never fails the whole reading.

#include "fileformat/BaseReadWrite.h"
#include "fileformat/ContainerNode.h"
#include "fileformat/DataNode.h"

#include <QByteArray>

#include <set>

namespace Nurvo::Document::FileFormat {

class TagsFileStruct : public BaseReadWrite
{
public:
    using BaseReadWrite::BaseReadWrite;

    // Seeks to 0, reads the byte-order word and makes it the stream's order; checks nothing.
    unsigned short ReadFormat();

    // Reads the header and the image-directory chain; false only when the 8-byte header
    // cannot be read.
    virtual bool ReadMetaData(PContainerNode root);
    // Reads a maker note at an absolute offset; the plain structure reads none.
    virtual void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length,
                               std::set<unsigned int>* visited);
    virtual void SetMakerNoteDescription(PDataNode node);
    // Reads the block that DNGPrivateData points to; the plain structure reads none.
    virtual void ReadDNGPrivateData(PContainerNode directory, unsigned int offset);
    // Names an entry after its tag and converts the text, date and comment tags.
    virtual void SetDescription(PDataNode node);
    // Names a GPS entry after its tag and turns the version bytes into text such as "2.3.0.0".
    void SetGPSDescription(PDataNode node);

    // Reads the directory at base + offset and the chain behind it into containers under
    // `parent`; false when reading stopped on an error.
    bool ReadIFD(PContainerNode root, PContainerNode parent, unsigned int offset, QByteArray name,
                 std::set<unsigned int>& visited, unsigned int base);
    // Reads one 12-byte entry at the position and leaves the stream behind it. Throws
    // FileFormatError ("Bad TIFF tag!" or the stream's own errors).
    void GetTiffTag(PDataNode node, int base);

    static bool ParseXMP(PContainerNode root, const QByteArray& packet);

protected:
    // Directories that the image directories point to, at absolute offsets. EXIF and GPS
    // directories merge into the root's "EXIF" and "GPS" containers; the private layer
    // directory and IPTC blocks are not read yet: their entries are consumed and nothing is
    // read behind them.
    bool ReadEXIF(PContainerNode root, unsigned int offset, std::set<unsigned int>& visited);
    bool ReadGPS(PContainerNode root, unsigned int offset, std::set<unsigned int>& visited);
    bool ReadNurvoIFD(PContainerNode directory, unsigned int offset, std::set<unsigned int>& visited);
    static bool ParseIPTC(PContainerNode root, const QByteArray& block);
};

} // namespace Nurvo::Document::FileFormat
