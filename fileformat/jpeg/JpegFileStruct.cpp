#include "fileformat/jpeg/JpegFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/DecodedRows.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/ProgressHelper.h"

#include <QIODevice>

#include <algorithm>

#include <jerror.h>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

MyJpegSourceMgr* manager(j_decompress_ptr cinfo)
{
    return static_cast<MyJpegSourceMgr*>(cinfo->src);
}

void initSource(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* src = manager(cinfo);
    src->seek(0);
    src->bytes_in_buffer = 0;
    src->endSupplied = false;
}

// At the end of the data libjpeg gets an end-of-image marker: a cut file decodes with the
// library's fill instead of failing, and the source never suspends.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* src = manager(cinfo);
    src->next_input_byte = src->buffer;
    const qint64 n = src->read(reinterpret_cast<char*>(src->buffer), MyJpegSourceMgr::BufferSize);
    if (n >= 1) {
        src->bytes_in_buffer = std::size_t(n);
    } else {
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->bytes_in_buffer = 2;
        src->endSupplied = true;
    }
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    MyJpegSourceMgr* src = manager(cinfo);
    auto n = std::size_t(count);
    while (n > src->bytes_in_buffer) {
        n -= src->bytes_in_buffer;
        fillInputBuffer(cinfo);
    }
    src->next_input_byte += n;
    src->bytes_in_buffer -= n;
}

// Leaves the device just behind the last byte libjpeg consumed.
void termSource(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* src = manager(cinfo);
    src->seek(src->pos() - qint64(src->bytes_in_buffer));
}

void initDestination(j_compress_ptr) {}

// Any write that does not take all bytes fails the save: a short write would leave a file that
// looks complete to the caller but is not.
void writeOrFail(j_compress_ptr cinfo, std::size_t count)
{
    auto* dest = static_cast<FileJpegDestMgr*>(cinfo->dest);
    if (count && dest->device->write(reinterpret_cast<const char*>(dest->buffer), qint64(count)) != qint64(count))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* dest = static_cast<FileJpegDestMgr*>(cinfo->dest);
    writeOrFail(cinfo, sizeof dest->buffer);
    dest->next_output_byte = dest->buffer;
    dest->free_in_buffer = sizeof dest->buffer;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = static_cast<FileJpegDestMgr*>(cinfo->dest);
    writeOrFail(cinfo, sizeof dest->buffer - dest->free_in_buffer);
}

// A progressive file whose scans left a coefficient of some component unsent or short of its
// last bits: cut between two scans, the later ones never came, and libjpeg says nothing.
// Valid before the decompressor finishes (the table lives in its image pool).
bool progressionUnfinished(const jpeg_decompress_struct& d)
{
    if (!d.progressive_mode || !d.coef_bits)
        return false;
    for (int c = 0; c < d.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (d.coef_bits[c][k] != 0)
                return true;
    return false;
}

} // namespace

MyJpegSourceMgr::MyJpegSourceMgr() : jpeg_source_mgr()
{
    init_source = initSource;
    fill_input_buffer = fillInputBuffer;
    skip_input_data = skipInputData;
    resync_to_restart = jpeg_resync_to_restart;
    term_source = termSource;
    next_input_byte = buffer;
    bytes_in_buffer = 0;
}

MyJpegSourceMgr::~MyJpegSourceMgr() = default;

bool FileJpegSourceMgr::seek(qint64 position)
{
    return device->seek(position);
}

qint64 FileJpegSourceMgr::pos() const
{
    return device->pos();
}

qint64 FileJpegSourceMgr::read(char* data, qint64 count)
{
    return device->read(data, count);
}

bool FileJpegSourceMgr::getChar(unsigned char& c)
{
    char ch = 0;
    const bool ok = device->getChar(&ch);
    c = static_cast<unsigned char>(ch);
    return ok;
}

bool ExternalJpegSourceMgr::seek(qint64 position)
{
    return position >= 0 && stream->Seek(quint64(position) + startOffset);
}

qint64 ExternalJpegSourceMgr::pos() const
{
    return stream->Position() - qint64(startOffset);
}

qint64 ExternalJpegSourceMgr::read(char* data, qint64 count)
{
    return stream->ReadBuffer(reinterpret_cast<unsigned char*>(data), count);
}

bool ExternalJpegSourceMgr::getChar(unsigned char& c)
{
    return stream->ReadBuffer(&c, 1) > 0;
}

FileJpegDestMgr::FileJpegDestMgr(QIODevice* device_) : jpeg_destination_mgr(), device(device_)
{
    init_destination = initDestination;
    empty_output_buffer = emptyOutputBuffer;
    term_destination = termDestination;
    next_output_byte = buffer;
    free_in_buffer = sizeof buffer;
}

JpegFileStruct::JpegFileStruct(QIODevice* device, bool) : BaseReadWrite(device, OrderMM)
{
    if (!device)
        throw FileFormatError(FormatText("Can not create JpegFileStruct!"));
    createDecompressor();
    sourceManager = std::make_unique<FileJpegSourceMgr>(device);
    device->seek(0);
    decompressor->src = sourceManager.get();
}

JpegFileStruct::JpegFileStruct(BaseReadWrite* stream, unsigned int offset) : BaseReadWrite(nullptr, OrderMM)
{
    if (!stream)
        throw FileFormatError(FormatText("Can not create JpegFileStruct!"));
    createDecompressor();
    sourceManager = std::make_unique<ExternalJpegSourceMgr>(stream, offset);
    stream->Seek(offset);
    decompressor->src = sourceManager.get();
}

JpegFileStruct::JpegFileStruct(QIODevice* device) : BaseReadWrite(nullptr, OrderMM)
{
    createCompressor();
    destinationManager = std::make_unique<FileJpegDestMgr>(device);
    compressor->dest = destinationManager.get();
}

JpegFileStruct::~JpegFileStruct()
{
    if (decompressor)
        jpeg_destroy_decompress(decompressor.get());
    if (compressor)
        jpeg_destroy_compress(compressor.get());
}

void JpegFileStruct::createDecompressor()
{
    decompressor = std::make_unique<jpeg_decompress_struct>();
    decompressor->client_data = this;
    decompressor->err = jpeg_std_error(&errorManager);
    errorManager.error_exit = MyErrorExit;
    standardEmitMessage = errorManager.emit_message;
    errorManager.emit_message = MyEmitMessage;
    if (setjmp(errorJump))
        throwError();
    jpeg_CreateDecompress(decompressor.get(), JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
}

void JpegFileStruct::createCompressor()
{
    compressor = std::make_unique<jpeg_compress_struct>();
    compressor->client_data = this;
    compressor->err = jpeg_std_error(&errorManager);
    errorManager.error_exit = MyErrorExit;
    if (setjmp(errorJump))
        throwError();
    jpeg_CreateCompress(compressor.get(), JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
}

void JpegFileStruct::MyErrorExit(j_common_ptr cinfo)
{
    auto* self = static_cast<JpegFileStruct*>(cinfo->client_data);
    (*cinfo->err->format_message)(cinfo, self->errorText);
    std::longjmp(self->errorJump, 1);
}

void JpegFileStruct::MyEmitMessage(j_common_ptr cinfo, int level)
{
    auto* self = static_cast<JpegFileStruct*>(cinfo->client_data);
    if (level < 0) {
        switch (cinfo->err->msg_code) {
        case JWRN_HIT_MARKER: // the data ended inside a scan (a cut file)
        case JWRN_JPEG_EOF:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC: // a lost restart marker: rows are missing
        case JWRN_BOGUS_PROGRESSION:
            self->dataDamaged = true;
            break;
        // Bytes the entropy decoder did not use: damaged scan data threw it out of step. Between
        // header segments they cost no pixel.
        case JWRN_EXTRANEOUS_DATA:
            if (self->decoding)
                self->dataDamaged = true;
            break;
        default:
            break;
        }
    }
    if (self->standardEmitMessage)
        self->standardEmitMessage(cinfo, level);
}

void JpegFileStruct::throwError() const
{
    throw FileFormatError(QString::fromLatin1(errorText));
}

qint64 JpegFileStruct::Position() const
{
    return sourceManager ? sourceManager->pos() : BaseReadWrite::Position();
}

bool JpegFileStruct::Seek(quint64 position)
{
    return sourceManager ? sourceManager->seek(qint64(position)) : BaseReadWrite::Seek(position);
}

unsigned char JpegFileStruct::GetChar()
{
    unsigned char c = 0;
    if (!sourceManager || !sourceManager->getChar(c))
        throw FileFormatError(FormatText("Read error!"));
    return c;
}

// Every wrapper below records its own jump point right before its libjpeg calls and holds no
// object with a destructor across them, so the jump back from the error exit skips nothing.

int JpegFileStruct::ReadHeader(bool requireImage, bool installParsers)
{
    decoding = false;
    if (setjmp(errorJump))
        throwError();
    if (installParsers) {
        jpeg_set_marker_processor(decompressor.get(), JPEG_APP0 + 1, ExifMarkerParserMethod);
        jpeg_set_marker_processor(decompressor.get(), JPEG_APP0 + 2, ICCMarkerParserMethod);
        jpeg_set_marker_processor(decompressor.get(), JPEG_COM, ComMarkerParserMethod);
        jpeg_set_marker_processor(decompressor.get(), JPEG_APP0 + 13, App13MarkerParserMethod);
    }
    return jpeg_read_header(decompressor.get(), requireImage);
}

void JpegFileStruct::SetMarkerProcessor(int marker, int (*parser)(j_decompress_ptr))
{
    if (setjmp(errorJump))
        throwError();
    jpeg_set_marker_processor(decompressor.get(), marker, parser);
}

bool JpegFileStruct::StartDecompress()
{
    decoding = true;
    if (setjmp(errorJump))
        throwError();
    return jpeg_start_decompress(decompressor.get()) != 0;
}

void JpegFileStruct::ReadScanlines(unsigned char** rows, unsigned int count)
{
    if (setjmp(errorJump))
        throwError();
    jpeg_read_scanlines(decompressor.get(), rows, count);
}

bool JpegFileStruct::FinishDecompress()
{
    if (setjmp(errorJump))
        throwError();
    return jpeg_finish_decompress(decompressor.get()) != 0;
}

void JpegFileStruct::SetDefaults()
{
    if (setjmp(errorJump))
        throwError();
    jpeg_set_defaults(compressor.get());
}

void JpegFileStruct::SetQuality(int quality)
{
    if (setjmp(errorJump))
        throwError();
    jpeg_set_quality(compressor.get(), quality, TRUE);
    compressor->comp_info[0].h_samp_factor = 1;
    compressor->comp_info[0].v_samp_factor = 1;
}

void JpegFileStruct::StartCompress(bool writeAllTables)
{
    if (setjmp(errorJump))
        throwError();
    jpeg_start_compress(compressor.get(), writeAllTables);
}

void JpegFileStruct::WriteMarker(int marker, const unsigned char* data, unsigned int length)
{
    if (setjmp(errorJump))
        throwError();
    jpeg_write_marker(compressor.get(), marker, data, length);
}

void JpegFileStruct::WriteMarker(int marker, const QByteArray& data)
{
    WriteMarker(marker, reinterpret_cast<const unsigned char*>(data.constData()), unsigned(data.size()));
}

void JpegFileStruct::WriteScanlines(unsigned char** rows, unsigned int count)
{
    if (setjmp(errorJump))
        throwError();
    jpeg_write_scanlines(compressor.get(), rows, count);
}

void JpegFileStruct::FinishCompress()
{
    if (setjmp(errorJump))
        throwError();
    jpeg_finish_compress(compressor.get());
}

void JpegFileStruct::WriteCoefficients(const jpeg_decompress_struct& source, jvirt_barray_ptr* coefficients)
{
    if (setjmp(errorJump))
        throwError();
    // libjpeg only reads the source here; its declaration predates const.
    jpeg_copy_critical_parameters(const_cast<j_decompress_ptr>(&source), compressor.get());
    jpeg_write_coefficients(compressor.get(), coefficients);
    jpeg_finish_compress(compressor.get());
}

bool JpegFileStruct::HasMultipleScans()
{
    if (setjmp(errorJump))
        throwError();
    return jpeg_has_multiple_scans(decompressor.get()) != 0;
}

jvirt_barray_ptr* JpegFileStruct::ReadAllScans()
{
    j_decompress_ptr d = decompressor.get();
    if (setjmp(errorJump))
        throwError();
    // The source never suspends: at the end of the data it supplies an end-of-image marker.
    for (int read = jpeg_consume_input(d); read != JPEG_REACHED_EOI; read = jpeg_consume_input(d))
        if (read == JPEG_SUSPENDED)
            ERREXIT(d, JERR_INPUT_EMPTY);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(d);
    // The scan the one-pass decode would show: the last one read.
    jpeg_start_output(d, d->input_scan_number);
    return coefficients;
}

void JpegFileStruct::FinishOutput()
{
    if (setjmp(errorJump))
        throwError();
    jpeg_finish_output(decompressor.get());
}

// libjpeg's output size at the scale already set, computed without starting the decoder, so
// that an absurd size is refused before libjpeg allocates anything for it.
void JpegFileStruct::CalcOutputDimensions()
{
    if (setjmp(errorJump))
        throwError();
    jpeg_calc_output_dimensions(decompressor.get());
}

void JpegFileStruct::ReadScaledImage(PixelPlane& plane, unsigned int denominator, bool withAlpha,
                                     unsigned int orientation_, ProgressData* progress, DecodedRows* rowsOut,
                                     CoefficientLoan* loan)
{
    jpeg_decompress_struct* d = decompressor.get();
    d->scale_num = 1;
    d->scale_denom = denominator;
    // Buffered-image mode keeps the coefficients within reach once the scans are in; its one
    // output pass over the last scan gives the rows of the one-pass decode.
    const bool buffered = loan && HasMultipleScans();
    d->buffered_image = buffered;
    CalcOutputDimensions();
    CheckPlaneSize(d->output_width, d->output_height);
    StartDecompress();
    bool lent = false;
    if (buffered) {
        jvirt_barray_ptr* coefficients = ReadAllScans();
        // Incomplete coefficients are smoothed in the output pass: a copy of them would not be.
        if (!dataDamaged && !progressionUnfinished(*d)) {
            loan->lend(*d, coefficients);
            lent = true;
        }
    }

    const int w = int(d->output_width), h = int(d->output_height);
    const std::size_t rowBytes = std::size_t(w) * std::size_t(d->output_components);

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(h);

    ColorSpace space;
    switch (d->out_color_space) {
    case JCS_GRAYSCALE:
        space = ColorSpaceGray;
        break;
    case JCS_RGB:
        space = ColorSpaceRGB;
        break;
    case JCS_CMYK:
        space = ColorSpaceCMYK;
        break;
    default:
        plane = PixelPlane();
        throw FileFormatError(FormatText("Unsupported color space!"));
    }
    plane = PixelPlane(ChannelSet::standardChannels(space, withAlpha), TypeU8, SizeT<int>(w, h),
                       PixelPlane::ProfilePtr());
    const PixelFormat format = plane.pixelFormat(FilterColor);
    const bool invert = space == ColorSpaceCMYK && d->saw_Adobe_marker;
    if (orientation_ != 1)
        rowsOut = nullptr;
    if (rowsOut)
        rowsOut->begin(format, plane.size(), rowsProfile);

    // Rows gather in a band one tile high and enter the plane with one call per band: each
    // call visits every tile the band touches.
    std::vector<unsigned char> band(rowBytes * std::size_t(std::min(h, TileSide)), 0);
    std::vector<unsigned char*> rows(std::size_t(std::min(h, TileSide)));
    while (int(d->output_scanline) < h) {
        const int first = int(d->output_scanline);
        const int count = std::min(TileSide - first % TileSide, h - first);
        for (int i = 0; i < count; ++i)
            rows[std::size_t(i)] = band.data() + std::size_t(i) * rowBytes;
        int done = 0;
        while (done < count && int(d->output_scanline) < h) {
            const unsigned before = d->output_scanline;
            ReadScanlines(rows.data() + done, unsigned(count - done));
            if (d->output_scanline == before)
                throw FileFormatError::ReadError();
            done += int(d->output_scanline - before);
            for (unsigned k = before; k < d->output_scanline; ++k)
                helper.NextStep();
        }
        if (invert)
            for (auto it = band.begin(), end = it + std::ptrdiff_t(std::size_t(count) * rowBytes); it != end; ++it)
                *it = static_cast<unsigned char>(255 - *it);
        setData(plane, RectT<int>(0, first, w, first + count), band.data(), unsigned(rowBytes), format);
        if (rowsOut)
            rowsOut->rows(first, count, band.data(), rowBytes);
    }
    if (withAlpha) {
        const unsigned char opaque = 255;
        plane.channelWriteOnly(Alpha)->fillRect(RectT<int>(plane.size()), &opaque);
    }
    // A file cut just before a scan's marker reaches its supplied end without a warning.
    if (sourceManager->endSupplied && progressionUnfinished(*d))
        dataDamaged = true;
    if (buffered)
        FinishOutput();
    if (lent)
        loan->waitForReturn();
    FinishDecompress();
    CameraSensor::Rotate(plane, static_cast<unsigned short>(orientation_));
}

} // namespace Nurvo::Document::FileFormat
