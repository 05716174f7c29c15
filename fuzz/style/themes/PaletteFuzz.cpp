// Theme palette files, through both readers.
//   build-fuzz/fuzz/style/themes/PaletteFuzz -max_total_time=60 fuzz/style/themes/corpus/palette
#include "style/themes/XmlPaletteReader.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

// The reader's whole error channel: a foreign document type throws this, and only this.
template <class Read>
void readThrough(QByteArray& bytes, Read read)
{
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly | QIODevice::Text);
    Nurvo::Style::XmlPaletteReader reader(&input);
    try {
        read(reader);
    } catch (const std::runtime_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    using Nurvo::Style::ExtendedPalette;
    readThrough(bytes, [](Nurvo::Style::XmlPaletteReader& reader) {
        // An entry outside the ids would be a reader fault.
        const ExtendedPalette palette = reader.readExtPalette(ExtendedPalette());
        if (palette.size() > 67 || palette.contains(Nurvo::Style::Skin::None))
            std::abort();
    });
    readThrough(bytes, [](Nurvo::Style::XmlPaletteReader& reader) { reader.readStdPalette(QPalette(Qt::gray)); });
    return 0;
}
