#pragma once

#include "gpu/DrawItemGPU.h"

#include <QObject>

namespace Nurvo::GPU {

// The overlay that tools and views draw over the image. Owned by whoever made it; a viewport
// only refers to it while it is connected and orders it by its priority. This is the part of
// the overlay the viewport relies on: the connected mark, the priority, whether anything is
// drawn, the repaint signal and the full re-upload after a monitor change. GUI thread only.
class Decoration : public QObject, public DrawItemGPU
{
    Q_OBJECT

public:
    // The callers use 0 to 4; lower priorities are painted first.
    enum ePriority : int {};

    enum eFlags : int {
        Connected = 1 << 0,
        Constructing = 1 << 1,
        Updating = 1 << 2,
        Visible = 1 << 3,
        Drawable = 1 << 4,  // visible with at least one visible shape
        ScreenBoundsStale = 1 << 5,
        ScreenGeometryStale = 1 << 6,
    };

    explicit Decoration(QObject* parent = nullptr);
    ~Decoration() override;

    bool IsConnected() const { return (m_flags & Connected) != 0; }
    // Set and cleared by the viewport's Connect and Disconnect.
    void SetConnected(bool on);
    ePriority Priority() const { return m_priority; }
    bool IsVisible() const { return (m_flags & Visible) != 0; }
    // Visible with at least one visible shape.
    bool IsDrawn() const { return (m_flags & Drawable) != 0; }
    // Asks the shapes to upload again (a new monitor profile); true when any had something to do.
    virtual bool MarkFullDirty();

    GPU::ClipperItem* ClipperItem() const override { return m_clipper; }
    void SetClipperItem(GPU::ClipperItem* clipper);

signals:
    // `full` asks for a repaint of the whole view.
    void Repaint(bool full);

protected:
    int m_flags = Visible | ScreenBoundsStale | ScreenGeometryStale;
    ePriority m_priority = ePriority(0);

private slots:
    void ClipperItemUpdated();
    void ClipperDestroyed(QObject* object);

private:
    GPU::ClipperItem* m_clipper = nullptr;
};

} // namespace Nurvo::GPU
