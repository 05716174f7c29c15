// Started by bench_open_image with a JPEG file: starts the editor as the program does, opens the
// file twice through the system's file-open request and prints the milliseconds from each request
// to the document ready, the first open in this process and a later one, as "first later".
// Exits with 1 when an open fails.
#include "OpenImageSession.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString file = QFile::decodeName(argv[1]);
    Nurvo::Bench::OpenImageSession session("bench_open_image_first_open");
    session.startEditor();
    double ms[2] = {0, 0};
    for (double& m : ms) {
        QElapsedTimer clock;
        clock.start();
        if (!session.openToDocumentReady(file))
            return 1;
        m = double(clock.nsecsElapsed()) / 1e6;
    }
    std::printf("%.3f %.3f\n", ms[0], ms[1]);
    return 0;
}
