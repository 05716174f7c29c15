/*
 * Keeps the connected mark and the clipper link of an overlay, and turns clipper changes into full
 * repaint requests while it is connected and neither under construction nor in an update.
 */
#include "gpu/Decoration.h"

#include "gpu/ClipperItem.h"

namespace Nurvo::GPU {

Decoration::Decoration(QObject* parent) : QObject(parent) {}

Decoration::~Decoration()
{
    if (m_clipper)
        disconnect(m_clipper, nullptr, this, nullptr);
}

void Decoration::SetConnected(bool on)
{
    m_flags = on ? (m_flags | Connected) : (m_flags & ~Connected);
}

bool Decoration::MarkFullDirty()
{
    return false;
}

void Decoration::SetClipperItem(GPU::ClipperItem* clipper)
{
    if (clipper == m_clipper)
        return;
    if (m_clipper)
        disconnect(m_clipper, nullptr, this, nullptr);
    m_clipper = clipper;
    if (m_clipper) {
        connect(m_clipper, &QObject::destroyed, this, &Decoration::ClipperDestroyed);
        connect(m_clipper, &ClipperItem::Invalidate, this, &Decoration::ClipperItemUpdated);
    }
    if (IsConnected() && !(m_flags & (Constructing | Updating)))
        emit Repaint(true);
}

void Decoration::ClipperItemUpdated()
{
    if (IsConnected() && !(m_flags & (Constructing | Updating)))
        emit Repaint(true);
}

void Decoration::ClipperDestroyed(QObject* object)
{
    // Reaching this with the current clipper ends the process, so a clipper must be replaced or
    // cleared through SetClipperItem before it is destroyed.
    if (object == m_clipper)
        qFatal("Clipper Item destroyed before disconnect from decoration\n");
}

} // namespace Nurvo::GPU
