/*
 * Implements the nodes of the metadata tree. Public look-ups trim the path with GetNativeSecName
 * and pass it to a walker that goes down one component at a time. The reading walker stops at the
 * first missing component, while the writable one creates it and makes each existing section on
 * the way exclusive. Values sit in a plain list searched from the front, so set order is kept and
 * look-up time grows with the list.
 */
#include "document/model/MetaDataSection.h"

#include <QtGlobal>

#include <cstring>

namespace Nurvo::Document {

namespace {

bool isPathBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '/';
}

// The component is a slice of a longer path with no terminator of its own, hence the length.
// Comparing sizes first keeps "IFD" from matching a section named "IFD0".
bool sameName(const QByteArray& name, const char* component, int length)
{
    return name.size() == length && qstrnicmp(name.constData(), component, uint(length)) == 0;
}

// The subsection named by the component, -1 when there is none.
int childIndex(const std::vector<shared_ptr<MetaDataSection>>& children, const char* component, int length)
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] && sameName(children[i]->Name(), component, length))
            return int(i);
    return -1;
}

// The end of the path component starting at p.
const char* componentEnd(const char* p, const char* end)
{
    const void* slash = std::memchr(p, '/', std::size_t(end - p));
    return slash ? static_cast<const char*>(slash) : end;
}

} // namespace

int GetNativeSecName(const char* path, char* out)
{
    // Cleared before anything else so that the buffer is a valid empty string on the early returns
    // too.
    out[0] = '\0';
    if (!path)
        return 0;
    // Only the two ends are trimmed: " /TMP/IFD0/ " becomes "TMP/IFD0" with length 8. A doubled
    // slash inside the path stays and is refused by the walkers.
    while (*path && isPathBlank(*path))
        ++path;
    std::size_t length = std::strlen(path);
    while (length > 0 && isPathBlank(path[length - 1]))
        --length;
    // The longest accepted path is 4095 characters, which leaves one byte of the 4096 for the
    // terminator.
    if (length >= std::size_t(kSectionPathBuffer))
        return -1;
    std::memcpy(out, path, length);
    out[length] = '\0';
    return int(length);
}

MetaDataSection::MetaDataSection()
{
    setObjectName(QStringLiteral("MetaDataSection"));
}

MetaDataSection::MetaDataSection(const MetaDataSection& other)
    : Scriptable(other), m_path(other.m_path), m_name(other.m_name), m_values(other.m_values),
      m_subsections(other.m_subsections)
{
}

MetaDataSection::~MetaDataSection() = default;

Scriptable* MetaDataSection::Clone() const
{
    return new MetaDataSection(*this);
}

const shared_ptr<MetaDataSection>& MetaDataSection::GetSection(const char* path) const
{
    char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    // An empty path is no subsection here, whereas MetaData::GetSection answers it with the root.
    if (length <= 0)
        return nullHolder<MetaDataSection>();
    return _getSection(normalised, length);
}

shared_ptr<MetaDataSection>& MetaDataSection::rwGetSection(const char* path)
{
    char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    if (length <= 0) {
        qCritical("Invalid subsection path: '%s'\n", path ? path : "");
        return scratchNullHolder<MetaDataSection>();
    }
    return _rwGetSection(normalised, length, path);
}

bool MetaDataSection::IsExistSection(const char* path) const
{
    return !GetSection(path).isNull();
}

const shared_ptr<MetaDataSection>& MetaDataSection::_getSection(const char* normalised, int length) const
{
    const MetaDataSection* section = this;
    const char* p = normalised;
    const char* const end = normalised + length;
    // For "TMP/IFD0" the first round finds "TMP" (n = 3) and steps over the slash; the second ends
    // at the end of the path and returns "IFD0". The returned reference is the holder inside the
    // parent's list, not a copy.
    for (;;) {
        const char* next = componentEnd(p, end);
        const int n = int(next - p);
        // With both ends already trimmed, an empty component comes from a doubled slash inside the
        // path.
        if (n == 0) {
            qCritical("Invalid section path '%s'\n", p);
            return nullHolder<MetaDataSection>();
        }
        const int index = childIndex(section->m_subsections, p, n);
        if (index < 0)
            return nullHolder<MetaDataSection>();
        const shared_ptr<MetaDataSection>& found = section->m_subsections[std::size_t(index)];
        if (next == end)
            return found;
        section = found.get();
        p = next + 1;
    }
}

// This section must already be exclusive to the caller, since the walk may append to its list
// directly.
shared_ptr<MetaDataSection>& MetaDataSection::_rwGetSection(const char* normalised, int length, const char* original)
{
    MetaDataSection* section = this;
    const char* p = normalised;
    const char* const end = normalised + length;
    for (;;) {
        const char* next = componentEnd(p, end);
        const int n = int(next - p);
        if (n == 0) {
            // For "A//B" the section "A" has by now been made exclusive or created, and it stays
            // that way although the call fails.
            qCritical("Invalid section path '%s'\n", p);
            qCritical("Invalid subsection path: '%s'\n", original ? original : "");
            return scratchNullHolder<MetaDataSection>();
        }
        const int index = childIndex(section->m_subsections, p, n);
        shared_ptr<MetaDataSection>* found = nullptr;
        if (index >= 0) {
            found = &section->m_subsections[std::size_t(index)];
            // Done before descending, because the changes further down must not reach a section
            // that older snapshots share. The raw pointer for the next round is read from the
            // holder only afterwards, as the holder may then point at a new copy.
            found->ExclusiveData();
        } else {
            MetaDataSection* made = new MetaDataSection();
            made->m_name = QByteArray(p, n);
            // The root's path is empty, so its children become "/TMP" and theirs "/TMP/IFD0".
            made->m_path = section->m_path + '/' + made->m_name;
            section->m_subsections.push_back(shared_ptr<MetaDataSection>(made));
            // Taken after push_back, which may move the holders. For the same reason a returned
            // reference holds only until another subsection is added to the same parent.
            found = &section->m_subsections.back();
        }
        if (next == end)
            return *found;
        section = found->get();
        p = next + 1;
    }
}

const MetaDataSection::Entry* MetaDataSection::findValue(const char* name) const
{
    for (const Entry& entry : m_values)
        if (qstricmp(entry.name.constData(), name ? name : "") == 0)
            return &entry;
    return nullptr;
}

bool MetaDataSection::IsExistValue(const char* name) const
{
    return findValue(name) != nullptr;
}

QVariant MetaDataSection::GetValue(const char* name) const
{
    const Entry* entry = findValue(name);
    return entry ? entry->value : QVariant();
}

bool MetaDataSection::SetValue(const char* name, const QVariant& value)
{
    // findValue is const to serve the readers as well; casting the const away is valid here
    // because this method itself is not const.
    if (const Entry* entry = findValue(name)) {
        const_cast<Entry*>(entry)->value = value;
        const_cast<Entry*>(entry)->stored = QVariant();
        return true;
    }
    m_values.push_back(Entry{QByteArray(name ? name : ""), value});
    return false;
}

QVariant MetaDataSection::GetStoredForm(const char* name) const
{
    const Entry* entry = findValue(name);
    return entry ? entry->stored : QVariant();
}

void MetaDataSection::SetStoredForm(const char* name, const QVariant& form)
{
    if (const Entry* entry = findValue(name))
        const_cast<Entry*>(entry)->stored = form;
}

void MetaDataSection::FindByValueName(const char* name, std::vector<QString>& paths, bool all) const
{
    // Cleared before the name is checked, so a null or empty name leaves an empty list and not the
    // results of an earlier search.
    paths.clear();
    if (!name || !*name)
        return;
    _findByValueName(name, paths, all);
}

void MetaDataSection::_findByValueName(const char* name, std::vector<QString>& paths, bool all) const
{
    // An explicit stack: trees read from files may be deep.
    std::vector<const MetaDataSection*> pending{this};
    while (!pending.empty()) {
        const MetaDataSection* section = pending.back();
        pending.pop_back();
        if (section->findValue(name)) {
            paths.push_back(QString::fromLatin1(section->m_path));
            if (!all)
                return;
        }
        // Pushed in reverse so that the first subsection is popped first. With children A and B, A
        // and everything below it are searched before B, which gives pre-order.
        for (auto it = section->m_subsections.rbegin(); it != section->m_subsections.rend(); ++it)
            if (*it)
                pending.push_back(it->get());
    }
}

} // namespace Nurvo::Document
