#pragma once

#include "document/model/BaseScriptablePtr.h"
#include "document/model/Scriptable.h"

#include <QString>

#include <vector>

namespace Nurvo::Document {

class MetaDataSection;

// A document's image metadata: a tree of named sections under one root, addressed by paths
// such as "/STD", "/EXIF", "/TMP/IFD0" or "/NURVO". A path that normalises to nothing names the
// root. Readers fill it while they build a snapshot; later changes go through rwGetSection on
// an exclusive copy, so every section off the changed path stays shared with older snapshots.
class MetaData : public Scriptable
{
    Q_OBJECT

public:
    // An empty root.
    MetaData();
    // Shares the root.
    MetaData(const MetaData& other);
    ~MetaData() override;

    Scriptable* Clone() const override;

    const shared_ptr<MetaDataSection>& Root() const { return m_root; }
    // The section at `path`, the root for an empty, blank or "/"-only path, else a null holder.
    const shared_ptr<MetaDataSection>& GetSection(const char* path) const;
    // Makes the root exclusive, then the writable section at `path` (created where missing);
    // the root for an empty path; for a bad one, the messages and an empty holder.
    shared_ptr<MetaDataSection>& rwGetSection(const char* path);
    bool IsExistSection(const char* path) const;
    void FindByValueName(const char* name, std::vector<QString>& paths, bool all) const;

private:
    shared_ptr<MetaDataSection> m_root;
};

} // namespace Nurvo::Document
