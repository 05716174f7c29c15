#pragma once

#include "fileformat/core/FileFormatError.h"
#include "StorageTypes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;

namespace Nurvo::Document::FileFormat {

namespace Codecs {
class BaseCodec;
}

// The byte stream every file structure reads and writes through: scalars and arrays in the
// file's byte order ("II" least significant byte first, "MM" most significant first), reads at an
// offset that leave the position alone, and rows of samples through the current row codec.
//
// The device is not owned: the caller opens it, keeps it alive longer than the stream and closes
// it; every position is the device's own. The stream always holds a codec (a plain BaseCodec
// unless a file structure installs another) and shares it with whoever else holds it.
// Failures of scalar reads and of all writes throw FileFormatError; array reads report a short
// count instead. Subclasses may override the virtual operations to present a window or a
// gathered chunk sequence as one stream; the other operations go through those overrides.
class BaseReadWrite
{
public:
    static constexpr unsigned short OrderII = 0x4949;
    static constexpr unsigned short OrderMM = 0x4D4D;

    // Any byte order but 0x4D4D gives an "II" stream.
    BaseReadWrite(QIODevice* device, unsigned short byteOrder);
    // A second stream over the same device and byte order, with a fresh plain codec.
    BaseReadWrite(const BaseReadWrite& other);
    BaseReadWrite& operator=(const BaseReadWrite&) = delete;
    virtual ~BaseReadWrite();

    virtual qint64 Size() const;
    virtual qint64 Position() const;
    // The device's seek; false (and no exception) for a position it cannot reach.
    virtual bool Seek(quint64 position);
    // True when there is a device and it can seek (it is not a pipe or a socket).
    bool RandomAccess() const;

    // Scalar reads throw "Read error!" when fewer bytes than the value's size arrive. The forms
    // with an offset read there and restore the position; they throw "Seek error!" when the
    // offset cannot be reached (or lies beyond the end), and advance `offset` by the value's
    // size only on success.
    virtual unsigned char GetChar();
    virtual unsigned char GetChar(quint64& offset);
    virtual void ungetChar(unsigned char c);
    virtual unsigned short ReadWord();
    virtual unsigned short ReadWord(quint64& offset);
    virtual quint32 ReadLong();
    virtual quint32 ReadLong(quint64& offset);
    virtual quint64 ReadLongLong();
    virtual quint64 ReadLongLong(quint64& offset);
    virtual float ReadFloat();
    virtual float ReadFloat(quint64& offset);
    virtual double ReadDouble();
    virtual double ReadDouble(quint64& offset);

    // Array reads never throw. The 8-bit form returns the device's result unchanged (-1 when the
    // device fails); the wider forms return whole elements read, byte-reversed in an "MM" stream
    // (a trailing partial element stays as read), and 0 when the device fails.
    virtual qint64 ReadBuffer(unsigned char* buffer, qint64 count);
    virtual qint64 ReadBuffer(unsigned short* buffer, qint64 count);
    virtual qint64 ReadBuffer(uint24* buffer, qint64 count);
    virtual qint64 ReadBuffer(quint32* buffer, qint64 count);
    virtual qint64 ReadBuffer(quint64* buffer, qint64 count);
    virtual qint64 ReadBuffer(float16* buffer, qint64 count);
    virtual qint64 ReadBuffer(float24* buffer, qint64 count);
    virtual qint64 ReadBuffer(float* buffer, qint64 count);
    virtual qint64 ReadBuffer(double* buffer, qint64 count);
    // Up to `count` bytes at `offset`, the position restored; `offset` advances by the bytes
    // read. An unreachable offset or a failing device gives 0 and leaves `offset` alone.
    virtual qint64 ReadBuffer(unsigned char* buffer, qint64 count, quint64& offset);

    // Writes throw "Write error!" unless every byte was written; they return the bytes written.
    virtual int PutChar(unsigned char c);
    virtual int WriteWord(unsigned short value);
    virtual int WriteLong(quint32 value);
    virtual int WriteLongLong(quint64 value);
    virtual int WriteFloat(float value);
    virtual int WriteDouble(double value);
    virtual qint64 WriteBuffer(const unsigned char* buffer, qint64 count);
    virtual qint64 WriteBuffer(const unsigned short* buffer, qint64 count);
    virtual qint64 WriteBuffer(const quint32* buffer, qint64 count);
    virtual qint64 WriteBuffer(const quint64* buffer, qint64 count);
    virtual qint64 WriteBuffer(const float* buffer, qint64 count);
    virtual qint64 WriteBuffer(const double* buffer, qint64 count);
    // The text and its terminating zero; nothing for a null pointer.
    virtual void WriteBuffer(const char* text);

    // Seek(Position() + count); a negative count moves back.
    bool Skip(qint64 count);
    // Up to `count` bytes (fewer at the end).
    QByteArray Read(qint64 count);
    QByteArray ReadAll();

    // Installs `codec` (a null one installs a plain codec) and drops the previous one. Dropping
    // the last hold of a compressing codec finishes its output; when that fails, the failure is
    // thrown here after the new codec is in place.
    void SetCodec(std::shared_ptr<Codecs::BaseCodec> codec);
    std::shared_ptr<Codecs::BaseCodec> GetCodec() const;

    // Rows through the current codec: samples produced, or bytes written. Callers compare a
    // read's count with the count asked for and report "Read error!" themselves.
    int ReadDecoded(unsigned char* row, unsigned int count);
    int ReadDecoded(unsigned short* row, unsigned int count);
    int ReadDecoded(uint24* row, unsigned int count);
    int ReadDecoded(quint32* row, unsigned int count);
    int ReadDecoded(quint64* row, unsigned int count);
    int ReadDecoded(float16* row, unsigned int count);
    int ReadDecoded(float24* row, unsigned int count);
    int ReadDecoded(float* row, unsigned int count);
    int ReadDecoded(double* row, unsigned int count);
    int WriteEncoded(const unsigned char* row, unsigned int count);
    int WriteEncoded(const unsigned short* row, unsigned int count);
    int WriteEncoded(const float* row, unsigned int count);
    int WriteEncoded(const double* row, unsigned int count);

    unsigned short ByteOrder() const { return byteOrder_; }
    // The owner may replace the word at any time (a TIFF header names its own order); every
    // word but "II" reads big-endian.
    void SetByteOrder(unsigned short byteOrder) { byteOrder_ = byteOrder; }
    bool IsBigEndian() const { return byteOrder_ != OrderII; }

    // A codec bound to this stream that fails while finishing its output in its destructor
    // cannot throw; it leaves the failure here, so that the save still fails. The first failure
    // is kept until it is thrown.
    void SetDeferredError(const FileFormatError& error);
    bool HasDeferredError() const { return hasDeferredError_; }
    // Throws the kept failure, if any, and forgets it.
    void ThrowDeferredError();

protected:
    QIODevice* Device() const { return device_; }

private:
    template <class T>
    T readScalar();
    template <class T>
    T readScalarAt(quint64& offset);
    template <class T>
    int writeScalar(T value);
    qint64 readArray(void* buffer, qint64 count, int size, bool reverse);
    template <class T>
    qint64 writeArray(const T* buffer, qint64 count);
    bool reversesWide() const;
    bool seekToRead(quint64 offset);

    QIODevice* device_;
    std::shared_ptr<Codecs::BaseCodec> codec_;
    unsigned short byteOrder_;
    bool hasDeferredError_ = false;
    QString deferredError_;
};

} // namespace Nurvo::Document::FileFormat
