// The dialog's state between runs: geometry, splitter, places, recent folders, folder, detail
// columns, view mode and thumbnail size, as one versioned record in a settings store of its own
// (not the application's), read on construction and written on destruction.
//
// The record is outside data: it is read completely and checked before anything is applied, and
// no count read from it is trusted beyond the bytes that follow. Qt's own container readers
// reserve whatever count the bytes claim, so lists are read here, and the splitter and header
// parts are walked before Qt's readers see them.
#include "fileformat/dialog/NurvoFileDialog.h"

#include "fileformat/dialog/FileDialogComboBox.h"
#include "fileformat/dialog/FileSideBar.h"
#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/HeaderWidget.h"
#include "fileformat/dialog/MountedVolumes.h"
#include "style/themes/StyleManager.h"
#include "ui_NurvoFileDialog.h"

#include <QDataStream>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>

#include <limits>
#include <vector>

namespace Nurvo::Document::FileFormat {

namespace {

// Record layout, QDataStream of the default version, big-endian:
//   qint32 magic 190, qint32 version 3, QByteArray splitter (QSplitter::saveState),
//   qint32 count + QUrl places, qint32 count + QString recent folders, QString folder,
//   QByteArray columns (QHeaderView::saveState), qint32 view mode, QByteArray geometry
//   (QWidget::saveGeometry), qint32 thumbnail size.
constexpr qint32 kStateMagic = 190;
constexpr qint32 kStateVersion = 3;
constexpr int kRecentFolders = 5;
constexpr int kThumbnailMinimum = 96;
constexpr int kThumbnailMaximum = 256;

// A QString, a QByteArray and so a QUrl take at least their length word.
constexpr qint64 kLengthWord = 4;
// The stream version Qt's splitter and header states are written in.
constexpr int kViewStateStreamVersion = QDataStream::Qt_5_0;
constexpr qint32 kViewStateMarker = 0xff;
// No widget is larger; keeps Qt's layout sums of restored sizes within int.
constexpr qint64 kLargestSize = QWIDGETSIZE_MAX;
// A header state may describe one section per item as a span of several; the detail view has
// a handful of columns, so a span total beyond this is no state a view wrote.
constexpr qint64 kMostSections = 1024;

constexpr char kStoreOrganisation[] = "NurvoShared";
constexpr char kStoreGroup[] = "FileDialog";
constexpr char kStoreKey[] = "Options";

bool streamOk(const QDataStream& in)
{
    return in.status() == QDataStream::Ok;
}

qint64 bytesLeft(const QDataStream& in)
{
    return in.device()->bytesAvailable();
}

// A count word followed by that many items of at least `itemBytes` each; false when the bytes
// left cannot hold them, before anything is allocated for them.
bool readCount(QDataStream& in, qint64 itemBytes, quint32* count)
{
    in >> *count;
    return streamOk(in) && qint64(*count) <= bytesLeft(in) / itemBytes;
}

template <class T>
bool readList(QDataStream& in, QList<T>* list)
{
    quint32 count = 0;
    if (!readCount(in, kLengthWord, &count))
        return false;
    list->reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        T item;
        in >> item;
        if (!streamOk(in))
            return false;
        list->append(item);
    }
    return true;
}

bool skip(QDataStream& in, qint64 bytes)
{
    return bytes <= bytesLeft(in) && in.skipRawData(int(bytes)) == bytes;
}

qint32 readInt(QDataStream& in)
{
    qint32 value = 0;
    in >> value;
    return value;
}

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// A QVector<int> of a view state, its count checked against the bytes left.
bool readIntVector(QDataStream& in, std::vector<qint32>* values)
{
    quint32 count = 0;
    if (!readCount(in, 4, &count))
        return false;
    values->resize(count);
    for (qint32& value : *values)
        in >> value;
    return streamOk(in);
}

// `visual` and `logical` are empty or inverse permutations of `sections` entries, as a header
// keeps them.
bool sectionOrderSound(const std::vector<qint32>& visual, const std::vector<qint32>& logical, qint64 sections)
{
    if (visual.size() != logical.size())
        return false;
    if (visual.empty())
        return true;
    if (qint64(visual.size()) != sections)
        return false;
    for (size_t i = 0; i < visual.size(); ++i) {
        if (!inRange(visual[i], 0, sections - 1) || logical[size_t(visual[i])] != qint32(i))
            return false;
    }
    return true;
}

// Walks QSplitter::saveState's layout (marker, version, sizes, collapsible, handle width,
// opaque resize, orientation, [opaque resize set]). Qt applies whatever it reads, even past the
// end of a cut state, and reserves the size count first; a state must be complete and plain,
// and keep the splitter's own orientation (Qt turns the splitter to the stored one). Gives the
// stored sizes.
bool splitterStateSound(const QByteArray& state, const QSplitter& splitter, std::vector<qint32>* sizes)
{
    QDataStream in(state);
    in.setVersion(kViewStateStreamVersion);
    const qint32 marker = readInt(in);
    const qint32 version = readInt(in);
    if (!streamOk(in) || marker != kViewStateMarker || version > 1)
        return false;
    if (!readIntVector(in, sizes))
        return false;
    for (qint32 size : *sizes) {
        if (!inRange(size, -1, kLargestSize)) // -1: a splitter not laid out yet
            return false;
    }
    bool collapsible = false, opaque = false;
    in >> collapsible;
    const qint32 handleWidth = readInt(in);
    in >> opaque;
    const qint32 orientation = readInt(in);
    return streamOk(in) && inRange(handleWidth, -1, kLargestSize) && orientation == splitter.orientation();
}

// Walks QHeaderView::saveState's layout up to its sections. Qt reserves the counts of its
// index vectors and bit array as claimed and repeats a section as often as its span count
// says before it checks anything; a state must fit its bytes and describe at most the view's
// own count of sections in a consistent order, none larger than the view allows (Qt shrinks
// those without mending the total it keeps, and refuses its own state afterwards), in the view's
// own orientation (Qt turns the view to the stored one: a column header would then count the
// folder's files as its sections).
bool headerStateSound(const QByteArray& state, const QHeaderView& view)
{
    const int sections = view.count();
    const qint64 largest = view.maximumSectionSize();
    QDataStream in(state);
    in.setVersion(kViewStateStreamVersion);
    const qint32 marker = readInt(in);
    const qint32 version = readInt(in);
    if (!streamOk(in) || marker != kViewStateMarker || version != 0)
        return false;
    const qint32 orientation = readInt(in);
    const qint32 order = readInt(in);
    const qint32 sortSection = readInt(in);
    bool flag = false;
    in >> flag; // sort indicator shown
    std::vector<qint32> visual, logical;
    if (!streamOk(in) || !readIntVector(in, &visual) || !readIntVector(in, &logical))
        return false;
    quint32 hiddenBits = 0;
    in >> hiddenBits;
    if (!streamOk(in) || !skip(in, (qint64(hiddenBits) + 7) / 8))
        return false;
    quint32 hiddenSizes = 0;
    if (!readCount(in, 8, &hiddenSizes))
        return false;
    for (quint32 i = 0; i < hiddenSizes; ++i) {
        readInt(in); // section
        if (!inRange(readInt(in), 0, largest)) // its size when shown again
            return false;
    }
    const qint32 length = readInt(in);
    readInt(in); // section count, unused by the reader
    for (int i = 0; i < 5; ++i)
        in >> flag; // movable, clickable, highlight, stretch last, cascading
    readInt(in); // stretched sections
    readInt(in); // sections sized to their contents
    // The default size also fills sections the state lacks; -1 is "no minimum".
    const qint32 defaultSize = readInt(in);
    const qint32 minimumSize = readInt(in);
    if (!inRange(defaultSize, 0, largest) || !inRange(minimumSize, -1, largest))
        return false;
    readInt(in); // default alignment
    const qint32 globalMode = readInt(in);
    quint32 items = 0;
    if (!streamOk(in) || !readCount(in, 12, &items))
        return false;
    qint64 spanTotal = 0, lengthTotal = 0;
    for (quint32 i = 0; i < items; ++i) {
        const qint32 size = readInt(in);
        const qint32 span = readInt(in);
        const qint32 mode = readInt(in);
        if (!streamOk(in) || !inRange(size, 0, largest) || !inRange(mode, QHeaderView::Interactive, QHeaderView::ResizeToContents))
            return false;
        const qint64 copies = span > 0 ? span : 0;
        spanTotal += copies;
        if (spanTotal > kMostSections)
            return false;
        lengthTotal += span > 1 ? qint64(size / span) * copies : qint64(size) * copies;
        if (lengthTotal > std::numeric_limits<qint32>::max())
            return false;
    }
    return spanTotal <= sections && length >= 0 && qint64(hiddenBits) <= spanTotal
        && orientation == view.orientation() && (order == Qt::AscendingOrder || order == Qt::DescendingOrder)
        && inRange(sortSection, -1, spanTotal - 1)
        && inRange(globalMode, QHeaderView::Interactive, QHeaderView::ResizeToContents)
        && sectionOrderSound(visual, logical, spanTotal);
}

// Places worth keeping: valid URLs that are no volume (volumes are read afresh each time).
QList<QUrl> storablePlaces(const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (url.isValid() && !IsVolumePath(url.toLocalFile()))
            kept << url;
    }
    return kept;
}

NurvoFileDialog::ViewMode viewModeOf(qint32 stored)
{
    if (stored == NurvoFileDialog::Detail)
        return NurvoFileDialog::Detail;
    if (stored == NurvoFileDialog::List)
        return NurvoFileDialog::List;
    return NurvoFileDialog::Thumbnails;
}

struct SavedState
{
    QByteArray splitter;
    QList<QUrl> places;
    QStringList recent;
    QString folder;
    QByteArray columns;
    qint32 viewMode = NurvoFileDialog::Thumbnails;
    QByteArray geometry;
    qint32 thumbnailSize = kThumbnailMinimum;
};

// The whole record or nothing: a state cut anywhere, even inside its last field, is refused.
bool readState(const QByteArray& bytes, SavedState* state)
{
    QDataStream in(bytes);
    const qint32 magic = readInt(in);
    const qint32 version = readInt(in);
    if (!streamOk(in) || magic != kStateMagic || version != kStateVersion)
        return false;
    in >> state->splitter;
    if (!streamOk(in) || !readList(in, &state->places) || !readList(in, &state->recent))
        return false;
    in >> state->folder >> state->columns >> state->viewMode >> state->geometry >> state->thumbnailSize;
    return streamOk(in);
}

// The store shared by all runs and dialogs, opened at the dialog's group.
class DialogStore : public QSettings
{
public:
    DialogStore()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kStoreOrganisation), QString())
    {
        beginGroup(QLatin1String(kStoreGroup));
    }
};

} // namespace

QByteArray NurvoFileDialog::saveState() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kStateMagic << kStateVersion << ui->splitter->saveState();
    const QList<QUrl> places = storablePlaces(ui->sidebar->urlModel()->urls());
    out << qint32(places.size());
    for (const QUrl& url : places)
        out << url;
    const QStringList recent = history();
    out << qint32(recent.size());
    for (const QString& folder : recent)
        out << folder;
    out << lastVisitedDirectory() << ui->treeView->header()->saveState();
    const QWidget* page = ui->stackedWidget->currentWidget();
    out << qint32(page == ui->page ? List : page == ui->page_2 ? Detail : Thumbnails);
    out << saveGeometry() << qint32(ui->m_Header->GetValue());
    return bytes;
}

bool NurvoFileDialog::restoreState(const QByteArray& bytes)
{
    SavedState state;
    if (bytes.isEmpty() || !readState(bytes, &state))
        return false;

    restoreGeometry(state.geometry);
    std::vector<qint32> storedSizes;
    if (!splitterStateSound(state.splitter, *ui->splitter, &storedSizes)
        || !ui->splitter->restoreState(state.splitter))
        return false;
    ui->splitter->setHandleWidth(int(2 * Style::StyleManager::StyleScale()));
    // Both panes collapsed: a state no user can work with. A splitter not laid out yet reports
    // the space it has at hand rather than its stored sizes, so those decide as well.
    QList<int> sizes = ui->splitter->sizes();
    const bool storedCollapsed = storedSizes.size() >= 2 && storedSizes[0] == 0 && storedSizes[1] == 0;
    if (sizes.size() >= 2 && ((sizes.at(0) == 0 && sizes.at(1) == 0) || storedCollapsed)) {
        for (int i = 0; i < sizes.size(); ++i)
            sizes[i] = ui->splitter->widget(i)->sizeHint().width();
        ui->splitter->setSizes(sizes);
    }

    ui->sidebar->urlModel()->setUrls(mountedVolumeUrls() + state.places);
    while (state.recent.size() > kRecentFolders)
        state.recent.removeFirst();
    ui->lookInCombo->setHistory(state.recent);
    // A folder shown earlier in this run is newer than the stored one.
    const QString visited = lastVisitedDirectory();
    setDirectory(visited.isEmpty() ? state.folder : visited);

    QHeaderView* columns = ui->treeView->header();
    if (!headerStateSound(state.columns, *columns) || !columns->restoreState(state.columns))
        return false;
    ui->m_Header->SetRange(kThumbnailMinimum, kThumbnailMaximum);
    ui->m_Header->SetValue(state.thumbnailSize);
    setViewMode(viewModeOf(state.viewMode));
    return true;
}

bool NurvoFileDialog::restoreStoredState()
{
    return restoreState(DialogStore().value(QLatin1String(kStoreKey)).toByteArray());
}

void NurvoFileDialog::writeStoredState() const
{
    DialogStore().setValue(QLatin1String(kStoreKey), saveState());
}

} // namespace Nurvo::Document::FileFormat
