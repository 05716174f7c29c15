/*
 * Writes what the sensor object knows about a picture into the metadata tree, as a record under
 * TMP/FILTER_Raw. SetRawMetaData finds or creates the two containers and adds one data node per
 * entry; lists and matrices become nodes with several values. Some entries are left out when they
 * do not apply, such as the pattern of a plane without a mosaic.
 */
#include "CameraSensor.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/DataNode.h"

#include <QVariant>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// Looks the child up by name and attaches a new one when the lookup comes back empty, so what is
// added to the returned node ends up in the parent's tree.
PContainerNode subContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

template <class Values>
void addList(const PContainerNode& record, const QByteArray& name, const Values& values)
{
    PDataNode node;
    node->name = name;
    for (const auto& v : values)
        node.AddValue(QVariant::fromValue(v));
    record.AddNode(node);
}

// Stores the numbers in a row without their shape, and an empty matrix gets no node. The shape of
// CameraToPCS is therefore written as an entry of its own.
void addMatrix(const PContainerNode& record, const QByteArray& name, const CameraSensor::Matrix& m)
{
    if (m.Height() < 1 || m.Width() < 1)
        return;
    addList(record, name, std::vector<double>(m.Data(), m.Data() + std::size_t(m.Width()) * std::size_t(m.Height())));
}

} // namespace

void CameraSensor::SetRawMetaData(PContainerNode& node, bool withDevelopment)
{
    const PContainerNode record = subContainer(subContainer(node, "TMP"), "FILTER_Raw");
    const auto add = [&record](const char* name, const QVariant& value) { record.AddNode(PDataNode(name, value)); };
    add("Type", QStringLiteral("Nurvo::Document::Filters::PostProcessing"));
    // The casts fix the stored type to int or unsigned, whatever type the member has.
    add("Orientation", int(orientation));
    add("BitsPerSample", unsigned(bitsPerSample));
    add("WhiteBalance0", whiteBalance[0]);
    add("WhiteBalance1", whiteBalance[1]);
    add("WhiteBalance2", whiteBalance[2]);
    if (fourColors)
        add("WhiteBalance3", whiteBalance[3]);
    add("ExposureTime", exposureTime);
    add("ColorTempAsShot", int(colorTempAsShot));
    add("TintAsShot", int(tintAsShot));
    add("ISO", unsigned(iso));
    add("FocalLength", focalLength);
    add("ApertureValue", apertureValue);
    add("FNumber", fNumber);
    add("Make", make);
    add("Model", model);
    add("DefaultScaleH", defaultScaleH);
    add("DefaultScaleV", defaultScaleV);
    add("MosaicType", int(mosaicType));
    if (mosaicType != 0) {
        add("CFAPattern", cfaPattern);
        addList(record, "CFARepeatPatternDIM", std::vector<unsigned>{cfaRows, cfaCols});
    }
    if (!lensInfo.isEmpty())
        addList(record, "LensInfo", lensInfo);
    if (shutterCount != 0)
        add("ShutterCount", unsigned(shutterCount));
    // Both crop lists need two entries, and just the first two are written.
    if (defaultCropOrigin.size() >= 2)
        addList(record, "DefaultCropOrigin", std::vector<unsigned>{defaultCropOrigin[0], defaultCropOrigin[1]});
    if (defaultCropSize.size() >= 2)
        addList(record, "DefaultCropSize", std::vector<unsigned>{defaultCropSize[0], defaultCropSize[1]});
    if (withDevelopment) {
        // The raw-data load never samples the tone function; a table of zeros would tell whoever
        // develops the data again to paint it black.
        const float* samples = toneTable.Table();
        // The table has one sample more than Count(), hence the + 1. Filling it here also changes
        // this object, not only the record.
        if (toneFunction && std::all_of(samples, samples + toneTable.Count() + 1, [](float v) { return v == 0.0f; }))
            BuildToneCurve();
        addList(record, "ToneCurve", std::vector<float>(toneTable.Table(), toneTable.Table() + toneTable.Count()));
        addMatrix(record, "ColorMatrix1", colorMatrix1);
        addMatrix(record, "ColorMatrix2", colorMatrix2);
        add("Temperature1", temperature1);
        add("Temperature2", temperature2);
        add("ColorTempAuto", int(colorTempAuto));
        add("TintAuto", int(tintAuto));
    }
    // Height comes first, then width: a matrix for four camera colours is stored as 3, 4 and has
    // 12 values.
    if (cameraToPcs.Height() >= 1 && cameraToPcs.Width() >= 1) {
        addList(record, "CameraToPCS_Size", std::vector<int>{cameraToPcs.Height(), cameraToPcs.Width()});
        addMatrix(record, "CameraToPCS", cameraToPcs);
    }
}

} // namespace Nurvo::Document::FileFormat
