/*
 * Looks up metadata sections by path, starting from a shared root. Each look-up normalises the
 * path into a stack buffer and then hands it to the root section's walker, with length 0 meaning
 * the root itself and a negative length a refused path. Copies share the root until rwGetSection
 * makes it exclusive.
 */
#include "document/model/MetaData.h"

#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"

#include <QtGlobal>

namespace Nurvo::Document {

MetaData::MetaData() : m_root(new MetaDataSection())
{
    // Camera readers keep the sensor plane as the value "rawData".
    static const int s_planeType = qRegisterMetaType<DataStorage::PixelPlane>("Nurvo::DataStorage::PixelPlane");
    Q_UNUSED(s_planeType);
    setObjectName(QStringLiteral("MetaData"));
}

MetaData::MetaData(const MetaData& other) : Scriptable(other), m_root(other.m_root) {}

MetaData::~MetaData() = default;

Scriptable* MetaData::Clone() const
{
    return new MetaData(*this);
}

const shared_ptr<MetaDataSection>& MetaData::GetSection(const char* path) const
{
    char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    // A path that is too long gives a null holder silently here, while rwGetSection logs it.
    if (length < 0)
        return nullHolder<MetaDataSection>();
    if (length == 0)
        return m_root;
    return m_root->_getSection(normalised, length);
}

shared_ptr<MetaDataSection>& MetaData::rwGetSection(const char* path)
{
    // Must come before the walk: _rwGetSection changes the subsection list of the section it
    // starts from and makes only the sections below it exclusive.
    m_root.ExclusiveData();
    char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    if (length < 0) {
        qCritical("Invalid subsection path: '%s'\n", path);
        return scratchNullHolder<MetaDataSection>();
    }
    if (length == 0)
        return m_root;
    return m_root->_rwGetSection(normalised, length, path);
}

bool MetaData::IsExistSection(const char* path) const
{
    char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    if (length < 0)
        return false;
    // The root counts as existing, so an empty path is answered without a walk.
    return length == 0 || !m_root->_getSection(normalised, length).isNull();
}

void MetaData::FindByValueName(const char* name, std::vector<QString>& paths, bool all) const
{
    m_root->FindByValueName(name, paths, all);
}

} // namespace Nurvo::Document
