#pragma once

#include "document/model/BaseScriptablePtr.h"
#include "document/model/Scriptable.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace Nurvo::Document {

// Longest normalised section path plus its terminator. Paths come from files; longer ones are
// refused rather than cut.
constexpr int kSectionPathBuffer = 4096;

// Normalises a section path into `out` (kSectionPathBuffer bytes): leading blanks and "/" are
// skipped, trailing blanks and "/" removed. Returns its length, 0 for a null or empty result, or
// -1 (out empty) when it would need kSectionPathBuffer characters or more.
int GetNativeSecName(const char* path, char* out);

// One section of the metadata tree: named values in the order they were first set and
// subsections in the order they were created. Names of sections and values compare without
// regard to ASCII case and keep the case they were made with. Immutable once shared; a
// writable look-up copies every shared section on its path and nothing else.
class MetaDataSection : public Scriptable
{
    Q_OBJECT

public:
    struct Entry
    {
        QByteArray name;
        QVariant value;
        // How a file stored the value where a writer would otherwise have to approximate it
        // (see GetStoredForm); invalid otherwise.
        QVariant stored = QVariant();
    };

    MetaDataSection();
    // Copies the entries, shares the subsections.
    MetaDataSection(const MetaDataSection& other);
    ~MetaDataSection() override;

    Scriptable* Clone() const override;

    // The full path ("/TMP/IFD0"), empty for the root; the last component.
    const QByteArray& Path() const { return m_path; }
    const QByteArray& Name() const { return m_name; }
    const std::vector<Entry>& Values() const { return m_values; }
    const std::vector<shared_ptr<MetaDataSection>>& Subsections() const { return m_subsections; }

    // The subsection at a relative path, or a null holder (also for a path that normalises to
    // nothing, is too long or has an empty component).
    const shared_ptr<MetaDataSection>& GetSection(const char* path) const;
    // The writable subsection at a relative path, created where missing. A bad path logs
    // "Invalid subsection path: '%s'" and gives an empty holder (to be tested, never stored into).
    shared_ptr<MetaDataSection>& rwGetSection(const char* path);
    bool IsExistSection(const char* path) const;

    bool IsExistValue(const char* name) const;
    // A copy of the value, invalid when absent.
    QVariant GetValue(const char* name) const;
    // True when a value of that name was replaced (keeping its place and spelling), false when
    // a new entry was appended. A replaced value loses its stored form.
    bool SetValue(const char* name, const QVariant& value);
    // The value as the file it was read from stored it, for values a writer would otherwise
    // approximate: the numerator and denominator of each TIFF rational, in pairs. Invalid when
    // the value was made here or set since it was read.
    QVariant GetStoredForm(const char* name) const;
    // Gives an existing value its stored form; nothing for an absent one.
    void SetStoredForm(const char* name, const QVariant& form);
    // The paths of the sections at and below this one holding a value of that name, in
    // depth-first pre-order; only the first unless `all`. This section contributes its own path.
    void FindByValueName(const char* name, std::vector<QString>& paths, bool all) const;

    // The walkers behind the look-ups, on a normalised path of `length` characters.
    // `original` is what the caller passed, for the message.
    const shared_ptr<MetaDataSection>& _getSection(const char* normalised, int length) const;
    shared_ptr<MetaDataSection>& _rwGetSection(const char* normalised, int length, const char* original);
    void _findByValueName(const char* name, std::vector<QString>& paths, bool all) const;

private:
    const Entry* findValue(const char* name) const;

    QByteArray m_path;
    QByteArray m_name;
    std::vector<Entry> m_values;
    std::vector<shared_ptr<MetaDataSection>> m_subsections;
};

} // namespace Nurvo::Document
