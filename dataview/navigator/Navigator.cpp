/*
 * Shows a whole image in a small viewport, frames the part visible in a linked MultiViewport,
 * shades the rest and lets the user pan and zoom that window. Changes travel both ways. Signals
 * from the window reach OnSyncImageZoomed and OnSyncVRect, which refresh the scale, the controls
 * and the frame. The slider, buttons, edit field and mouse drags call SetImageZoom or
 * SetImagePivot on the window and later have it emit its deferred update. m_syncScale links the
 * two images' sizes, so it must be current before a frame is drawn or a press converted.
 */
#include "Navigator.h"

#include "dataview/window/MultiViewport.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/NurvoSlider.h"
#include "services/app/AppVars.h"
#include "services/ImageScale.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace DataView {

namespace {

// Cutting one rectangle out of another leaves at most four pieces, so four shade items, with ids 1
// to 4, cover each case.
constexpr int kShadeItems = 4;
constexpr int kFrameId = -1;
// The view's zoom range in percent: a typed value is held to it before any rounding, so that
// huge values never reach an integer conversion.
constexpr double kMinPercent = 1;
constexpr double kMaxPercent = 6400;

// Works on its own copy of the scheme: only the cell size is replaced, and the caller's other
// settings are passed on.
void SetSchemeInt4(GPU::FastViewport* v, bool transparent, SpecialScheme s)
{
  s.size = 4;
  if (transparent)
    v->SetSchemeTransparent(s);
  else
    v->SetSchemeProtect(s);
}

} // namespace

// Keys whose English text differs from the key fall back to that text without a translation.
QString Navigator::TranslatedOr(const char* key, const char* english)
{
  const QString t = tr(key);
  return t == QLatin1String(key) ? QString::fromUtf8(english) : t;
}

Navigator::Navigator(QWidget* parent)
    : QFrame(parent), m_viewport(new GPU::FastViewport(this)), m_frame(new GPU::Decoration(this)),
      m_shade(new GPU::Decoration(this)), m_fitText(tr("Fit image")), m_caption(new QLabel(this)),
      m_zoomEdit(new QComboBox(this)), m_zoomSlider(new NurvoSlider(this)), m_zoomOut(new QToolButton(this)),
      m_zoomIn(new QToolButton(this))
{
  setObjectName(QStringLiteral("Navigator"));
  m_viewport->setObjectName(QStringLiteral("NavigatorViewport"));
  // QCoreApplication itself declares no such signal, so it is looked up by name at run time and
  // connected by string. An application without it simply gives no retranslation.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
      connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
  }
  setMinimumSize(155, 155);

  m_caption->setObjectName(QStringLiteral("Caption"));
  QFont font = m_caption->font();
  font.setWeight(87);
  m_caption->setFont(font);
  m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  m_caption->setFrameShadow(QFrame::Plain);
  m_caption->setLineWidth(0);
  m_caption->setMinimumHeight(18);
  m_caption->setSizePolicy(QSizePolicy::Ignored, m_caption->sizePolicy().verticalPolicy());

  m_zoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
  m_zoomEdit->setEditable(true);
  m_zoomEdit->setFocusPolicy(Qt::ClickFocus);
  m_zoomEdit->lineEdit()->setAlignment(Qt::AlignRight);
  m_zoomEdit->lineEdit()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_zoomEdit->addItems({m_fitText, QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("100%"),
                        QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("300%"),
                        QStringLiteral("400%")});
  // The separator takes index 1, so the percentages start at index 2.
  m_zoomEdit->insertSeparator(1);
  m_zoomEdit->view()->setTextElideMode(Qt::ElideNone);
  // The combo's default completer would complete typed digits to a list entry, for instance 1 to
  // 100%.
  m_zoomEdit->setCompleter(nullptr);
  if (QWidget* popup = m_zoomEdit->view()->parentWidget())
    Style::StyleManager::SetIgnoreScaling(popup, true, true);
  // Otherwise pressing Enter would add each typed zoom to the list.
  m_zoomEdit->setInsertPolicy(QComboBox::NoInsert);
  m_zoomEdit->setFixedWidth(80);

  m_zoomOut->setObjectName(QStringLiteral("ZoomButtonOut"));
  m_zoomIn->setObjectName(QStringLiteral("ZoomButtonIn"));
  for (QToolButton* b : {m_zoomOut, m_zoomIn}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  static_assert(AppVars::usingNurvoStyle, "the navigator's buttons and slider are laid out for the skinned style");
  Style::setStyleIcon(m_zoomOut, "skin/palette-button-minus", Style::nurvoShapeNone, QSize(-1, -1));
  Style::setStyleIcon(m_zoomIn, "skin/palette-button-plus", Style::nurvoShapeNone, QSize(-1, -1));

  m_zoomSlider->setObjectName(QStringLiteral("ZoomSlider"));
  m_zoomSlider->setOrientation(Qt::Horizontal);
  m_zoomSlider->setMouseTracking(true);
  m_zoomSlider->setFocusPolicy(Qt::NoFocus);
  // The position on the zoom scale is the value's fraction of this range; OnSyncImageZoomed and
  // OnZoomSlider both read the limits from the slider.
  m_zoomSlider->setRange(0, 160000);
  m_zoomSlider->setSingleStep(100);
  m_zoomSlider->setPageStep(8000);
  m_zoomSlider->setValue(80000);
  m_zoomSlider->setMaximumWidth(133);
  m_zoomSlider->setTickPosition(QSlider::TicksAbove);
  m_zoomSlider->setTickInterval(8000);

  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setObjectName(QStringLiteral("mainLayout"));
  mainLayout->setSpacing(0);
  mainLayout->setContentsMargins(6, 0, 6, 0);
  mainLayout->addWidget(m_caption);
  auto* viewportFrame = new QFrame(this);
  viewportFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(viewportFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(m_viewport);
  mainLayout->addWidget(viewportFrame);
  auto* infoBar = new QHBoxLayout();
  infoBar->setObjectName(QStringLiteral("InfoBarLayout"));
  infoBar->setContentsMargins(0, 4, 0, 4);
  infoBar->setSpacing(6);
  infoBar->addWidget(m_zoomEdit);
  infoBar->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  infoBar->addWidget(m_zoomOut);
  infoBar->addWidget(m_zoomSlider);
  infoBar->addWidget(m_zoomIn);
  mainLayout->addLayout(infoBar);

  setFocusProxy(m_viewport);
  setFocusPolicy(Qt::WheelFocus);
  setMouseTracking(true);
  // Mouse presses on the child viewport then pass through eventFilter first, where they become
  // panning.
  m_viewport->installEventFilter(this);

  // The navigator draws its patterns in small cells.
  SpecialScheme s;
  m_viewport->GetSchemeTransparent(s);
  SetSchemeInt4(m_viewport, true, s);
  m_viewport->GetSchemeProtect(s);
  SetSchemeInt4(m_viewport, false, s);

  // The items are created once, as empty areas under fixed ids. UpdateDecoration later only
  // changes them by id, so the ids here and there must agree.
  for (GPU::Decoration* d : {m_frame, m_shade})
    d->BeginConstruct(Overlay, 1.0f, false, GPU::Decoration::ePriority(4));
  m_frame->DrawArea(0, 0, -1, -1, false, true, kFrameId);
  for (int id = 1; id <= kShadeItems; ++id)
    m_shade->DrawArea(0, 0, -1, -1, true, true, id);
  m_frame->EndConstruct();
  m_shade->EndConstruct();
  m_viewport->Connect(m_shade, GPU::InsertAbove);
  m_viewport->Connect(m_frame, GPU::InsertAbove);

  Retranslate();
  // With no window linked yet, this disables the controls and shows 100%. It runs before the
  // connections below, so none of those handlers is triggered by it.
  OnSyncImageZoomed(1);

  connect(m_viewport, &GPU::FastViewport::SetBaseImage, this, &Navigator::OnFitImage);
  connect(m_viewport, &GPU::FastViewport::ViewportSized, this, &Navigator::OnFitImage);
  connect(m_zoomEdit->lineEdit(), &QLineEdit::editingFinished, this, &Navigator::OnZoomEdit);
  // Queued so that the handler runs once the combo has finished with the pick; OnZoomEdit ignores
  // calls made while the list is still open.
  connect(m_zoomEdit, QOverload<int>::of(&QComboBox::activated), this, &Navigator::OnZoomEdit,
          Qt::QueuedConnection);
  connect(m_zoomSlider, &QSlider::valueChanged, this, &Navigator::OnZoomSlider);
  connect(m_zoomSlider, &NurvoSlider::calculateNowSignal, this, &Navigator::OnDefferedEndDrag);
  connect(m_zoomSlider, &QSlider::sliderReleased, this, &Navigator::OnDefferedEndDrag);
  connect(m_zoomOut, &QToolButton::clicked, this, &Navigator::OnZoomButtonOut);
  connect(m_zoomIn, &QToolButton::clicked, this, &Navigator::OnZoomButtonIn);
}

Navigator::~Navigator()
{
  if (!m_viewport)
    return;
  // The constructor connects both decorations together, so the frame's state answers for the shade
  // too. They are detached before the viewport is deleted.
  if (m_frame->IsConnected()) {
    m_viewport->Disconnect(m_frame);
    m_viewport->Disconnect(m_shade);
  }
  if (m_sync)
    disconnect(m_sync, nullptr, this, nullptr);
  m_sync = nullptr;
  // Deleted here instead of being left to Qt's child cleanup, which runs in the base destructor
  // when this class's members are already gone.
  delete m_viewport;
  m_viewport = nullptr;
}

void Navigator::setVisibleCaption(bool visible)
{
  m_caption->setVisible(visible);
}

bool Navigator::SyncHasImage() const
{
  return m_sync && m_sync->BaseImageExist();
}

void Navigator::HideDecorations()
{
  m_frame->SetVisible(false);
  m_shade->SetVisible(false);
}

void Navigator::SetSyncViewport(MultiViewport* mv)
{
  // Linking the same window again would otherwise connect each signal twice.
  if (mv == m_sync)
    return;
  if (m_sync) {
    disconnect(m_sync, nullptr, this, nullptr);
    m_sync = nullptr;
    // A drag begun on the old window must not go on to move the new one.
    m_dragging = false;
    HideDecorations();
  }
  m_sync = mv;
  if (!SyncHasImage())
    HideDecorations();
  // Without a window the controls end up disabled and reset to 100%.
  if (!mv) {
    OnSyncImageZoomed(1);
    return;
  }
  connect(mv, &MultiViewport::SetBaseImage, this, &Navigator::OnSetBaseImage);
  connect(mv, &MultiViewport::ImageZoomed, this, &Navigator::OnSyncImageZoomed);
  connect(mv, &MultiViewport::ViewportSized, this, &Navigator::OnSyncVRect);
  connect(mv, &MultiViewport::ViewportMoved, this, &Navigator::OnSyncVRect);
  connect(mv, &MultiViewport::EffectSchemeChanged, this, &Navigator::OnSyncViewportEffectSchemeChanged);
  if (GPU::FastViewport* master = mv->Viewport(SplitMaster))
    m_viewport->SetSchemeMaskColor(master->MaskColor());
  // The signal reports later changes; these calls copy the schemes in force at the moment of
  // linking.
  for (int effect : {4, 2, 1})
    OnSyncViewportEffectSchemeChanged(effect);
  OnSyncImageZoomed(mv->ImageZoom());
  // OnSyncVRect draws the frame only when it runs from a signal, so a direct call of this method
  // needs its own update. It comes after OnSyncImageZoomed, which has set m_syncScale.
  if (SyncHasImage())
    UpdateDecoration();
}

void Navigator::CalcSyncViewportScale()
{
  // Window pixels per navigator pixel, per axis. A 4000 x 3000 image shown here as 1000 x 750
  // gives 4 and 4. Equal sizes, or no image on either side, leave 1 and 1.
  m_syncScale = {1, 1};
  if (!SyncHasImage())
    return;
  const ISize w = m_sync->BaseImageSize();
  const ISize n = m_viewport->BaseImageSize();
  if (n.width > 0 && n.height > 0 && (w.width != n.width || w.height != n.height))
    m_syncScale = {double(w.width) / n.width, double(w.height) / n.height};
}

void Navigator::UpdateDecoration()
{
  if (!SyncHasImage())
    return;
  // The visible part goes from window image to navigator image by dividing by the scale, then to
  // viewport pixels.
  DRect r = m_sync->ImageViewRect(true);
  r = DRect(r.x0 / m_syncScale.x, r.y0 / m_syncScale.y, r.x1 / m_syncScale.x, r.y1 / m_syncScale.y);
  DRect v = m_viewport->Image2Viewport(r);
  // Puts the outline just outside the visible part. If that maps to 10..50, v is 9..51, the area
  // runs from 0 to 41 and the transform moves it to 9..50, leaving pixels 10 to 49 uncovered.
  v = DRect(v.x0 - 1, v.y0 - 1, v.x1 + 1, v.y1 + 1);

  m_frame->BeginUpdate();
  m_frame->UpdateLineColor(kFrameId, m_dragging ? m_dragColor : m_frameColor);
  m_frame->UpdateArea(kFrameId, 0, 0, v.width() - 1, v.height() - 1, false);
  m_frame->SetTransform(tAffineTransform<double>(1, 0, 0, 1, v.x0, v.y0));
  m_frame->SetVisible(true);
  m_frame->EndUpdate();

  const int alpha = m_shadeColor.alpha();
  // A shade that is almost clear or almost opaque is not drawn at all; the frame above has already
  // been updated.
  if (alpha < 10 || alpha > 240) {
    m_shade->SetVisible(false);
    return;
  }
  const ISize n = m_viewport->BaseImageSize();
  IRect i = m_viewport->Image2Viewport(IRect(0, 0, n.width, n.height));
  if (!i.isEmpty())
    i &= IRect(0, 0, m_viewport->width(), m_viewport->height());
  const IRect f(int(std::lround(v.x0)), int(std::lround(v.y0)), int(std::lround(v.x1)), int(std::lround(v.y1)));
  IRect parts[kShadeItems];
  // Cuts the frame out of the on-screen part of the image. What remains, up to four strips, is the
  // area to shade.
  const int count = i.subtract(f, parts);
  m_shade->BeginUpdate();
  for (int k = 0; k < kShadeItems; ++k) {
    const int id = k + 1;
    if (k < count) {
      m_shade->UpdateLineColor(id, m_shadeColor);
      m_shade->UpdateArea(id, parts[k].x0, parts[k].y0, parts[k].x1 - 1, parts[k].y1 - 1, true);
    }
    // Strips left over from an earlier call must be hidden, for instance when the frame moves into
    // a corner and fewer remain.
    m_shade->UpdateVisible(id, k < count);
  }
  m_shade->SetVisible(true);
  m_shade->EndUpdate();
}

void Navigator::EnableControls(bool on)
{
  for (QWidget* w : std::initializer_list<QWidget*>{m_zoomEdit, m_zoomSlider, m_zoomOut, m_zoomIn})
    w->setEnabled(on);
}

void Navigator::OnSyncVRect()
{
  // First, because the frame drawn below divides by this scale and either image may have changed
  // size.
  CalcSyncViewportScale();
  if (SyncHasImage()) {
    if (!m_zoomEdit->isEnabled())
      EnableControls(true);
    // sender() is null in a plain call, such as the one made by the constructor. Before the first
    // fit the viewport's mapping cannot place the frame, so nothing is drawn then.
    if (sender() && m_fitted)
      UpdateDecoration();
  } else {
    if (m_zoomEdit->isEnabled())
      EnableControls(false);
    m_dragging = false;
    HideDecorations();
  }
}

void Navigator::OnSyncImageZoomed(double imageZoom)
{
  // Must precede OnSyncVRect, which places the frame with the viewport's current mapping.
  KeepFitted();
  OnSyncVRect();
  // Without an image only the neutral zoom 1 passes, which is how the controls are reset.
  if (imageZoom != 1 && !SyncHasImage())
    return;
  const bool editBlocked = m_zoomEdit->blockSignals(true);
  // Rounded to a tenth of a percent: 0.33333 becomes 333 tenths and shows as 33.3%.
  m_zoomEdit->setEditText(QStringLiteral("%1%").arg(std::round(imageZoom * 1000) / 10));
  m_zoomEdit->blockSignals(editBlocked);
  // Unblocked, setValue would call OnZoomSlider, which would send the window a zoom derived from
  // the truncated slider position.
  const bool sliderBlocked = m_zoomSlider->blockSignals(true);
  const int range = m_zoomSlider->maximum() - m_zoomSlider->minimum();
  m_zoomSlider->setValue(m_zoomSlider->minimum() + int(ImageScale(imageZoom).AsPos() * range));
  m_zoomSlider->blockSignals(sliderBlocked);
}

void Navigator::KeepFitted()
{
  // The navigator always shows its whole image. A base image that changed without the viewport
  // re-deriving it (a source hidden without a repaint, a change while hidden) leaves an old
  // scale behind: the window's zoom refits it. Refitting a fitted view changes nothing.
  const ISize n = m_viewport->BaseImageSize();
  if (m_fitted && n.width > 0 && n.height > 0)
    m_viewport->Fit2Viewport(false);
}

void Navigator::OnFitImage()
{
  const ISize n = m_viewport->BaseImageSize();
  if (n.width <= 0 || n.height <= 0)
    return;
  // Set before the refresh below, since KeepFitted and OnSyncVRect both test it.
  m_fitted = true;
  m_viewport->Fit2Viewport(false);
  if (m_sync)
    OnSyncImageZoomed(m_sync->ImageZoom());
}

void Navigator::OnSetBaseImage()
{
  if (m_sync)
    OnSyncImageZoomed(m_sync->ImageZoom());
  m_viewport->Repaint(1);
}

// The codes are 0 background, 1 transparency, 2 protection, 3 mask colour and 4 ants. Patterns 1
// and 2 are copied with the small cell size, the others as they are.
void Navigator::OnSyncViewportEffectSchemeChanged(int effect)
{
  GPU::FastViewport* master = m_sync ? m_sync->Viewport(SplitMaster) : nullptr;
  if (!master)
    return;
  SpecialScheme s;
  switch (effect) {
  case 0:
    m_viewport->SetBgrColor(master->BgrColor());
    break;
  case 1:
    master->GetSchemeTransparent(s);
    SetSchemeInt4(m_viewport, true, s);
    break;
  case 2:
    master->GetSchemeProtect(s);
    SetSchemeInt4(m_viewport, false, s);
    break;
  case 3:
    m_viewport->SetSchemeMaskColor(master->MaskColor());
    break;
  case 4:
    master->GetSchemeAnts(s);
    m_viewport->SetSchemeAnts(s);
    break;
  default:
    break;
  }
}

// OnZoomSlider changes the zoom without emitting the deferred update, so it is emitted here when
// the slider is released or asks for it.
void Navigator::OnDefferedEndDrag()
{
  if (SyncHasImage())
    m_sync->EmitDefferedUpdate(false);
}

void Navigator::OnZoomSlider(int value)
{
  if (!SyncHasImage())
    return;
  ImageScale zoom;
  // Inverse of the conversion in OnSyncImageZoomed: value 80000 in 0..160000 is position 0.5.
  zoom.SetByPos(double(value - m_zoomSlider->minimum()) / (m_zoomSlider->maximum() - m_zoomSlider->minimum()));
  m_sync->SetImageZoom(zoom, true);
}

void Navigator::OnZoomButtonOut()
{
  if (!SyncHasImage())
    return;
  m_sync->SetImageZoom(ImageScale(m_sync->ImageZoom()).ZoomOut(), true);
  // A click has no release phase to wait for, so the deferred update follows at once.
  m_sync->EmitDefferedUpdate(true);
}

void Navigator::OnZoomButtonIn()
{
  if (!SyncHasImage())
    return;
  m_sync->SetImageZoom(ImageScale(m_sync->ImageZoom()).ZoomIn(), true);
  m_sync->EmitDefferedUpdate(true);
}

void Navigator::OnZoomEdit()
{
  // editingFinished can also arrive as the list opens and takes the focus; that is not a finished
  // entry.
  if (!SyncHasImage() || m_zoomEdit->view()->isVisible())
    return;
  QString text = m_zoomEdit->currentText();
  if (text == m_fitText) {
    m_sync->Fit2Viewport(false);
    // Replaces the fit text in the field with the percentage reached, whether or not the fit
    // changed the zoom.
    OnSyncImageZoomed(m_sync->ImageZoom());
    m_sync->EmitDefferedUpdate(true);
    return;
  }
  const int percent = text.indexOf(QLatin1Char('%'));
  if (percent >= 0)
    text.truncate(percent);
  bool ok = false;
  // Read with the widget's locale, so the user's own decimal sign is accepted. Text that is no
  // number, or not a finite one, leaves the zoom alone.
  const double typed = locale().toDouble(text, &ok);
  if (!ok || !std::isfinite(typed))
    return;
  const double d = std::round(std::clamp(typed, kMinPercent, kMaxPercent) * 10) / 10;
  // Both sides are compared in tenths of a percent. At zoom 0.33333 the field shows 33.3%; leaving
  // it untouched compares 333 with 333 and returns, so the exact zoom is not replaced by 0.333.
  if (std::llround(d * 10) == std::llround(m_sync->ImageZoom() * 1000))
    return;
  m_sync->SetImageZoom(d / 100, true);
  m_sync->EmitDefferedUpdate(true);
}

// Gives the window's image coordinates, not the navigator's: with a scale of 4, navigator image x
// 250 becomes 1000.
PointT<double> Navigator::PressedImagePoint(const QPoint& position) const
{
  const PointT<double> p = m_viewport->Viewport2Image(PointT<double>(position.x(), position.y()));
  return {p.x * m_syncScale.x, p.y * m_syncScale.y};
}

bool Navigator::eventFilter(QObject* watched, QEvent* e)
{
  if (watched != m_viewport || !SyncHasImage() || !isEnabled())
    return QFrame::eventFilter(watched, e);
  switch (e->type()) {
  case QEvent::MouseButtonPress: {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton)
      break;
    // Set before UpdateDecoration below, which picks the frame's drag colour from it.
    m_dragging = true;
    const PointT<double> p = PressedImagePoint(me->pos());
    if (m_frame->HitTest(PointT<double>(me->pos().x(), me->pos().y()), GPU::Decoration::HitInside).empty()) {
      // A press outside the frame makes the pressed point the new pivot. The frame is hidden until
      // the next UpdateDecoration, from the window's signal or on release, shows it in its new
      // place.
      m_dragOffset = {0, 0};
      m_frame->SetVisible(false);
      m_sync->SetImagePivot(p, true);
    } else {
      // Keeps the grip when the frame itself is pressed. With pivot x 500 and a press at 520 the
      // offset is -20, so dragging to 620 asks for 600 and the frame does not jump.
      m_dragOffset = m_sync->ImagePivot() - p;
      UpdateDecoration();
    }
    return true;
  }
  case QEvent::MouseMove:
    // Moves are not consumed, unlike the press and release of a drag, so the viewport still
    // receives them.
    if (m_dragging)
      m_sync->SetImagePivot(m_dragOffset + PressedImagePoint(static_cast<QMouseEvent*>(e)->pos()), true);
    break;
  case QEvent::MouseButtonRelease:
    if (m_dragging && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      // Cleared first so that the frame returns to its normal colour; the deferred update is then
      // emitted once for the whole drag.
      m_dragging = false;
      UpdateDecoration();
      m_sync->EmitDefferedUpdate(false);
      return true;
    }
    break;
  default:
    break;
  }
  return QFrame::eventFilter(watched, e);
}

void Navigator::UpdatePopupWidth()
{
  QAbstractItemView* list = m_zoomEdit->view();
  // The combo is fixed at 80 pixels and its list does not elide, so the list gets its own width
  // from the translated fit text.
  list->setMinimumWidth(list->fontMetrics().horizontalAdvance(m_fitText) + 6);
}

void Navigator::Retranslate()
{
  setStatusTip(TranslatedOr(
      QT_TRANSLATE_NOOP("Nurvo::DataView::Navigator", "NAVIGATOR_HINT"),
      "<b><font color=\"#18115A\">Navigator</font></b><br><br>Here you can navigate and scale the image. The "
      "frame shows the part of the image that is now visible in the Image Window.  Drag the frame to make other "
      "parts of the image visible. Use the slider or the buttons <b>+</b> and <b>-</b>, to scale the image. The "
      "fall-down menu shows some frequently used coefficients."));
  m_caption->setText(tr("Navigator"));
  m_caption->setToolTip(tr("Navigator"));
  m_zoomEdit->setToolTip(tr("Scaling"));
  m_zoomSlider->setToolTip(tr("Scaling"));
  m_zoomOut->setToolTip(tr("Reduce Scale"));
  m_zoomIn->setToolTip(tr("Increase Scale"));

  // Renaming the current item can overwrite the edit field, so its text is saved here and put back
  // at the end.
  const QString edit = m_zoomEdit->currentText();
  const QString fit = TranslatedOr("Fit image", "Fit Image");
  // Looks for the old text, so it must run before m_fitText changes. Afterwards item and member
  // must be equal, because OnZoomEdit recognises the fit entry by comparing them.
  const int index = m_zoomEdit->findText(m_fitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0)
    m_zoomEdit->setItemText(index, fit);
  m_fitText = fit;
  UpdatePopupWidth();
  const bool blocked = m_zoomEdit->blockSignals(true);
  m_zoomEdit->setEditText(edit);
  m_zoomEdit->blockSignals(blocked);
}

bool Navigator::event(QEvent* e)
{
  switch (e->type()) {
  case QEvent::MouseTrackingChange:
    // The child viewport covers most of the widget, so it has to follow the tracking setting for
    // moves to be reported there.
    m_viewport->setMouseTracking(hasMouseTracking());
    return true;
  // A new style can bring another font, so the caption's weight is applied again and the list
  // width measured anew.
  case QEvent::StyleChange: {
    QFont font = m_caption->font();
    font.setWeight(87);
    m_caption->setFont(font);
    UpdatePopupWidth();
    return true;
  }
  case QEvent::ContextMenu:
    if (static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Keyboard) {
      // Ignoring the event lets Qt offer it to the parent widget; a menu requested from the
      // keyboard takes the normal route below.
      e->ignore();
      return true;
    }
    break;
  default:
    break;
  }
  return QFrame::event(e);
}

} // namespace DataView
} // namespace Nurvo
