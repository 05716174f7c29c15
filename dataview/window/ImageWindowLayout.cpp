/*
 * Arranges the image window's tabs, scroll bars, divider line, progress host and one or two
 * viewports for each split mode. The split state itself (mode, direction, swap, divide factor,
 * active index) lives in the shared multi-viewport; this class reads it back in setGeometry and
 * turns it into rectangles. Mode, direction, swap and drag changes update that state first, then
 * lay out again through Relayout. Changes that touch several widgets run between
 * LockSignalPropagation and UnlockSignalPropagation, and the resulting signals are emitted after
 * the unlock. The master share of the split area is the divide factor, whichever side the master
 * is on.
 */
#include "ImageWindowLayout.h"

#include "dataview/aids/Assistant.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/NurvoStyledPushBTab.h"
#include "style/themes/StyleIcons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace DataView {

using GPU::FastViewport;

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(double v)
{
  return int(v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5));
}

// Half-open rectangle to QRect.
QRect ToQRect(int x0, int y0, int x1, int y1)
{
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Ignores a null widget and skips a geometry that is already in place, so repeated layout passes
// cause no needless resizes.
void PlaceWidget(QWidget* w, const QRect& r)
{
  if (w && w->geometry() != r)
    w->setGeometry(r);
}

} // namespace

ImageWindowLayout::ImageWindowLayout(QWidget* window, MultiViewport* multiViewport)
  : QLayout(window), m_window(window), m_mv(multiViewport)
{
  for (int i = 0; i < 2; ++i) {
    m_tab[i] = new GUI::NurvoStyledPushBTab(window);
    m_tab[i]->setCheckable(true);
    m_tab[i]->hide();
  }
  m_tab[0]->setChecked(true);
  // The titles are kept as untranslated source text and translated on each use, which lets
  // RetranslateTabs rebuild them after a language change.
  m_titles[0] = QStringLiteral(QT_TRANSLATE_NOOP("ImageWindow", "After"));
  m_titles[1] = QStringLiteral(QT_TRANSLATE_NOOP("ImageWindow", "Before"));
  for (int i = 0; i < 2; ++i)
    m_tab[i]->setText(Translated(m_titles[i]));
  MarkBold(SplitMaster);

  m_vscroll = new QScrollBar(Qt::Vertical, window);
  m_vscroll->setObjectName(QStringLiteral("VertScroll"));
  m_vscroll->setSizePolicy(m_vscroll->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  Style::setNurvoShape(m_vscroll, "ScrollOver");
  m_hscroll = new QScrollBar(Qt::Horizontal, window);
  m_hscroll->setObjectName(QStringLiteral("HorzScroll"));
  m_hscroll->setSizePolicy(QSizePolicy::Ignored, m_hscroll->sizePolicy().verticalPolicy());
  Style::setNurvoShape(m_hscroll, "ScrollOver");

  // Created without a parent and never added to this layout as a child item, so setGeometry
  // positions it by hand and the destructor deletes it.
  m_infoBar = new QHBoxLayout();
  m_infoBar->setObjectName(QStringLiteral("InfoBarLayout"));
  m_infoBar->setSpacing(0);
  m_infoBar->setContentsMargins(0, 0, 0, 0);
  m_infoBar->addWidget(m_hscroll, 0);

  m_corner = new ScrollBarsJoint(window);

  m_line = new QFrame(window);
  m_line->setObjectName(QStringLiteral("SplitterLine"));
  m_line->hide();
  m_line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Runs here to give the line its first cursor, frame style and m_lineCode, which DivideFromDrag
  // relies on.
  UpdateViewportsAligment();
}

ImageWindowLayout::~ImageWindowLayout()
{
  delete m_infoBar;
}

QString ImageWindowLayout::Translated(const QString& title)
{
  return title.isEmpty() ? QString() : QCoreApplication::translate("ImageWindow", title.toUtf8().constData());
}

void ImageWindowLayout::MarkBold(eSplitIndex index)
{
  for (int i = 0; i < 2; ++i) {
    QFont f = m_tab[i]->font();
    f.setBold(i == int(index));
    m_tab[i]->setFont(f);
  }
}

// Shared by minimumSize and sizeHint. One tab's width counts twice because setGeometry gives each
// tab half of the full width; tabs add nothing in the other modes, and the rulers count only while
// shown.
QSize ImageWindowLayout::Hint(bool minimum) const
{
  auto of = [minimum](const QWidget* w) { return minimum ? w->minimumSizeHint() : w->sizeHint(); };
  const bool tabs = m_mv->SplitMode() == SplitTabs;
  const QSize info = minimum ? m_infoBar->minimumSize() : m_infoBar->sizeHint();
  int w = (tabs ? 2 * of(m_tab[0]).width() : 0) + of(m_vscroll).width() + 131;
  int h = (tabs ? of(m_tab[0]).height() + 1 : 0) + info.height() + 131;
  if (m_assistant && m_assistant->RulersShown()) {
    w += m_assistant->RulerSize();
    h += m_assistant->RulerSize();
  }
  return QSize(w, h);
}

QSize ImageWindowLayout::minimumSize() const
{
  return Hint(true);
}

QSize ImageWindowLayout::sizeHint() const
{
  return Hint(false);
}

void ImageWindowLayout::setGeometry(const QRect& r)
{
  // An empty rectangle is dropped before the base class stores it, so the last usable geometry
  // stays available to Relayout.
  if (r.right() < r.left() || r.bottom() < r.top())
    return;
  QLayout::setGeometry(r);
  // QRect's right and bottom are inclusive, hence the + 1 to get a half-open rectangle. The code
  // below cuts strips off this rectangle in turn, so the order of the steps matters. For example,
  // 800 x 600 at the origin without tabs, with scroll bars 15 thick, is inset to (1, 1, 799, 599),
  // then loses the bars to become (1, 1, 784, 584), and ends as an m_area of (1, 1, 783, 583).
  RectT<int> a(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  const eSplitMode mode = m_mv->SplitMode();
  const bool swapped = m_mv->SplitSwapped();

  if (mode == SplitTabs) {
    // The right tab runs from the middle to the far edge, so an odd width leaves its extra pixel
    // there and no gap between the tabs.
    const int mid = a.x0 + a.width() / 2;
    GUI::NurvoStyledPushBTab* left = swapped ? m_tab[0] : m_tab[1];
    GUI::NurvoStyledPushBTab* right = swapped ? m_tab[1] : m_tab[0];
    const int h = left->sizeHint().height();
    PlaceWidget(left, ToQRect(a.x0, a.y0, mid, a.y0 + h));
    PlaceWidget(right, ToQRect(mid, a.y0, a.x1, a.y0 + h));
    a.y0 += h;
  }
  a = RectT<int>(a.x0 + 1, a.y0 + 1, a.x1 - 1, a.y1 - 1);

  const int vw = m_vscroll->sizeHint().width();
  const int hh = m_hscroll->sizeHint().height();
  PlaceWidget(m_vscroll, ToQRect(a.x1 - vw, a.y0, a.x1, a.y1 - hh));
  PlaceWidget(m_corner, ToQRect(a.x1 - vw, a.y1 - hh, a.x1, a.y1));
  a.x1 -= vw;
  const QRect info = ToQRect(a.x0, a.y1 - hh, a.x1, a.y1);
  if (m_infoBar->geometry() != info)
    m_infoBar->setGeometry(info);
  a.y1 -= hh;

  if (m_assistant)
    m_assistant->SetRulersGeometry(a);
  a.x1 -= 1;
  a.y1 -= 1;
  m_area = a;
  const QRect area = ToQRect(a.x0, a.y0, a.x1, a.y1);

  if (mode == SplitSingle || mode == SplitTabs) {
    const eSplitIndex active = m_mv->ActiveIndex() == SplitNone ? SplitMaster : m_mv->ActiveIndex();
    // The hidden tab's viewport gets the same rectangle, so switching tabs in OnTabClicked needs
    // no layout pass.
    if (mode == SplitTabs)
      PlaceWidget(m_mv->Viewport(OtherIndex(active)), area);
    m_anchor = m_mv->Viewport(active);
    PlaceWidget(m_anchor, area);
  } else {
    const bool alongX = m_mv->SplitDirection() == SplitAlongX;
    // Side by side always splits in half; only the joined mode follows the divide factor.
    const double f = mode == SplitJoined ? m_mv->DivideFactor() : 0.5;
    const eSplitIndex firstIndex = swapped ? SplitMaster : SplitSlave;
    const eSplitIndex secondIndex = OtherIndex(firstIndex);
    // The factor is the master's share. Unswapped, the slave comes first and takes 1 - f; swapped,
    // the master comes first and takes f.
    const double share = swapped ? f : 1 - f;
    const int start = alongX ? a.x0 : a.y0;
    const int end = alongX ? a.x1 : a.y1;
    const int extent = end - start - 3;
    const int d = RoundHalfAway(share * extent);
    auto piece = [&](int from, int to) {
      return alongX ? ToQRect(from, a.y0, to, a.y1) : ToQRect(a.x0, from, a.x1, to);
    };
    const QRect firstRect = piece(start, start + d);
    const QRect lineRect = piece(start + d, start + d + 3);
    const QRect secondRect = piece(start + d + 3, end);
    FastViewport* first = m_mv->Viewport(firstIndex);
    m_anchor = first;
    // Size of both panes together without the line; vmrect receives it along with the single
    // pane's size.
    const ISize total = alongX ? ISize(extent, a.height()) : ISize(a.width(), extent);
    auto place = [&](eSplitIndex index, const QRect& target) {
      FastViewport* v = m_mv->Viewport(index);
      if (!v)
        return;
      // The pivot is refreshed for the coming pane size before the widget is resized to it.
      if (mode == SplitJoined) {
        const ISize pane(target.width(), target.height());
        m_mv->RefreshFutureUnitPivot(index, pane, m_mv->vmrect(index, pane, total));
      }
      PlaceWidget(v, target);
    };
    // The shrinking pane goes first, so the two never overlap on the way.
    const int firstExtent = first ? (alongX ? first->width() : first->height()) : 0;
    // A larger d means the first pane grows and the second shrinks. A missing first viewport
    // counts as extent 0.
    if (d > firstExtent) {
      place(secondIndex, secondRect);
      place(firstIndex, firstRect);
    } else {
      place(firstIndex, firstRect);
      place(secondIndex, secondRect);
    }
    PlaceWidget(m_line, lineRect);
  }
  if (m_progress && m_progress->isVisible())
    RefreshProgressPosition();
}

// Reapplies the current geometry directly, because activate() does nothing on a layout that has
// not been invalidated. It serves only until a first valid geometry exists.
void ImageWindowLayout::Relayout()
{
  const QRect g = geometry();
  if (g.isValid())
    setGeometry(g);
  else
    activate();
}

// Stores the new mode and direction before anything else, since SetSlaveScreen and setGeometry
// read them from the multi-viewport. The old mode is saved first to decide which view carries
// over.
void ImageWindowLayout::SetSplitMode(eSplitMode mode, eSplitDirection direction)
{
  m_mv->LockSignalPropagation();
  const eSplitMode old = m_mv->SplitMode();
  m_mv->SetSplitMode(mode);
  m_mv->SetSplitDirection(direction);
  if (old == SplitJoined && mode != SplitJoined)
    m_mv->ResetUnitPivot();
  // The viewport whose view the new mode takes over: the current tab when leaving tabs, otherwise
  // the master.
  const eSplitIndex previous = old == SplitTabs ? m_tabbedIndex : SplitMaster;
  if (mode == SplitJoined || mode == SplitSideBySide) {
    SetSlaveScreen(mode, m_mv->ActiveIndex() == SplitNone ? SplitMaster : m_mv->ActiveIndex(), previous);
    QPalette pal = m_line->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, mode == SplitJoined ? Qt::lightGray : Qt::darkGray);
    m_line->setPalette(pal);
    m_line->show();
    // Must follow SetSlaveScreen, which creates the slave viewport on first need; before that
    // there would be nothing to take the slave's title.
    SetSplitTitled(true);
    m_tab[0]->hide();
    m_tab[1]->hide();
  } else {
    const bool tabs = mode == SplitTabs;
    // Single mode always shows the master, while tabs return to the last tabbed index.
    SetSlaveScreen(mode, tabs ? m_tabbedIndex : SplitMaster, previous);
    m_tab[0]->setVisible(tabs);
    m_tab[1]->setVisible(tabs);
    SetSplitTitled(false);
    m_line->hide();
    // The tabs take their height from the top of the area, or give it back.
    Relayout();
  }
  m_mv->RefreshDefferedImageTransform();
  if (m_assistant)
    m_assistant->SetSplitMode(mode);
  m_mv->UnlockSignalPropagation();
  // Emitted once the mode, panes and geometry agree, so receivers do not see a half-switched
  // window.
  m_mv->emitSetBaseImage();
  m_mv->emitViewportMoved();
}

// Makes the viewports match the mode: one shown for single and tabs, both for joined and side by
// side. The view is synced from `previous` before visibility changes. The slave is created the
// first time a mode other than single needs it, and then kept.
void ImageWindowLayout::SetSlaveScreen(eSplitMode mode, eSplitIndex active, eSplitIndex previous)
{
  FastViewport* master = m_mv->Viewport(SplitMaster);
  if (mode == SplitSingle) {
    m_mv->SetActiveIndex(active);
    if (previous != active)
      m_mv->DefferedSyncViewports(previous, active);
    for (eSplitIndex i : {SplitMaster, SplitSlave}) {
      FastViewport* v = m_mv->Viewport(i);
      if (!v)
        continue;
      // Set before setVisible, so that the hide already runs under this flag.
      v->SetDestroyContextOnHide(true);
      v->setVisible(i == active);
    }
    return;
  }
  if (!m_mv->Viewport(SplitSlave)) {
    auto* slave = new FastViewport(m_window);
    slave->setObjectName(QStringLiteral("ImageWindowSlaveViewport"));
    if (active != SplitSlave)
      slave->hide();
    // A new slave takes over the master's mouse tracking and background, so both panes behave and
    // look alike.
    if (master) {
      slave->setMouseTracking(master->hasMouseTracking());
      slave->SetBgrColor(master->BgrColor());
    }
    m_mv->SetViewport(SplitSlave, slave);
    // A new child widget is stacked above its siblings and would cover a visible progress host.
    if (m_host && m_host->isVisible())
      m_host->raise();
  }
  m_mv->SetActiveIndex(active);
  if (mode == SplitTabs) {
    if (previous != active)
      m_mv->DefferedSyncViewports(previous, active);
    for (eSplitIndex i : {SplitMaster, SplitSlave}) {
      FastViewport* v = m_mv->Viewport(i);
      if (!v || i == active)
        continue;
      // The flag is on for this one hide only. It is switched off again so that later hides by
      // OnTabClicked run without it.
      v->SetDestroyContextOnHide(true);
      v->RefreshContextCliping(true);
      v->hide();
      v->SetDestroyContextOnHide(false);
    }
    if (FastViewport* v = m_mv->Viewport(active)) {
      v->SetDestroyContextOnHide(false);
      v->show();
    }
    return;
  }
  UpdateViewportsAligment();
  if (mode == SplitSideBySide) {
    m_mv->DefferedSyncViewports(previous, SplitNone);
  } else {
    // 1 along X and -1 otherwise, the same values SetSplitDirection uses; the two places must stay
    // in step.
    const int special = m_mv->SplitDirection() == SplitAlongX ? 1 : -1;
    for (eSplitIndex i : {SplitMaster, SplitSlave})
      if (FastViewport* v = m_mv->Viewport(i))
        v->SetSpecialPivot(special);
    m_mv->SetUnitPivot(previous);
  }
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    FastViewport* v = m_mv->Viewport(i);
    if (!v)
      continue;
    if (!v->Context() && i != m_tabbedIndex) {
      v->show();
      v->SetDestroyContextOnHide(true);
      v->hide();
    }
    v->RefreshContextCliping(true);
    v->SetDestroyContextOnHide(true);
    v->show();
  }
  Relayout();
}

// In single and tabs modes the direction is only remembered, as no divider is shown; it takes
// effect when a mode with two panes is entered.
void ImageWindowLayout::SetSplitDirection(eSplitDirection direction)
{
  if (m_mv->SplitDirection() == direction)
    return;
  m_mv->SetSplitDirection(direction);
  const eSplitMode mode = m_mv->SplitMode();
  if (mode == SplitSingle || mode == SplitTabs)
    return;
  if (mode == SplitJoined) {
    const int special = direction == SplitAlongX ? 1 : -1;
    for (eSplitIndex i : {SplitMaster, SplitSlave})
      if (FastViewport* v = m_mv->Viewport(i))
        v->SetSpecialPivot(special);
  }
  m_mv->LockSignalPropagation();
  const bool changed = UpdateViewportsAligment();
  UpdateTitlesAligment();
  if (changed)
    Relayout();
  m_mv->UnlockSignalPropagation();
  const bool m = mode == SplitJoined;
  if (m_assistant)
    m_assistant->Update(true, m, m, m);
  m_mv->emitViewportMoved();
  m_mv->EmitDefferedUpdate(false);
}

// Updates the divider's look and returns whether a new layout is needed. m_lineCode adds 1 for
// swapped and 2 for not along X, so swapped and not along X is 3. The code is stored even while
// the window is hidden, in which case the result is false and a later call with the same state
// does not report the change either.
bool ImageWindowLayout::UpdateViewportsAligment()
{
  const bool alongX = m_mv->SplitDirection() == SplitAlongX;
  if (m_mv->SplitMode() == SplitJoined)
    m_line->setCursor(alongX ? Qt::SplitHCursor : Qt::SplitVCursor);
  else
    m_line->setCursor(Qt::ArrowCursor);
  m_line->setFrameStyle((alongX ? QFrame::VLine : QFrame::HLine) | QFrame::Plain);
  const int code = (m_mv->SplitSwapped() ? 1 : 0) + (alongX ? 0 : 2);
  const bool changed = code != m_lineCode;
  m_lineCode = code;
  return changed && m_window->isVisible();
}

// Single mode only stores the flag, and tabs only exchange their places, with a layout pass if the
// window is visible. The two-pane modes also move the panes and their titles.
void ImageWindowLayout::SetSplitSwapped(bool swapped)
{
  if (m_mv->SplitSwapped() == swapped)
    return;
  m_mv->SetSplitSwapped(swapped);
  const eSplitMode mode = m_mv->SplitMode();
  if (mode == SplitSingle)
    return;
  if (mode == SplitTabs) {
    if (m_window->isVisible()) {
      m_mv->LockSignalPropagation();
      Relayout();
      m_mv->UnlockSignalPropagation();
    }
    return;
  }
  m_mv->LockSignalPropagation();
  // With f = 0.3 the slave is first with a share of 0.7. After the swap the master is first and
  // its share is the new factor, again 0.7.
  if (mode == SplitJoined)
    m_mv->SetDivideFactor(1 - m_mv->DivideFactor()); // the divider stays where it is
  const bool changed = UpdateViewportsAligment();
  UpdateTitlesAligment();
  if (changed)
    Relayout();
  if (mode == SplitJoined)
    m_mv->RefreshDefferedImageTransform();
  m_mv->UnlockSignalPropagation();
  const bool m = mode == SplitJoined;
  if (m_assistant)
    m_assistant->Update(true, m, m, m);
  m_mv->emitViewportMoved();
  m_mv->EmitDefferedUpdate(false);
}

void ImageWindowLayout::SetSplitTabbedIndex(eSplitIndex index, bool)
{
  if (index != SplitMaster && index != SplitSlave)
    return;
  // While tabs are shown, only the checked state changes here. m_tabbedIndex is left to
  // OnTabClicked, which needs its old value as the viewport to sync from. In other modes the index
  // is stored for the next switch to tabs.
  if (m_mv->SplitMode() != SplitTabs) {
    MarkBold(index);
    m_tabbedIndex = index;
  }
  m_tab[index]->setChecked(true);
  m_tab[OtherIndex(index)]->setChecked(false);
}

// Syncs the view from the old tab to the new one before showing it. The new viewport is shown
// before the other is hidden, so there is no moment with both hidden.
void ImageWindowLayout::OnTabClicked(eSplitIndex index)
{
  if (index != SplitMaster && index != SplitSlave)
    return;
  m_mv->LockSignalPropagation();
  const eSplitIndex old = m_tabbedIndex;
  MarkBold(index);
  m_tabbedIndex = index;
  m_mv->SetActiveIndex(index);
  m_mv->DefferedSyncViewports(old, index);
  if (FastViewport* v = m_mv->Viewport(index))
    v->show();
  if (FastViewport* v = m_mv->Viewport(OtherIndex(index)))
    v->hide();
  m_mv->RefreshDefferedImageTransform();
  m_mv->UnlockSignalPropagation();
  m_mv->emitSetBaseImage();
}

// The grab point is later subtracted from each drag position, so it has to be the offset inside
// the divider line, while the drag points are in the coordinates of m_area.
void ImageWindowLayout::StartDragSplitter(const PointI& p)
{
  m_dragging = true;
  m_grab = p;
}

void ImageWindowLayout::DragSplitter(const PointI& p)
{
  m_lastDrag = p;
  DivideFromDrag(p);
}

void ImageWindowLayout::StopDragSplitter(const PointI& p)
{
  m_dragging = false;
  DivideFromDrag(p);
}

// Turns a drag position into the master's share. With an m_area start of 1, an extent of 779, a
// grab of 2 and p.x = 548, the line starts at 546 and the ratio is 545 / 779, about 0.7;
// unswapped, the factor becomes about 0.3.
void ImageWindowLayout::DivideFromDrag(const PointI& p)
{
  // Codes 0 and 1 are the two along-X cases of UpdateViewportsAligment.
  const bool alongX = m_lineCode < 2;
  const int start = alongX ? m_area.x0 : m_area.y0;
  const int extent = (alongX ? m_area.width() : m_area.height()) - 3;
  // With no room beside the line there is no ratio to compute, and the division below would be by
  // zero or a negative extent.
  if (extent <= 0)
    return;
  const int pos = alongX ? p.x - m_grab.x : p.y - m_grab.y;
  const double ratio = std::clamp(double(pos - start) / extent, 0.1, 0.9);
  SetDivideFactor(m_mv->SplitSwapped() ? ratio : 1 - ratio);
}

// Keeps each pane at a tenth of the extent or more and ignores changes up to 1e-6, which spares a
// layout pass for drag events that move nothing. The factor is stored in every mode, but the panes
// move only when joined and visible.
void ImageWindowLayout::SetDivideFactor(double f)
{
  f = std::clamp(f, 0.1, 0.9);
  if (std::fabs(f - m_mv->DivideFactor()) <= 1e-6)
    return;
  m_mv->SetDivideFactor(f);
  if (m_mv->SplitMode() == SplitJoined && m_window->isVisible()) {
    Relayout();
    m_mv->OnSyncSyncViewportsManual();
  }
}

void ImageWindowLayout::RetranslateTabs()
{
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    if (m_titles[i].isEmpty())
      continue;
    const QString text = Translated(m_titles[i]);
    m_tab[i]->setText(text);
    // Viewports carry a title only while two panes are shown; in the other modes the tab text is
    // enough.
    const eSplitMode mode = m_mv->SplitMode();
    if ((mode == SplitJoined || mode == SplitSideBySide) && m_splitTitled)
      if (FastViewport* v = m_mv->Viewport(i))
        v->SetTitle(text);
  }
}

// Takes the untranslated title, and compares it in that form, so a language change alone goes
// through RetranslateTabs instead.
void ImageWindowLayout::SetSplitTitles(eSplitIndex index, const QString& title)
{
  if (index != SplitMaster && index != SplitSlave)
    return;
  if (m_titles[index] == title)
    return;
  m_titles[index] = title;
  const QString text = Translated(title);
  m_tab[index]->setText(text);
  const eSplitMode mode = m_mv->SplitMode();
  if ((mode == SplitJoined || mode == SplitSideBySide) && m_splitTitled)
    if (FastViewport* v = m_mv->Viewport(index))
      v->SetTitle(text);
}

void ImageWindowLayout::SetSplitTitled(bool on)
{
  // When titles are already on, the direction or swap may still have changed, so they are
  // realigned.
  if (on == m_splitTitled) {
    if (on)
      UpdateTitlesAligment();
    return;
  }
  m_splitTitled = on;
  const eSplitMode mode = m_mv->SplitMode();
  const bool shown = on && (mode == SplitJoined || mode == SplitSideBySide);
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    if (m_titles[i].isEmpty())
      continue;
    // An empty text removes the title from the viewport, while m_titles keeps it for the next
    // time.
    if (FastViewport* v = m_mv->Viewport(i))
      v->SetTitle(shown ? Translated(m_titles[i]) : QString());
  }
  UpdateTitlesAligment();
}

void ImageWindowLayout::UpdateTitlesAligment()
{
  const eSplitMode mode = m_mv->SplitMode();
  if (!m_splitTitled || (mode != SplitJoined && mode != SplitSideBySide))
    return;
  const bool swapped = m_mv->SplitSwapped();
  int master;
  int slave;
  // Every title sits in its pane's outer corner.
  if (m_mv->SplitDirection() == SplitAlongX) {
    // The value follows the pane's place, not its role: along X the first pane gets 0x41 and the
    // second 0x42, otherwise 0x21 and 0x41. Unswapped, the master is the second pane.
    master = swapped ? 0x41 : 0x42;
    slave = swapped ? 0x42 : 0x41;
  } else {
    master = swapped ? 0x21 : 0x41;
    slave = swapped ? 0x41 : 0x21;
  }
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    FastViewport* v = m_mv->Viewport(i);
    if (!v)
      continue;
    TitleScheme s;
    v->GetTitleScheme(s);
    const int want = i == SplitMaster ? master : slave;
    // An unchanged scheme is not set again; only the decoration is realigned to the pane.
    if (s.alignment == want) {
      v->AlignTitleDecoration();
    } else {
      s.alignment = want;
      v->SetTitleScheme(s);
    }
  }
}

// Installs the widget hidden; ShowProgressWidget makes it appear. Null clears the current one. A
// replaced widget is hidden and dropped from the host, not deleted here.
void ImageWindowLayout::SetProgressWidget(QWidget* w)
{
  if (!m_host) {
    m_host = new NativeWindowWidget(m_window);
    m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  m_host->hide();
  m_host->dropStuff();
  if (!w) {
    if (m_progress)
      m_progress->hide();
    m_progress = nullptr;
    return;
  }
  w->hide();
  w->setAutoFillBackground(true);
  w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (m_progress && m_progress != w)
    m_progress->hide();
  m_progress = w;
  // A widget whose layout belongs to another widget is refused, leaving no progress widget set, so
  // ShowProgressWidget then does nothing.
  if (w->layout() && w->layout()->parentWidget() != w) {
    qCritical("ProgressWidget has parent layout\n");
    m_progress = nullptr;
    return;
  }
  m_host->setStuff(w);
}

void ImageWindowLayout::ShowProgressWidget()
{
  if (!m_progress || !m_host)
    return;
  if (m_host->isVisible() && m_progress->isVisible())
    return;
  // Positioned before it is shown, so it does not flash up at an outdated place.
  RefreshProgressPosition();
  m_progress->setPalette(QApplication::style()->standardPalette());
  m_host->show();
  m_host->raise();
  m_progress->show();
}

// Puts the host across the top of the image area and returns whether it moved. It does nothing
// until setGeometry has chosen an anchor viewport.
bool ImageWindowLayout::RefreshProgressPosition()
{
  QWidget* hostParent = m_host ? m_host->parentWidget() : nullptr;
  if (!m_host || !m_anchor || !hostParent)
    return false;
  // m_area is in window coordinates, so a host parented to the window needs no offset; otherwise
  // the anchor's origin is mapped into the host's parent.
  const QPoint o = hostParent == m_window ? QPoint(0, 0) : m_anchor->mapTo(hostParent, QPoint(0, 0));
  // At least 24 high: a hint of 18 gives 24, a hint of 40 stays 40.
  const int h = std::max(24, m_host->sizeHint().height());
  const QRect target(QPoint(m_area.x0 + o.x(), m_area.y0 + o.y()), QSize(m_area.width(), h));
  if (target == m_host->geometry())
    return false;
  m_host->setGeometry(target);
  return true;
}

// Fills what the child widgets leave uncovered, such as the one-pixel margins of setGeometry,
// limited to the region being repainted.
void ImageWindowLayout::OnPaint(QPaintEvent* event)
{
  QPainter p(m_window);
  p.setClipRegion(event->region());
  p.fillRect(m_window->rect(), m_window->palette().brush(QPalette::Light));
}

} // namespace DataView
} // namespace Nurvo
