// The Olympus maker note: its header, main directory and seven sub-directories into
// "/TMP/MakerNote", the names of its entries and the lens table.
#include "fileformat/raw/orf/OrfFileStruct.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/tags/TagNames.h"

#include <algorithm>
#include <iterator>

namespace Nurvo::Document::FileFormat {

namespace {

// Names the entries of the main directory. The names are more than labels: ReadMakerNoteValues and
// the thumbnail code find their values by them, and a name changed here without its lookup makes
// that value count as missing, with no error. The strings are literals, so the pointer stays
// valid.
const char* MakerNoteName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "MakerNoteVersion";
    case 0x0001: return "MinoltaCameraSettingsOld";
    case 0x0003: return "MinoltaCameraSettings";
    case 0x0040: return "CompressedImageSize";
    case 0x0081: return "PreviewImageData";
    // The start and length names return at 0x1036 and 0x1037, so a lookup by name does not tell
    // which tag it found; the node's "Id" attribute does.
    case 0x0088: return "PreviewImageStart";
    case 0x0089: return "PreviewImageLength";
    // GetSizesOfImages and LoadThumbnail read this value as the bytes of a JPEG.
    case 0x0100: return "ThumbnailImage";
    case 0x0104: return "BodyFirmwareVersion";
    case 0x0200: return "SpecialMode";
    case 0x0201: return "Quality";
    case 0x0202: return "Macro";
    case 0x0203: return "BWMode";
    case 0x0204: return "DigitalZoom";
    case 0x0205: return "FocalPlaneDiagonal";
    case 0x0206: return "LensDistortionParams";
    case 0x0207: return "CameraType";
    case 0x0208: return "TextInfo";
    case 0x0209: return "CameraID";
    case 0x020B: return "EpsonImageWidth";
    case 0x020C: return "EpsonImageHeight";
    case 0x020D: return "EpsonSoftware";
    case 0x0280: return "PreviewImage";
    case 0x0300: return "PreCaptureFrames";
    case 0x0301: return "WhiteBoard";
    case 0x0302: return "OneTouchWB";
    case 0x0303: return "WhiteBalanceBracket";
    case 0x0304: return "WhiteBalanceBias";
    case 0x0403: return "SceneMode";
    // Tag 0x101A carries the same name.
    case 0x0404: return "SerialNumber";
    case 0x0405: return "Firmware";
    case 0x0E00: return "PrintIM";
    case 0x0F00: return "DataDump";
    case 0x0F01: return "DataDump2";
    case 0x0F04: return "ZoomedPreviewStart";
    case 0x0F05: return "ZoomedPreviewLength";
    case 0x0F06: return "ZoomedPreviewSize";
    case 0x1000: return "ShutterSpeedValue";
    case 0x1001: return "ISOValue";
    case 0x1002: return "ApertureValue";
    case 0x1003: return "BrightnessValue";
    case 0x1004: return "FlashMode";
    case 0x1005: return "FlashDevice";
    case 0x1006: return "ExposureCompensation";
    case 0x1007: return "SensorTemperature";
    case 0x1008: return "LensTemperature";
    case 0x1009: return "LightCondition";
    case 0x100A: return "FocusRange";
    case 0x100B: return "FocusMode";
    case 0x100C: return "ManualFocusDistance";
    case 0x100D: return "ZoomStepCount";
    case 0x100E: return "FocusStepCount";
    case 0x100F: return "Sharpness";
    case 0x1010: return "FlashChargeLevel";
    case 0x1011: return "ColorMatrix";
    // The last resort for the black level, used when the chosen sub-directory has no BlackLevel2.
    case 0x1012: return "BlackLevel";
    case 0x1013: return "ColorTemperatureBG";
    case 0x1014: return "ColorTemperatureRG";
    case 0x1015: return "WBMode";
    // The first value of this and the next entry fills in for a red or blue level that is missing
    // or 0. Both are measured against a green of 256.
    case 0x1017: return "RedBalance";
    case 0x1018: return "BlueBalance";
    case 0x1019: return "ColorMatrixNumber";
    case 0x101A: return "SerialNumber";
    case 0x101B: return "ExternalFlashAE1_0";
    case 0x101C: return "ExternalFlashAE2_0";
    case 0x101D: return "InternalFlashAE1_0";
    case 0x101E: return "InternalFlashAE2_0";
    case 0x101F: return "ExternalFlashAE1";
    case 0x1020: return "ExternalFlashAE2";
    case 0x1021: return "InternalFlashAE1";
    case 0x1022: return "InternalFlashAE2";
    case 0x1023: return "FlashExposureComp";
    case 0x1024: return "InternalFlashTable";
    case 0x1025: return "ExternalFlashGValue";
    case 0x1026: return "ExternalFlashBounce";
    case 0x1027: return "ExternalFlashZoom";
    case 0x1028: return "ExternalFlashMode";
    case 0x1029: return "Contrast";
    case 0x102A: return "SharpnessFactor";
    case 0x102B: return "ColorControl";
    // The sample depth for a file whose sub-directories state none.
    case 0x102C: return "ValidBits";
    case 0x102D: return "CoringFilter";
    case 0x102E: return "OlympusImageWidth";
    case 0x102F: return "OlympusImageHeight";
    case 0x1030: return "SceneDetect";
    case 0x1031: return "SceneArea";
    case 0x1033: return "SceneDetectData";
    case 0x1034: return "CompressionRatio";
    case 0x1035: return "PreviewImageValid";
    case 0x1036: return "PreviewImageStart";
    case 0x1037: return "PreviewImageLength";
    case 0x1038: return "AFResult";
    case 0x1039: return "CCDScanMode";
    case 0x103A: return "NoiseReduction";
    case 0x103B: return "FocusStepInfinity";
    case 0x103C: return "FocusStepNear";
    case 0x103D: return "LightValueCenter";
    case 0x103E: return "LightValuePeriphery";
    case 0x103F: return "FieldCount";
    // Pointers to sub-directories. A tag that also stands in kSubs is followed by ReadMakerNote
    // instead of being added, so its name here does not reach the tree; the entries of the
    // directory it points to do.
    case 0x2010: return "EquipmentIFD";
    case 0x2020: return "CameraSettingsIFD";
    case 0x2030: return "RawDevelopmentIFD";
    case 0x2031: return "RawDev2IFD";
    case 0x2040: return "ImageProcessingIFD";
    case 0x2050: return "FocusInfoIFD";
    // No row of kSubs has this tag or the ones up to 0x2900, so they stay in the tree as plain
    // entries and their directories are not opened. Opening one takes a row in kSubs and a naming
    // function of its own.
    case 0x2100: return "Olympus2100IFD";
    case 0x2200: return "Olympus2200IFD";
    case 0x2300: return "Olympus2300IFD";
    case 0x2400: return "Olympus2400IFD";
    case 0x2500: return "Olympus2500IFD";
    case 0x2600: return "Olympus2600IFD";
    case 0x2700: return "Olympus2700IFD";
    case 0x2800: return "Olympus2800IFD";
    case 0x2900: return "Olympus2900IFD";
    // This one is followed, into "RawInfoTags"; the two after it stay plain entries.
    case 0x3000: return "RawInfoIFD";
    case 0x4000: return "MainInfoIFD";
    case 0x5000: return "UnknownInfoIFD";
    // Null tells Name to make up a name from the tag number, so an unlisted entry still gets into
    // the tree.
    default: return nullptr;
    }
}

// Each directory numbers its tags for itself, which is why each has its own table: 0x0100 is
// CameraType2 here, ThumbnailImage in the main directory and PreviewImageValid in the camera
// settings.
const char* EquipmentName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "EquipmentVersion";
    case 0x0100: return "CameraType2";
    case 0x0101: return "SerialNumber";
    case 0x0102: return "InternalSerialNumber";
    case 0x0103: return "FocalPlaneDiagonal";
    case 0x0104: return "BodyFirmwareVersion";
    // ReadMakerNoteValues takes bytes 0, 2 and 3 of this value to GetLensType, so the name must
    // match its lookup.
    case 0x0201: return "LensType";
    case 0x0202: return "LensSerialNumber";
    case 0x0203: return "LensModel";
    case 0x0204: return "LensFirmwareVersion";
    case 0x0205: return "MaxApertureAtMinFocal";
    case 0x0206: return "MaxApertureAtMaxFocal";
    case 0x0207: return "MinFocalLength";
    case 0x0208: return "MaxFocalLength";
    case 0x020A: return "MaxApertureAtCurrentFocal";
    case 0x020B: return "LensProperties";
    case 0x0301: return "Extender";
    case 0x0302: return "ExtenderSerialNumber";
    case 0x0303: return "ExtenderModel";
    case 0x0304: return "ExtenderFirmwareVersion";
    case 0x1000: return "FlashType";
    case 0x1001: return "FlashModel";
    case 0x1002: return "FlashFirmwareVersion";
    case 0x1003: return "FlashSerialNumber";
    default: return nullptr;
    }
}

// These entries only enrich the metadata tree; ReadMakerNoteValues takes no development value from
// them. Several names, FocusMode and NoiseReduction among them, also occur in the main directory,
// and the separate container keeps the two apart.
const char* CameraSettingsName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "CameraSettingsVersion";
    case 0x0100: return "PreviewImageValid";
    case 0x0101: return "PreviewImageStart";
    case 0x0102: return "PreviewImageLength";
    case 0x0200: return "ExposureMode";
    case 0x0201: return "AELock";
    case 0x0202: return "MeteringMode";
    case 0x0203: return "ExposureShift";
    case 0x0300: return "MacroMode";
    case 0x0301: return "FocusMode";
    case 0x0302: return "FocusProcess";
    case 0x0303: return "AFSearch";
    case 0x0304: return "AFAreas";
    case 0x0305: return "AFPointSelected";
    case 0x0307: return "AFFineTuneAdj";
    case 0x0400: return "FlashMode";
    case 0x0401: return "FlashExposureComp";
    case 0x0403: return "FlashRemoteControl";
    case 0x0404: return "FlashControlMode";
    case 0x0405: return "FlashIntensity";
    case 0x0406: return "ManualFlashStrength";
    case 0x0500: return "WhiteBalance2";
    case 0x0501: return "WhiteBalanceTemperature";
    case 0x0502: return "WhiteBalanceBracket";
    case 0x0503: return "CustomSaturation";
    case 0x0504: return "ModifiedSaturation";
    case 0x0505: return "ContrastSetting";
    case 0x0506: return "SharpnessSetting";
    case 0x0507: return "ColorSpace";
    case 0x0509: return "SceneMode";
    case 0x050A: return "NoiseReduction";
    case 0x050B: return "DistortionCorrection";
    case 0x050C: return "ShadingCompensation";
    case 0x050D: return "CompressionFactor";
    case 0x050F: return "Gradation";
    case 0x0520: return "PictureMode";
    case 0x0521: return "PictureModeSaturation";
    case 0x0522: return "PictureModeHue";
    case 0x0523: return "PictureModeContrast";
    case 0x0524: return "PictureModeSharpness";
    case 0x0525: return "PictureModeBWFilter";
    case 0x0526: return "PictureModeTone";
    case 0x0527: return "NoiseFilter";
    case 0x0529: return "ArtFilter";
    case 0x052C: return "MagicFilter";
    case 0x0600: return "DriveMode";
    case 0x0601: return "PanoramaMode";
    case 0x0603: return "ImageQuality2";
    case 0x0604: return "ImageStabilization";
    case 0x0900: return "ManometerPressure";
    case 0x0901: return "ManometerReading";
    case 0x0902: return "ExtendedWBDetect";
    case 0x0903: return "LevelGaugeRoll";
    case 0x0904: return "LevelGaugePitch";
    default: return nullptr;
    }
}

// Not interchangeable with the table of the second development directory. The two share many names
// under different numbers: 0x0104 is the saturation emphasis here and the grey point there.
const char* RawDevelopmentName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "RawDevVersion";
    case 0x0100: return "RawDevExposureBiasValue";
    case 0x0101: return "RawDevWhiteBalanceValue";
    case 0x0102: return "RawDevWBFineAdjustment";
    case 0x0103: return "RawDevGrayPoint";
    case 0x0104: return "RawDevSaturationEmphasis";
    case 0x0105: return "RawDevMemoryColorEmphasis";
    case 0x0106: return "RawDevContrastValue";
    case 0x0107: return "RawDevSharpnessValue";
    case 0x0108: return "RawDevColorSpace";
    case 0x0109: return "RawDevEngine";
    case 0x010A: return "RawDevNoiseReduction";
    case 0x010B: return "RawDevEditStatus";
    case 0x010C: return "RawDevSettings";
    default: return nullptr;
    }
}

// The extra entry at 0x0101 moves the white balance value to 0x0102 and the fine adjustment to
// 0x0103, one above their places in the first table. From 0x0105 on the order differs as well, so
// the tables cannot be joined by a fixed shift.
const char* RawDevelopment2Name(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "RawDevVersion";
    case 0x0100: return "RawDevExposureBiasValue";
    case 0x0101: return "RawDevWhiteBalance";
    case 0x0102: return "RawDevWhiteBalanceValue";
    case 0x0103: return "RawDevWBFineAdjustment";
    case 0x0104: return "RawDevGrayPoint";
    case 0x0105: return "RawDevContrastValue";
    case 0x0106: return "RawDevSharpnessValue";
    case 0x0107: return "RawDevSaturationEmphasis";
    case 0x0108: return "RawDevMemoryColorEmphasis";
    case 0x0109: return "RawDevColorSpace";
    case 0x010A: return "RawDevNoiseReduction";
    case 0x010B: return "RawDevEngine";
    case 0x010C: return "RawDevPictureMode";
    case 0x010D: return "RawDevPMSaturation";
    case 0x010E: return "RawDevPMContrast";
    case 0x010F: return "RawDevPMSharpness";
    case 0x0110: return "RawDevPM_BWFilter";
    case 0x0111: return "RawDevPMPictureTone";
    case 0x0112: return "RawDevGradation";
    case 0x0113: return "RawDevSaturation3";
    case 0x0119: return "RawDevAutoGradation";
    case 0x0120: return "RawDevPMNoiseFilter";
    default: return nullptr;
    }
}

// The preferred source of the development values: when this directory gave any container,
// ReadMakerNoteValues takes WB_RBLevels, ValidBits and BlackLevel2 from it and does not ask
// RawInfoTags.
const char* ImageProcessingName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "ImageProcessingVersion";
    // The first two values are the red and blue levels of the shot. The entries below with a
    // temperature or CWB in their names are kept as metadata and do not enter the white balance.
    case 0x0100: return "WB_RBLevels";
    case 0x0102: return "WB_RBLevels3000K";
    case 0x0103: return "WB_RBLevels3300K";
    case 0x0104: return "WB_RBLevels3600K";
    case 0x0105: return "WB_RBLevels3900K";
    case 0x0106: return "WB_RBLevels4000K";
    case 0x0107: return "WB_RBLevels4300K";
    case 0x0108: return "WB_RBLevels4500K";
    case 0x0109: return "WB_RBLevels4800K";
    case 0x010A: return "WB_RBLevels5300K";
    case 0x010B: return "WB_RBLevels6000K";
    case 0x010C: return "WB_RBLevels6600K";
    case 0x010D: return "WB_RBLevels7500K";
    case 0x010E: return "WB_RBLevelsCWB1";
    case 0x010F: return "WB_RBLevelsCWB2";
    case 0x0110: return "WB_RBLevelsCWB3";
    case 0x0111: return "WB_RBLevelsCWB4";
    case 0x0113: return "WB_GLevel3000K";
    case 0x0114: return "WB_GLevel3300K";
    case 0x0115: return "WB_GLevel3600K";
    case 0x0116: return "WB_GLevel3900K";
    case 0x0117: return "WB_GLevel4000K";
    case 0x0118: return "WB_GLevel4300K";
    case 0x0119: return "WB_GLevel4500K";
    case 0x011A: return "WB_GLevel4800K";
    case 0x011B: return "WB_GLevel5300K";
    case 0x011C: return "WB_GLevel6000K";
    case 0x011D: return "WB_GLevel6600K";
    case 0x011E: return "WB_GLevel7500K";
    // Kept as metadata: ReadMakerNoteValues reckons with a green of 256 whatever this entry says.
    case 0x011F: return "WB_GLevel";
    case 0x0200: return "ColorMatrix";
    case 0x0300: return "Enhancer";
    case 0x0301: return "EnhancerValues";
    case 0x0310: return "CoringFilter";
    case 0x0311: return "CoringValues";
    // Four values are taken as the 2 x 2 sites and averaged by colour; with fewer, the first
    // serves all three colours.
    case 0x0600: return "BlackLevel2";
    case 0x0610: return "GainBase";
    // Replaces the main directory's entry of the same name and so sets the white level: 12 gives
    // 4095.
    case 0x0611: return "ValidBits";
    // The four crop entries go into the tree only; the image size comes from the margins in
    // ReadMetaData.
    case 0x0612: return "CropLeft";
    case 0x0613: return "CropTop";
    case 0x0614: return "CropWidth";
    case 0x0615: return "CropHeight";
    case 0x1010: return "NoiseReduction2";
    case 0x1011: return "DistortionCorrection2";
    case 0x1012: return "ShadingCompensation2";
    case 0x101C: return "MultipleExposureMode";
    case 0x1103: return "UnknownBlock";
    case 0x1112: return "AspectRatio";
    case 0x1113: return "AspectFrame";
    case 0x1200: return "FaceDetect";
    case 0x1201: return "FaceDetectArea";
    default: return nullptr;
    }
}

// Metadata only, like the camera settings. Some names repeat those of the main directory under
// other numbers: ZoomStepCount is 0x0300 here and 0x100D there.
const char* FocusInfoName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "FocusInfoVersion";
    case 0x0209: return "AutoFocus";
    case 0x0210: return "SceneDetect";
    case 0x0211: return "SceneArea";
    case 0x0212: return "SceneDetectData";
    case 0x0300: return "ZoomStepCount";
    case 0x0301: return "FocusStepCount";
    case 0x0303: return "FocusStepInfinity";
    case 0x0304: return "FocusStepNear";
    case 0x0305: return "FocusDistance";
    case 0x0308: return "AFPoint";
    case 0x1201: return "ExternalFlash";
    case 0x1203: return "ExternalFlashGuideNumber";
    case 0x1204: return "ExternalFlashBounce";
    case 0x1205: return "ExternalFlashZoom";
    case 0x1208: return "InternalFlash";
    case 0x1209: return "ManualFlash";
    case 0x1500: return "SensorTemperature";
    case 0x1600: return "ImageStabilization";
    default: return nullptr;
    }
}

// The second source of the development values, asked when there is no ImageProcessingTags
// container.
const char* RawInfoName(unsigned tag)
{
    switch (tag) {
    case 0x0000: return "RawInfoVersion";
    // The name differs from the WB_RBLevels of the image processing directory, so the two branches
    // of ReadMakerNoteValues each need their own lookup.
    case 0x0100: return "WB_RBLevelsUsed";
    case 0x0110: return "WB_RBLevelsAuto";
    case 0x0120: return "WB_RBLevelsShade";
    case 0x0121: return "WB_RBLevelsCloudy";
    case 0x0122: return "WB_RBLevelsFineWeather";
    case 0x0123: return "WB_RBLevelsTungsten";
    case 0x0124: return "WB_RBLevelsEveningSunlight";
    case 0x0130: return "WB_RBLevelsDaylightFluor";
    case 0x0131: return "WB_RBLevelsDayWhiteFluor";
    case 0x0132: return "WB_RBLevelsCoolWhiteFluor";
    case 0x0133: return "WB_RBLevelsWhiteFluorescent";
    case 0x0200: return "ColorMatrix2";
    case 0x0310: return "CoringFilter";
    case 0x0311: return "CoringValues";
    case 0x0600: return "BlackLevel2";
    case 0x0601: return "YCbCrCoefficients";
    // The same number, 0x0611, is called ValidBits in the image processing directory.
    case 0x0611: return "ValidPixelDepth";
    case 0x0612: return "CropLeft";
    case 0x0613: return "CropTop";
    case 0x0614: return "CropWidth";
    case 0x0615: return "CropHeight";
    case 0x1000: return "LightSource";
    case 0x1001: return "WhiteBalanceComp";
    case 0x1010: return "SaturationSetting";
    case 0x1011: return "HueSetting";
    case 0x1012: return "ContrastSetting";
    case 0x1013: return "SharpnessSetting";
    case 0x2000: return "CMExposureCompensation";
    case 0x2001: return "CMWhiteBalance";
    case 0x2002: return "CMWhiteBalanceComp";
    case 0x2010: return "CMWhiteBalanceGrayPoint";
    case 0x2020: return "CMSaturation";
    case 0x2021: return "CMHue";
    case 0x2022: return "CMContrast";
    case 0x2023: return "CMSharpness";
    default: return nullptr;
    }
}

// (byte 0, byte 3, byte 2): focal lengths in mm, then the apertures at both ends.
struct LensRow
{
    // Mind the order when adding a row: the sub byte stands before the model byte, while
    // GetLensType takes make, model, sub. The row {0, 10, 11, ...} answers GetLensType(0, 11, 10).
    unsigned char make, sub, model;
    // The apertures are f-numbers, the first for the shortest focal length and the second for the
    // longest. A lens of fixed focal length repeats its values, as in 50, 50, 2, 2.
    float minFocal, maxFocal, minAperture, maxAperture;
};

// All three key bytes count: {0, 0, 1} is a 50 mm lens and {1, 0, 1} an 18-50 mm zoom. No key
// occurs twice, so the order of the rows does not change a result; they are sorted by key to be
// easy to check. Different keys may carry the same data, as the several 14-42 mm rows do.
const LensRow kLenses[] = {
    {0, 0, 1, 50.0f, 50.0f, 2.0f, 2.0f},
    {0, 0, 2, 150.0f, 150.0f, 2.0f, 2.0f},
    {0, 0, 3, 300.0f, 300.0f, 2.8f, 2.8f},
    {0, 0, 5, 14.0f, 54.0f, 2.8f, 3.5f},
    {0, 0, 6, 50.0f, 200.0f, 2.8f, 3.5f},
    {0, 0, 7, 11.0f, 22.0f, 2.8f, 3.5f},
    {0, 0, 15, 7.0f, 14.0f, 4.0f, 4.0f},
    {0, 0, 17, 35.0f, 100.0f, 2.0f, 2.0f},
    {0, 0, 18, 14.0f, 45.0f, 3.5f, 5.6f},
    {0, 0, 20, 35.0f, 35.0f, 3.5f, 3.5f},
    {0, 0, 22, 17.5f, 45.0f, 3.5f, 5.6f},
    {0, 0, 23, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 0, 24, 40.0f, 150.0f, 4.0f, 5.6f},
    {0, 0, 30, 50.0f, 200.0f, 2.8f, 3.5f},
    {0, 0, 31, 12.0f, 60.0f, 2.8f, 4.0f},
    {0, 0, 32, 14.0f, 35.0f, 2.0f, 2.0f},
    {0, 0, 33, 25.0f, 25.0f, 2.8f, 2.8f},
    {0, 0, 34, 9.0f, 18.0f, 4.0f, 5.6f},
    {0, 0, 35, 14.0f, 54.0f, 2.8f, 3.5f},
    {0, 1, 1, 40.0f, 150.0f, 3.5f, 4.5f},
    {0, 1, 5, 90.0f, 250.0f, 2.8f, 2.8f},
    {0, 1, 6, 8.0f, 8.0f, 3.5f, 3.5f},
    {0, 1, 7, 18.0f, 180.0f, 3.5f, 6.3f},
    {0, 1, 8, 70.0f, 300.0f, 4.0f, 5.6f},
    {0, 1, 10, 300.0f, 300.0f, 6.3f, 6.3f},
    {0, 10, 1, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 10, 2, 17.0f, 17.0f, 2.8f, 2.8f},
    {0, 10, 3, 14.0f, 150.0f, 4.0f, 5.6f},
    {0, 10, 4, 9.0f, 18.0f, 4.0f, 5.6f},
    {0, 10, 5, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 10, 6, 40.0f, 150.0f, 4.0f, 5.6f},
    {0, 10, 7, 12.0f, 12.0f, 2.0f, 2.0f},
    {0, 10, 8, 75.0f, 300.0f, 4.8f, 6.7f},
    {0, 10, 9, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 10, 10, 12.0f, 50.0f, 3.5f, 6.3f},
    {0, 10, 11, 45.0f, 45.0f, 1.8f, 1.8f},
    {0, 10, 12, 60.0f, 60.0f, 2.8f, 2.8f},
    {0, 10, 13, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 10, 14, 40.0f, 150.0f, 4.0f, 5.6f},
    {0, 10, 15, 75.0f, 75.0f, 1.8f, 1.8f},
    {0, 10, 16, 17.0f, 17.0f, 1.8f, 1.8f},
    {0, 10, 18, 75.0f, 300.0f, 4.8f, 6.7f},
    {0, 10, 19, 12.0f, 40.0f, 2.8f, 2.8f},
    {1, 0, 1, 18.0f, 50.0f, 3.5f, 5.6f},
    {1, 0, 2, 55.0f, 200.0f, 4.0f, 5.6f},
    {1, 0, 3, 18.0f, 125.0f, 3.5f, 5.6f},
    {1, 0, 4, 18.0f, 125.0f, 3.5f, 5.6f},
    {1, 0, 5, 30.0f, 30.0f, 1.4f, 1.4f},
    {1, 0, 6, 50.0f, 500.0f, 4.0f, 6.3f},
    {1, 0, 7, 105.0f, 105.0f, 2.8f, 2.8f},
    {1, 0, 8, 150.0f, 150.0f, 2.8f, 2.8f},
    {1, 0, 9, 18.0f, 50.0f, 2.8f, 2.8f},
    {1, 0, 10, 24.0f, 24.0f, 1.8f, 1.8f},
    {1, 0, 11, 135.0f, 400.0f, 4.5f, 5.6f},
    {1, 0, 12, 300.0f, 800.0f, 5.6f, 5.6f},
    {1, 0, 13, 30.0f, 30.0f, 1.4f, 1.4f},
    {1, 0, 14, 50.0f, 500.0f, 4.0f, 6.3f},
    {1, 0, 15, 10.0f, 20.0f, 4.0f, 5.6f},
    {1, 0, 16, 70.0f, 200.0f, 2.8f, 2.8f},
    {1, 0, 17, 50.0f, 50.0f, 1.4f, 1.4f},
    {1, 10, 1, 30.0f, 30.0f, 2.8f, 2.8f},
    {1, 10, 2, 19.0f, 19.0f, 2.8f, 2.8f},
    {1, 10, 3, 30.0f, 30.0f, 2.8f, 2.8f},
    {1, 10, 4, 19.0f, 19.0f, 2.8f, 2.8f},
    {1, 10, 5, 60.0f, 60.0f, 2.8f, 2.8f},
    {2, 0, 1, 14.0f, 50.0f, 2.8f, 3.5f},
    {2, 0, 2, 25.0f, 25.0f, 1.4f, 1.4f},
    {2, 0, 3, 14.0f, 50.0f, 3.8f, 5.6f},
    {2, 0, 4, 14.0f, 150.0f, 3.5f, 5.6f},
    {2, 1, 3, 14.0f, 50.0f, 3.8f, 5.6f},
    {2, 10, 1, 14.0f, 45.0f, 3.5f, 5.6f},
    {2, 10, 2, 45.0f, 200.0f, 4.0f, 5.6f},
    {2, 10, 3, 14.0f, 140.0f, 4.0f, 5.8f},
    {2, 10, 4, 7.0f, 14.0f, 4.0f, 4.0f},
    {2, 10, 5, 20.0f, 20.0f, 1.7f, 1.7f},
    {2, 10, 6, 45.0f, 45.0f, 2.8f, 2.8f},
    {2, 10, 7, 14.0f, 42.0f, 3.5f, 5.6f},
    {2, 10, 8, 8.0f, 8.0f, 3.5f, 3.5f},
    {2, 10, 9, 100.0f, 300.0f, 4.0f, 5.6f},
    {2, 10, 10, 14.0f, 14.0f, 2.5f, 2.5f},
    {2, 10, 11, 12.5f, 12.5f, 12.0f, 12.0f},
    {2, 10, 12, 25.0f, 25.0f, 1.4f, 1.4f},
    {2, 10, 13, 45.0f, 175.0f, 4.0f, 5.6f},
    {2, 10, 14, 14.0f, 42.0f, 3.5f, 5.6f},
    {2, 10, 15, 12.0f, 35.0f, 2.8f, 2.8f},
    {2, 10, 16, 45.0f, 150.0f, 4.0f, 5.6f},
    {2, 10, 17, 35.0f, 100.0f, 2.8f, 2.8f},
    {2, 10, 18, 14.0f, 42.0f, 3.5f, 5.6f},
    {2, 10, 19, 14.0f, 140.0f, 3.5f, 5.6f},
    {3, 0, 1, 14.0f, 50.0f, 2.8f, 3.5f},
    {3, 0, 2, 25.0f, 25.0f, 1.4f, 1.4f},
};

// Shared by all the directories, each passing its own table. It needs the "Id" attribute, so the
// node has to be filled by GetTiffTag first. The name is set on the node behind the handle, which
// is why the describing functions can take their handle by value and still name the caller's node.
void Name(PDataNode& node, const char* (*table)(unsigned))
{
    const unsigned tag = node.GetAttribute("Id").toUInt();
    const char* name = table(tag);
    node->name = name ? QByteArray(name) : UnknownTagName(tag);
}

} // namespace

// Names entries of the main directory only. The sub-directories have their own functions because
// the same tag number means something else there.
void OrfFileStruct::SetMakerNoteDescription(PDataNode node)
{
    Name(node, MakerNoteName);
}

// This function and the six after it are stored in kSubs as member pointers, so they must all keep
// the same signature.
void OrfFileStruct::SetEquipmentDescription(PDataNode node)
{
    Name(node, EquipmentName);
}

void OrfFileStruct::SetCameraSettingsDescription(PDataNode node)
{
    Name(node, CameraSettingsName);
}

void OrfFileStruct::SetRawDevelopmentDescription(PDataNode node)
{
    Name(node, RawDevelopmentName);
}

void OrfFileStruct::SetRawDevelopment2Description(PDataNode node)
{
    Name(node, RawDevelopment2Name);
}

void OrfFileStruct::SetImageProcessingDescription(PDataNode node)
{
    Name(node, ImageProcessingName);
}

void OrfFileStruct::SetFocusInfoDescription(PDataNode node)
{
    Name(node, FocusInfoName);
}

void OrfFileStruct::SetRawInfoDescription(PDataNode node)
{
    Name(node, RawInfoName);
}

// A plain search for the row in which all three bytes agree. (0, 5, 0) gives 14, 54, 2.8, 3.5, and
// changing only the sub byte, (0, 5, 10), gives 14, 42, 3.5, 5.6. The order of the four numbers is
// what users of lensInfo get.
QList<float> OrfFileStruct::GetLensType(unsigned char make, unsigned char model, unsigned char sub)
{
    for (const LensRow& row : kLenses)
        if (row.make == make && row.sub == sub && row.model == model)
            return {row.minFocal, row.maxFocal, row.minAperture, row.maxAperture};
    return {};
}

// Reads the note in the middle of another directory's reading, so the stream position and byte
// order are saved here and put back at the end. Entries go to "/TMP/MakerNote", those of known
// sub-directories to containers below it, and the long header form is recorded in longMakerNote.
void OrfFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int, std::set<unsigned int>*)
{
    const qint64 position = Position();
    const unsigned short order = ByteOrder();
    unsigned char header[8] = {};
    quint64 at = offset;
    try {
        ReadBuffer(header, 8, at);
    } catch (...) {
        return;
    }
    const QByteArray head(reinterpret_cast<const char*>(header), 8);
    // Five letters are enough for both header forms, since "OLYMPUS" starts with them too. A note
    // of another kind adds nothing to the tree and leaves longMakerNote alone.
    if (!head.startsWith("OLYMP"))
        return;
    // A sub-directory pointer: its container and naming.
    struct Sub
    {
        unsigned tag;
        const char* container;
        void (OrfFileStruct::*describe)(PDataNode);
    };
    // Adding a directory takes one row here. The container names are also lookup keys:
    // ReadMakerNoteValues asks for "EquipmentTags", "ImageProcessingTags" and "RawInfoTags" by
    // these spellings.
    static const Sub kSubs[] = {
        {0x2010, "EquipmentTags", &OrfFileStruct::SetEquipmentDescription},
        {0x2020, "CameraSettingsTags", &OrfFileStruct::SetCameraSettingsDescription},
        {0x2030, "RawDevelopmentTags", &OrfFileStruct::SetRawDevelopmentDescription},
        {0x2031, "RawDevelopment2Tags", &OrfFileStruct::SetRawDevelopment2Description},
        {0x2040, "ImageProcessingTags", &OrfFileStruct::SetImageProcessingDescription},
        {0x2050, "FocusInfoTags", &OrfFileStruct::SetFocusInfoDescription},
        {0x3000, "RawInfoTags", &OrfFileStruct::SetRawInfoDescription},
    };
    try {
        // With the short header the entries' offsets count from the start of the file, with the
        // long one from the start of the note.
        int base = 0;
        // The short header ends after these 8 bytes and the entry count follows. The long one has
        // two more words, so for a note at 1000 the count is at 1008 or at 1012.
        if (!Seek(quint64(offset) + 8))
            throw FileFormatError::SeekError();
        if (head.startsWith("OLYMPUS")) {
            base = int(offset);
            // The note states its own byte order, which must be in force before the count is read.
            // The mark consists of two equal letters, so it reads the same under either order.
            SetByteOrder(ReadWord());
            ReadWord(); // the version
            // Provisional: ReadMetaData takes it back unless the samples have 16 bits.
            longMakerNote = true;
        }
        // A count of 0 makes no container, so the lookups find no maker note.
        const unsigned count = ReadWord();
        if (count > 0) {
            const PContainerNode note =
                GetOrCreate(GetOrCreate(root, QByteArrayLiteral("TMP")), QByteArrayLiteral("MakerNote"));
            for (unsigned i = 0; i < count; ++i) {
                PDataNode node;
                GetTiffTag(node, base);
                SetMakerNoteDescription(node);
                const unsigned tag = node.GetAttribute("Id").toUInt();
                const auto sub = std::find_if(std::begin(kSubs), std::end(kSubs), [&](const Sub& s) { return s.tag == tag; });
                // A pointer entry is replaced by the directory it leads to, under that directory's
                // container name. Its "Offset" is used as a file position as it stands, while base
                // is passed on for the values of the entries inside.
                if (sub == std::end(kSubs))
                    note.AddNode(node);
                else
                    ReadSubDirectory(note, node.GetAttribute("Offset").toUInt(), base, sub->container, sub->describe);
            }
        }
    } catch (...) {
        // A broken note keeps what was read; the file's reading goes on.
    }
    // Reached after a caught exception as well, so the outer directory goes on in its own byte
    // order and at its old place even when the note breaks off.
    SetByteOrder(order);
    Seek(quint64(position));
}

// Reads one directory in the byte order the note has set. It catches its own errors, so a damaged
// sub-directory costs its remaining entries but does not end the loop over the main directory.
void OrfFileStruct::ReadSubDirectory(PContainerNode makerNote, unsigned int offset, int base, const QByteArray& name,
                                     void (OrfFileStruct::*describe)(PDataNode))
{
    // The main loop reads its entries one after the other from the stream, so the place after the
    // pointer entry has to be kept.
    const qint64 position = Position();
    try {
        if (!Seek(offset))
            throw FileFormatError::SeekError();
        const unsigned count = ReadWord();
        // An empty directory leaves no container. For the image processing directory this matters:
        // ReadMakerNoteValues then turns to RawInfoTags.
        if (count > 0) {
            // A second pointer with the same tag adds its entries to the container that is already
            // there.
            const PContainerNode directory = GetOrCreate(makerNote, name);
            for (unsigned i = 0; i < count; ++i) {
                PDataNode node;
                GetTiffTag(node, base);
                (this->*describe)(node);
                directory.AddNode(node);
            }
        }
    } catch (...) {
        // The entries read so far stay; the main directory goes on with its next entry.
    }
    // Done after success and failure alike; without it the next GetTiffTag of the main loop would
    // read from inside this directory.
    Seek(quint64(position));
}

} // namespace Nurvo::Document::FileFormat
