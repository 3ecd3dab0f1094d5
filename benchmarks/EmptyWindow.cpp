// The start-up row's floor: a process that shows an empty Qt main window
// and says "painted" once it has painted it, the way the explorer does
// when it is asked to.
#include "ShowUntilPainted.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    return ShowUntilPainted(window);
}
