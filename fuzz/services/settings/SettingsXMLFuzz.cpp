// Preset files in the XML settings format, and value texts on their own.
//   build-fuzz/fuzz/services/SettingsXMLFuzz -max_total_time=60 fuzz/services/corpus/settingsxml
#include "services/settings/SettingsXML.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    const bool ok = Nurvo::SettingsXML::ReadXmlFile(input, map);
    const QString error = Nurvo::_XML_LastTextError_.localData();
    if (ok != error.isEmpty())
        std::abort(); // a failed read always says why, a good one clears the text

    if (ok) {
        // What was read can be written again; a written file reads back with the same keys.
        QByteArray written;
        QBuffer output(&written);
        output.open(QIODevice::WriteOnly);
        if (Nurvo::SettingsXML::WriteXmlFile(output, map)) {
            output.close();
            QBuffer again(&written);
            again.open(QIODevice::ReadOnly);
            QSettings::SettingsMap reread;
            if (!Nurvo::SettingsXML::ReadXmlFile(again, reread) || reread.keys() != map.keys())
                std::abort();
        }
    }

    // The input as one value text, and that value written as text again.
    const QVariant value = Nurvo::SettingsXML::StringToVariant(QString::fromUtf8(bytes));
    Nurvo::SettingsXML::VariantToString(value);
    return 0;
}
