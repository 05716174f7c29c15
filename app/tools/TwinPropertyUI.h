#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <map>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace Nurvo {

namespace GUI {
class ContextUiEvent;
}

// Builds a tool's context popup as a twin of its property panel: one control of the same kind
// per panel control, kept in step while the popup is open. The panel controls stay the real
// ones: a twin change is copied into its source with the source's signals blocked and then
// announced once with PropertyUpdated(), so the tool re-reads only its panel. Cancelling
// restores the values the sources had when the popup was built. The popup lives from
// MakeContextUI to AcceptContextUI, which deletes it. GUI thread only.
class TwinPropertyUI : public QObject
{
  Q_OBJECT

public:
  TwinPropertyUI();
  ~TwinPropertyUI() override;

  // Builds the popup mirroring `sources` (a null entry makes a separator; a control of a kind
  // not handled gets no twin). `popup`, when given, is used with its child QVBoxLayout
  // "paramsLayout"; `made` maps sources to twins the caller already put there. Returns the
  // open popup unchanged while one exists; not yet shown.
  QWidget* MakeContextUI(const std::vector<QWidget*>& sources, QWidget* window, QWidget* popup,
                         std::map<QWidget*, QWidget*>& made);
  // The open popup, null when none.
  QWidget* Popup() const;

public slots:
  // For the twins' change signals and the popup's Defaults button.
  void ChangeContextUI();

signals:
  void PropertyUpdated();
  void SetDefaults();
  void AcceptContext(bool ok);

protected slots:
  // Ends the open popup; nothing without one, so a late second accept is harmless.
  void AcceptContextUI(bool ok);

private:
  void addTwin(size_t i, QWidget* source, QVBoxLayout* layout);
  void copyEnabledStates();

  QPointer<GUI::ContextUiEvent> popupFilter;
  std::vector<QWidget*> sources;
  std::vector<QWidget*> twins;
  std::vector<QVariant> savedValues;
  QPointer<QWidget> popup;
};

// Shows `popup` 2 pixels left of and above the cursor, moved left and up only as far as it must
// to stay inside the available area of the screen under the cursor, and activates it. Nothing
// for null.
void ExecContextUIPopup(QWidget* popup);

} // namespace Nurvo
