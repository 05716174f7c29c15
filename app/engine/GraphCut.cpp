#include "app/engine/GraphCut_impl.h"

#include <QByteArray>
#include <QtGlobal>

#include <charconv>

namespace Nurvo {

namespace Detail {

namespace {

// The shortest decimal form that reads back as the same float.
QByteArray shortest(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, int(end - text));
}

} // namespace

void reportFlowMismatch(float flowA, float flowB)
{
    // Runs on the covering thread: a log line, never a dialog.
    qCritical("MaxFlow SubFlow() : Error : flowA = %s flowB = %s\n", shortest(flowA).constData(),
              shortest(flowB).constData());
}

} // namespace Detail

template bool SolveSystem<PixelNode>(std::vector<PixelNode>&);
template bool SubFlow<PixelNode>(PixelNode*, PixelNode::link_iterator, float);
template bool Reparent<PixelNode>(PixelNode*, NodeQueue<PixelNode>&);

} // namespace Nurvo
