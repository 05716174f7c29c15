/*
 * Holds the constant rows that turn a named metadata entry into its TIFF tag number, permitted
 * field types and value count, and picks the table that suits a container. The directory readers
 * gather entries into containers called EXIF, GPS and Interoperability, and TagTableFor keys on
 * those same names, so the spellings must stay in step on both sides. The GPS table also serves
 * reading, where SetGPSDescription takes names from it by index. Image-directory rows are not
 * fully sorted by number, since 33723 stands before 33432, so a binary search on the tag would not
 * be valid there.
 */
#include "fileformat/tags/TagTables.h"

namespace Nurvo::Document::FileFormat {

// Rows in the order the writer scans them; the first row whose name matches wins.
const TAG IFDtags[56] = {
    {254, 16, 1, QByteArrayLiteral("NewSubfileType")},
    {256, 16, 1, QByteArrayLiteral("ImageWidth")},
    {257, 16, 1, QByteArrayLiteral("ImageLength")},
    {258, 8, 0, QByteArrayLiteral("BitsPerSample")},
    {259, 8, 1, QByteArrayLiteral("Compression")},
    {262, 8, 1, QByteArrayLiteral("PhotometricInterpretation")},
    {263, 8, 1, QByteArrayLiteral("Thresholding")},
    {264, 8, 1, QByteArrayLiteral("CellWidth")},
    {265, 8, 1, QByteArrayLiteral("CellLength")},
    {266, 8, 1, QByteArrayLiteral("FillOrder")},
    {269, 4, 0, QByteArrayLiteral("DocumentName")},
    {270, 4, 0, QByteArrayLiteral("ImageDescription")},
    {271, 4, 0, QByteArrayLiteral("Make")},
    {272, 4, 0, QByteArrayLiteral("Model")},
    {273, 16, 0, QByteArrayLiteral("StripOffsets")},
    {274, 8, 1, QByteArrayLiteral("Orientation")},
    {277, 8, 1, QByteArrayLiteral("SamplesPerPixel")},
    {278, 16, 1, QByteArrayLiteral("RowsPerStrip")},
    {279, 16, 0, QByteArrayLiteral("StripByteCounts")},
    {280, 8, 0, QByteArrayLiteral("MinSampleValue")},
    {281, 8, 0, QByteArrayLiteral("MaxSampleValue")},
    {282, 32, 0, QByteArrayLiteral("XResolution")},
    {283, 32, 0, QByteArrayLiteral("YResolution")},
    {284, 8, 1, QByteArrayLiteral("PlanarConfiguration")},
    {285, 4, 0, QByteArrayLiteral("PageName")},
    {286, 32, 0, QByteArrayLiteral("XPosition")},
    {287, 32, 0, QByteArrayLiteral("YPosition")},
    {290, 8, 1, QByteArrayLiteral("GrayResponseUnit")},
    {296, 8, 1, QByteArrayLiteral("ResolutionUnit")},
    {305, 4, 0, QByteArrayLiteral("Software")},
    {306, 16384, 20, QByteArrayLiteral("DateTime")},
    {315, 4, 0, QByteArrayLiteral("Artist")},
    {316, 4, 0, QByteArrayLiteral("HostComputer")},
    {318, 32, 2, QByteArrayLiteral("WhitePoint")},
    {319, 32, 6, QByteArrayLiteral("PrimaryChromaticities")},
    {321, 8, 2, QByteArrayLiteral("HalftoneHints")},
    {322, 16, 1, QByteArrayLiteral("TileWidth")},
    {323, 16, 1, QByteArrayLiteral("TileLength")},
    {324, 16, 0, QByteArrayLiteral("TileOffsets")},
    {325, 16, 0, QByteArrayLiteral("TileByteCounts")},
    {332, 8, 1, QByteArrayLiteral("InkSet")},
    {333, 4, 0, QByteArrayLiteral("InkNames")},
    {334, 8, 1, QByteArrayLiteral("NumberOfInks")},
    {336, 10, 0, QByteArrayLiteral("DotRange")},
    {337, 4, 0, QByteArrayLiteral("TargetPrinter")},
    {338, 8, 0, QByteArrayLiteral("ExtraSamples")},
    {339, 8, 0, QByteArrayLiteral("SampleFormat")},
    {347, 128, 0, QByteArrayLiteral("JPEGTables")},
    {530, 8, 2, QByteArrayLiteral("YCbCrSubSampling")},
    {532, 32, 6, QByteArrayLiteral("ReferenceBlackWhite")},
    {700, 2, 0, QByteArrayLiteral("XMLPacket")},
    {33723, 128, 0, QByteArrayLiteral("IPTCNAA")},
    {33432, 4, 0, QByteArrayLiteral("Copyright")},
    {34665, 16, 1, QByteArrayLiteral("Exif IFD Pointer")},
    {34675, 128, 0, QByteArrayLiteral("InterColorProfile")},
    {34853, 16, 1, QByteArrayLiteral("GPSIFD")},
};

// Fixed ASCII counts include the closing zero: the 20 of DateTimeOriginal is the 19 characters of
// "yyyy:MM:dd HH:mm:ss" plus one, and the 33 of ImageUniqueID is 32 characters plus one.
// ExifVersion is UNDEFINED with count 4, so its four characters have no terminator. Masks may join
// types: the 24 of PixelXDimension is 8 + 16, SHORT or LONG. Values that can be negative, such as
// ExposureBiasValue, use 1024 for SRATIONAL rather than 32. Maker note tag 37500, which ReadEXIF
// hands to ReadMakerNote, has no row here.
const TAG EXIFtags[49] = {
    {33434, 32, 1, QByteArrayLiteral("ExposureTime")},
    {33437, 32, 1, QByteArrayLiteral("FNumber")},
    {34850, 8, 1, QByteArrayLiteral("ExposureProgram")},
    {34852, 4, 0, QByteArrayLiteral("SpectralSensitivity")},
    {34855, 8, 0, QByteArrayLiteral("ISOSpeedRatings")},
    {34856, 128, 0, QByteArrayLiteral("OECF")},
    {36864, 128, 4, QByteArrayLiteral("ExifVersion")},
    {36867, 16384, 20, QByteArrayLiteral("DateTimeOriginal")},
    {36868, 16384, 20, QByteArrayLiteral("DateTimeDigitized")},
    {37377, 1024, 1, QByteArrayLiteral("ShutterSpeedValue")},
    {37378, 32, 1, QByteArrayLiteral("ApertureValue")},
    {37379, 1024, 1, QByteArrayLiteral("BrightnessValue")},
    {37380, 1024, 1, QByteArrayLiteral("ExposureBiasValue")},
    {37381, 32, 1, QByteArrayLiteral("MaxApertureValue")},
    {37382, 32, 1, QByteArrayLiteral("SubjectDistance")},
    {37383, 8, 1, QByteArrayLiteral("MeteringMode")},
    {37384, 8, 1, QByteArrayLiteral("LightSource")},
    {37385, 8, 1, QByteArrayLiteral("Flash")},
    {37386, 32, 1, QByteArrayLiteral("FocalLength")},
    {37396, 8, 0, QByteArrayLiteral("SubjectArea")},
    {37510, 128, 0, QByteArrayLiteral("UserComment")},
    {37520, 4, 0, QByteArrayLiteral("SubSecTime")},
    {37521, 4, 0, QByteArrayLiteral("SubSecTimeOriginal")},
    {37522, 4, 0, QByteArrayLiteral("SubSecTimeDigitized")},
    {40960, 128, 4, QByteArrayLiteral("FlashpixVersion")},
    {40961, 8, 1, QByteArrayLiteral("ColorSpace")},
    {40962, 24, 1, QByteArrayLiteral("PixelXDimension")},
    {40963, 24, 1, QByteArrayLiteral("PixelYDimension")},
    {40964, 4, 13, QByteArrayLiteral("RelatedSoundFile")},
    {40965, 8192, 1, QByteArrayLiteral("InteroperabilityIFD")},
    {41483, 32, 1, QByteArrayLiteral("FlashEnergy")},
    {41484, 128, 0, QByteArrayLiteral("SpatialFrequencyResponse")},
    {41486, 32, 1, QByteArrayLiteral("FocalPlaneXResolution")},
    {41487, 32, 1, QByteArrayLiteral("FocalPlaneYResolution")},
    {41488, 8, 1, QByteArrayLiteral("FocalPlaneResolutionUnit")},
    {41492, 8, 2, QByteArrayLiteral("SubjectLocation")},
    {41493, 32, 1, QByteArrayLiteral("ExposureIndex")},
    {41986, 8, 1, QByteArrayLiteral("ExposureMode")},
    {41987, 8, 1, QByteArrayLiteral("WhiteBalance")},
    {41988, 32, 1, QByteArrayLiteral("DigitalZoomRatio")},
    {41989, 8, 1, QByteArrayLiteral("FocalLengthIn35mmFilm")},
    {41990, 8, 1, QByteArrayLiteral("SceneCaptureType")},
    {41991, 8, 1, QByteArrayLiteral("GainControl")},
    {41992, 8, 1, QByteArrayLiteral("Contrast")},
    {41993, 8, 1, QByteArrayLiteral("Saturation")},
    {41994, 8, 1, QByteArrayLiteral("Sharpness")},
    {41995, 128, 0, QByteArrayLiteral("DeviceSettingDescription")},
    {41996, 8, 1, QByteArrayLiteral("SubjectDistanceRange")},
    {42016, 4, 33, QByteArrayLiteral("ImageUniqueID")},
};

// Tag numbers are unique only within one table: 1 is InteroperabilityIndex here but GPSLatitudeRef
// in the GPS table, so a number means nothing until the container is known.
// InteroperabilityVersion is four UNDEFINED bytes without a terminator, while the index is ASCII
// whose length comes from the node.
const TAG InteroperabilityIFDtags[5] = {
    {1, 4, 0, QByteArrayLiteral("InteroperabilityIndex")},
    {2, 128, 4, QByteArrayLiteral("InteroperabilityVersion")},
    {4096, 4, 0, QByteArrayLiteral("RelatedImageFileFormat")},
    {4097, 24, 1, QByteArrayLiteral("RelatedImageWidth")},
    {4098, 24, 1, QByteArrayLiteral("RelatedImageLength")},
};

// Row n must hold tag n, without gaps, because SetGPSDescription reads GPStags[tag].name directly
// after checking only that the tag is below the table's size. Inserting or reordering a row would
// misname entries on reading; a new tag 32 could only go at the end. Reference letters are ASCII
// with count 2, one letter and its zero, but GPSAltitudeRef is a single BYTE. Latitude and
// longitude take three RATIONAL values for degrees, minutes and seconds. GPSDateStamp's 11 is the
// ten characters of "YYYY:MM:DD" plus a zero.
const TAG GPStags[32] = {
    {0, 2, 4, QByteArrayLiteral("GPSVersionID")},
    {1, 4, 2, QByteArrayLiteral("GPSLatitudeRef")},
    {2, 32, 3, QByteArrayLiteral("GPSLatitude")},
    {3, 4, 2, QByteArrayLiteral("GPSLongitudeRef")},
    {4, 32, 3, QByteArrayLiteral("GPSLongitude")},
    {5, 2, 1, QByteArrayLiteral("GPSAltitudeRef")},
    {6, 32, 1, QByteArrayLiteral("GPSAltitude")},
    {7, 32, 3, QByteArrayLiteral("GPSTimeStamp")},
    {8, 4, 0, QByteArrayLiteral("GPSSatellites")},
    {9, 4, 2, QByteArrayLiteral("GPSStatus")},
    {10, 4, 2, QByteArrayLiteral("GPSMeasureMode")},
    {11, 32, 1, QByteArrayLiteral("GPSDOP")},
    {12, 4, 2, QByteArrayLiteral("GPSSpeedRef")},
    {13, 32, 1, QByteArrayLiteral("GPSSpeed")},
    {14, 4, 2, QByteArrayLiteral("GPSTrackRef")},
    {15, 32, 1, QByteArrayLiteral("GPSTrack")},
    {16, 4, 2, QByteArrayLiteral("GPSImgDirectionRef")},
    {17, 32, 1, QByteArrayLiteral("GPSImgDirection")},
    {18, 4, 0, QByteArrayLiteral("GPSMapDatum")},
    {19, 4, 2, QByteArrayLiteral("GPSDestLatitudeRef")},
    {20, 32, 3, QByteArrayLiteral("GPSDestLatitude")},
    {21, 4, 2, QByteArrayLiteral("GPSDestLongitudeRef")},
    {22, 32, 3, QByteArrayLiteral("GPSDestLongitude")},
    {23, 4, 2, QByteArrayLiteral("GPSDestBearingRef")},
    {24, 32, 1, QByteArrayLiteral("GPSDestBearing")},
    {25, 4, 2, QByteArrayLiteral("GPSDestDistanceRef")},
    {26, 32, 1, QByteArrayLiteral("GPSDestDistance")},
    {27, 128, 0, QByteArrayLiteral("GPSProcessingMethod")},
    {28, 128, 0, QByteArrayLiteral("GPSAreaInformation")},
    {29, 4, 11, QByteArrayLiteral("GPSDateStamp")},
    {30, 8, 1, QByteArrayLiteral("GPSDifferential")},
    {31, 32, 1, QByteArrayLiteral("GPSHPositioningError")},
};

// The returned pointer carries no length, so a caller must stop at the count put in `rows`, which
// is set on every path and must not be null. The tables are static storage and are not the
// caller's to free.
const TAG* TagTableFor(const QByteArray& containerName, int* rows)
{
    // The comparison is exact and case-sensitive: "exif" would fall through to the image-directory
    // table.
    if (containerName == "EXIF") {
        *rows = int(std::size(EXIFtags));
        return EXIFtags;
    }
    // ReadGPS attaches this container to the root, beside EXIF rather than inside it.
    if (containerName == "GPS") {
        *rows = int(std::size(GPStags));
        return GPStags;
    }
    // ReadEXIF makes this container beneath EXIF when it follows tag 40965, so the choice rests on
    // the container's own name and not on its parent's.
    if (containerName == "Interoperability") {
        *rows = int(std::size(InteroperabilityIFDtags));
        return InteroperabilityIFDtags;
    }
    *rows = int(std::size(IFDtags));
    // Numbered names such as "IFD0" and "SubIFD1" end here, as does an empty or unknown name; the
    // result is never null, so it cannot tell a caller that a name was not recognised.
    return IFDtags;
}

} // namespace Nurvo::Document::FileFormat
