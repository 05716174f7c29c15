#pragma once

// Reader of TIFF-structured directories (TIFF and camera RAW files, EXIF blocks of JPEG and PSD
// files) into the metadata node tree. It is the byte stream itself and keeps no data of its
// own: a walk's state lives in the stream, the tree passed in and the visited-directory set.
// Every directory reader restores the stream position it found and catches the errors of its
// own directory, so a broken directory ends its own chain and never fails the whole reading.

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/DataNode.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <list>
#include <set>
#include <vector>

namespace Nurvo::Document {
class MetaData;
template <class T>
class shared_ptr;
} // namespace Nurvo::Document

namespace Nurvo::Document::FileFormat {

struct TAG;

class TagsFileStruct : public BaseReadWrite
{
public:
    using BaseReadWrite::BaseReadWrite;

    // Seeks to 0, reads the byte-order word and makes it the stream's order; checks nothing.
    unsigned short ReadFormat();
    // ReadFormat, then whether the word is "II" or "MM" (a stream too short for it: false);
    // the stream is left at 0 either way. The RAW readers' structures refuse a file without one.
    bool ReadByteOrderMark();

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

    // One image embedded in a TIFF-structured file (TagsImageList.cpp).
    struct ImageData_t
    {
        quint32 page = 0;
        QByteArray path; // "/TMP/IFD0", "/TMP/IFD0/SubIFD0", "/TMP/MakerNote/PreviewImage"
        quint32 width = 0;
        quint32 height = 0;
        quint32 compression = 0; // 6 when the size came from an embedded JPEG
        quint32 kind = 0;        // 1 reduced image, 2 main image, 4 mask, 8 data of unknown size
        quint32 offset = 0;
    };
    // The images that ReadMetaData found in `root`: main images first by page, larger before
    // smaller within a kind, reduced images before data of unknown size. Embedded JPEG headers
    // are read through this stream, which must be the one the tree came from.
    std::list<ImageData_t> GetImageDataList(PContainerNode root);
    // Paths and sizes of the images whose kind shares a bit with `kindMask`, in list order.
    std::list<QByteArray> GetListOfImages(PContainerNode root, unsigned int kindMask);
    QList<QSize> GetSizesOfImages(PContainerNode root, unsigned int kindMask);

    // Writing directories (TagsWriter.cpp). Every offset written is an absolute position in
    // the output stream; entries stand in ascending tag order. Nodes that no tag table names
    // are left out.
    // Fills the empty `entry` ("Id", "Type", "Length", values) for `source` from the table;
    // false when the table has no row of that name.
    static bool ValueToTag(const PDataNode& source, PDataNode entry, const TAG* table, unsigned count);
    // Appends the entry's 12 bytes to `ifd` and a value that does not fit to `data`; returns
    // the position of the entry's offset field in `ifd`, or 0 when the value is inside.
    static unsigned WriteTag(PDataNode entry, BaseReadWrite& ifd, BaseReadWrite& data);
    // Appends the container as one directory, with its "EXIF", "GPS", "Interoperability" and
    // "SubIFD..." sub-directories, at the end of `out`. Returns the number of entries; 0 when
    // nothing was written, leaving `nextField` alone. Sets `nextField` to the position of the
    // next-directory field and appends the position of every offset field to `offsetFields`.
    static unsigned SaveTiffIfd(const PContainerNode& container, BaseReadWrite& out,
                                std::vector<unsigned>& offsetFields, unsigned& nextField);
    // The same, also giving the positions of the strip (or tile) offsets and byte counts
    // values, for the caller to fill in once the pixels are written.
    static unsigned SaveTiffIfd(const PContainerNode& container, BaseReadWrite& out,
                                std::vector<unsigned>& offsetFields, unsigned& nextField,
                                unsigned& offsetsField, unsigned& countsField);

    // IPTC-IIM record blocks, as JPEG and PSD files carry them in resource 0x0404 and TIFF
    // files in tag 33723. Parsing adds to the root's "IPTC" container; false when a dataset
    // could not be read, keeping what was read before it.
    static bool ParseIPTC(PContainerNode root, const QByteArray& block);
    // Names a dataset node from its "Id" and turns the date and time datasets into QDate/QTime.
    static void SetIPTCDescription(PDataNode node);
    // The block for the metadata's "IPTC" section; empty when there is nothing to write.
    static QByteArray WriteIPTC(const shared_ptr<MetaData>& metadata);

protected:
    // Directories that the image directories point to, at absolute offsets. EXIF and GPS
    // directories merge into the root's "EXIF" and "GPS" containers; the private layer
    // directory chain goes to a "NURVO" container inside the image directory that points to it.
    bool ReadEXIF(PContainerNode root, unsigned int offset, std::set<unsigned int>& visited);
    bool ReadGPS(PContainerNode root, unsigned int offset, std::set<unsigned int>& visited);
    bool ReadNurvoIFD(PContainerNode directory, unsigned int offset, std::set<unsigned int>& visited);
    // Names a private layer entry; tags outside the layer table take SetDescription's name.
    void SetNurvoDescription(PDataNode node);
};

} // namespace Nurvo::Document::FileFormat
