// A layered load of a file laid out by the test writer, with the loader's answer and error.
#pragma once

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <vector>

namespace Nurvo::Test::Psd {

// The accessors need a first snapshot in the list, so check `ok` before using them. document() and
// top() return references into what the snapshots hold: keep the Loaded object in a variable while
// using them.
struct Loaded
{
    bool ok = false;
    QString error;
    Document::snapshots_t snapshots;
    const Document::DocumentData& document() const { return *snapshots.list.at(0).document; }
    const std::vector<Document::shared_ptr<Document::Layer>>& top() const { return document().RootGroup()->Children(); }
    std::vector<unsigned> active() const { return snapshots.list.at(0).ActiveLayers().ids; }
};

// The buffer reads from the local `bytes`, which therefore has to live until LoadData returns. The
// error text is copied whether or not the load succeeded.
inline Loaded load(const File& f, int options = 0)
{
    QByteArray bytes = fileBytes(f);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Document::FileFormat::FileFormatPSD format;
    format.options = options;
    Loaded out;
    out.ok = format.LoadData(&buffer, out.snapshots, nullptr);
    out.error = format.lastError;
    return out;
}

} // namespace Nurvo::Test::Psd
