/*
 * Checks how sDocXForm turns a contents rectangle, pivot, angle, scale and shear into the matrix
 * from contents to image and its inverse. ContentsResize sets pivot and translation and leaves the
 * matrices ready to use; after a field is changed directly, UpdateMatrices has to run before a
 * point is mapped. Expected boxes are worked out by hand from the pivot, which lands on the
 * translation.
 */
#include "document/model/sDocXForm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::Test {
namespace {

using Document::sDocXForm;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

// The tolerance of 1e-9 absorbs rounding from the rotation, where a quarter turn need not give
// exact zeros and ones.
void expectBox(const RectT<double>& box, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(box.x0, x0, 1e-9);
    EXPECT_NEAR(box.y0, y0, 1e-9);
    EXPECT_NEAR(box.x1, x1, 1e-9);
    EXPECT_NEAR(box.y1, y1, 1e-9);
}

// The input box starts at (0, 0) because the matrix works in contents coordinates; the position in
// the image comes from the translation alone.
RectT<double> transformedContents(const sDocXForm& form)
{
    return form.ContentsToImage(RectT<double>(0, 0, form.contents.width(), form.contents.height()));
}

TEST(sDocXFormTest, EmptyRequests)
{
    struct Case
    {
        RectT<int> contents;
        bool empty;
    };
    // The empty cases have a bottom edge above their top edge. A width or height of zero does not
    // count as empty, and neither do negative coordinates as such: (-20, -20, -10, -10) is an
    // ordinary 10 x 10 box.
    const Case cases[] = {
        {{0, 0, -1, -1}, true},  {{5, 5, 5, -1}, true},  {{0, 0, 0, 0}, false},
        {{10, 10, 10, 20}, false}, {{0, 0, 10, 10}, false}, {{-20, -20, -10, -10}, false},
    };
    EXPECT_TRUE(sDocXForm().IsEmpty());
    for (const Case& c : cases) {
        sDocXForm form;
        form.contents = c.contents;
        EXPECT_EQ(form.IsEmpty(), c.empty) << c.contents.x0 << "," << c.contents.y0 << "," << c.contents.x1 << ","
                                           << c.contents.y1;
    }
}

TEST(sDocXFormTest, ContentsResizeRotationAndPivot)
{
    sDocXForm form;
    form.ContentsResize(PointT<int>(10, 20), SizeT<int>(100, 50));
    // The pivot is half the size, and the translation is the position plus the pivot: (10 + 50, 20
    // + 25) = (60, 45).
    EXPECT_EQ(form.pivot, (PointT<double>(50, 25)));
    EXPECT_EQ(form.translation, (PointT<double>(60, 45)));
    EXPECT_DOUBLE_EQ(form.contentsToImage.mapX(0, 0), 10);
    EXPECT_DOUBLE_EQ(form.contentsToImage.mapY(0, 0), 20);
    EXPECT_DOUBLE_EQ(form.contentsToImage.mapX(100, 50), 110);
    EXPECT_DOUBLE_EQ(form.contentsToImage.mapY(100, 50), 70);

    // A quarter turn about the pivot.
    form.angle = 90;
    form.UpdateMatrices();
    // The centre stays at (60, 45) while the half sizes 50 and 25 change places, so the box runs
    // from 60 - 25 = 35 to 85 and from 45 - 50 = -5 to 95.
    expectBox(transformedContents(form), 35, -5, 85, 95);
    // Sizing again keeps the angle and puts the turned box's corner back at the origin.
    form.ContentsResize(PointT<int>(10, 20), SizeT<int>(100, 50));
    // The turned box is 50 x 100, so with its corner at (10, 20) its centre, and with it the
    // translation, is (35, 70).
    EXPECT_NEAR(form.translation.x, 35, 1e-9);
    EXPECT_NEAR(form.translation.y, 70, 1e-9);
    expectBox(transformedContents(form), 10, 20, 60, 120);
    expectBox(form.ContentsToImage(RectT<double>(0, 0, 100, 50)), 10, 20, 60, 120); // 50 x 100

    // The inverse maps back.
    const double x = form.contentsToImage.mapX(30, 40);
    const double y = form.contentsToImage.mapY(30, 40);
    EXPECT_NEAR(form.imageToContents.mapX(x, y), 30, 1e-9);
    EXPECT_NEAR(form.imageToContents.mapY(x, y), 40, 1e-9);
}

TEST(sDocXFormTest, NeutralValuesWithinTheTolerance)
{
    struct Case
    {
        const char* what;
        float angle;
        double scaleX, shearX;
        bool identityLinear;
    };
    const Case cases[] = {
        {"tiny angle", 0.0000005f, 1, 0, true},
        {"tiny scale", 0, 1 + 5e-7, 0, true},
        {"tiny shear", 0, 1, 5e-7, true},
        {"small angle", 0.01f, 1, 0, false},
        {"scale", 0, 1.5, 0, false},
        {"shear", 0, 1, 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sDocXForm form;
        form.ContentsResize(PointT<int>(0, 0), SizeT<int>(40, 20));
        form.angle = c.angle;
        form.scaleX = c.scaleX;
        form.shearX = c.shearX;
        form.UpdateMatrices();
        // Exact comparison is intended: values within the tolerance must be replaced by a true
        // identity, not by something close to it. An angle of 0.0000005 qualifies and one of 0.01
        // does not.
        const bool identity = form.contentsToImage.m11 == 1 && form.contentsToImage.m12 == 0 &&
                              form.contentsToImage.m21 == 0 && form.contentsToImage.m22 == 1;
        EXPECT_EQ(identity, c.identityLinear);
        if (c.identityLinear) {
            EXPECT_EQ(form.PivotInImage(), form.pivot);
        }
    }
}

TEST(sDocXFormTest, ScaleAndShearAboutThePivot)
{
    sDocXForm form;
    form.ContentsResize(PointT<int>(0, 0), SizeT<int>(40, 20));
    form.scaleX = 2;
    form.scaleY = 3;
    // The shear works on the scaled y. For 20 and 10 from the pivot this gives 40 + 0.5 * 30 = 55;
    // shearing before scaling would give (20 + 5) * 2 = 50.
    form.shearX = 0.5; // x + 0.5 * y
    form.UpdateMatrices();
    // The pivot stays at the translation.
    EXPECT_NEAR(form.contentsToImage.mapX(20, 10), form.translation.x, 1e-9);
    EXPECT_NEAR(form.contentsToImage.mapY(20, 10), form.translation.y, 1e-9);
    // Contents point (40, 20): (20, 10) from the pivot, scaled (40, 30), sheared (55, 30).
    EXPECT_NEAR(form.contentsToImage.mapX(40, 20) - form.translation.x, 55, 1e-9);
    EXPECT_NEAR(form.contentsToImage.mapY(40, 20) - form.translation.y, 30, 1e-9);
    // PivotInImage: the pivot relative to the transformed box's top-left.
    const RectT<double> box = transformedContents(form);
    // The corners reach 55 and 30 from the pivot, so the box starts at (20 - 55, 10 - 30) = (-35,
    // -20) and the pivot lies at (55, 30) within it.
    const PointT<double> p = form.PivotInImage();
    EXPECT_NEAR(p.x, form.translation.x - box.x0, 1e-9);
    EXPECT_NEAR(p.y, form.translation.y - box.y0, 1e-9);
}

} // namespace
} // namespace Nurvo::Test
