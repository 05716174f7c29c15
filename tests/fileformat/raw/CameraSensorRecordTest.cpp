/*
 * Calls SetRawMetaData on CameraSensor objects and compares the nodes it leaves in the container
 * tree with expected names, values and QVariant types. After a call the record is looked up again
 * from the root and read through helpers that copy its names or values. The tests cover a default
 * sensor, entries that depend on the sensor's fields, the entries the second argument adds, and
 * repeated calls on one root.
 */
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/DataNode.h"
#include "fileformat/raw/RawToneFunction.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace {
namespace CameraSensorRecordTestFile {

PContainerNode recordOf(const PContainerNode& root)
{
    return root.FindContainer("TMP/FILTER_Raw");
}

// Keeps the order of the data nodes, so comparing with a list checks the order of writing as well
// as the names.
std::vector<QByteArray> namesOf(const PContainerNode& record)
{
    std::vector<QByteArray> names;
    for (const PDataNode& n : record->dataNodes)
        names.push_back(n->name);
    return names;
}

// The tests read an empty result as an entry without values: ConditionalEntries expects it for
// ToneCurve, a name FreshRecordWithoutDevelopment does not list.
std::vector<QVariant> valuesOf(const PContainerNode& record, const char* name)
{
    return record.GetDataNode(name)->values;
}

TEST(CameraSensorRecordMeta, FreshRecordWithoutDevelopment)
{
    CameraSensor s;
    PContainerNode root;
    s.SetRawMetaData(root, false);
    const PContainerNode record = recordOf(root);
    const std::vector<QByteArray> expected = {"Type",          "Orientation",   "BitsPerSample", "WhiteBalance0",
                                              "WhiteBalance1", "WhiteBalance2", "ExposureTime",  "ColorTempAsShot",
                                              "TintAsShot",    "ISO",           "FocalLength",   "ApertureValue",
                                              "FNumber",       "Make",          "Model",         "DefaultScaleH",
                                              "DefaultScaleV", "MosaicType"};
    // Whole-list equality: an extra, missing or moved entry fails here. WhiteBalance3, for
    // example, must stay out of a default record.
    EXPECT_EQ(namesOf(record), expected);
    struct Case
    {
        const char* name;
        QVariant value;
    };
    const std::vector<Case> values = {
        {"Type", QString("Nurvo::Document::Filters::PostProcessing")},
        {"Orientation", 1},
        {"BitsPerSample", 0u},
        {"WhiteBalance0", 1.0f},
        {"WhiteBalance2", 1.0f},
        {"TintAsShot", 0},
        {"ISO", 0u},
        {"Make", QString()},
        {"DefaultScaleH", 1.0f},
        {"DefaultScaleV", 1.0f},
        {"MosaicType", 0},
    };
    for (const Case& c : values) {
        const std::vector<QVariant> got = valuesOf(record, c.name);
        ASSERT_EQ(got.size(), 1u) << c.name;
        // QVariant's == converts between numeric types, so 1 would equal 1u; the type needs its
        // own check. The literals above choose it: 1 is int, 0u unsigned, 1.0f float.
        EXPECT_EQ(got[0].userType(), c.value.userType()) << c.name;
        EXPECT_EQ(got[0], c.value) << c.name;
    }
}

TEST(CameraSensorRecordMeta, ConditionalEntries)
{
    CameraSensor s;
    s.fourColors = true;
    s.whiteBalance[3] = 1.25f;
    s.tintAsShot = -7;
    s.colorTempAsShot = 65000;
    s.mosaicType = 5;
    // The length is given because the first byte is zero; without it the constructor would stop
    // there and the pattern would be empty.
    s.cfaPattern = QByteArray("\x00\x01\x01\x02", 4);
    s.cfaRows = 2;
    s.cfaCols = 2;
    s.lensInfo = {24, 70, 2.8f, 2.8f};
    s.shutterCount = 1234;
    // One value is too few for an origin, so none may be written; of the three sizes below, the
    // first two are expected.
    s.defaultCropOrigin = {8};
    s.defaultCropSize = {4000, 3000, 7};
    // Three rows by four columns with distinct values: the size entry must be 3, 4 and the values
    // must come row by row. Column order would begin 1, 5, 9.
    s.cameraToPcs = Matrix{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    PContainerNode root;
    s.SetRawMetaData(root, false);
    const PContainerNode record = recordOf(root);
    struct Case
    {
        const char* name;
        std::vector<QVariant> values;
    };
    std::vector<QVariant> matrix;
    for (int i = 1; i <= 12; ++i)
        matrix.push_back(double(i));
    const std::vector<Case> cases = {
        {"WhiteBalance3", {1.25f}},
        {"TintAsShot", {-7}},
        {"ColorTempAsShot", {65000}},
        {"CFAPattern", {QByteArray("\x00\x01\x01\x02", 4)}},
        {"CFARepeatPatternDIM", {2u, 2u}},
        {"LensInfo", {24.0f, 70.0f, 2.8f, 2.8f}},
        {"ShutterCount", {1234u}},
        {"DefaultCropOrigin", {}}, // one entry is not an origin
        {"DefaultCropSize", {4000u, 3000u}},
        {"CameraToPCS_Size", {3, 4}},
        {"CameraToPCS", matrix},
        {"ToneCurve", {}},
        {"ColorMatrix1", {}},
    };
    for (const Case& c : cases) {
        const std::vector<QVariant> got = valuesOf(record, c.name);
        ASSERT_EQ(got.size(), c.values.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].userType(), c.values[i].userType()) << c.name << " " << i;
            EXPECT_EQ(got[i], c.values[i]) << c.name << " " << i;
        }
    }
}

TEST(CameraSensorRecordMeta, DevelopmentEntries)
{
    CameraSensor s;
    s.colorMatrix1 = Matrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    s.temperature1 = 2850;
    s.temperature2 = 6500;
    s.colorTempAuto = 5100;
    s.tintAuto = 3;
    s.cameraToPcs = Matrix{{0.5, 0.25, 0.125}, {1, 2, 3}, {-1, -2, -3}};
    PContainerNode root;
    s.SetRawMetaData(root, true);
    const PContainerNode record = recordOf(root);

    // Never sampled before: the record writes the tone function's samples, not zeros.
    const std::vector<QVariant> tone = valuesOf(record, "ToneCurve");
    ASSERT_EQ(tone.size(), 4096u);
    const auto& f = Nurvo::DataStorage::raw_tone_curve_acr3_default::Get();
    // Sample i is the function at i / 4096, so 2048 stands for 0.5 and the last sample for 4095 /
    // 4096, not for 1.
    for (std::size_t i : {0u, 1u, 2048u, 4095u}) {
        EXPECT_EQ(tone[i].userType(), QMetaType::Float);
        EXPECT_NEAR(tone[i].toFloat(), f.Evaluate(i / 4096.0), 1e-6) << i;
    }
    // An identity table would hold 0.5 here, and an unfilled one 0.
    EXPECT_GT(tone[2048].toFloat(), 0.5f);
    EXPECT_EQ(valuesOf(record, "ColorMatrix1").size(), 9u);
    // Row order again: index 5 is row 1, column 2, since 1 * 3 + 2 = 5.
    EXPECT_EQ(valuesOf(record, "ColorMatrix1")[5], QVariant(6.0));
    EXPECT_TRUE(valuesOf(record, "ColorMatrix2").empty());
    EXPECT_EQ(valuesOf(record, "Temperature1"), std::vector<QVariant>{QVariant(2850.0)});
    EXPECT_EQ(valuesOf(record, "Temperature2"), std::vector<QVariant>{QVariant(6500.0)});
    EXPECT_EQ(valuesOf(record, "ColorTempAuto"), std::vector<QVariant>{QVariant(5100)});
    EXPECT_EQ(valuesOf(record, "TintAuto"), std::vector<QVariant>{QVariant(3)});
    EXPECT_EQ(valuesOf(record, "CameraToPCS_Size"), (std::vector<QVariant>{3, 3}));
    const std::vector<QVariant> m = valuesOf(record, "CameraToPCS");
    const std::vector<QVariant> rowOrder = {0.5, 0.25, 0.125, 1.0, 2.0, 3.0, -1.0, -2.0, -3.0};
    EXPECT_EQ(m, rowOrder);

    // A table sampled by the load is written as it is.
    CameraSensor identity;
    identity.toneFunction = &Nurvo::DataStorage::raw_1d_identity::Get();
    // Samples the function while its pointer is set. With the pointer cleared below, the record
    // has to use the stored table, where entry 1024 is 1024 / 4096 = 0.25.
    identity.BuildToneCurve();
    identity.toneFunction = nullptr; // a reader's own function may be gone by now
    PContainerNode other;
    identity.SetRawMetaData(other, true);
    const std::vector<QVariant> linear = valuesOf(recordOf(other), "ToneCurve");
    ASSERT_EQ(linear.size(), 4096u);
    EXPECT_FLOAT_EQ(linear[1024].toFloat(), 0.25f);
}

TEST(CameraSensorRecordMeta, SecondCallRewritesInPlace)
{
    CameraSensor s;
    PContainerNode root;
    // This call writes the development entries; the one after it is made without them and must
    // leave them in place while it updates Orientation.
    s.SetRawMetaData(root, true);
    s.orientation = 6;
    s.SetRawMetaData(root, false);
    ASSERT_EQ(root->containers.size(), 1u);
    const PContainerNode tmp = root.GetSubContainer("TMP");
    ASSERT_EQ(tmp->containers.size(), 1u);
    const PContainerNode record = recordOf(root);
    std::vector<QByteArray> names = namesOf(record);
    // Sorting brings equal names together, so adjacent_find reaches the end just when no name
    // occurs twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(valuesOf(record, "Orientation"), std::vector<QVariant>{QVariant(6)});
    EXPECT_EQ(valuesOf(record, "ToneCurve").size(), 4096u); // only the first call wrote it

    // Existing containers are used, not duplicated.
    PContainerNode withHints;
    // TMP exists with a node of its own before the call; the record must go into it and that node
    // must survive.
    PContainerNode hints("TMP");
    hints.AddNode(PDataNode("Other", 1));
    withHints.AddNode(hints);
    s.SetRawMetaData(withHints, false);
    EXPECT_EQ(withHints->containers.size(), 1u);
    EXPECT_EQ(withHints.GetSubContainer("TMP").GetDataNode("Other")->values.size(), 1u);
}

}  // namespace CameraSensorRecordTestFile
} // namespace
