/*
 * Checks that a colour, profile included, survives a trip through Qt mime data: it is wrapped in a
 * DragAndDropColorExchange, handled as a plain QMimeData, and recovered with
 * cast_to_ColorExchange, which gives null for mime data of another kind.
 */
#include "datastorage/color/DragAndDropColorExchange.h"

#include "datastorage/cmm/CMMTestProfiles.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QMimeData>

#include <memory>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

TEST(DragAndDropColorExchangeTest, CarrierAnnouncesTheTypeAndCarriesTheColour)
{
    ColorExchange color(QColor(30, 60, 90, 120));
    color.profile = Nurvo::Test::wideRGB();

    std::unique_ptr<QMimeData> data(new DragAndDropColorExchange(color));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/nurvo-color-drag&drop")));

    const ColorExchange* carried = cast_to_ColorExchange(data.get());
    // Fatal on null, because the lines below dereference the pointer.
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->IsEqual(color, false));
    EXPECT_EQ(carried->profile, color.profile) << "the very profile travels, not a default";

    // The receiver keeps a copy that outlives the drag's data.
    const ColorExchange taken = *carried;
    // Destroys the carrier, so from here on `carried` must not be read, only the copy.
    data.reset();
    EXPECT_TRUE(taken.IsEqual(color, false));
    EXPECT_EQ(taken.profile, color.profile);
}

TEST(DragAndDropColorExchangeTest, OtherMimeDataCarriesNoColour)
{
    EXPECT_EQ(cast_to_ColorExchange(nullptr), nullptr);

    // Announcing the type is not enough: bytes from outside are never taken for a colour.
    QMimeData impostor;
    // Same format name as the real carrier, so hasFormat alone could not tell them apart.
    impostor.setData(QStringLiteral("application/nurvo-color-drag&drop"), QByteArray(40, '\x7f'));
    EXPECT_EQ(cast_to_ColorExchange(&impostor), nullptr);

    QMimeData text;
    text.setText(QStringLiteral("#ff0000"));
    EXPECT_EQ(cast_to_ColorExchange(&text), nullptr);
}
