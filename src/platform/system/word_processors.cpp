/*
 * Looks for installed office programs by trying fixed lists of full paths in order until one names
 * a file. Each check goes through a single probe slot held in a function-local static, so a probe
 * set by a test answers all later lookups in the process until an empty one is set.
 */
#include "platform/system/word_processors.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

ProgramProbe &testProbeWordProcessors()
{
    static ProgramProbe probe;
    return probe;
}

} // namespace

const QStringList &wordExecutables()
{
    static const QStringList paths{
        u"C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE"_s,
        u"C:\\Program Files (x86)\\Microsoft Office\\root\\Office16\\WINWORD.EXE"_s,
        u"C:\\Program Files\\Microsoft Office\\Office16\\WINWORD.EXE"_s,
        u"C:\\Program Files (x86)\\Microsoft Office\\Office16\\WINWORD.EXE"_s,
        u"C:\\Program Files\\Microsoft Office\\Office15\\WINWORD.EXE"_s,
        u"C:\\Program Files (x86)\\Microsoft Office\\Office15\\WINWORD.EXE"_s};
    return paths;
}

const QStringList &libreOfficeExecutables()
{
    static const QStringList paths{u"C:\\Program Files\\LibreOffice\\program\\soffice.exe"_s,
                                   u"C:\\Program Files (x86)\\LibreOffice\\program\\soffice.exe"_s};
    return paths;
}

bool programExists(const QString &path)
{
    // An empty std::function tests as false, so with no probe set the check goes on to the disk.
    if (testProbeWordProcessors())
        return testProbeWordProcessors()(path);
    // isFile() also turns down a folder that bears the program's name.
    return QFileInfo(path).isFile();
}

QString firstExistingProgram(const QStringList &paths)
{
    for (const QString &path : paths)
        if (programExists(path))
            return path;
    return {};
}

void setProgramProbeForTests(ProgramProbe probe)
{
    testProbeWordProcessors() = std::move(probe);
}

} // namespace platform
