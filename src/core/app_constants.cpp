/*
 * Replaces the built-in version values with the ones compiled into the package and composes the
 * texts made from them. initVersionFromPackage has to run before windowTitle is first read, or the
 * title shows the built-in values.
 */
#include "core/app_constants.h"

#include "core/build_info.h"

std::optional<AppConstants::PackageMetadata> AppConstants::readPackageMetadata()
{
    return PackageMetadata{QStringLiteral(VERIDAN_PACKAGE_VERSION), QStringLiteral(VERIDAN_PACKAGE_BUILD_NUMBER)};
}

void AppConstants::initVersionFromPackage()
{
    applyPackageMetadata(readPackageMetadata());
}

void AppConstants::applyPackageMetadata(const std::optional<PackageMetadata> &metadata)
{
    if (!metadata)
        return;
    if (!metadata->version.isEmpty())
        version = metadata->version;
    bool ok = false;
    // Version and build are judged separately: " 41 " becomes 41, while "0" or "4b" keeps 38.
    const int build = metadata->buildNumber.trimmed().toInt(&ok);
    if (ok && build > 0)
        buildNumber = build;
}

QString AppConstants::windowTitle()
{
    return QStringLiteral("VERIDAN III — v") + version + QStringLiteral(" (build ") + QString::number(buildNumber)
        + QLatin1Char(')');
}

QString AppConstants::supportEmail()
{
    return QStringLiteral(VERIDAN_SUPPORT_EMAIL);
}
