// Quillmere's entry point.
#include "core/startup.h"

#include <QApplication>

// The application object lives for the whole run, and runQuillmere's return value becomes the
// process's exit status.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runQuillmere(app);
}
