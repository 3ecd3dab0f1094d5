// VxMakeData: builds the databases that ship with Vorlex and the library's documentation
// project, at build time. It registers the colouring and parser servers beside it in the
// registry of XDG_CONFIG_HOME, which the build points at a folder of its own.
//
//   VxMakeData <library sources> <samples sources> <Data folder> <LibDoc project folder>

#include "LibDoc.h"
#include "ShippedData.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/com/Creation.h"
#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/StoreContext.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5) {
        err << "usage: VxMakeData <library sources> <samples sources> <Data folder> <LibDoc project "
               "folder>\n";
        return 2;
    }
    try {
        for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
            const auto library
                = vx::com::ServerLibrary::Load(vx::ProgramFolder() + QString::fromLatin1(server));
            if (library.RegisterServer() != vx::com::Result::Ok)
                throw vx::Error(vx::ErrorNumber::InvalidProcedureCall,
                    QStringLiteral("Cannot register %1").arg(library.Path()));
        }
        // The settings of this run stay beside the scratch registry the build gives it.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            throw vx::Error(vx::ErrorNumber::InvalidProcedureCall,
                QStringLiteral("XDG_CONFIG_HOME must name a scratch folder of the build"));
        const QString scratch = config + QStringLiteral("/VxMakeData/");
        QDir().mkpath(scratch);
        vx::registry::Registry registry(scratch + QStringLiteral("Registry"));
        vx::services::AppContext app(registry, scratch);
        app.UseVorlexBranch();
        vx::controls::TreeModel tree;
        vx::store::QuietStoreHost host; // no windows: the store asks nothing while building
        vx::store::StoreContext store(app, tree, host);
        vx::tools::ShippedDataBuilder builder(store);
        const QString data = QDir(arguments[3]).absolutePath() + QLatin1Char('/');
        const vx::tools::WrittenLibrary library
            = builder.BuildLibrary(arguments[1], data + QStringLiteral("Vorlex Library.vxb"));
        builder.BuildSamples(arguments[2], data + QStringLiteral("Samples.vxb"));
        builder.BuildUserDatabase(data + QStringLiteral("User Database.vxb"));
        vx::tools::WriteLibDocProject(library, arguments[4]);
    } catch (const vx::Error& error) {
        err << "VxMakeData: " << error.Description() << '\n';
        return 1;
    }
    return 0;
}
