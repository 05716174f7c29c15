#include "fileformat/raw/RawTiffCommon_p.h"

#include "datastorage/pixel/ProgressData.h"
#include "fileformat/ProgressHelper.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <mutex>

namespace Nurvo::Document::FileFormat::RawTiff {

QString textOf(const QVariant& v)
{
    if (v.userType() == QMetaType::QByteArray) {
        QByteArray bytes = v.toByteArray();
        const int zero = bytes.indexOf('\0');
        return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)).trimmed();
    }
    return v.toString().trimmed();
}

bool NamedWithMakerNote(TagsFileStruct& tags, unsigned tag, const QByteArray& prefix)
{
    const unsigned short order = tags.ReadFormat();
    if ((order != BaseReadWrite::OrderII && order != BaseReadWrite::OrderMM) || tags.ReadWord() != 42)
        return false;
    if (!tags.Seek(tags.ReadLong()))
        return false;
    bool named = false, makerNote = false;
    const unsigned count = tags.ReadWord();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned id = tags.ReadWord();
        if (id == tag) {
            // The value field is taken as an offset whatever the entry's type and count.
            tags.Skip(6);
            quint64 at = tags.ReadLong();
            QByteArray text(prefix.size(), '\0');
            for (char& c : text)
                c = char(tags.GetChar(at));
            if (text == prefix)
                named = true;
        } else if (id == 34665) {
            tags.Skip(6);
            quint64 at = tags.ReadLong();
            const unsigned entries = tags.ReadWord(at);
            for (unsigned e = 0; e < entries; ++e, at += 10)
                if (tags.ReadWord(at) == 37500) {
                    makerNote = true;
                    break;
                }
        } else {
            tags.Skip(10);
        }
    }
    return named && makerNote;
}

void Share(DataStorage::ProgressData* progress, double share)
{
    if (!progress || progress->isCanceled())
        return;
    const std::lock_guard<std::recursive_mutex> lock(progress->mutex());
    ProgressHelper(progress).setComplexity(share);
}

} // namespace Nurvo::Document::FileFormat::RawTiff
