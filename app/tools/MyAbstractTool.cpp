#include "app/tools/MyAbstractTool.h"

#include "dataview/window/ImageWindow.h"

#include <QWidget>

namespace Nurvo {

namespace {

// One shared empty text for every table without an entry.
const char kNoText[] = "";

} // namespace

MyAbstractTool::MyAbstractTool(QObject* parent) : QObject(parent) {}

MyAbstractTool::~MyAbstractTool() = default;

void MyAbstractTool::getToolParameters(std::map<QString, QVariant>& params) const
{
  params.clear();
}

void MyAbstractTool::setToolParameters(const std::map<QString, QVariant>&) {}

QWidget* MyAbstractTool::MakePropertyUI() const
{
  return nullptr;
}

void MyAbstractTool::DeleteUnheldPanel(QWidget* panel)
{
  if (!panel)
    return;
  QObject::disconnect(panel, nullptr, this, nullptr);
  for (QObject* control : panel->findChildren<QObject*>())
    QObject::disconnect(control, nullptr, this, nullptr);
  if (!panel->parent())
    delete panel;
}

DataView::SplitIndexes MyAbstractTool::ServedViewports() const
{
  return DataView::SplitIndexes(QFlag(useSlaveViewport ? 2 : 1));
}

void MyAbstractTool::setName(int id, const char* context, const char* text)
{
  m_nameContexts[id] = context;
  m_nameTexts[id] = text;
}

void MyAbstractTool::setIconName(int id, const char* icon)
{
  m_iconNames[id] = icon;
}

void MyAbstractTool::setDescText(int id, const char* key)
{
  m_descTexts[id] = key;
}

const char* MyAbstractTool::Lookup(const std::map<int, const char*>& table, int id)
{
  const auto it = table.find(id);
  return it != table.end() && it->second ? it->second : kNoText;
}

const char* MyAbstractTool::NameContext() const
{
  return Lookup(m_nameContexts, toolId);
}

const char* MyAbstractTool::NameText() const
{
  return Lookup(m_nameTexts, toolId);
}

const char* MyAbstractTool::DescText() const
{
  return Lookup(m_descTexts, toolId);
}

const char* MyAbstractTool::IconName() const
{
  return Lookup(m_iconNames, toolId);
}

GPU::FastViewport* MyAbstractTool::supportViewport() const
{
  if (!m_imageWindow)
    return nullptr;
  return useSlaveViewport ? m_imageWindow->SlaveViewport() : m_imageWindow->MasterViewport();
}

} // namespace Nurvo
