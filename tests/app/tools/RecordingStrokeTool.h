#pragma once

#include "app/tools/ThreadTool.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/workspace/WorkSpace.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace Nurvo::Test {

// A stroke tool that writes down what its job and its GUI side are asked to do, and keeps a
// stroke's transaction the way the brushes do: opened on -1, the painted dabs copied into raster
// layer 1 on -4 and -2, committed on -2 when something changed (else rolled back), rolled back on
// -3. The test can hold the job's hand-over, slow or stop the painting, and read the protected
// state.
class RecordingStrokeTool : public ThreadTool
{
public:
  using NodeInfo = ThreadTool::NodeInfo;

  struct Call
  {
    // "-1".."-4" for the signals, else "DrawOne", "DrawPair", "Apply".
    QString what;
    NodeInfo previous;
    NodeInfo node;
    int tag = 0;
  };

  explicit RecordingStrokeTool(Document::WorkSpace* workSpace = nullptr) : ws(workSpace)
  {
    setName(7, "PluginUIClass", "Restore Brush");
    setIconName(7, "tools/history_brush");
    toolId = 7;
  }
  ~RecordingStrokeTool() override { StopJobContext(); }

  std::vector<Call> Calls() const
  {
    QMutexLocker lock(&callLock);
    return calls;
  }
  void Clear()
  {
    QMutexLocker lock(&callLock);
    calls.clear();
  }
  // The calls as one line of names, e.g. "-1 DrawOne Apply -4".
  QString Sequence() const
  {
    QStringList out;
    for (const Call& c : Calls())
      out << c.what;
    return out.join(QLatin1Char(' '));
  }
  // The points the job painted, in order: each press's dab and each segment's end.
  std::vector<PointT<double>> PaintedNodes() const
  {
    std::vector<PointT<double>> out;
    for (const Call& c : Calls())
      if (c.what == QLatin1String("DrawOne") || c.what == QLatin1String("DrawPair"))
        out.push_back(PointT<double>(c.node.x, c.node.y));
    return out;
  }
  int Count(const char* what) const
  {
    int n = 0;
    for (const Call& c : Calls())
      n += c.what == QLatin1String(what);
    return n;
  }

  // Lets the queued nodes pile up while set; Kick() hands them over as one batch.
  std::atomic<bool> hold{false};
  void Kick() { FillJobData(nullptr); }
  // Waits, processing events, until the job has nothing left to do.
  void Settle()
  {
    for (int i = 0; i < 5; ++i) {
      WaitEndProcessing(false);
      QCoreApplication::processEvents();
    }
  }

  // Job-thread knobs: a pause in every dab (a slow painter), and a disabling of the job context
  // after that many segments (0: never).
  std::atomic<int> dabDelayMs{0};
  std::atomic<int> disableAfterPairs{0};
  // Whether a stroke changes the document at all.
  std::atomic<bool> paints{true};
  // Pen values the job read, to show they can be read while the GUI changes them.
  std::atomic<long> penReads{0};

  bool StrokeOpen() const { return strokeActive; }
  bool Pressed() const { return pressed; }
  QWidget* Popup() const { return contextUI; }
  QWidget* Panel() const { return propertyUI; }
  int AxisLock() const { return axisLock; }
  int ChangesCopied() const { return changesCopied; }

protected:
  bool PrepareJobData() override { return hold ? false : ThreadTool::PrepareJobData(); }

  void DrawOne(const NodeInfo& node) override
  {
    Record({QStringLiteral("DrawOne"), NodeInfo(), node, 0});
    Paint();
    if (const int ms = dabDelayMs)
      QThread::msleep(unsigned(ms));
  }
  void DrawPair(const NodeInfo& previous, const NodeInfo& node) override
  {
    Record({QStringLiteral("DrawPair"), previous, node, 0});
    Paint();
    const int stopAt = disableAfterPairs;
    if (stopAt > 0 && ++pairsSeen == stopAt)
      SetEnableJobContext(false);
  }
  void Apply(int tag) override { Record({QStringLiteral("Apply"), NodeInfo(), NodeInfo(), tag}); }

  void SignalFromWorkThread(int tag, const void* userData) override
  {
    const NodeInfo node = *static_cast<const NodeInfo*>(userData);
    Record({QString::number(tag), NodeInfo(), node, tag});
    switch (tag) {
    case StrokeBegin:
      if (ws)
        ws->BeginTransaction(QString::fromLatin1(NameText()) + QStringLiteral("{TC}") +
                                 QString::fromLatin1(NameContext()),
                             QString::fromLatin1(IconName()), 6);
      changed = false;
      dirty = false;
      strokeActive = true;
      break;
    case StrokeUpdate:
      CopyChanges(node);
      break;
    case StrokeEnd:
      CopyChanges(node);
      if (ws && ws->InTransaction()) {
        if (changed)
          ws->Commit();
        else
          ws->Rollback();
      }
      strokeActive = false;
      break;
    case StrokeAbandon:
      dirty = false;
      if (ws && ws->InTransaction())
        ws->Rollback();
      strokeActive = false;
      break;
    default:
      break;
    }
  }

private:
  void Record(Call call)
  {
    QMutexLocker lock(&callLock);
    calls.push_back(std::move(call));
  }
  void Paint()
  {
    penReads += penSize + penHard;
    if (paints)
      dirty = true;
  }
  // GUI thread, while the job waits on the signal: what was painted goes into the document.
  void CopyChanges(const NodeInfo& node)
  {
    if (!dirty)
      return;
    dirty = false;
    ++changesCopied;
    if (!ws || !ws->InTransaction())
      return;
    DataStorage::PixelPlane* plane = ws->rwRasterLayerPlane(1, 0);
    if (!plane)
      return;
    DataStorage::DataChannel* red = plane->channelReadWrite(DataStorage::Red);
    const int x = std::clamp(int(node.x), 0, red->width() - 1);
    const int y = std::clamp(int(node.y), 0, red->height() - 1);
    const unsigned char value = (unsigned char)(1 + changesCopied % 250);
    DataStorage::setData(*red, Detail::RectT<int>(x, y, x + 1, y + 1), &value, 1);
    ws->InvalidateLayer(1, false);
    changed = true;
  }

  Document::WorkSpace* ws;
  mutable QMutex callLock;
  std::vector<Call> calls;
  int pairsSeen = 0; // job thread only
  // Set by the job while it paints and taken by the GUI inside the blocking signals.
  std::atomic<bool> dirty{false};
  bool changed = false;
  int changesCopied = 0;
};

} // namespace Nurvo::Test
