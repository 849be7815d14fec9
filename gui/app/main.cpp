#include "gui/app/LineCountApp.h"
#include "gui/ui/EndSignals.h"

int main(int argc, char** argv) {
    InstallEndSignalHandlers();
    CLineCountApp app(argc, argv);
    app.InitInstance();
    return 0;
}
