#include <QCoreApplication>
#include <QTextStream>

// The editor's entry point. The main window is not built yet: until it is, the executable
// states what exists and exits.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NURVO"));
    QCoreApplication::setApplicationName(QStringLiteral("Palvorine"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PALVORINE_VERSION));

    QTextStream out(stdout);
    out << "Palvorine " << QCoreApplication::applicationVersion() << "\n"
        << "The editor window is not built yet: this build holds the image library's pixel store\n"
        << "(tiled channels, planes, pyramids, pixel operators with SSE2 kernels, resampling,\n"
        << "affine transforms, blur, gradients and histograms), its colour engine, the\n"
        << "application's common services, the styles and themes, the widget library, the\n"
        << "document model with layer compositing, BMP reading and writing, the OpenGL tile\n"
        << "layer under the viewport, and the numerics of texture covering.\n"
        << "Run ./dev.sh test to exercise them.\n";
    return 0;
}
