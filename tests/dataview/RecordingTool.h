/*
 * Stands in for a real tool and turns the calls it receives into text lines that a test can
 * compare. Input handlers first append their line to `log`, then ask `consume` whether the event
 * counts as handled; presses, releases and double clicks share Button for this. The other
 * notifications are only logged, except that connecting and disconnecting also reach the base
 * class. The public fields are read at the time of each call, so a test may change them between
 * events.
 */
#pragma once

#include "dataview/tools/AbstractTool.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Nurvo::DataView::Test {

// A tool that writes down every call the image window makes, one line each:
// "press 10,20 b=1 m=0x0 btn=1 tablet" and the like (b: buttons, m: modifiers in hex). Which
// events it consumes, which viewports it serves and whether Space may replace it while the left
// button is held are set by the test.
class RecordingTool : public AbstractTool
{
public:
  QStringList log;
  SplitIndexes served = SplitIndexes(3);
  bool allowLocal = false;
  // Receives the same word that starts the log line, such as "move" or "keypress". The default
  // consumes nothing. It must not be left empty, since the handlers call it without a check.
  std::function<bool(const QString& kind)> consume = [](const QString&) { return false; };
  // The pressure of the last tablet data handed on, -1 for none.
  float lastPressure = -1;

  void OnConnectImageWindow(ImageWindow* window) override
  {
    // Logged before the base class runs, so lines caused by calls made during connecting would
    // follow this one.
    log << QStringLiteral("connect");
    AbstractTool::OnConnectImageWindow(window);
  }
  void OnDisconnectImageWindow() override
  {
    log << QStringLiteral("disconnect");
    AbstractTool::OnDisconnectImageWindow();
  }
  SplitIndexes ServedViewports() const override { return served; }
  bool AllowLocalToolWhilePressed() const override { return allowLocal; }
  void UpdateCursor(eCursorUpdateMode mode) override { log << QStringLiteral("cursor %1").arg(int(mode)); }
  void OnSplitModeChanged(eSplitMode mode) override { log << QStringLiteral("splitmode %1").arg(int(mode)); }
  void OnSplitTabbedIndexChanged(eSplitIndex index) override { log << QStringLiteral("tab %1").arg(int(index)); }
  void OnDefferedUpdate() override { log << QStringLiteral("deferred"); }
  void OnEnterEvent(const PointT<int>& pos) override { log << QStringLiteral("enter %1,%2").arg(pos.x).arg(pos.y); }
  void OnLeaveEvent(const PointT<int>&) override { log << QStringLiteral("leave"); }
  void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> b, QFlags<Qt::KeyboardModifier> m,
                    Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo* tablet) override
  {
    Button(QStringLiteral("press"), pos, b, m, button, handled, tablet);
  }
  void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> b, QFlags<Qt::KeyboardModifier> m,
                      Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo* tablet) override
  {
    Button(QStringLiteral("release"), pos, b, m, button, handled, tablet);
  }
  void OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> b, QFlags<Qt::KeyboardModifier> m,
                       Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo* tablet) override
  {
    Button(QStringLiteral("dblclick"), pos, b, m, button, handled, tablet);
  }
  void OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> b, QFlags<Qt::KeyboardModifier> m, bool& handled,
                   unsigned long, const TabletInfo* tablet) override
  {
    // Each arg() fills the lowest-numbered marker left, so the chain must keep the order of the
    // markers. Modifiers are printed in base 16: Shift alone reads m=0x2000000.
    log << QStringLiteral("move %1,%2 b=%3 m=0x%4%5")
             .arg(pos.x)
             .arg(pos.y)
             .arg(int(b))
             .arg(int(m), 0, 16)
             .arg(tablet ? QStringLiteral(" tablet") : QString());
    // A move without tablet data resets the pressure to -1, so the field describes the latest move
    // or button event, not the latest tablet one. Wheel and key events leave it alone.
    lastPressure = tablet ? tablet->pressure : -1;
    // Overwrites whatever `handled` held on entry, with false as well as true.
    handled = consume(QStringLiteral("move"));
  }
  void OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> b, QFlags<Qt::KeyboardModifier> m, int delta,
                    Qt::Orientation, bool& handled, unsigned long) override
  {
    // The orientation is not recorded, so horizontal and vertical turns with the same delta give
    // equal lines.
    log << QStringLiteral("wheel %1,%2 b=%3 m=0x%4 d=%5").arg(pos.x).arg(pos.y).arg(int(b)).arg(int(m), 0, 16).arg(delta);
    handled = consume(QStringLiteral("wheel"));
  }
  void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> m, bool autoRepeat, bool& handled,
                  unsigned long) override
  {
    // The space key without modifiers reads "keypress 0x20 m=0x0", with " repeat" appended for
    // auto-repeat.
    log << QStringLiteral("keypress 0x%1 m=0x%2%3").arg(key, 0, 16).arg(int(m), 0, 16).arg(autoRepeat ? " repeat" : "");
    handled = consume(QStringLiteral("keypress"));
  }
  void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> m, bool autoRepeat, bool& handled,
                    unsigned long) override
  {
    log << QStringLiteral("keyrelease 0x%1 m=0x%2%3").arg(key, 0, 16).arg(int(m), 0, 16).arg(autoRepeat ? " repeat" : "");
    handled = consume(QStringLiteral("keyrelease"));
  }

  // The lines of one kind ("press", "move", ...), in order.
  QStringList Of(const QString& kind) const
  {
    // The kind has to match the whole first word: "key" finds neither "keypress" nor "keyrelease".
    // The equality test catches lines without arguments, such as "leave" or "deferred".
    QStringList out;
    for (const QString& line : log)
      if (line.startsWith(kind + QLatin1Char(' ')) || line == kind)
        out << line;
    return out;
  }

private:
  // `b` holds the button flags passed with the event and `button` the single button it is about;
  // they are logged separately as b= and btn=.
  void Button(const QString& kind, const PointT<int>& pos, QFlags<Qt::MouseButton> b,
              QFlags<Qt::KeyboardModifier> m, Qt::MouseButton button, bool& handled, const TabletInfo* tablet)
  {
    log << QStringLiteral("%1 %2,%3 b=%4 m=0x%5 btn=%6%7")
             .arg(kind)
             .arg(pos.x)
             .arg(pos.y)
             .arg(int(b))
             .arg(int(m), 0, 16)
             .arg(int(button))
             .arg(tablet ? QStringLiteral(" tablet") : QString());
    lastPressure = tablet ? tablet->pressure : -1;
    // Asked after logging, so a `consume` that looks at `log` already finds the current event as
    // its last line.
    handled = consume(kind);
  }
};

} // namespace Nurvo::DataView::Test
