#include "app/window/DisplayCheck.h"
#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"
#include "services/app/NurvoApplication.h"

#include <QStringList>

#include <cstdio>

// The editor's entry point: the application object, the default theme and the main window,
// then the event loop until the application quits. The window goes before the application
// object, which syncs the settings the window wrote.
int main(int argc, char** argv)
{
    // Checked before QApplication exists: without a display its platform plugin aborts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!Nurvo::DisplayCheck::canStart(Nurvo::DisplayCheck::fromProcess(),
                                       Nurvo::DisplayCheck::platformArgument(arguments))) {
        std::fprintf(stderr, "%s\n", qPrintable(Nurvo::DisplayCheck::missingDisplayMessage()));
        return 1;
    }

    NurvoApplication app(argc, argv);
    int result = 0;
    {
        std::unique_ptr<PluginUI> window = Nurvo::startEditor(app);
        result = app.exec();
    }
    return result;
}
