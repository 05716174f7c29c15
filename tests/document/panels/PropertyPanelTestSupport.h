#pragma once

// Fixtures of the property-panel tests: the default theme, the panel's controls by object name,
// a picture of the panel as shown, and the work space's undo steps and composite.

#include "style/Grabs.h"
#include "style/themes/StyleManager.h"

#include "document/WorkSpaceTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nurvo::Test {

// Panels are grabbed in the theme the editor starts with.
class PropertyPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QStyle* style = Style::StyleManager::createStyle(QStringLiteral("MidStyle"));
        ASSERT_NE(style, nullptr);
        Style::StyleManager::applyStyle(style);
    }
};

template <class T>
T* child(QWidget& panel, const char* name)
{
    T* found = panel.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The panel as shown, once its controls have taken their deferred layout.
inline QImage grabOf(QWidget& panel)
{
    QApplication::processEvents();
    return panel.grab().toImage();
}

inline std::vector<QString> stepNames(const WorkSpace& ws)
{
    std::vector<QString> names;
    for (const Document::UndoRedo::DataHolder& s : ws.History().ActiveGroup()->steps)
        names.push_back(s.name);
    return names;
}

// The work space's composite as bytes, fully validated.
inline std::string composite(WorkSpace& ws)
{
    const DataStorage::DataPyramid& shown = ws.SG_DataPyramid(Document::SGValidateFull);
    std::string out;
    for (Channel c : rgba()) {
        if (const DataChannel* channel = shown.channelReadOnly(c)) {
            const std::vector<unsigned char> bytes = readAll(*channel);
            out.append(bytes.begin(), bytes.end());
        }
    }
    return out;
}

} // namespace Nurvo::Test
