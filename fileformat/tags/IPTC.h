#pragma once

// Names and identifiers of IPTC-IIM datasets. An identifier is (record << 16) | dataset, so the
// keywords dataset 2:25 is 131097. Reading and writing the record blocks are members of
// TagsFileStruct.

#include "document/model/MetaDataSection.h"

#include <QByteArray>

namespace Nurvo::Document::FileFormat {

// The identifier of a metadata entry that the IPTC writer knows by its name (exact bytes, case
// included); false, leaving `id` untouched, for any other name.
bool GetIPTCId(const MetaDataSection::Entry& entry, unsigned& id);

// The table name of a dataset, or an empty array when the table has none.
QByteArray IPTCDatasetName(unsigned id);

} // namespace Nurvo::Document::FileFormat
