/*
 * Shows the progress of work done elsewhere and passes button clicks on as signals. The
 * constructor builds the form and leaves it hidden; showing the panel starts a timer that copies
 * the record's progress into the bar, and hiding it stops the timer. m_timerId is -1 while no
 * timer runs, which keeps the two events in step. The record is held by plain pointer, so it must
 * stay valid as long as the panel can poll it.
 */
#include "EvalProgressBar.h"

#include "datastorage/pixel/ProgressData.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

namespace {
// Often enough to look smooth, seldom enough that the record's mutex is no burden to the worker.
constexpr int kPollMs = 50;
}

void Ui_EvalProgressBar::setupUi(QWidget* panel)
{
  if (panel->objectName().isEmpty())
    panel->setObjectName(QStringLiteral("EvalProgressBar"));
  panel->resize(395, 46);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  // setSizePolicy replaces the whole policy, so the panel's height-for-width flag is carried over
  // first.
  policy.setHeightForWidth(panel->sizePolicy().hasHeightForWidth());
  panel->setSizePolicy(policy);

  horizontalLayout = new QHBoxLayout(panel);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(2);
  horizontalLayout->setContentsMargins(1, 1, 1, 1);

  progressBar = new QProgressBar(panel);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setMaximum(1000);
  progressBar->setTextVisible(false);
  horizontalLayout->addWidget(progressBar);

  buttonCommit = new QPushButton(panel);
  buttonCommit->setObjectName(QStringLiteral("buttonCommit"));
  buttonCommit->setText(QStringLiteral("Commit"));
  horizontalLayout->addWidget(buttonCommit);

  buttonCancel = new QPushButton(panel);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  buttonCancel->setText(QStringLiteral("Cancel"));
  horizontalLayout->addWidget(buttonCancel);

  QMetaObject::connectSlotsByName(panel);
}

namespace Nurvo::Document {

EvalProgressBar::EvalProgressBar(DataStorage::ProgressData* progress, QWidget* parent)
    : QWidget(parent), m_progress(progress), m_ui(new Ui_EvalProgressBar)
{
  m_ui->setupUi(this);
  m_ui->buttonCommit->hide();
  // Must follow setupUi, which creates the buttons and gives them fixed labels; from here on the
  // commit button reads "Stop".
  retranslateUi();
  // An explicit hide keeps a child widget from appearing along with its parent; the owner has to
  // show it.
  hide();
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  m_ui->progressBar->setValue(0);
  if (m_progress) {
    // The record then reports directly in the bar's units.
    m_progress->setProgressBar(m_ui->progressBar->minimum(),
                               m_ui->progressBar->maximum() - m_ui->progressBar->minimum());
  } else {
    m_ui->progressBar->setRange(0, 0); // busy indicator: nothing to poll
  }
  connect(m_ui->buttonCancel, &QPushButton::clicked, this, &EvalProgressBar::Canceled);
  connect(m_ui->buttonCommit, &QPushButton::clicked, this, &EvalProgressBar::Commited);
}

EvalProgressBar::~EvalProgressBar()
{
  delete m_ui;
}

void EvalProgressBar::retranslateUi()
{
  m_ui->buttonCancel->setText(
      QCoreApplication::translate("EvalProgressBar", "Cancel", "progress bar button"));
  m_ui->buttonCommit->setText(
      QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
}

void EvalProgressBar::buttonClick()
{
  // Emits the signal directly, so it works whether or not the button is visible or enabled.
  emit Canceled();
}

void EvalProgressBar::refresh()
{
  // Does not test m_progress; both callers do so first.
  m_ui->progressBar->setValue(m_progress->progressBarDone());
}

void EvalProgressBar::showEvent(QShowEvent* e)
{
  QWidget::showEvent(e);
  // A show event can arrive without a hide before it, as when a minimised window is restored; the
  // -1 test prevents a second timer that nobody would kill.
  if (m_timerId == -1 && m_progress) {
    // Without this the bar would show its old value until the first tick.
    refresh();
    m_timerId = startTimer(kPollMs);
  }
}

void EvalProgressBar::hideEvent(QHideEvent* e)
{
  QWidget::hideEvent(e);
  if (m_timerId != -1) {
    killTimer(m_timerId);
    m_timerId = -1;
  }
}

void EvalProgressBar::timerEvent(QTimerEvent* e)
{
  if (e->timerId() == m_timerId && m_progress)
    refresh();
}

} // namespace Nurvo::Document
