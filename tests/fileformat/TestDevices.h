#pragma once

// Devices and byte helpers shared by the stream and codec tests.

#include "fileformat/stream/BaseReadWrite.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nurvo::Test {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

inline QByteArray bytes(const std::vector<unsigned char>& values)
{
    return QByteArray(reinterpret_cast<const char*>(values.data()), int(values.size()));
}

inline std::string hex(const QByteArray& data)
{
    return data.toHex(' ').toStdString();
}

// The text of the FileFormatError that `f` throws, or "no error".
template <class F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const Document::FileFormat::FileFormatError& e) {
        return e.Text();
    }
    return QStringLiteral("no error");
}

// A random-access device over a byte array that fails on purpose: reads past `readableBytes`
// return -1 (a device error, not the end), and writes beyond `writableBytes` in all are refused
// (-1) or cut short.
class FaultyDevice : public QIODevice
{
public:
    explicit FaultyDevice(QByteArray content = {}, qint64 readableBytes = -1, qint64 writableBytes = -1)
        : content_(std::move(content))
        , readable_(readableBytes)
        , writable_(writableBytes)
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return content_.size(); }
    const QByteArray& content() const { return content_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        qint64 n = std::min<qint64>(maxSize, content_.size() - at);
        if (readable_ >= 0)
            n = std::min(n, readable_ - at);
        if (n <= 0)
            return readable_ >= 0 && at >= readable_ ? -1 : 0;
        std::memcpy(data, content_.constData() + at, size_t(n));
        return n;
    }

    qint64 writeData(const char* data, qint64 maxSize) override
    {
        qint64 n = maxSize;
        if (writable_ >= 0)
            n = std::min(n, writable_ - written_);
        if (n <= 0)
            return -1;
        const qint64 at = pos();
        if (content_.size() < at + n)
            content_.resize(int(at + n));
        std::memcpy(content_.data() + at, data, size_t(n));
        written_ += n;
        return n;
    }

private:
    QByteArray content_;
    qint64 readable_;
    qint64 writable_;
    qint64 written_ = 0;
};

// A read-only stream over its own copy of some bytes.
struct MemoryStream
{
    explicit MemoryStream(const QByteArray& data, unsigned short order = 0x4949)
        : content(data)
        , buffer(&content)
        , stream(&buffer, order)
    {
        buffer.open(QIODevice::ReadOnly);
    }

    QByteArray content;
    QBuffer buffer;
    Document::FileFormat::BaseReadWrite stream;
};

// A stream writing into a growing byte array.
struct OutputStream
{
    explicit OutputStream(unsigned short order = 0x4949)
        : buffer(&content)
        , stream(&buffer, order)
    {
        buffer.open(QIODevice::WriteOnly);
    }

    QByteArray content;
    QBuffer buffer;
    Document::FileFormat::BaseReadWrite stream;
};

// Runs Debian's python (never the first python3 on PATH) with `script`, feeding `input` on its
// standard input; its standard output. The script's failure fails the test.
inline QByteArray runPython(const char* script, const QByteArray& input)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    if (!python.waitForStarted(30000)) {
        ADD_FAILURE() << "/usr/bin/python3 does not start (dev.sh installs python3)";
        return {};
    }
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(60000);
    EXPECT_EQ(python.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

} // namespace Nurvo::Test
