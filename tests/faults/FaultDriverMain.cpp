// The program that the fault runs start as a child: one operation of the
// scene, to be killed at a random moment, or a worker of the shared-file run.
//
//   vx_fault_driver run OPERATION SCENE PRIVATE [ARGUMENT]
//       prints "ready", waits for a line on its input, prints "begin", runs
//       the operation and prints "done 1" (reported done) or "done 0".
//   vx_fault_driver shared SCENE PRIVATE WORKER SEED COUNT
//       COUNT random steps on the scene's Main database; one line for each:
//       "ok STEP ..." when the program reported it done, "failed STEP ...".
#include "FaultBench.h"
#include "SharedSteps.h"

#include <QApplication>
#include <iostream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 5)
        return 2;
    try {
        if (arguments[1] == QStringLiteral("run")) {
            vx::test::Bench bench(arguments[3], arguments[4]);
            std::cout << "ready" << std::endl;
            std::string go;
            std::getline(std::cin, go);
            std::cout << "begin" << std::endl;
            const vx::test::Outcome outcome
                = bench.Run(arguments[2], arguments.size() > 5 ? arguments[5].toInt() : 1);
            std::cout << "done " << (outcome.done ? 1 : 0) << std::endl;
            for (const QString& box : outcome.boxes)
                std::cout << "box " << box.toStdString() << std::endl;
            return 0;
        }
        if (arguments[1] == QStringLiteral("shared") && arguments.size() >= 7) {
            vx::test::Bench bench(arguments[2], arguments[3]);
            vx::test::SharedWorker worker(bench, arguments[4].toInt(), arguments[5].toUInt());
            const int count = arguments[6].toInt();
            for (int step = 0; step < count; ++step)
                std::cout << worker.Step().toStdString() << std::endl;
            std::cout << "end" << std::endl;
            return 0;
        }
    } catch (const vx::Error& error) {
        std::cout << "error " << error.Description().toStdString() << std::endl;
        return 1;
    }
    return 2;
}
