#pragma once

#include "TSettings.h"

#include <QMetaType>
#include <QSettings>
#include <QString>
#include <QThreadStorage>
#include <QVariant>

#include <memory>

class QIODevice;

namespace Nurvo {

// Element names of the file, in this order: "group", "item", "array", "aitem".
extern const char* const strXmlElementType[4];

// The reader's last error text, per thread: empty after a good read, else
// "Error[<code>]: <description> (L: <line>, C: <column>)".
extern QThreadStorage<QString> _XML_LastTextError_;

// The type a value text without a tag reads back as: Bool for "true" and "false", Int for an
// optional "-" and decimal digits, Double for the same with exactly one "." between digits,
// QString for everything else.
QMetaType::Type typeOfString(const QString& text);

// The key's four bytes, most significant first, up to the first zero byte, as Latin-1.
QString keyToStr(unsigned key);

// A settings store in an XML file of the program's own layout (presets of the adjustment
// panels). It is a TSettings over its own QSettings object on a custom format registered with
// Qt once per process; destroying it writes pending changes. Values are stored as text whose
// type is recognised from its shape on reading.
class SettingsXML : public TSettings<QSettings>
{
public:
    explicit SettingsXML(const QString& fileName);
    ~SettingsXML() override;

    // The format's reader: fills `map` and returns false at the first error, keeping the
    // error text in _XML_LastTextError_ (the keys read before the error stay in the map).
    static bool ReadXmlFile(QIODevice& device, QSettings::SettingsMap& map);
    // The format's writer. Returns false and writes nothing when the map cannot be written as
    // a file that reads back with the same keys (a key part that is not an XML name).
    static bool WriteXmlFile(QIODevice& device, const QSettings::SettingsMap& map);

    static QString VariantToString(const QVariant& value);
    static QVariant StringToVariant(const QString& text);

private:
    static QSettings::Format format();

    std::unique_ptr<QSettings> own_;
};

} // namespace Nurvo
