#pragma once

#include <QWidget>

class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace Nurvo::DataStorage {
class ProgressData;
}

// The generated form of the progress panel: the children belong to the panel by parenthood,
// so deleting the holder frees only the holder.
class Ui_EvalProgressBar
{
public:
  QHBoxLayout* horizontalLayout = nullptr;
  QProgressBar* progressBar = nullptr;
  QPushButton* buttonCommit = nullptr;
  QPushButton* buttonCancel = nullptr;

  void setupUi(QWidget* panel);
};

namespace Nurvo::Document {

// A thin bar showing how far a long evaluation has come, with a button to stop it. It polls a
// progress record that the working thread advances (only while shown) and announces the button
// by Canceled(); it neither runs nor owns the work. Without a record it shows a busy bar.
class EvalProgressBar : public QWidget
{
  Q_OBJECT
public:
  EvalProgressBar(DataStorage::ProgressData* progress, QWidget* parent);
  ~EvalProgressBar() override;

  EvalProgressBar(const EvalProgressBar&) = delete;
  EvalProgressBar& operator=(const EvalProgressBar&) = delete;

signals:
  void Canceled();
  void Commited();

public slots:
  // Called by the owner when the interface language changes.
  void retranslateUi();
  // What an outside stop command calls to act as a click on the cancel button.
  void buttonClick();

protected:
  void timerEvent(QTimerEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void refresh();

  int m_timerId = -1;
  DataStorage::ProgressData* m_progress = nullptr;
  Ui_EvalProgressBar* m_ui = nullptr;
};

} // namespace Nurvo::Document
