/*
 * Turns mouse, key and panel input into a create mode, a moved selection or a popup. Mode changes
 * all end in SetCreateMode, which keeps createMode, persistentMode and the checked panel button in
 * step. A drag runs from StartDragSelection, which fixes dragStart and loads the dragged image,
 * through DragSelection, which moves only that image, to EndDragSelection, which changes the
 * document through TranslateActiveSelection, as the arrow keys do. The drag and hit test read
 * selectionRaster, selectionBounds and selectionOffset, so these must be current first. The panel
 * is built lazily and the popup is copied from it.
 */
#include "app/tools/AbstractSelectionTool.h"

#include "app/engine/DataUtils.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"
#include "document/workspace/WorkSpace.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"
#include "services/input/Hotkeys.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>

namespace Nurvo {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Id of the single image item in dragDecoration. The constructor creates the item empty and
// StartDragSelection replaces its picture, so both must use the same id.
constexpr int kDragImageItem = 1;

// This table and the two below are indexed by eCreateMode, so their order must follow New,
// Include, Exclude, Intersect.
const char* const kModeIcons[4] = {"tools/new_select", "tools/add_select", "tools/sub_select", "tools/and_select"};
// QT_TRANSLATE_NOOP only marks the text for extraction; the lookup happens in Retranslate, so a
// language change can be applied to an existing panel.
const char* const kModeTips[4] = {QT_TRANSLATE_NOOP("Brushes", "New selection"),
                                  QT_TRANSLATE_NOOP("Brushes", "Include to selection"),
                                  QT_TRANSLATE_NOOP("Brushes", "Exclude from selection"),
                                  QT_TRANSLATE_NOOP("Brushes", "Intersect with selection")};
const char* const kModeHints[4] = {
    QT_TRANSLATE_NOOP("Brushes", "HINT_Selection_MODE_New"), QT_TRANSLATE_NOOP("Brushes", "HINT_Selection_MODE_Include"),
    QT_TRANSLATE_NOOP("Brushes", "HINT_Selection_MODE_Exclude"),
    QT_TRANSLATE_NOOP("Brushes", "HINT_Selection_MODE_Intersect")};

// Half away from zero, as the drag offsets and pixel snapping round.
double RoundAway(double v)
{
  return std::round(v);
}

Document::WorkSpace* WorkSpaceOf(const DataUtils* provider)
{
  // A tool without a provider gets null here, and callers treat that the same as having no work
  // space.
  return provider ? provider->workSpace : nullptr;
}

// One pixel of an 8-bit or wider selection raster as 0..255.
int ReadSelectionPixel(const DataStorage::DataChannel& raster, int x, int y)
{
  const RectT<int> one(x, y, x + 1, y + 1);
  switch (raster.type()) {
  case DataStorage::TypeU8: {
    std::uint8_t v = 0;
    DataStorage::getData(raster, one, &v, 1);
    return v;
  }
  case DataStorage::TypeU16: {
    std::uint16_t v = 0;
    DataStorage::getData(raster, one, &v, 2);
    // Keeps the high byte, so 32768 gives 128 and 32767 gives 127, on either side of the hit
    // test's threshold.
    return v >> 8;
  }
  case DataStorage::TypeF32: {
    float v = 0;
    DataStorage::getData(raster, one, &v, 4);
    // Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128 and 1.0 becomes 255.
    return int(v * 255.0f + 0.5f);
  }
  default:
    // Other raster types read as unselected, so a drag can't be started from them through the hit
    // test.
    return 0;
  }
}

// The button that opens the selection command menu.
QToolButton* MakeCommandButton(QWidget* parent, QMenu* menu)
{
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  b->setMenu(menu);
  b->setPopupMode(QToolButton::InstantPopup);
  Style::setStyleIcon(b, "select/select_apply", Style::nurvoShapeNone, QSize());
  return b;
}

QFrame* MakeLine(QWidget* parent)
{
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

} // namespace

// Prepares the drag decoration with an empty image, so that a later drag only has to update it,
// and keeps the connection handles for the destructor.
AbstractSelectionTool::AbstractSelectionTool(QObject* parent)
    : MyAbstractTool(parent),
      moveCursor(DataStorage::LoadResourceCursor("move_select_16x16.png", 1, 1)),
      disabledCursor(DataStorage::LoadResourceCursor("disabled_tool.png", 9, 9)),
      dragDecoration(new GPU::Decoration(this))
{
  dragDecoration->BeginConstruct(DataView::Ants, 1.0f, false, GPU::Decoration::ePriority(3));
  dragDecoration->DrawImage(DataStorage::PixelPlane(), RectT<int>(), PointT<double>(0, 0), true, kDragImageItem);
  dragDecoration->EndConstruct();
  if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
    connections.push_back(connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate())));
  connections.push_back(connect(&twin, SIGNAL(PropertyUpdated()), this, SLOT(PropertyUpdated())));
  connections.push_back(connect(&twin, SIGNAL(SetDefaults()), this, SLOT(SetDefaults())));
}

AbstractSelectionTool::~AbstractSelectionTool()
{
  // Connections are cut before the panel goes and before members such as twin are destroyed, so no
  // signal reaches a slot of a half-destroyed tool.
  for (const QMetaObject::Connection& c : connections)
    disconnect(c);
  DeleteUnheldPanel(propertyUI);
}

void AbstractSelectionTool::CheckEnabled() {}

AbstractSelectionTool::eCreateMode AbstractSelectionTool::CreateModeForKeyMod(QFlags<Qt::KeyboardModifier> m) const
{
  const bool shift = m & Qt::ShiftModifier;
  const bool alt = m & Qt::AltModifier;
  if (shift && alt)
    return Intersect;
  if (shift)
    return Include;
  if (alt)
    return Exclude;
  // Falls back to persistentMode rather than createMode, which may still hold a mode set
  // temporarily by keys.
  return persistentMode;
}

void AbstractSelectionTool::SetCreateMode(eCreateMode mode, bool temporary)
{
  if (mode == createMode)
    return;
  createMode = mode;
  // A temporary mode leaves persistentMode alone, so releasing the keys can bring back the panel's
  // choice.
  if (!temporary)
    persistentMode = mode;
  // modeButtons holds plain pointers to children of the panel, so propertyUI, which turns null
  // when the panel is deleted, is tested first. setChecked doesn't emit clicked(), so this doesn't
  // call back into PropertyUpdated.
  if (propertyUI && modeButtons[mode])
    modeButtons[mode]->setChecked(true);
}

// Reads the mode back from the button group, whose ids are the eCreateMode values, and makes it
// persistent. It runs for clicks on the panel's mode buttons and for twin's PropertyUpdated
// signal.
void AbstractSelectionTool::PropertyUpdated()
{
  if (!propertyUI || !modeGroup)
    return;
  const int id = modeGroup->checkedId();
  // checkedId() is -1 when no button is checked; the range test keeps that out of the cast and the
  // modeButtons index.
  if (id >= New && id <= Intersect)
    SetCreateMode(eCreateMode(id), false);
}

void AbstractSelectionTool::SetDefaults()
{
  if (propertyUI)
    SetCreateMode(Include, false);
}

// --- showing and hiding the selection --------------------------------------------------------

void AbstractSelectionTool::HideExistSelection()
{
  Document::WorkSpace* ws = WorkSpaceOf(dataProvider);
  GPU::FastViewport* viewport = supportViewport();
  if (createMode != New || !ws || !viewport || !selectionRaster)
    return;
  DataStorage::DataPyramid* p = &ws->SG_SelectionPyramid(Document::SGValidateFull);
  // A non-null hiddenPyramid means the selection is already hidden, so only the pointer is renewed
  // with the one the work space returns now.
  if (hiddenPyramid) {
    hiddenPyramid = p;
  } else if (viewport->IsVisible(p)) {
    hiddenPyramid = p;
    viewport->SetVisible(p, false, true);
  }
}

void AbstractSelectionTool::ShowExistSelection()
{
  if (!hiddenPyramid)
    return;
  GPU::FastViewport* viewport = supportViewport();
  if (WorkSpaceOf(dataProvider) && viewport)
    viewport->SetVisible(hiddenPyramid, true, true);
  // Cleared even when there is no viewport or work space left, which ends the hidden state and
  // makes a second call do nothing.
  hiddenPyramid = nullptr;
}

// --- dragging the selection ------------------------------------------------------------------

void AbstractSelectionTool::CheckDragSelection(const PointT<int>& p)
{
  // Reset first, so each early return below leaves the answer at false.
  overSelection = false;
  GPU::FastViewport* viewport = supportViewport();
  if (createMode != New || !selectionRaster || !viewport)
    return;
  const PointT<int> q = viewport->Viewport2Image(p);
  const SizeT<int> size = viewport->BaseImageSize();
  if (q.x < 0 || q.y < 0 || q.x >= size.width || q.y >= size.height)
    return;
  // The raster has its own origin: with selectionOffset.x = 10, image x 25 is raster x 15.
  // selectionBounds is in raster coordinates too, with x1 and y1 exclusive, and testing it first
  // avoids reading outside the selected area.
  const PointT<int> local(q.x - selectionOffset.x, q.y - selectionOffset.y);
  if (selectionBounds.isEmpty() || local.x < selectionBounds.x0 || local.x >= selectionBounds.x1
      || local.y < selectionBounds.y0 || local.y >= selectionBounds.y1)
    return;
  // A soft edge counts as selected from about half coverage, 128 of 255.
  overSelection = ReadSelectionPixel(*selectionRaster, local.x, local.y) >= 128;
}

// Takes and returns viewport coordinates but snaps in image coordinates. Without a viewport the
// point comes back unchanged.
Detail::PointT<double> AbstractSelectionTool::SnapDragPoint(const PointT<double>& c, bool moved) const
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return c;
  PointT<double> out = c;
  if (CanSnap()) {
    // The selection's rectangle in image coordinates. It is the rectangle that snaps to guides,
    // not the pointer, so the resulting shift is then applied to the pointer's position.
    RectT<double> r(selectionBounds.x0 + selectionOffset.x, selectionBounds.y0 + selectionOffset.y,
                    selectionBounds.x1 + selectionOffset.x, selectionBounds.y1 + selectionOffset.y);
    // With moved false, dragStart is still being determined, so the rectangle is taken where it
    // lies.
    if (moved) {
      const PointT<double> a = viewport->Viewport2Image(dragStart);
      const PointT<double> b = viewport->Viewport2Image(c);
      r = r.translated(b.x - a.x, b.y - a.y);
    }
    const PointT<double> shift = SnapToGuides(r);
    const PointT<double> image = viewport->Viewport2Image(out);
    out = viewport->Image2Viewport(PointT<double>(image.x + shift.x, image.y + shift.y));
  }
  // Done after guide snapping, so above zoom 1 the final point is on a whole image pixel: image x
  // 10.3 becomes 10. At zoom 1 or below this step is skipped.
  if (viewport->ImageZoom() > 1.0) {
    const PointT<double> image = viewport->Viewport2Image(out);
    out = viewport->Image2Viewport(PointT<double>(RoundAway(image.x), RoundAway(image.y)));
  }
  return out;
}

void AbstractSelectionTool::DragTransform(const PointT<double>& at)
{
  GPU::FastViewport* viewport = supportViewport();
  const PointT<double> scale = viewport ? viewport->ImageScale() : PointT<double>(1, 1);
  // Scales the image from image pixels to viewport pixels and puts its origin at the drag point;
  // no rotation or shear is involved.
  dragDecoration->SetTransform(tAffineTransform<double>(scale.x, 0, 0, scale.y, at.x, at.y));
}

void AbstractSelectionTool::StartDragSelection(const PointT<int>& p)
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport || !selectionRaster)
    return;
  // The stored selection is hidden before its movable copy appears, so that both aren't drawn at
  // once. This takes effect in New mode only.
  HideExistSelection();
  dragStart = PointT<double>(p.x, p.y);
  // The start is snapped as later points are, so offsets are measured between two snapped points.
  dragStart = SnapDragPoint(dragStart, false);
  DataStorage::DataChannel copy(selectionBounds.size(), selectionRaster->type());
  // Only the bounding rectangle is copied, moved to origin (0, 0), so the image is no larger than
  // the selected area.
  copy.copy(*selectionRaster, selectionBounds, PointT<int>(0, 0));
  const DataStorage::PixelPlane plane(copy, DataStorage::Channel::Selection);
  const PointT<double> start = viewport->Viewport2Image(dragStart);
  dragDecoration->BeginUpdate();
  dragDecoration->UpdateImage(kDragImageItem, plane, RectT<int>(selectionBounds.size()),
                              PointT<double>(start.x - (selectionBounds.x0 + selectionOffset.x),
                                             start.y - (selectionBounds.y0 + selectionOffset.y)));
  DragTransform(dragStart);
  dragDecoration->SetVisible(true);
  dragDecoration->EndUpdate();
}

void AbstractSelectionTool::DragSelection(const PointT<int>& p)
{
  // Moves only the decoration; the document isn't touched until EndDragSelection.
  DragTransform(SnapDragPoint(PointT<double>(p.x, p.y), true));
}

void AbstractSelectionTool::EndDragSelection(const PointT<int>& p)
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return;
  const PointT<double> c = SnapDragPoint(PointT<double>(p.x, p.y), true);
  // A press and release at the same snapped point, or an end without a visible drag image, records
  // no step.
  if (!dragDecoration->IsVisible() || (c.x == dragStart.x && c.y == dragStart.y))
    return;
  const PointT<double> scale = viewport->ImageScale();
  // Turns the viewport distance into whole image pixels: at scale 4, a 12-pixel drag gives 3.
  // Halves round away from zero, so -2.5 gives -3 and 2.5 gives 3, and opposite drags stay
  // symmetric.
  const PointT<int> offset(int(RoundAway((c.x - dragStart.x) / scale.x)),
                           int(RoundAway((c.y - dragStart.y) / scale.y)));
  // When zoomed out far enough, a small drag can round to nothing.
  if (offset.x == 0 && offset.y == 0)
    return;
  TranslateActiveSelection(offset);
  // Comes after the commit, so the selection isn't shown again at its old place first.
  ShowExistSelection();
}

void AbstractSelectionTool::TranslateActiveSelection(const PointT<int>& offset)
{
  Document::WorkSpace* ws = WorkSpaceOf(dataProvider);
  if (!ws || !ws->Document() || (offset.x == 0 && offset.y == 0))
    return;
  ws->BeginTransaction(QStringLiteral("Move Selection"), QString(), 5);
  ws->TranslateSelection(ws->ActiveSelectionId(), offset);
  // The result is dropped; the call is made for its full validation, inside the transaction and
  // before the commit.
  ws->SG_SelectionPyramid(Document::SGValidateFull);
  ws->Commit();
  // The translation makes the selection references out of date, and subclasses refresh them in
  // CheckEnabled.
  CheckEnabled();
}

void AbstractSelectionTool::MoveWithKeys(unsigned key, QFlags<Qt::KeyboardModifier> modifiers)
{
  GPU::FastViewport* viewport = supportViewport();
  if (!selectionRaster || !viewport)
    return;
  int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
  const double zoom = viewport->ImageZoom();
  // Zoomed out, one image pixel would hardly show, so the step grows to about one viewport pixel:
  // at zoom 0.25 it is 4, or 40 with Shift. The result is never below the original step, and the
  // test above 0 prevents division by zero.
  if (zoom < 1.0 && zoom > 0.0)
    step = int(step / zoom);
  PointT<int> offset;
  switch (key) {
  case Qt::Key_Left:
    offset = PointT<int>(-step, 0);
    break;
  case Qt::Key_Up:
    offset = PointT<int>(0, -step);
    break;
  case Qt::Key_Right:
    offset = PointT<int>(step, 0);
    break;
  case Qt::Key_Down:
    offset = PointT<int>(0, step);
    break;
  default:
    // Other keys leave the document alone and open no transaction.
    return;
  }
  TranslateActiveSelection(offset);
}

// --- mouse and keys --------------------------------------------------------------------------

void AbstractSelectionTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                                         QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button,
                                         bool& handled, unsigned long, const TabletInfo*)
{
  GPU::FastViewport* viewport = supportViewport();
  if (enabled) {
    // Only a plain right click, with no other button held and no modifier, opens the popup. Other
    // presses return with handled untouched.
    if (button != Qt::RightButton || buttons != Qt::RightButton
        || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || !viewport)
      return;
    const PointT<int> q = viewport->Viewport2Image(pos);
    const SizeT<int> size = viewport->BaseImageSize();
    if (q.x < 0 || q.y < 0 || q.x >= size.width || q.y >= size.height)
      return;
    handled = true;
    // The popup opens from the event loop, after this mouse handler has returned. Passing this as
    // context drops the call if the tool is destroyed first.
    QTimer::singleShot(0, this, [this] { ExecContextUI(); });
    return;
  }
  // A disabled tool without an error text lets the press through unhandled.
  if (errorText.isEmpty())
    return;
  handled = true;
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(NameText()), errorText, QMessageBox::Ok,
                  GetImageWindow());
  // Blocks in its own event loop until the box is closed.
  box.exec();
}

void AbstractSelectionTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool& handled,
                                       unsigned long)
{
  // Accepts the Menu key and Shift+F10, the usual keyboard ways to open a context menu.
  if (key != Qt::Key_Menu && !(key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier)))
    return;
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport || !enabled)
    return;
  const SizeT<int> size = viewport->BaseImageSize();
  if (size.width <= 0 || size.height <= 0)
    return;
  // A key event carries no position, so the mouse cursor's is used; the popup opens only while it
  // is over the image.
  const QPoint c = viewport->mapFromGlobal(QCursor::pos());
  const PointT<int> q = viewport->Viewport2Image(PointT<int>(c.x(), c.y()));
  if (q.x < 0 || q.y < 0 || q.x >= size.width || q.y >= size.height)
    return;
  handled = true;
  QTimer::singleShot(0, this, [this] { ExecContextUI(); });
}

// --- panel and popup -------------------------------------------------------------------------

QWidget* AbstractSelectionTool::MakePropertyUI() const
{
  // Built once and then reused. propertyUI is a QPointer, so if the panel was deleted elsewhere,
  // the next call builds a new one and refills all the member pointers.
  if (propertyUI)
    return propertyUI;
  auto* panel = new QWidget;
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);
  auto* params = new QVBoxLayout;
  params->setObjectName(QStringLiteral("paramsLayout"));
  params->setContentsMargins(0, 0, 0, 0);
  params->setSpacing(2);
  outer->addLayout(params);
  QFrame* line = MakeLine(panel);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  outer->addWidget(line);
  outer->addSpacing(5);
  defaultsButton = new QPushButton(QStringLiteral("Defaults"), panel);
  defaultsButton->setObjectName(QStringLiteral("Defaults"));
  outer->addWidget(defaultsButton, 0, Qt::AlignRight);
  connect(defaultsButton, SIGNAL(clicked(bool)), this, SLOT(SetDefaults()));

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 4, 0, 0);
  row->setSpacing(4);
  row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  modeGroup = new QButtonGroup(panel);
  modeGroup->setExclusive(true);
  // Entries from an earlier panel would point to deleted buttons.
  twinSources.clear();
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(panel);
    b->setObjectName(QStringLiteral("bnCreate%1").arg(i));
    // Without focus, a click on a mode button doesn't take the keyboard focus from where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(true);
    b->setChecked(i == createMode);
    Style::setStyleIcon(b, kModeIcons[i], Style::nurvoShapeNone, QSize());
    // The id must equal the eCreateMode value, because PropertyUpdated casts it back.
    modeGroup->addButton(b, i);
    connect(b, SIGNAL(clicked()), this, SLOT(PropertyUpdated()));
    row->addWidget(b);
    modeButtons[i] = b;
    twinSources.push_back(b);
  }
  row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  commandMenu = new QMenu(panel);
  for (const char* name : {"Inverse select", "Deselect"})
    if (QAction* action = findHotkey(name))
      commandMenu->addAction(action);
  commandButton = MakeCommandButton(panel, commandMenu);
  row->addWidget(commandButton);
  params->addLayout(row);
  params->addWidget(MakeLine(panel));
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  propertyUI = panel;
  return panel;
}

// Builds the popup as a copy of the panel, so the panel must exist first; without it or an image
// window the result is null.
QWidget* AbstractSelectionTool::MakeContextUI() const
{
  QWidget* window = GetImageWindow();
  if (!window || !propertyUI)
    return nullptr;
  // A popup that is already open is returned instead of building a second one.
  if (QWidget* open = twin.Popup())
    return open;
  auto* popup = new QWidget(window, Qt::Popup | Qt::FramelessWindowHint);
  popup->setMinimumWidth(200);
  popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(popup);
  layout->setObjectName(QStringLiteral("paramsLayout"));
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(2);
  std::map<QWidget*, QWidget*> made;
  // The mode row is built by hand only when the mode buttons lead twinSources. Each copy is
  // entered in made under its source, and twin.MakeContextUI receives the pairs.
  if (!twinSources.empty() && twinSources.front() == modeButtons[New]) {
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* group = new QButtonGroup(popup);
    group->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
      QToolButton* source = modeButtons[i];
      auto* t = new QToolButton(popup);
      t->setObjectName(source->objectName());
      t->setFocusPolicy(Qt::NoFocus);
      t->setCheckable(true);
      t->setToolTip(source->toolTip());
      t->setStatusTip(source->statusTip());
      t->setChecked(source->isChecked());
      // The icon name is taken from the source button's property, so the copy shows whatever icon
      // the panel has now.
      const QByteArray prefix = source->property(Style::nurvoIconProperty).toString().toUtf8();
      Style::setStyleIcon(t, prefix.constData(), Style::nurvoShapeNone, QSize());
      group->addButton(t, i);
      // Clicks go to twin, not straight to this tool, which listens to twin's PropertyUpdated
      // signal instead.
      connect(t, SIGNAL(clicked()), &twin, SLOT(ChangeContextUI()));
      row->addWidget(t);
      made[source] = t;
    }
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Shares the panel's menu. A QToolButton doesn't own its menu, so deleting the popup leaves
    // commandMenu intact.
    row->addWidget(MakeCommandButton(popup, commandMenu));
    layout->addLayout(row);
    layout->addWidget(MakeLine(popup));
  }
  return twin.MakeContextUI(twinSources, window, popup, made);
}

void AbstractSelectionTool::ExecContextUI()
{
  ExecContextUIPopup(MakeContextUI());
}

// Looks up the panel's texts again in the current language. Without a panel there is nothing to
// update, and the member pointers aren't touched.
void AbstractSelectionTool::Retranslate()
{
  if (!propertyUI)
    return;
  for (int i = 0; i < 4; ++i) {
    if (!modeButtons[i])
      continue;
    modeButtons[i]->setToolTip(QCoreApplication::translate("Brushes", kModeTips[i], "SelectionTool"));
    modeButtons[i]->setStatusTip(QCoreApplication::translate("Brushes", kModeHints[i]));
  }
  if (commandButton)
    commandButton->setStatusTip(QCoreApplication::translate("Tools", "SMART_COMMAND_MENU_HINT"));
  if (defaultsButton) {
    defaultsButton->setText(QCoreApplication::translate("Tools", "Set Defaults"));
    defaultsButton->setStatusTip(QCoreApplication::translate("Tools", "SET_DEFAULTS_HINT"));
  }
}

} // namespace Nurvo
