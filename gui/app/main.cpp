#include "gui/app/LineCountApp.h"

int main(int argc, char** argv) {
    CLineCountApp app(argc, argv);
    app.InitInstance();
    return 0;
}
