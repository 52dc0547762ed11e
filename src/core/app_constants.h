#pragma once

#include <QString>

#include <optional>

// Process-wide version values: written once at start-up, read everywhere else.
struct AppConstants
{
    static inline QString version = QStringLiteral("1.11.20");
    static inline int buildNumber = 38;

    // The version and build-number texts of the program's package metadata, when it has them.
    struct PackageMetadata
    {
        QString version;
        QString buildNumber;
    };
    static std::optional<PackageMetadata> readPackageMetadata();

    // Takes the metadata's values where they are usable; keeps the built-in ones otherwise.
    static void initVersionFromPackage();
    static void applyPackageMetadata(const std::optional<PackageMetadata> &metadata);

    static QString windowTitle();
    static QString supportEmail();
};
