#pragma once

#include "dataview/tools/AbstractTool.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <map>

class QWidget;

namespace Nurvo {

namespace GPU {
class FastViewport;
}

// Base of the editor's own image-window tools: what the main window needs to list, label and
// configure a tool (an id, per-id tables of names, icons and description keys, the viewport the
// tool works in and a parameter map for saving its settings). No meta-object of its own: each
// concrete tool declares Q_OBJECT itself. UpdateCursor stays pure.
class MyAbstractTool : public QObject, public DataView::AbstractTool
{
public:
  explicit MyAbstractTool(QObject* parent = nullptr);
  ~MyAbstractTool() override;

  // Fills `params` with the tool's current settings; the base only empties the map.
  virtual void getToolParameters(std::map<QString, QVariant>& params) const;
  // Applies the entries the tool knows that hold a valid value; others are ignored.
  virtual void setToolParameters(const std::map<QString, QVariant>& params);
  // The tool's property panel, made on first use; null for a tool without one.
  virtual QWidget* MakePropertyUI() const;
  // 2 (slave) with useSlaveViewport, else 1 (master).
  DataView::SplitIndexes ServedViewports() const override;

  // The texts are static strings of the program; the tables keep the pointers only.
  void setName(int id, const char* context, const char* text);
  void setIconName(int id, const char* icon);
  void setDescText(int id, const char* key);

  // The entry of toolId, else "".
  const char* NameContext() const;
  const char* NameText() const;
  const char* DescText() const;
  const char* IconName() const;

  // Null while not connected; the slave viewport with useSlaveViewport, else the master.
  GPU::FastViewport* supportViewport() const;

  bool useSlaveViewport = false;
  // Set by the owner before the tables are filled; the key of every table read.
  int toolId = 0;

protected:
  // For the destructors of tools that make their own panel: a panel that no box holds belongs to
  // the tool and is deleted at once, since no event loop may run after the tool's owner has gone;
  // a panel a box holds goes with the box. Either way its controls no longer reach the tool,
  // which is part destroyed by then.
  void DeleteUnheldPanel(QWidget* panel);

private:
  static const char* Lookup(const std::map<int, const char*>& table, int id);

  std::map<int, const char*> m_nameContexts;
  std::map<int, const char*> m_nameTexts;
  std::map<int, const char*> m_iconNames;
  std::map<int, const char*> m_descTexts;
};

} // namespace Nurvo
