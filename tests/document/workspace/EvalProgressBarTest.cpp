// The evaluation progress panel driven by real events: busy bar without a record, the record's
// progress in thousandths, polling exactly while shown, the cancel paths, the hidden commit
// button and the button texts after a language change.
#include "document/workspace/EvalProgressBar.h"

#include "datastorage/pixel/ProgressData.h"
#include "style/Grabs.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

using Nurvo::DataStorage::ProgressData;
using Nurvo::Document::EvalProgressBar;

namespace {

QProgressBar* Bar(EvalProgressBar& panel)
{
  return panel.findChild<QProgressBar*>(QStringLiteral("progressBar"));
}

QPushButton* Button(EvalProgressBar& panel, const char* name)
{
  return panel.findChild<QPushButton*>(QLatin1String(name));
}

// Records the ids of the timers that fire on a widget.
class TimerIds : public QObject
{
public:
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() == QEvent::Timer)
      ids.insert(static_cast<QTimerEvent*>(e)->timerId());
    return false;
  }
  QSet<int> ids;
};

// Gives the panel's button texts in another language, as a loaded translation would.
class GermanButtons : public QTranslator
{
public:
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int) const override
  {
    if (qstrcmp(context, "EvalProgressBar") != 0 || qstrcmp(disambiguation, "progress bar button") != 0)
      return {};
    if (qstrcmp(source, "Cancel") == 0)
      return QStringLiteral("Abbrechen");
    if (qstrcmp(source, "Stop") == 0)
      return QStringLiteral("Anhalten");
    return {};
  }
  bool isEmpty() const override { return false; }
};

TEST(EvalProgressBarTest, FormAndInitialState)
{
  ProgressData progress;
  EvalProgressBar panel(&progress, nullptr);
  EXPECT_EQ(panel.objectName(), QStringLiteral("EvalProgressBar"));
  EXPECT_TRUE(panel.isHidden());
  QProgressBar* bar = Bar(panel);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 1000);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_FALSE(bar->isTextVisible());
  // The record now reports in the bar's units.
  EXPECT_EQ(progress.progressBarMinimum(), 0);
  EXPECT_EQ(progress.progressBarRange(), 1000);
  ASSERT_NE(Button(panel, "buttonCancel"), nullptr);
  ASSERT_NE(Button(panel, "buttonCommit"), nullptr);
  EXPECT_EQ(Button(panel, "buttonCancel")->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Button(panel, "buttonCommit")->text(), QStringLiteral("Stop"));

  // Shown, only the bar and the cancel button are there; the commit button never appears.
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  EXPECT_TRUE(Button(panel, "buttonCancel")->isVisible());
  EXPECT_FALSE(Button(panel, "buttonCommit")->isVisible());
  panel.hide();
  panel.show();
  EXPECT_FALSE(Button(panel, "buttonCommit")->isVisible());
}

TEST(EvalProgressBarTest, WithoutARecordItIsABusyBarThatNeverPolls)
{
  EvalProgressBar panel(nullptr, nullptr);
  TimerIds timers;
  panel.installEventFilter(&timers);
  QProgressBar* bar = Bar(panel);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 0);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QTest::qWait(200);
  EXPECT_TRUE(timers.ids.isEmpty());
  // A stop command still reaches the owner.
  QSignalSpy canceled(&panel, SIGNAL(Canceled()));
  panel.buttonClick();
  EXPECT_EQ(canceled.count(), 1);
}

TEST(EvalProgressBarTest, ShowsTheRecordInThousandths)
{
  struct Case
  {
    int estimate;
    int done;
    int expected;
  };
  // 3 of 8 would read 38 on the record's default percent scale; half a thousandth rounds up.
  const Case cases[] = {{8, 3, 375}, {3, 1, 333}, {3, 2, 667}, {2000, 1, 1}, {4, 4, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << " of " << c.estimate);
    ProgressData progress;
    EvalProgressBar panel(&progress, nullptr);
    progress.setEstimate(c.estimate);
    progress.addDone(c.done);
    // The value is taken as the panel appears, before the first tick.
    panel.show();
    EXPECT_EQ(Bar(panel)->value(), c.expected);
  }
}

TEST(EvalProgressBarTest, PollsExactlyWhileShownWithOneTimer)
{
  ProgressData progress;
  progress.setEstimate(10);
  EvalProgressBar panel(&progress, nullptr);
  TimerIds timers;
  panel.installEventFilter(&timers);
  QProgressBar* bar = Bar(panel);

  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // A second show event while shown starts no second timer.
  QShowEvent again;
  QCoreApplication::sendEvent(&panel, &again);
  progress.addDone(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 200; }, 1000));
  QTest::qWait(300);
  EXPECT_EQ(timers.ids.size(), 1);

  // Hidden, it stops polling: neither the leftover of a doubled timer nor the own one runs on.
  panel.hide();
  progress.addDone(3);
  timers.ids.clear();
  QTest::qWait(300);
  EXPECT_TRUE(timers.ids.isEmpty());
  EXPECT_EQ(bar->value(), 200);

  // Shown again, it refreshes at once and polls again.
  panel.show();
  EXPECT_EQ(bar->value(), 500);
  progress.addDone(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 600; }, 1000));
}

TEST(EvalProgressBarTest, ATimerOfAnotherIdChangesNothing)
{
  ProgressData progress;
  progress.setEstimate(10);
  EvalProgressBar panel(&progress, nullptr);
  QProgressBar* bar = Bar(panel);
  panel.show();
  ASSERT_EQ(bar->value(), 0);
  progress.addDone(4);
  // Timer ids are unique in the process, so another object's timer is surely not the panel's.
  QObject other;
  const int foreign = other.startTimer(10000);
  ASSERT_GT(foreign, 0);
  // Delivered at once, before the panel's own timer can tick.
  QTimerEvent stranger(foreign);
  QCoreApplication::sendEvent(&panel, &stranger);
  EXPECT_EQ(bar->value(), 0);
  // The own timer does read the record.
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 400; }, 1000));
}

TEST(EvalProgressBarTest, CancelButtonAndStopCommandEachEmitCanceledOnce)
{
  ProgressData progress;
  EvalProgressBar panel(&progress, nullptr);
  QSignalSpy canceled(&panel, SIGNAL(Canceled()));
  QSignalSpy commited(&panel, SIGNAL(Commited()));
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QPushButton* cancel = Button(panel, "buttonCancel");
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(canceled.count(), 1);
  panel.buttonClick();
  EXPECT_EQ(canceled.count(), 2);
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(canceled.count(), 3);
  EXPECT_EQ(commited.count(), 0);
  // The panel itself never touches the cancel flag: the owner decides.
  EXPECT_FALSE(progress.isCanceled());
  Nurvo::Test::keepGrab(panel.grab().toImage(), QStringLiteral("eval-progress-bar"));
}

TEST(EvalProgressBarTest, ButtonTextsFollowTheLanguage)
{
  EvalProgressBar panel(nullptr, nullptr);
  GermanButtons german;
  ASSERT_TRUE(QCoreApplication::installTranslator(&german));
  panel.retranslateUi();
  EXPECT_EQ(Button(panel, "buttonCancel")->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(Button(panel, "buttonCommit")->text(), QStringLiteral("Anhalten"));
  QCoreApplication::removeTranslator(&german);
  panel.retranslateUi();
  EXPECT_EQ(Button(panel, "buttonCancel")->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Button(panel, "buttonCommit")->text(), QStringLiteral("Stop"));
}

} // namespace
