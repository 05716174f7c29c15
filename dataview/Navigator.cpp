/*
 * Builds the navigator widget: one viewport, owned as its child, fills the whole frame through a
 * layout with its margins set to zero.
 */
#include "dataview/Navigator.h"

#include "gpu/FastViewport.h"

#include <QVBoxLayout>

namespace Nurvo {
namespace DataView {

Navigator::Navigator(QWidget* parent) : QFrame(parent), m_viewport(new GPU::FastViewport(this))
{
  m_viewport->setObjectName(QStringLiteral("NavigatorViewport"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_viewport);
}

Navigator::~Navigator() = default;

} // namespace DataView
} // namespace Nurvo
